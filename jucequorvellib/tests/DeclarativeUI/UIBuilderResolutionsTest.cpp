/*
 * Checks how UIBuilder picks and applies an entry of the resolutions section, and how it writes a
 * component's position back into the XML. Sizes in the section are physical pixels: with the fixed
 * display scale of 2, an entry of 2560 x 1600 gives a root of 1280 x 800. SizedBuilder supplies a
 * size parameter whose current item the test sets directly, to play it against the screen. The
 * saving tests go the other way, from logical position to reference pixels, and read the files
 * back as text.
 */
#include "DeclarativeUI/TestUIBuilder.h"
#include "DeclarativeUI/UIBuilderFixture.h"

#include "ALookAndFeel.h"
#include "DeclarativeUI/DisplayInfo.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartComponentMover.h"

#include "CException.h"
#include "Resources.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/JuceGui.h"
#include "TestSupport/FileText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
/** A display of scale 2 whose user area is 1440 x 877 logical pixels. */
class RetinaDisplay : public IDisplayInfo
{
public:
    float GetMainDisplayScale() const override { return 2.0f; }
    juce::Rectangle<int> GetMainDisplayArea() const override { return {0, 0, 1440, 877}; }
};

/** The size parameter 8: three items, the current one chosen by the test. */
class SizeController : public FakeParameterController
{
public:
    // Keeps a reference to the caller's index but its own copy of the items, so a test can change
    // the selection after the controller exists.
    SizeController (FakeParameterModel& model, int& current, std::vector<std::string> items)
        : FakeParameterController (8, model)
        , mCurrent (current)
        , mItems (std::move (items))
    {
    }
    std::vector<std::string> GetTextArray() const override { return mItems; }
    int GetNbDiscreteValue() const override { return static_cast<int> (mItems.size()); }
    int GetDiscreteValue() const override { return mCurrent; }
    std::string GetParamText() const override
    {
        // An index outside the list gives an empty text, so a test may set the index to 7 with
        // three items.
        return mCurrent >= 0 && mCurrent < static_cast<int> (mItems.size()) ? mItems[static_cast<std::size_t> (mCurrent)] : "";
    }

private:
    int& mCurrent;
    std::vector<std::string> mItems;
};

// Gives parameter 8, which TestUIBuilder's name table calls Size, the controller with items; other
// ids keep the plain fake one.
class SizedBuilder : public TestUIBuilder
{
public:
    using TestUIBuilder::TestUIBuilder;
    IParameterController* CreateParameterController (unsigned id, SmartComponent* c, IViewControlled* v) const override
    {
        if (id == 8)
            return new SizeController (model, current, items);
        return TestUIBuilder::CreateParameterController (id, c, v);
    }
    // Mutable because the const CreateParameterController passes it on by non-const reference, as
    // it does current. This model is separate from the one given to the constructor: the size
    // parameter uses this one, other parameters the fixture's.
    mutable FakeParameterModel model;
    mutable int current = 1;
    std::vector<std::string> items{"small", "medium", "large"};
};

// At scale 2 these are 640 x 400, 800 x 500 and 1280 x 800 logical pixels. Names and order match
// SizedBuilder's items, which the build demands when the size parameter is bound.
const std::string kThree = R"(<resolutions>
    <resolution name="small" path="1x" w="1280" h="800"/>
    <resolution name="medium" w="1600" h="1000"/>
    <resolution name="large" path="2x" w="2560" h="1600"/>
  </resolutions>)";

class ResolutionsTest : public UIBuilderFixture
{
protected:
    // True switches on notices of the gui category for the log capture.
    ResolutionsTest()
        : UIBuilderFixture (true)
    {
    }
    // SetResolution changes the popup font in the look singleton, so the instance is dropped
    // before the next test.
    void TearDown() override { ALookAndFeel::destroyInstance(); }

    // With sizeParameter the file binds the constant __SIZE__ to the parameter Size, id 8, and the
    // build compares the section with that parameter's items.
    bool Build (const std::string& body, bool sizeParameter = false)
    {
        const std::string constants = sizeParameter ? "<constants><string name=\"__SIZE__\" param=\"Size\"/></constants>" : "";
        folder.write ("main.xml", "<rootnode>" + constants + body + "<components x=\"0\" y=\"0\" w=\"400\" h=\"300\"/></rootnode>");
        builder = std::make_unique<SizedBuilder> (presets, midi, &root, model);
        return builder->BuildUI (folder.file ("main.xml"), "Test", false);
    }

    std::unique_ptr<SizedBuilder> builder;
    RetinaDisplay display;
    // Declared after display, so it is constructed once the display exists and is gone before the
    // display is destroyed.
    DisplayInfo::ScopedOverride installed{display};
};

