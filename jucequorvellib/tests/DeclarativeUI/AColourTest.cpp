/*
 * Checks a colour registry together with the functions that read colours from text. The fixture
 * drops the singleton around each test, so the first colours() call in a test builds a registry
 * with the default entries. The tests then cover lookup and change by name, the accepted spellings
 * of a colour value, and skins, which are named sets of styles read from XML. Several of them also
 * look at the state after a failure, since an error must not add names to the registry or undo
 * styles read earlier.
 */
#include "AColour.h"
#include "DeclarativeUI/SShared.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <list>
#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
/** A registry of its own for each test: the process-wide one may have been changed. */
class AColourTest : public ::testing::Test
{
protected:
    void SetUp() override { CSingleton<AColour>::destroyInstance(); }
    void TearDown() override { CSingleton<AColour>::destroyInstance(); }

    AColour& colours() { return *CSingleton<AColour>::getInstance(); }

    /** Parses a skin element from text (kept alive in the test). */
    const rapidxml::xml_node<char>* parse (const std::string& xml)
    {
        // rapidxml parses in place: it writes into the buffer, and the nodes point into it. The
        // text therefore has to be a modifiable copy that outlives the returned node.
        mBuffers.push_back (xml);
        auto& document = mDocuments.emplace_back();
        document.parse<0> (mBuffers.back().data());
        return document.first_node();
    }

    // Lists, because adding an element does not move the earlier ones. In a vector, a second parse
    // could relocate the buffers and leave nodes from the first one dangling.
    std::list<std::string> mBuffers;
    std::list<rapidxml::xml_document<char>> mDocuments;
    DeclarativeUI::SShared mShared;
};

TEST_F (AColourTest, FreshRegistryHoldsExactlyTheNineteenDefaults)
{
    const std::pair<const char*, std::uint32_t> defaults[] = {
        {"combobox-text", 0xFFFFFFFF}, {"combobox-bg", 0xFF050505}, {"popupmenu-bg", 0xFF2A2F39}, {"popupmenu-active-bg", 0xFFD3D3D3}, {"popupmenu-text", 0xFFD3D3D3}, {"popupmenu-active-text", 0xFF2A2F39}, {"label-passive", 0xFF7AACDE}, {"label-active-blue", 0xFFBFDFFF}, {"label-active-orange", 0xFFFF9900}, {"bg-darkblue", 0xFF0F1D2A}, {"flinde-darkgrey", 0xFF1A1A1A}, {"flinde-grey", 0xFFD1D1D1}, {"flinde-blue", 0xFF008FF7}, {"sc-default-text", 0xFF000000}, {"sc-hover", 0x00FFFFFF}, {"window-bg", 0xFF2B2B2B}, {"window-title-text", 0xFFB3B3B3}, {"window-title-text-inactive", 0xFFB3B3B3}, {"window-title-bg", 0xFF2B2B2B}};
    // The count catches an entry added to the defaults, which the loop below would not notice.
    EXPECT_EQ (colours().GetColourCount(), 19u);
    for (const auto& [name, argb] : defaults)
        EXPECT_EQ (colours().GetColour (name).getARGB(), argb) << name;
}

// A failed lookup is answered with opaque red and not with an exception. The second request must
// log again, and the unchanged count at the end shows that asking for a name does not store it.
TEST_F (AColourTest, UnknownNameAnswersRedAndLogsEachTime)
{
    TestSupport::LogCapture::EnableCategory ("gui", eLogError);
    TestSupport::LogCapture log;
    EXPECT_EQ (colours().GetColour ("nope").getARGB(), 0xFFFF0000u);
    EXPECT_EQ (colours().GetColour ("nope").getARGB(), 0xFFFF0000u);
    EXPECT_EQ (log.Count ("Colour nope not found."), 2u);
    EXPECT_TRUE (log.Contains ("AColour.cpp:"));
    EXPECT_EQ (colours().GetColourCount(), 19u);
}

