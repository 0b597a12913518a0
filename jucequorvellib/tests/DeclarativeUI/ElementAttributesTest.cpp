/*
 * Checks how typed values are read from the attributes of an XML element, in a strict and a
 * lenient way. The fixture parses a small element, wraps it in a reader with a title and a set of
 * constants, and turns a thrown CException into its message. Most tests are tables: a row gives
 * the attribute text, the reading to make and the value or the start of the message expected. The
 * strict reader refuses malformed text, while the one obtained from Leniently takes a leading
 * number and logs what it had to leave.
 */
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CException.h"
#include "SConstants.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <list>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
class ElementAttributesTest : public ::testing::Test
{
protected:
    ElementAttributesTest()
    {
        // The numeric constants serve expressions and flags, the string constants are put into the
        // text before it is read. TWO is there to be refused as a flag, and HUGE times itself is
        // 1e24, far beyond a 32-bit integer.
        constants.mDoubleConstants = {{"W", 200.0}, {"ON", 1.0}, {"TWO", 2.0}, {"HUGE", 1.0e12}};
        constants.mStringConstants = {{"$RED", "FFFF0000"}, {"$N", "12"}};
    }

    /** Parses one element from text (kept alive in the test). */
    const rapidxml::xml_node<char>* parse (const std::string& xml)
    {
        // rapidxml parses in place: it writes into this buffer, and its nodes point into it. The
        // string must therefore outlive the returned node and never move.
        mBuffers.push_back (xml);
        auto& document = mDocuments.emplace_back();
        document.parse<0> (mBuffers.back().data());
        return document.first_node();
    }

    /** The reader of a slider titled "Cutoff" whose attributes are given. */
    ElementAttributes slider (const std::string& attributes)
    {
        return ElementAttributes (parse ("<slider " + attributes + "/>"), "Cutoff", constants);
    }

    /** The message thrown by read, empty when nothing is thrown. */
    static std::string errorOf (const std::function<void()>& read)
    {
        try
        {
            read();
        }
        catch (const CException& error)
        {
            // Only CException is turned into text. Another exception type escapes and fails the
            // test, so the tables also prove the type thrown.
            return error.what();
        }
        return {};
    }

    SConstants constants;

private:
    // Lists rather than vectors, since adding an element leaves the earlier ones where they are. A
    // growing vector would move short strings and break nodes handed out before, as when a test
    // parses a style and then an element.
    std::list<std::string> mBuffers;
    std::list<rapidxml::xml_document<char>> mDocuments;
};

TEST_F (ElementAttributesTest, GoodValuesAndDefaults)
{
    const auto reader = slider (R"(f=" -2.5 " i="-42" p="+7" b0="0" b1="1" bc="ON" e="W/2 - 3" n="10.9" c="red")"
                                R"( hex="80FF0000" sub="$RED" t="text" d="0.1" frames="$N" rows="$N*2")");
    // Spaces around the number are accepted even by the strict reading.
    EXPECT_FLOAT_EQ (reader.Float ("f"), -2.5f);
    EXPECT_FLOAT_EQ (reader.Float ("i"), -42.0f);
    EXPECT_EQ (reader.Int ("i"), -42);
    EXPECT_EQ (reader.Int ("p"), 7);
    EXPECT_FALSE (reader.Bool ("b0"));
    EXPECT_TRUE (reader.Bool ("b1"));
    EXPECT_TRUE (reader.Bool ("bc")) << "a numeric constant stands for its rounded value";
    // W is 200, so 200 / 2 - 3 = 97.
    EXPECT_DOUBLE_EQ (reader.Expression ("e"), 97.0);
    EXPECT_EQ (reader.IntExpression ("n"), 10) << "truncated toward zero";
    EXPECT_EQ (reader.Colour ("c"), juce::Colours::red);
    EXPECT_EQ (reader.Colour ("hex"), juce::Colour (0x80FF0000));
    EXPECT_EQ (reader.Colour ("sub"), juce::Colour (0xFFFF0000)) << "string constants are substituted";
    EXPECT_EQ (reader.Text ("t"), "text");
    // Compared exactly: a detour through float would give about 0.1000000015.
    EXPECT_EQ (reader.Double ("d"), 0.1) << "kept in double precision";
    EXPECT_EQ (reader.SubstitutedInt (reader.Find ("frames")), 12);
    // Substitution comes before evaluation: "$N*2" becomes "12*2", which gives 24.
    EXPECT_EQ (reader.SubstitutedIntExpression (reader.Find ("rows")), 24);

    // A default answers only for an absent attribute. One that is present but malformed throws in
    // spite of its default, as the next test shows.
    EXPECT_FLOAT_EQ (reader.Float ("none", 0.5f), 0.5f);
    EXPECT_EQ (reader.Int ("none", -1), -1);
    EXPECT_TRUE (reader.Bool ("none", true));
    EXPECT_DOUBLE_EQ (reader.Expression ("none", 3.0), 3.0);
    EXPECT_EQ (reader.IntExpression ("none", 4), 4);
    EXPECT_EQ (reader.Colour ("none", juce::Colours::blue), juce::Colours::blue);
    EXPECT_EQ (reader.Text ("none", "fallback"), "fallback");
    EXPECT_FALSE (reader.Has ("none"));
    EXPECT_TRUE (reader.Has ("f"));
}