TEST_F (ResolutionsTest, AbsentOrEmptySectionGivesOneEntryOfTheRootsSize)
{
    // A missing section and an empty one must behave alike: a single entry that leaves the root
    // 400 wide.
    for (const std::string& section : {std::string(), std::string ("<resolutions/>")})
    {
        ASSERT_TRUE (Build (section)) << log.GetText();
        const auto resolutions = builder->GetResolutions();
        ASSERT_EQ (resolutions.size(), 1u);
        EXPECT_EQ (resolutions[0].name, "");
        builder->SetResolution ("");
        EXPECT_EQ (root.getWidth(), 400);
        builder->FitResolutionToScreen();
    }
}

TEST_F (ResolutionsTest, FitToScreenChoosesTheLargestThatFits)
{
    ASSERT_TRUE (Build (kThree));
    builder->FitResolutionToScreen();
    // 2880 x 1754 physical pixels: the 2560 x 1600 entry, 1280 x 800 logical.
    EXPECT_EQ (root.getWidth(), 1280);
    EXPECT_EQ (root.getHeight(), 800);
    EXPECT_TRUE (log.Contains ("[XML] Set Current size to large"));
    // Exactly as wide does not fit.
    builder->FitResolutionToScreen (2560, 5000, 2.0f);
    // The width of 2560 rules out large, so medium is taken: 1600 / 2 = 800.
    EXPECT_EQ (root.getWidth(), 800);
    // Nothing fits: the first entry.
    builder->FitResolutionToScreen (100, 100, 1.0f);
    // The first entry is small, and at the scale of 1 passed here its 1280 pixels are 1280 logical
    // ones.
    EXPECT_EQ (root.getWidth(), 1280);
}

TEST_F (ResolutionsTest, TheSizeParametersEntryWinsWhenItFits)
{
    ASSERT_TRUE (Build (kThree, true)) << log.GetText();
    // Item 1 is medium. It fits into 2880 x 1754 and wins although large would fit too, giving
    // 1600 / 2 = 800 by 1000 / 2 = 500.
    builder->current = 1;
    builder->FitResolutionToScreen();
    EXPECT_EQ (root.getWidth(), 800);
    EXPECT_EQ (root.getHeight(), 500);
    // An index outside the list is not used: the choice falls to the screen.
    builder->current = 7;
    builder->FitResolutionToScreen();
    EXPECT_EQ (root.getWidth(), 1280);
    // The screen's choice is also written to the parameter: large, the last item, goes out as 1.00
    // for id 8. The write is found in the builder's own model, not in the fixture's.
    EXPECT_EQ (builder->model.writes.back(), "8=1.00");
}

TEST_F (ResolutionsTest, SetResolutionScalesTheUIAndThePopupFont)
{
    ASSERT_TRUE (Build (kThree));
    builder->SetResolution ("small");
    // The entry small is half as wide as large, 1280 / 2560 = 0.5, and its logical width is 1280 /
    // 2 = 640.
    EXPECT_FLOAT_EQ (builder->GetShared().mScaleFactor, 0.5f);
    EXPECT_EQ (builder->GetResolutionName(), "small");
    EXPECT_EQ (root.getWidth(), 640);
    // The default height is read from the look instead of being fixed here. The two factors of 2
    // cancel, so the popup font is expected at half the default height.
    const float defaultHeight = ALookAndFeel::getInstance()->GetDefaultPopupMenuFont().getHeightInPoints();
    EXPECT_NEAR (ALookAndFeel::getInstance()->getPopupMenuFont().getHeightInPoints(), defaultHeight * 2.0f / 2.0f * 0.5f,
                 0.01f);
    // An unknown name is logged but still kept as the current name, and the root takes the size of
    // large, 2560 / 2 = 1280.
    builder->SetResolution ("nowhere");
    EXPECT_TRUE (log.Contains ("Resolution nowhere not found in UIBuilder"));
    EXPECT_EQ (root.getWidth(), 1280);
    EXPECT_EQ (builder->GetResolutionName(), "nowhere");
}

TEST_F (ResolutionsTest, MismatchWithTheSizeParameter)
{
    // Two entries stand against the parameter's three items, so the count is what gets reported.
    EXPECT_FALSE (Build (R"(<resolutions><r name="small" w="1" h="1"/><r name="medium" w="2" h="2"/></resolutions>)", true));
    EXPECT_TRUE (log.Contains ("The resolutions node doesn't match the size parameter: The number of resolutions is not the same."));
    log.Clear();
    // With equal counts the names are compared by position. The first difference is at index 1:
    // medium in the parameter, large in the section.
    EXPECT_FALSE (Build (R"(<resolutions><r name="small" w="1" h="1"/><r name="large" w="2" h="2"/><r name="medium" w="3" h="3"/></resolutions>)",
                         true));
    EXPECT_TRUE (log.Contains ("The resolutions node doesn't match the size parameter: Got \"medium\" in param, \"large\" in resolution node."))
        << log.GetText();
    log.Clear();
    // Built without the size parameter, so the missing width ends the build and not a mismatch.
    EXPECT_FALSE (Build (R"(<resolutions><r name="small" h="1"/></resolutions>)"));
    EXPECT_TRUE (log.Contains ("Attribute (w) required not defined"));
}