// Changing a colour is stricter than reading one: an unknown name throws and the registry keeps
// its size.
TEST_F (AColourTest, SetColourChangesOnlyKnownNames)
{
    colours().SetColour ("window-bg", juce::Colour (0xFF000000));
    EXPECT_EQ (colours().GetColour ("window-bg").getARGB(), 0xFF000000u);
    try
    {
        colours().SetColour ("my-colour", juce::Colours::blue);
        FAIL() << "an unknown name was stored";
    }
    catch (const CException& error)
    {
        EXPECT_NE (std::string (error.what()).find ("Colour my-colour not defined."), std::string::npos);
    }
    EXPECT_EQ (colours().GetColourCount(), 19u);
}

// Runs each text through GetColorFromString and compares either the colour or the kind of error.
// The length of the text decides first whether it can be a number at all, and the hexadecimal
// reader may still refuse it afterwards.
TEST_F (AColourTest, ValueGrammar)
{
    enum Outcome
    {
        kColour,
        kMalformed, ///< a length no colour has: CException "Attribute color malformed " + text
        kNoNumber ///< a colour's length, no hexadecimal digit first: the number reader's error
    };
    struct Case
    {
        const char* text;
        std::uint32_t argb; ///< ignored unless a colour
        Outcome outcome;
    };
    // Names may be padded with spaces, as "  RED " shows, but numbers are measured with their
    // spaces: "  ff00" counts as six characters and reads as 00ff00. Reading stops at the first
    // character that is no digit, so "ff00zz" gives the same colour. Eight characters are
    // ambiguous: "0xff0000" is a prefix and six digits and becomes opaque, while "80ff0000" brings
    // its own alpha. "#00ff00" has seven characters and fails on length, whereas "#ff00ff0" has
    // eight and fails only in the number reader.
    const Case cases[] = {
        {"white", 0xFFFFFFFF, kColour},
        {"red", 0xFFFF0000, kColour},
        {"Red", 0xFFFF0000, kColour},
        {"  RED ", 0xFFFF0000, kColour},
        {"transparentwhite", 0x00FFFFFF, kColour},
        {"TransparentBlack", 0x00000000, kColour},
        {"ff0000", 0xFFFF0000, kColour},
        {"0xff0000", 0xFFFF0000, kColour},
        {"0X00ff00", 0xFF00FF00, kColour},
        {"80ff0000", 0x80FF0000, kColour},
        {"0x8000ff00", 0x8000FF00, kColour},
        {"8000ff00", 0x8000FF00, kColour},
        {"  ff00", 0xFF00FF00, kColour},
        {"ff00zz", 0xFF00FF00, kColour},
        {"White", 0, kMalformed},
        {"fff", 0, kMalformed},
        {"#00ff00", 0, kMalformed},
        {"0x", 0, kMalformed},
        {"", 0, kMalformed},
        {"0xff00ff00ff", 0, kMalformed},
        {"zzzzzz", 0, kNoNumber},
        {"#ff00ff00", 0, kMalformed},
        {"#ff00ff0", 0, kNoNumber},
        {"nocolour", 0, kNoNumber},
    };
    for (const auto& c : cases)
    {
        if (c.outcome == kColour)
        {
            EXPECT_EQ (AColour::GetColorFromString (c.text).getARGB(), c.argb) << c.text;
            // A colour case ends here; the code below expects an exception.
            continue;
        }
        try
        {
            AColour::GetColorFromString (c.text);
            ADD_FAILURE() << "accepted " << c.text;
        }
        catch (const CException& error)
        {
            // Both handlers check the outcome, so a text refused with the wrong kind of error
            // fails the test too.
            EXPECT_EQ (c.outcome, kMalformed) << c.text << ": " << error.what();
            EXPECT_NE (std::string (error.what()).find (std::string ("Attribute color malformed ") + c.text),
                       std::string::npos)
                << error.what();
        }
        catch (const std::invalid_argument& error)
        {
            EXPECT_EQ (c.outcome, kNoNumber) << c.text << ": " << error.what();
            // The exact text is what libstdc++ puts into the exception; other standard libraries
            // word it differently.
            EXPECT_STREQ (error.what(), "stoull") << c.text;
        }
    }
}