TEST_F (ElementAttributesTest, EveryFaultNamesTheElementTheTitleAndTheAttribute)
{
    // The rows sit close to the limits: 2147483648 is one more than a 32-bit integer holds, and
    // 2.5 is refused by Int although IntExpression would truncate it. "nocolour" is as long as
    // "80FF0000" and gets as far as the number conversion, whose own error text follows the
    // prefix; the shorter "nocolor" is turned down as malformed before that.
    const struct
    {
        const char* attributes;
        std::function<void (const ElementAttributes&)> read;
        std::string message;
    } cases[] = {
        {R"(dest_offset="one")", [] (const auto& r)
         { r.Float ("dest_offset", 0.0f); },
         R"(slider "Cutoff": attribute dest_offset: "one" is not a number)"},
        {R"(v="")", [] (const auto& r)
         { r.Float ("v"); },
         R"(slider "Cutoff": attribute v: "" is not a number)"},
        {R"(v="1.5x")", [] (const auto& r)
         { r.Float ("v"); },
         R"(slider "Cutoff": attribute v: "1.5x" is not a number)"},
        {R"(v="nan")", [] (const auto& r)
         { r.Float ("v"); },
         R"(slider "Cutoff": attribute v: "nan" is not a number)"},
        {R"(v="1e60")", [] (const auto& r)
         { r.Float ("v"); },
         R"(slider "Cutoff": attribute v: "1e60" is out of range)"},
        {R"(v="2.5")", [] (const auto& r)
         { r.Int ("v"); },
         R"(slider "Cutoff": attribute v: "2.5" is not a whole number)"},
        {R"(v="12abc")", [] (const auto& r)
         { r.Int ("v", 3); },
         R"(slider "Cutoff": attribute v: "12abc" is not a whole number)"},
        {R"(v="-")", [] (const auto& r)
         { r.Int ("v"); },
         R"(slider "Cutoff": attribute v: "-" is not a whole number)"},
        {R"(v="2147483648")", [] (const auto& r)
         { r.Int ("v"); },
         R"(slider "Cutoff": attribute v: "2147483648" is not a whole number)"},
        {R"(v="yes")", [] (const auto& r)
         { r.Bool ("v", false); },
         R"(slider "Cutoff": Invalid argument for attribute v in node slider: required 0 or 1)"},
        {R"(v="TWO")", [] (const auto& r)
         { r.Bool ("v"); },
         R"(slider "Cutoff": Invalid argument for attribute v in node slider: required 0 or 1)"},
        {R"(v="3+")", [] (const auto& r)
         { r.Expression ("v"); },
         R"(slider "Cutoff": attribute v: Unexpected end of expression 3+)"},
        {R"(v="HUGE*HUGE")", [] (const auto& r)
         { r.IntExpression ("v"); },
         R"(slider "Cutoff": attribute v: "HUGE*HUGE" is out of range for a whole number)"},
        {R"(v="nocolor")", [] (const auto& r)
         { r.Colour ("v"); },
         R"(slider "Cutoff": attribute v: Attribute color malformed nocolor)"},
        {R"(v="nocolour")", [] (const auto& r)
         { r.Colour ("v"); },
         R"(slider "Cutoff": attribute v: stoull)"},
        {"", [] (const auto& r)
         { r.Float ("w"); },
         R"(slider "Cutoff": Attribute (w) required not defined)"},
        {"", [] (const auto& r)
         { r.Int ("w"); },
         R"(slider "Cutoff": Attribute (w) required not defined)"},
        {"", [] (const auto& r)
         { r.Bool ("w"); },
         R"(slider "Cutoff": Attribute (w) required not defined)"},
        {"", [] (const auto& r)
         { r.IntExpression ("w"); },
         R"(slider "Cutoff": Attribute (w) required not defined)"},
        {"", [] (const auto& r)
         { r.Colour ("w"); },
         R"(slider "Cutoff": Attribute (w) required not defined)"},
        {"", [] (const auto& r)
         { r.Text ("w"); },
         R"(slider "Cutoff": Attribute (w) required not defined)"},
    };
    for (const auto& c : cases)
    {
        const auto reader = slider (c.attributes);
        const std::string error = errorOf ([&]
                                           { c.read (reader); });
        // rfind with position 0 tests whether the error starts with the message, so text that
        // follows, such as a standard library's longer wording after "stoull", does no harm. When
        // nothing is thrown the error is empty and the row fails.
        EXPECT_EQ (error.rfind (c.message, 0), 0u) << c.attributes << " -> " << error;
    }
}