//==============================================================================
using TestSupport::readFile;

class SavedBoundsTest : public ResolutionsTest
{
protected:
    void Write (const std::string& name, const std::string& text) { folder.write (name, text); }
};

TEST_F (SavedBoundsTest, APositionIsWrittenBackInTheReferenceResolution)
{
    // One title holds a character reference and the other the plain UTF-8 letter; the builder
    // finds both under the decoded text.
    Write ("main.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- designer's file -->\n<rootnode>" + kThree + R"(<components x="0" y="0" w="400" h="300">
      <smartcomponent title="Caf&#xe9;" x="10" y="20" w="50" h="20"/>
      <smartcomponent title="Café2" x="1" offset-y="5" w="50" h="20"/>
      <xmlfile_component title="inc" filename="included.xml"/>
    </components></rootnode>)");
    Write ("included.xml", R"(<rootnode><components><smartcomponent title="Deep" x="1" y="2" w="5" h="5"/></components></rootnode>)");
    // Has to come before the build, which loads included.xml by its bare name.
    CSingleton<Resources>::getInstance()->AddNewResourcesPath (folder.path());
    builder = std::make_unique<SizedBuilder> (presets, midi, &root, model);
    ASSERT_TRUE (builder->BuildUI (folder.file ("main.xml"), "Test", false)) << log.GetText();
    builder->SetResolution ("small");

    auto* cafe = builder->GetComponent ("Café");
    ASSERT_NE (cafe, nullptr);
    cafe->setTopLeftPosition (30, 40);
    ASSERT_TRUE (builder->SaveComponentBoundsInFile (cafe, folder.file ("main.xml")));
    const std::string saved = readFile (folder.file ("main.xml"));
    // Scale 2 over scale factor 0.5: the reference resolution's pixels.
    EXPECT_NE (saved.find (R"(title="Caf&#xe9;" x="120" y="160")"), std::string::npos) << saved;
    EXPECT_NE (saved.find ("designer's file"), std::string::npos);
    EXPECT_NE (saved.find ("<?xml"), std::string::npos);

    // Saved without being moved. Its element has offset-y and no y, and saving must not add one.
    auto* second = builder->GetComponent ("Café2");
    ASSERT_TRUE (builder->SaveComponentBoundsInFile (second, folder.file ("main.xml")));
    const std::string again = readFile (folder.file ("main.xml"));
    // The plain accented letter has become a character reference in the written file, so the
    // search uses that form.
    const auto start = again.find ("title=\"Caf&#xe9;2\"");
    ASSERT_NE (start, std::string::npos);
    // Cuts the text down to this one element, since its neighbour does have a y. The leading space
    // in the search that follows keeps offset-y from matching.
    const std::string element = again.substr (start, again.find ("/>", start) - start);
    EXPECT_EQ (element.find (" y="), std::string::npos) << element;

    // Deep is declared in included.xml. The call names main.xml, yet the included file is the one
    // edited: 7 x 2 / 0.5 = 28 and 8 x 2 / 0.5 = 32.
    auto* deep = builder->GetComponent ("Deep");
    ASSERT_NE (deep, nullptr);
    deep->setTopLeftPosition (7, 8);
    EXPECT_TRUE (builder->SaveComponentBoundsInFile (deep, folder.file ("main.xml")));
    EXPECT_NE (readFile (folder.file ("included.xml")).find (R"(x="28" y="32")"), std::string::npos);

    // A title that neither file declares gives false and leaves main.xml unchanged.
    SmartComponent stranger ("Nobody");
    const std::string before = readFile (folder.file ("main.xml"));
    EXPECT_FALSE (builder->SaveComponentBoundsInFile (&stranger, folder.file ("main.xml")));
    EXPECT_EQ (readFile (folder.file ("main.xml")), before);
}

// Saving works from the file and the component's title, so these cases need no BuildUI. Bytes that
// are not valid UTF-8 give false and an untouched file, even though the file declares A.
TEST_F (SavedBoundsTest, InvalidTextLeavesTheFileWhole)
{
    const std::string text = "<rootnode><components><smartcomponent title=\"A\" x=\"1\" y=\"2\"/><bad v=\"\xff\xfe\"/>"
                             "</components></rootnode>";
    Write ("bad.xml", text);
    SmartComponent a ("A");
    builder = std::make_unique<SizedBuilder> (presets, midi, &root, model);
    EXPECT_FALSE (builder->SaveComponentBoundsInFile (&a, folder.file ("bad.xml")));
    EXPECT_EQ (readFile (folder.file ("bad.xml")), text);
    Write ("broken.xml", "<rootnode><components></rootnode>");
    // Mismatched tags throw instead of returning false, and so does a root that is not rootnode,
    // there with a CException.
    EXPECT_ANY_THROW (builder->SaveComponentBoundsInFile (&a, folder.file ("broken.xml")));
    Write ("other.xml", "<other/>");
    EXPECT_THROW (builder->SaveComponentBoundsInFile (&a, folder.file ("other.xml")), CException);
}

TEST_F (SavedBoundsTest, AnIncludeCycleIsLoggedAndNotFollowed)
{
    // main includes a, a includes main back and itself; b, after the cycle, declares the element.
    Write ("main.xml", R"(<rootnode><components><xmlfile_component title="a" filename="a.xml"/>)"
                       R"(<xmlfile_component title="b" filename="b.xml"/></components></rootnode>)");
    Write ("a.xml", R"(<rootnode><components><xmlfile_component title="m" filename="main.xml"/>)"
                    R"(<xmlfile_component title="s" filename="a.xml"/></components></rootnode>)");
    Write ("b.xml", R"(<rootnode><components><smartcomponent title="InB" x="1" y="2" w="5" h="5"/></components></rootnode>)");
    CSingleton<Resources>::getInstance()->AddNewResourcesPath (folder.path());
    builder = std::make_unique<SizedBuilder> (presets, midi, &root, model);

    // A title that none of the files declares keeps the search going to the end. The two logged
    // cycles are main included from a, and a included from itself.
    SmartComponent stranger ("Nobody");
    EXPECT_FALSE (builder->SaveComponentBoundsInFile (&stranger, folder.file ("main.xml")));
    EXPECT_EQ (log.GetLinesWith ("Include cycle: ").size(), 2u) << log.GetText();

    // This component was not made by the builder; its title alone leads to the element. The
    // changed b.xml shows that the search goes on past the cycles.
    SmartComponent inB ("InB");
    inB.setTopLeftPosition (3, 4);
    EXPECT_TRUE (builder->SaveComponentBoundsInFile (&inB, folder.file ("main.xml")));
    const std::string saved = readFile (folder.file ("b.xml"));
    EXPECT_EQ (saved.find (R"(x="1" y="2")"), std::string::npos) << saved;
}

TEST_F (SavedBoundsTest, SavingNeedsDesignModeAndAMovedElement)
{
    // Without debugtoolbar there is no design mode and saving fails; with it, saving still fails
    // while no component is current.
    ASSERT_TRUE (Build (""));
    EXPECT_FALSE (builder->SaveComponentPosition());
    ASSERT_TRUE (Build ("<sharedcomponents><debugtoolbar/></sharedcomponents>"));
    EXPECT_FALSE (builder->SaveComponentPosition());
    EXPECT_TRUE (log.Contains ("Could not save the current component's position since no current component is set"));

    Write ("main.xml", R"(<rootnode><sharedcomponents><debugtoolbar/></sharedcomponents>
      <components x="0" y="0" w="400" h="300"><smartcomponent title="Pad" x="5" y="6" w="50" h="20"/></components>
      </rootnode>)");
    builder = std::make_unique<SizedBuilder> (presets, midi, &root, model);
    ASSERT_TRUE (builder->BuildUI (folder.file ("main.xml"), "Test", false));
    SmartComponentMover mover ("Component Mover");
    builder->SetComponentMover (&mover);
    auto* pad = builder->GetComponent ("Pad");
    // A left press with alt held makes the mover take the pad. The event is built by hand and
    // passed straight to mouseDown, so no real mouse input is needed.
    const juce::ModifierKeys alt (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), {1.0f, 1.0f}, alt, 0.0f, 0.0f,
                                  0.0f, 0.0f, 0.0f, pad, pad, juce::Time::getCurrentTime(), {1.0f, 1.0f},
                                  juce::Time::getCurrentTime(), 1, false);
    pad->mouseDown (press);
    ASSERT_EQ (mover.GetLastMovedComponent(), pad);
    pad->setTopLeftPosition (11, 12);
    EXPECT_TRUE (builder->SaveComponentPosition());
    // Scale 2 at scale factor 1.
    EXPECT_NE (readFile (folder.file ("main.xml")).find (R"(title="Pad" x="22" y="24")"), std::string::npos);
    // The mover is local while the builder lives on as a fixture member, so the pointer is cleared
    // before the mover goes.
    builder->SetComponentMover (nullptr);
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