// Called directly, the readers check no length: the 14 characters of "  0x80112233zz" are
// accepted, with leading spaces skipped and the tail ignored. The RGB reader makes the result
// opaque, so 00112233 becomes FF112233.
TEST_F (AColourTest, NumberReaders)
{
    EXPECT_EQ (AColour::GetColorFromARGBString ("80112233").getARGB(), 0x80112233u);
    EXPECT_EQ (AColour::GetColorFromARGBString ("  0x80112233zz").getARGB(), 0x80112233u);
    EXPECT_EQ (AColour::GetColorFromRGBString ("00112233").getARGB(), 0xFF112233u);
    EXPECT_THROW (AColour::GetColorFromARGBString ("xyz"), std::invalid_argument);
}

// An attribute value that names a string constant is replaced by the constant's text before it is
// read as a colour. ACCENT thus becomes ff8000, six digits, and the result is opaque. A null
// attribute throws.
TEST_F (AColourTest, AttributeUsesStringConstants)
{
    mShared.mStringConstants["ACCENT"] = "ff8000";
    const auto* node = parse ("<colour name='x' value='ACCENT'/>");
    EXPECT_EQ (AColour::GetColorFromAttribute (node->first_attribute ("value"), mShared).getARGB(), 0xFFFF8000u);
    EXPECT_THROW (AColour::GetColorFromAttribute (nullptr, mShared), CException);
}

// Adding a skin under a known name merges by style. After the second call, title keeps its first
// colour, body has the newer one and note is new.
TEST_F (AColourTest, SkinsMergeAndAnswerTheirStyles)
{
    colours().AddSkin (parse ("<skin name='dark'><style name='title' color='ff0000'/>"
                              "<style name='body' color='00ff00'/></skin>"),
                       mShared);
    colours().AddSkin (parse ("<skin name='dark'><style name='body' color='0000ff'/>"
                              "<style name='note' color='white'/></skin>"),
                       mShared);
    EXPECT_EQ (colours().GetColour ("dark", "title").getARGB(), 0xFFFF0000u);
    EXPECT_EQ (colours().GetColour ("dark", "body").getARGB(), 0xFF0000FFu);
    EXPECT_EQ (colours().GetColour ("dark", "note").getARGB(), 0xFFFFFFFFu);

    // A child element other than style is skipped without an error, so x does not become a style
    // of this skin.
    colours().AddSkin (parse ("<skin name='empty'><other name='x' color='red'/></skin>"), mShared);
    EXPECT_THROW (colours().GetColour ("empty", "x"), CException);
    EXPECT_THROW (colours().GetColour ("light", "title"), CException);
    try
    {
        colours().GetColour ("dark", "missing");
        FAIL();
    }
    catch (const CException& error)
    {
        EXPECT_NE (std::string (error.what()).find ("This font style doesn't exist"), std::string::npos);
    }
}

// "bad" has three characters and is refused. Style a, read before it, stays available, and b
// remains as a transparent black entry, so looking it up does not throw.
TEST_F (AColourTest, MalformedStyleKeepsWhatWasReadBefore)
{
    EXPECT_THROW (colours().AddSkin (parse ("<skin name='s'><style name='a' color='ff0000'/>"
                                            "<style name='b' color='bad'/></skin>"),
                                     mShared),
                  CException);
    EXPECT_EQ (colours().GetColour ("s", "a").getARGB(), 0xFFFF0000u);
    EXPECT_EQ (colours().GetColour ("s", "b").getARGB(), 0x00000000u);
    // A style without a name is an error as well.
    EXPECT_THROW (colours().AddSkin (parse ("<skin name='s'><style color='ff0000'/></skin>"), mShared), CException);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