TEST_F (ElementAttributesTest, StyleIsReadAfterTheElementAndBooleansMayNameTheTitle)
{
    // The style's v="9" must lose to the element's own v="1", whereas w and flag exist only in the
    // style.
    const auto* style = parse (R"(<style w="5" v="9" flag="2"/>)");
    auto reader = ElementAttributes (parse (R"(<knob v="1"/>)"), "Gain", constants, style);
    EXPECT_EQ (reader.Int ("v"), 1) << "the element's own value wins";
    EXPECT_EQ (reader.Int ("w"), 5) << "else the style's";

    // Changes just the "in node" part of the boolean message from knob to Gain; the prefix still
    // names the element. The reader is not const because of this call.
    reader.NameBooleanNodeAs ("Gain");
    EXPECT_EQ (errorOf ([&]
                        { reader.Bool ("flag"); })
                   .rfind (
                       R"(knob "Gain": Invalid argument for attribute flag in node Gain: required 0 or 1)", 0),
               0u);
}

TEST_F (ElementAttributesTest, LenientReadingsAreTheCLibrarysWithAWarningForTrailingText)
{
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    const struct
    {
        const char* text;
        std::int32_t asInt;
        // True when the number took up the whole text, spaces aside, and fitted the type. "1e3"
        // stops at the e as an integer, giving 1 and false, but is wholly read as the double 1000.
        // "99999999999" is held at kMax and counts as not whole, though as a double it is.
        bool intWhole;
        double asDouble;
        bool doubleWhole;
    } cases[] = {
        {" 42", 42, true, 42.0, true},
        {"+3 ", 3, true, 3.0, true},
        {"  -7xyz", -7, false, -7.0, false},
        {"2.5", 2, false, 2.5, true},
        {"  2.5xyz", 2, false, 2.5, false},
        {"1e3", 1, false, 1000.0, true},
        {"abc", 0, false, 0.0, false},
        {"true", 0, false, 0.0, false},
        {"no", 0, false, 0.0, false},
        {"", 0, false, 0.0, false},
        {"-", 0, false, 0.0, false},
        {"99999999999", kMax, false, 99999999999.0, true},
        {"-99999999999", kMin, false, -99999999999.0, true},
    };
    // The warnings checked below belong to this category, so it is enabled before the first
    // reading.
    TestSupport::LogCapture::EnableCategory ("gui", eLogWarning);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("\"") + c.text + "\"");
        bool whole = true;
        EXPECT_EQ (ReadLeadingInt (c.text, &whole), c.asInt);
        EXPECT_EQ (whole, c.intWhole);
        // The flag is reused, so this call has to overwrite the integer's answer: for "2.5" it
        // goes from false back to true.
        EXPECT_DOUBLE_EQ (ReadLeadingDouble (c.text, &whole), c.asDouble);
        EXPECT_EQ (whole, c.doubleWhole);

        TestSupport::LogCapture log;
        const auto reader = slider (std::string ("v=\"") + c.text + "\"").Leniently();
        EXPECT_EQ (reader.Int ("v"), c.asInt);
        EXPECT_EQ (log.Contains ("is not wholly a number"), ! c.intWhole) << log.GetText();
        // Drops the integer reading's warning, which would otherwise count for the double: "2.5"
        // warns as an integer but not as a double.
        log.Clear();
        EXPECT_DOUBLE_EQ (reader.Double ("v"), c.asDouble);
        EXPECT_EQ (log.Contains ("is not wholly a number"), ! c.doubleWhole) << log.GetText();
        EXPECT_FLOAT_EQ (reader.Float ("v"), static_cast<float> (c.asDouble));
    }

    TestSupport::LogCapture log;
    const auto reader = slider (R"(v="  -7xyz")").Leniently();
    EXPECT_EQ (reader.Int ("none", 5), 5);
    EXPECT_DOUBLE_EQ (reader.Double ("none", 0.5), 0.5);
    EXPECT_FLOAT_EQ (reader.Float ("none", 0.25f), 0.25f);
    EXPECT_EQ (reader.Int ("v"), -7);
    // The warning quotes the text as written, leading spaces included, together with the value
    // used instead.
    EXPECT_TRUE (log.Contains (R"(slider "Cutoff": attribute v: "  -7xyz" is not wholly a number, read as -7)"))
        << log.GetText();
}

