// The sibling slot's builder against the plug-in's plain one, both over the
// sibling panels' parameter table: which elements each knows, how the sibling
// builder names a panel, and what it does with an element without a title.

#include "Harmonelle2UIBuilder.h"

#include "widgets/sibling/SiblingPanelSupport.h"

#include "CException.h"
#include "DeclarativeUI/SmartComponent.h"
#include "GUI/ParamSelector.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamMappingMgr.h"
#include "support/DescriptionBuilder.h"
#include "support/FakeController.h"
#include "widgets/sibling/AdditiveWaveformDisplay.h"
#include "widgets/sibling/KeyboardRangeSelector.h"
#include "widgets/sibling/KeyboardRuler.h"
#include "widgets/sibling/PartialSelector.h"
#include "widgets/sibling/ThreeDWaveDisplay.h"
#include "widgets/sibling/TimeSliceLine.h"
#include "widgets/sibling/TimeSliceSelector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Quorvel
{
namespace Harmonelle
{
namespace
{
using JuceQuorvelLib::IParameterController;
using JuceQuorvelLib::DeclarativeUI::IViewControlled;
using JuceQuorvelLib::DeclarativeUI::SmartComponent;
using JuceQuorvelLib::SiblingTests::IdRun;
using JuceQuorvelLib::SiblingTests::Params;
using JuceQuorvelLib::SiblingTests::SiblingController;
using JuceQuorvelLib::SiblingTests::SiblingTable;
using JuceQuorvelLib::WidgetTesting::Element;
using JuceQuorvelLib::WidgetTesting::MessageOf;

// Parameter ids of the table.
constexpr unsigned kWave = 100; // 24 amplitudes, 24 phases
// The blocks must not overlap, since an id is the only key into the table: this one takes 200 to
// 203 and the next takes 300 to 427.
constexpr unsigned kRange = 200; // four corners, 128 keys each
constexpr unsigned kKeys = 300; // one per key
// 13 choices, so partial p is choice p and choice 0 stands for none.
constexpr unsigned kPartial = 500; // no partial, then partials 1 to 12
constexpr unsigned kSlice = 501; // 51 slices
// Partial 1 has id 510 and partial 12 has id 521.
constexpr unsigned kPartialFlags = 510; // + partial - 1
constexpr unsigned kUsed = 600; // + slice
constexpr unsigned kDelay = 700; // + slice
constexpr unsigned kSpan = 800; // + slice
constexpr unsigned kPosition = 900; // playing position block
constexpr unsigned kFraction = 920; // + partial - 1
constexpr unsigned kPartialSlice = 940; // + partial - 1
constexpr unsigned kCamera = 960; // six
// Twelve partials of 51 ids take 1000 to 1611, so this block comes last, where it cannot run into
// another.
constexpr unsigned kBlocks = 1000; // 51 per partial

/** The builder under test (the sibling's or the plain one) over the table, its
    parameters named by their decimal ids; its hook made callable. */
template <class Builder>
class TableBuilder : public Builder
{
public:
    // The table is kept by reference and must outlive the builder; the other arguments go on to
    // the real builder's constructor.
    TableBuilder (JuceQuorvelLib::IPresetManager& presets, JuceQuorvelLib::IMidiAssignmentLookup& midi,
                  SmartComponent* root, WrapperLib::IParamManager& params, WrapperLib::InstrumentParamDescProxy& proxy,
                  WrapperLib::ParamMappingMgr& mapping, SiblingTable& table)
        : Builder (presets, midi, root, 1, params, proxy, &mapping)
        , mTable (table)
    {
    }

    // Puts a controller over the shared table behind each parameter, so a panel works on what
    // SetUp stored there and not on the plug-in's parameters.
    IParameterController* CreateParameterController (unsigned paramId, SmartComponent*,
                                                     IViewControlled* view) const override
    {
        return new SiblingController (paramId, mTable, view);
    }

    // The text is the id itself: "300" becomes 300. std::stoul throws on text that does not start
    // with a number, so a mistyped id in a test's XML does not pass as parameter 0.
    unsigned ConvertParamStringToId (const std::string&, const std::string& param, bool& internal) const override
    {
        internal = false;
        return static_cast<unsigned> (std::stoul (param));
    }

    using Builder::BuildSpecificComponent;

private:
    SiblingTable& mTable;
};

using SiblingBuilder = TableBuilder<Harmonelle2UIBuilder>;
using PlainBuilder = TableBuilder<WrapperLib::RuzavUIBuilder>;

/** The twelve items a partial selector's list collects, named after the list. */
std::string partialItems (const std::string& list)
{
    std::string text;
    // Items stand 30 apart and are 28 wide: item 1 starts at x 0 and item 12 at x 330, ending at
    // 358, inside the 400 wide panel. For the list "P" the titles run from P_Item_1 to P_Item_12.
    for (int i = 1; i <= 12; ++i)
        text += "<smartcomponent title=\"" + list + "_Item_" + std::to_string (i) + "\" x=\"" + std::to_string (30 * (i - 1))
            + "\" y=\"0\" w=\"28\" h=\"30\"/>";
    return text;
}

/** One element of each sibling name, bound as its panel needs, and the type it makes. */
struct SiblingCase
{
    // Kept beside the XML because the plain builder's log message must quote exactly this element
    // name.
    std::string name;
    std::string xml;
    std::function<bool (SmartComponent*)> isItsPanel;
};

// The check gives false for a null component as well, because dynamic_cast of null is null. A
// panel that was never made therefore fails an expectation instead of crashing the test.
template <class Panel>
std::function<bool (SmartComponent*)> madeAs()
{
    return [] (SmartComponent* component)
    { return dynamic_cast<Panel*> (component) != nullptr; };
}

// Every case uses the title "P", so one lookup serves them all. The ids in each element are listed
// in a fixed order, the selected partial or slice ahead of its flags.
std::vector<SiblingCase> siblingCases()
{
    // Thirteen ids: 500 for the selection, then the flags 510 to 521.
    std::vector<unsigned> partialIds{kPartial};
    for (unsigned id : IdRun (kPartialFlags, 12))
        partialIds.push_back (id);
    // Nine ids, only the first of each block: 700, for example, is the delay of slice 0, and the
    // other 50 slices are not listed.
    const std::vector<unsigned> lineBases{kPartial, kSlice, kUsed, kDelay, kSpan,
                                          kBlocks, kPosition, kFraction, kPartialSlice};
    // Also nine ids: the six camera ids 960 to 965, then the partial, the position and the first
    // block.
    std::vector<unsigned> waveBases = IdRun (kCamera, 6);
    waveBases.push_back (kPartial);
    waveBases.push_back (kPosition);
    waveBases.push_back (kBlocks);
    // Starts with a space so that it can follow the title attribute directly.
    const std::string box = " x=\"0\" y=\"0\" w=\"400\" h=\"60\"";
    return {
        {"3dwavedisplay", "<3dwavedisplay title=\"P\"" + box + ">" + Params (waveBases) + "</3dwavedisplay>",
         madeAs<ThreeDWaveDisplay>()},
        {"AdditiveWaveformDisplay",
         "<AdditiveWaveformDisplay title=\"P\"" + box + ">" + Params (IdRun (kWave, 48)) + "</AdditiveWaveformDisplay>",
         madeAs<AdditiveWaveformDisplay>()},
        {"partialselector",
         "<partialselector title=\"P\"" + box + ">" + Params (partialIds)
             + partialItems ("P")
             + "</partialselector>",
         madeAs<PartialSelector>()},
        {"kbdrangeselector", "<kbdrangeselector title=\"P\"" + box + ">" + Params (IdRun (kRange, 4)) + "</kbdrangeselector>",
         madeAs<KeyboardRangeSelector>()},
        {"kbdruler", "<kbdruler title=\"P\"" + box + ">" + Params (IdRun (kKeys, 128)) + "</kbdruler>",
         madeAs<KeyboardRuler>()},
        {"timesliceselector",
         "<timesliceselector title=\"P\"" + box + ">" + Params ({kSlice, kUsed}) + "</timesliceselector>",
         madeAs<TimeSliceSelector>()},
        {"timesliceline", "<timesliceline title=\"P\"" + box + " max_time=\"40\">" + Params (lineBases) + "</timesliceline>",
         madeAs<TimeSliceLine>()},
    };
}

// Gives each test a filled parameter table and makes either builder on demand over the same root.
// Tests call makeSibling or makePlain, pass the result to build, then look the panel up with
// built.
class Harmonelle2UIBuilderTest : public JuceQuorvelLib::DeclarativeUI::UIBuilderFixture
{
protected:
    Harmonelle2UIBuilderTest()
    {
        // The slot has to exist before a description can be built into it, and the controller
        // below is made over the finished store.
        mStore.Resize (1);
        // "Macro 1" is the parameter that the param-selector element names in its test.
        TestSupport::DescriptionBuilder (true).AddVst (TestSupport::DescriptionBuilder::Float ("Macro 1")).BuildInto (mStore.At (0));
        mController = std::make_unique<TestSupport::FakeController> (mStore);
        mMapping = std::make_unique<WrapperLib::ParamMappingMgr> (*mController, mController->GetInstrumentParamDescProxy());
    }

    void SetUp() override
    {
        // The base fixture is set up first; the table entries follow, before any builder is made,
        // so every panel finds them in place.
        UIBuilderFixture::SetUp();
        // Each of the four corners can be any of 128 keys.
        for (unsigned i = 0; i < 4; ++i)
            items (kRange + i, 128);
        items (kPartial, 13);
        items (kSlice, 51);
        for (unsigned s = 0; s < 51; ++s)
        {
            // Two choices per slice, unused and used.
            items (kUsed + s, 2);
            table.ranges[kDelay + s] = {0.0f, 10.0f};
            table.ranges[kSpan + s] = {0.0f, 10.0f};
        }
        // With 13 choices the steps are twelfths: 0 is no partial and 1/12 is choice 1, the first
        // partial.
        table.values[kPartial] = 1.0f / 12.0f;
        // Marks slice 0 as used and leaves the other 50 at their defaults.
        table.values[kUsed] = 1.0f;
    }

    void TearDown() override
    {
        // The builders go first, as they refer to the root, the mapping and the table.
        sibling.reset();
        plain.reset();
        // The root belongs to the base class and so outlives this class's members. Panels left in
        // it would still be there when the table their controllers refer to is destroyed.
        root.RemoveChildren();
        mMapping->Terminate();
    }

    // Only the number of items matters to these tests, so they all read "v".
    void items (unsigned id, int count) { table.items[id].assign (static_cast<std::size_t> (count), "v"); }

    // Replaces the previous sibling builder, which ends any reference returned earlier. The new
    // one is constructed before the old one is destroyed, so for a moment both exist over the same
    // root.
    SiblingBuilder& makeSibling()
    {
        sibling = std::make_unique<SiblingBuilder> (presets, midi, &root, *mController,
                                                    mController->GetInstrumentParamDescProxy(), *mMapping, table);
        return *sibling;
    }

    // Works like makeSibling but keeps its builder in a member of its own, so making one kind
    // leaves the other alive.
    PlainBuilder& makePlain()
    {
        plain = std::make_unique<PlainBuilder> (presets, midi, &root, *mController,
                                                mController->GetInstrumentParamDescProxy(), *mMapping, table);
        return *plain;
    }

    /** Builds components into the emptied root with the builder given; false when the build failed. */
    bool build (JuceQuorvelLib::DeclarativeUI::UIBuilder& builder, const std::string& components)
    {
        // Without this a panel from the previous build would still be found, and a failed build
        // could look like a success. The builder argument is made before this runs, so old panels
        // can briefly outlive the builder that made them.
        root.RemoveChildren();
        folder.write ("panel.xml", "<rootnode><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" + components + "</components></rootnode>");
        return builder.BuildUI (folder.file ("panel.xml"), {}, true);
    }

    // Null when the root holds no such component, which is how the tests see that nothing was
    // built.
    SmartComponent* built (const std::string& name) const { return root.GetChild (name, true, 0); }

    // Declared before the builders, so it is destroyed after them.
    SiblingTable table;
    std::unique_ptr<SiblingBuilder> sibling;
    std::unique_ptr<PlainBuilder> plain;

private:
    // The controller is made from the store and the mapping from the controller; this order of
    // declaration destroys them in reverse.
    WrapperLib::InstrumentParamDescArray mStore;
    std::unique_ptr<TestSupport::FakeController> mController;
    std::unique_ptr<WrapperLib::ParamMappingMgr> mMapping;
};

TEST_F (Harmonelle2UIBuilderTest, EverySiblingNameBuildsItsPanelOnlyUnderTheSiblingBuilder)
{
    for (const auto& c : siblingCases())
    {
        SCOPED_TRACE (c.name);
        // An assertion, not an expectation: without a built panel the rest of the case would mean
        // nothing.
        ASSERT_TRUE (build (makeSibling(), c.xml)) << log.GetText();
        EXPECT_TRUE (c.isItsPanel (built ("P")));

        // Empties the log so that the message looked for below can only come from the plain
        // builder.
        log.Clear();
        EXPECT_FALSE (build (makePlain(), c.xml));
        EXPECT_EQ (built ("P"), nullptr);
        EXPECT_TRUE (log.Contains ("Node not existing " + c.name)) << log.GetText();
    }
}

TEST_F (Harmonelle2UIBuilderTest, APanelIsNamedByItsTitleWithTheTextConstantsSubstituted)
{
    auto& builder = makeSibling();
    ASSERT_TRUE (build (builder, "<kbdruler title=\"Ruler\" x=\"0\" y=\"0\" w=\"400\" h=\"60\">" + Params (IdRun (kKeys, 128)) + "</kbdruler>"))
        << log.GetText();
    EXPECT_NE (dynamic_cast<KeyboardRuler*> (built ("Ruler")), nullptr);

    // The hook names the panel itself: every occurrence of each constant's
    // name is replaced, whatever name the caller computed.
    builder.AddStringConstants ({{"$side", "Left"}});
    // No position or size is needed, as the hook is called directly and not through a whole build.
    const Element element ("<kbdruler title=\"$side Ruler $side\">" + Params (IdRun (kKeys, 128)) + "</kbdruler>");
    // Nothing adds this panel to the root, so the test has to own it.
    std::unique_ptr<SmartComponent> panel (builder.BuildSpecificComponent (element.node(), "ignored"));
    ASSERT_NE (dynamic_cast<KeyboardRuler*> (panel.get()), nullptr);
    // Both occurrences of "$side" are replaced, and "ignored" appears nowhere in the name.
    EXPECT_EQ (panel->getName().toStdString(), "Left Ruler Left");
}

TEST_F (Harmonelle2UIBuilderTest, NamesAreMatchedExactlyAndPlainElementsStayWithThePlainBuilder)
{
    auto& builder = makeSibling();
    // Differs from the known name only in its capitals and is otherwise complete, so case alone
    // can be why it is refused.
    const Element differentCase ("<KbdRuler title=\"Ruler\">" + Params (IdRun (kKeys, 128)) + "</KbdRuler>");
    // The hook itself answers an unknown name with null and does not throw; the build below turns
    // that into a failure and a log entry.
    EXPECT_EQ (builder.BuildSpecificComponent (differentCase.node(), "Ruler"), nullptr);

    EXPECT_FALSE (build (builder, "<KbdRuler title=\"Ruler\" x=\"0\" y=\"0\" w=\"400\" h=\"60\"/>"));
    EXPECT_TRUE (log.Contains ("Node not existing KbdRuler")) << log.GetText();

    // The plug-in's own element is no part of a sibling panel...
    const std::string selector = "<param-selector title=\"Pick\" param=\"Macro 1\" x=\"0\" y=\"0\" w=\"80\" h=\"20\"/>";
    log.Clear();
    EXPECT_FALSE (build (builder, selector));
    EXPECT_TRUE (log.Contains ("Node not existing param-selector")) << log.GetText();

    // ...but it is of every other tree.
    ASSERT_TRUE (build (makePlain(), selector)) << log.GetText();
    EXPECT_NE (dynamic_cast<WrapperLib::ParamSelector*> (built ("Pick")), nullptr);
}

TEST_F (Harmonelle2UIBuilderTest, AnElementWithoutATitleIsRefusedBeforeItsNameIsLookedAt)
{
    auto& builder = makeSibling();
    // The pair shows the order of the checks: were the name looked at first, the unknown element
    // would give null instead of this error.
    for (const char* xml : {"<unknown-element/>", "<kbdruler/>"})
    {
        const Element element (xml);
        try
        {
            // The temporary owner deletes a panel at once if one is returned after all.
            std::unique_ptr<SmartComponent> (builder.BuildSpecificComponent (element.node(), "P"));
            ADD_FAILURE() << xml << " was accepted";
        }
        catch (const CException& error)
        {
            EXPECT_EQ (MessageOf (error), "Attribute (title) required not defined") << xml;
            // The hook passes its own __FILE__, so the file name in the full text shows that the
            // hook raised the error and not some other reader of titles.
            EXPECT_NE (std::string (error.what()).find ("Harmonelle2UIBuilder"), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace Harmonelle
} // namespace Quorvel