TEST_F (ElementAttributesTest, ReadingsOfTheStandardConversionsNeedANumberAtTheStart)
{
    // Kept in a variable because Find is called on the element itself, while the readings go
    // through the lenient reader made from it.
    const auto element = slider (R"(i=" 12abc" f="2.5x" frames="$N frames" neg="-3")");
    const auto reader = element.Leniently();
    // Trailing text is dropped as in the other lenient readings, but a number must come first:
    // "abc" gives 0 through Int and throws through IntAtStart.
    EXPECT_EQ (reader.IntAtStart ("i"), 12);
    EXPECT_EQ (reader.IntAtStart ("neg"), -3);
    EXPECT_EQ (reader.IntAtStart ("none", 7), 7);
    EXPECT_FLOAT_EQ (reader.FloatAtStart ("f"), 2.5f);
    EXPECT_FLOAT_EQ (reader.FloatAtStart ("none", -1.0f), -1.0f);
    // "$N frames" becomes "12 frames", of which the leading 12 is read.
    EXPECT_EQ (reader.SubstitutedIntAtStart (element.Find ("frames")), 12) << "string constants are substituted first";
}

TEST_F (ElementAttributesTest, LenientReadingsStillRefuseWhatNothingCanUse)
{
    using Read = std::function<void (const ElementAttributes::Lenient&)>;
    // Leniency ends where no usable number results. 1e60 fits a double but not a float, so only
    // the Float reading refuses it, and "nan" is reported as out of range here but as not a number
    // by the strict reader. Int holds 99999999999 at the limit, whereas IntAtStart throws. An
    // empty attribute is still present, so the default of 1 does not apply to it.
    const struct
    {
        const char* attributes;
        Read read;
        std::string message;
    } cases[] = {
        {R"(v="1e999")", [] (const auto& r)
         { r.Double ("v"); },
         R"(slider "Cutoff": attribute v: "1e999" is out of range)"},
        {R"(v="inf")", [] (const auto& r)
         { r.Double ("v"); },
         R"(slider "Cutoff": attribute v: "inf" is out of range)"},
        {R"(v="nan")", [] (const auto& r)
         { r.Float ("v"); },
         R"(slider "Cutoff": attribute v: "nan" is out of range)"},
        {R"(v="1e60")", [] (const auto& r)
         { r.Float ("v"); },
         R"(slider "Cutoff": attribute v: "1e60" is out of range)"},
        {"", [] (const auto& r)
         { r.Int ("w"); },
         R"(slider "Cutoff": Attribute (w) required not defined)"},
        {"", [] (const auto& r)
         { r.Float ("w"); },
         R"(slider "Cutoff": Attribute (w) required not defined)"},
        {"", [] (const auto& r)
         { r.IntAtStart ("w"); },
         R"(slider "Cutoff": Attribute (w) required not defined)"},
        {R"(v="abc")", [] (const auto& r)
         { r.IntAtStart ("v"); },
         R"(slider "Cutoff": attribute v: "abc" is not a whole number)"},
        {R"(v="")", [] (const auto& r)
         { r.IntAtStart ("v", 1); },
         R"(slider "Cutoff": attribute v: "" is not a whole number)"},
        {R"(v="99999999999")", [] (const auto& r)
         { r.IntAtStart ("v"); },
         R"(slider "Cutoff": attribute v: "99999999999" is out of range for a whole number)"},
        {R"(v="one")", [] (const auto& r)
         { r.FloatAtStart ("v", 0.0f); },
         R"(slider "Cutoff": attribute v: "one" is not a number)"},
        {R"(v="inf")", [] (const auto& r)
         { r.FloatAtStart ("v"); },
         R"(slider "Cutoff": attribute v: "inf" is out of range)"},
    };
    for (const auto& c : cases)
    {
        // The reader outlives the temporary element it is made from, so it must not depend on that
        // object.
        const auto reader = slider (c.attributes).Leniently();
        const std::string error = errorOf ([&]
                                           { c.read (reader); });
        EXPECT_EQ (error.rfind (c.message, 0), 0u) << c.attributes << " -> " << error;
    }
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
