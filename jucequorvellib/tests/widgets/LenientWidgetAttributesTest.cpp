// The widget attributes whose text is read the C library's way (the number it
// begins with; a text without one gives 0), each through the widget's own
// reader: what a sloppy or wordy value becomes, the warning that says so, and
// the refusals that stay, with their messages.

#include "widgets/FeedbackTestSupport.h"

#include "CException.h"
#include "Cables/CableInput.h"
#include "Cables/StompCable.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "TestSupport/LogCapture.h"
#include "widgets/PresetBrowser/SmartSearchBar.h"
#include "widgets/containers/FileNavigator.h"
#include "widgets/containers/NimbarraWaveDrawer.h"
#include "widgets/graphs/CurveEditor.h"
#include "widgets/graphs/EnvelopeMixer.h"
#include "widgets/graphs/Histogram.h"
#include "widgets/graphs/MultiPointEnvelopEditor.h"
#include "widgets/graphs/ParamEQ.h"
#include "widgets/graphs/StepSequencer.h"
#include "widgets/panels/EffectPedals.h"
#include "widgets/panels/ModuleManager.h"
#include "widgets/panels/ParamLabel.h"
#include "widgets/panels/Stomps.h"
#include "widgets/panels/TimeRuler.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace FeedbackTests
{
namespace
{
using WidgetTesting::RefusalOf;

/** Parameters 1 to n, as "multiple_params" children. */
std::string lenientParams (int n)
{
    // Ids start at 1 to match the parameters that SetUp fills. With n = 0 the result is an empty
    // string, so the element gets no parameter children.
    std::string children;
    for (int id = 1; id <= n; ++id)
        children += "<multiple_params param=\"" + std::to_string (id) + "\"/>";
    return children;
}

// Fixture that holds one small reader per attribute under test. A reader takes an XML node, gets
// the widget or its attribute struct from the widget's own code, and returns a single value as a
// double, so that counts, factors and flags fit in one table. Widgets built on the way are
// destroyed before the reader returns.
class LenientWidgetAttributesTest : public FeedbackTest
{
protected:
    // The base set-up runs first, then warnings of the "gui" category are enabled, since the tests
    // look for them in the captured log. Parameters 1 to 12 get a value because the elements below
    // refer to parameters by these ids.
    void SetUp() override
    {
        FeedbackTest::SetUp();
        TestSupport::LogCapture::EnableCategory ("gui", eLogWarning);
        for (unsigned id = 1; id <= 12; ++id)
            parameters.values[id] = 0.0f;
    }

    /** One reading of a widget built from an element. */
    using Reading = std::function<double (const void* node)>;

    // Create returns the general component type here, so the drawer has to be cast back before its
    // slider count can be asked for.
    const Reading sliderCount = [this] (const void* node)
    {
        std::unique_ptr<DeclarativeUI::SmartComponent> drawer (NimbarraWaveDrawer::Create (node, "Wave", shared));
        return static_cast<double> (static_cast<const NimbarraWaveDrawer&> (*drawer).GetSliderCount());
    };
    const Reading searchDelay = [this] (const void* node)
    {
        std::unique_ptr<SmartSearchBar> bar (SmartSearchBar::Create (node, "Search", shared));
        return static_cast<double> (bar->GetWaitingDelay());
    };
    const Reading barCount = [this] (const void* node)
    {
        std::unique_ptr<Histogram> histogram (Histogram::Create (node, "H", shared));
        return static_cast<double> (histogram->GetBarCount());
    };
    // The baseline stands in for the signed attribute, which the test sees through its effect: 0.5
    // when signed reads as 1 and 0 when it reads as 0.
    const Reading histogramBaseline = [this] (const void* node)
    {
        std::unique_ptr<Histogram> histogram (Histogram::Create (node, "H", shared));
        return static_cast<double> (histogram->GetBaseline());
    };
    // No widget is built for this one: the attribute reader's result is enough, so a refusal that
    // comes from construction would not show up here.
    const Reading glowSize = [this] (const void* node)
    { return static_cast<double> (CurveEditor::GetCurveEditorAttribute (node, shared).glowSize); };
    const Reading alphaValue = [this] (const void* node)
    { return static_cast<double> (CurveEditor::GetCurveEditorAttribute (node, shared).alphaValue); };
    // The flag becomes 1 or 0 to fit the table's double column.
    const Reading gridDrawn = [this] (const void* node)
    { return ParamEQ::GetParamEQAttribute (AsXmlNode (node), shared).drawGrid ? 1.0 : 0.0; };
    const Reading glowDrawn = [this] (const void* node)
    { return ParamEQ::GetParamEQAttribute (AsXmlNode (node), shared).drawGlow ? 1.0 : 0.0; };
    const Reading stepCount = [this] (const void* node)
    { return static_cast<double> (StepSequencer::GetStepSequencerAttribute (node, shared).stepCount); };
    const Reading mousePrecision = [this] (const void* node)
    { return static_cast<double> (EnvelopeMixer::GetEnvelopeMixerAttribute (AsXmlNode (node), shared).mousePrecision); };
    const Reading finePrecision = [this] (const void* node)
    { return static_cast<double> (EnvelopeMixer::GetEnvelopeMixerAttribute (AsXmlNode (node), shared).finePrecision); };
    // The reading goes through a complete editor, so max-points is seen as the number of segments
    // it ends up with: "2 points" with four parameters gives 2.
    const Reading segmentCount = [this] (const void* node)
    {
        std::unique_ptr<MultiPointEnvelopEditor> editor (MultiPointEnvelopEditor::Create (AsXmlNode (node), "Env", shared));
        return static_cast<double> (editor->GetSegmentCount());
    };
    const Reading labelMin = [this] (const void* node)
    { return static_cast<double> (ParamLabel::GetParamLabelAttribute (AsXmlNode (node), shared).min); };
    const Reading labelMax = [this] (const void* node)
    { return static_cast<double> (ParamLabel::GetParamLabelAttribute (AsXmlNode (node), shared).max); };
    const Reading jackNoneIndex = [this] (const void* node)
    {
        std::unique_ptr<CableInput> jack (CableInput::Create (node, "In", shared));
        return static_cast<double> (jack->GetNoneIndex());
    };
    const Reading jackBypassIndex = [this] (const void* node)
    {
        std::unique_ptr<CableInput> jack (CableInput::Create (node, "In", shared));
        return static_cast<double> (jack->GetBypassIndex());
    };
    const Reading cableFrom = [this] (const void* node)
    {
        std::unique_ptr<StompCable> cable (StompCable::Create (node, "K", shared));
        return static_cast<double> (cable->GetFromSlot());
    };
    const Reading cableTo = [this] (const void* node)
    {
        std::unique_ptr<StompCable> cable (StompCable::Create (node, "K", shared));
        return static_cast<double> (cable->GetToSlot());
    };
    // The count is seen through the number of groups built, so "many", read as 0, has to yield a
    // widget with no groups and not a refusal.
    const Reading effectGroups = [this] (const void* node)
    {
        std::unique_ptr<Stomps> stomps (Stomps::Create (node, "S", shared));
        return static_cast<double> (stomps->GetGroups().size());
    };
    // The first slot of a new manager shows which index stands for empty. front() needs at least
    // one slot, so the elements that use this reader carry two parameters.
    const Reading emptyIndex = [this] (const void* node)
    {
        std::unique_ptr<ModuleManager> manager (ModuleManager::Create (node, "M", shared));
        return static_cast<double> (manager->GetSlotContents().front());
    };
    const Reading pedalSlots = [this] (const void* node)
    { return static_cast<double> (EffectPedals::GetEffectsAttribute (node, shared).nbSlots); };
    const Reading rulerTime = [this] (const void* node)
    {
        std::unique_ptr<TimeRuler> ruler (TimeRuler::Create (node, "Ruler", shared));
        return static_cast<double> (ruler->GetMaxTime());
    };
};

TEST_F (LenientWidgetAttributesTest, ReadsTheNumberATextBeginsWithAndWarnsAboutTheRest)
{
    struct Case
    {
        std::string xml;
        // This is a reference to a reader of the fixture, which outlives the table. A lambda
        // written directly in a row would be turned into a temporary std::function and leave the
        // reference dangling once the vector is filled.
        const Reading& read;
        double expected;
        bool warns;
    };
    // These prefixes leave the tag open and end in a space, so a row adds the attribute under test
    // and closes the element itself.
    const std::string eq = "<param-eq title=\"EQ\" ";
    const std::string mixer = "<envelopemixer title=\"Mix\" ";
    const std::string label = "<param-label title=\"L\" param=\"1\" ";
    const std::string jack = "<cableinput title=\"In\" param=\"1\" ";
    const std::string pedals = "<effect-pedals title=\"Chain\" slot-width=\"100\" ";
    const std::string ruler = "<timeruler title=\"Ruler\" ruler_height=\"20\" ";
    // Spaces around a number and a leading plus sign don't count as a rest, so " +2", "1 " and " 3
    // " pass without a warning, as does "-.5". Anything else after the number warns: "500ms" is
    // read as 500. A text without a number gives 0, except for mouse-precision, where "slow" ends
    // up as -1. Whole numbers stop at the decimal point, "-10.5" giving -10, and 99999999999 is
    // held at INT_MAX. The row with shift="0.25dB" checks the acceptance and the warning, not the
    // shift value.
    const std::vector<Case> cases{
        {"<nimbarra-wavedrawer image=\"bars/bar.png\" nb-sliders=\"3 bars\">" + lenientParams (3) + "</nimbarra-wavedrawer>",
         sliderCount, 3, true},
        {"<nimbarra-wavedrawer image=\"bars/bar.png\" nb-sliders=\" +2\">" + lenientParams (2) + "</nimbarra-wavedrawer>",
         sliderCount, 2, false},
        {"<smartsearchbar refresh-delay=\"500ms\"/>", searchDelay, 500, true},
        {"<smartsearchbar refresh-delay=\"soon\"/>", searchDelay, 0, true},
        {"<histogram bars-count=\"2 bars\">" + lenientParams (2) + "</histogram>", barCount, 2, true},
        {"<histogram bars-count=\"3\" signed=\"1 (centred)\">" + lenientParams (3) + "</histogram>", histogramBaseline, 0.5, true},
        {"<histogram bars-count=\"3\" signed=\"true\">" + lenientParams (3) + "</histogram>", histogramBaseline, 0.0, true},
        {"<histogram bars-count=\"3\" shift=\"0.25dB\">" + lenientParams (3) + "</histogram>", barCount, 3, true},
        {"<curve-editor glow-size=\"2.5px\"/>", glowSize, 2.5, true},
        {"<curve-editor alpha-value=\"half\"/>", alphaValue, 0.0, true},
        {eq + "draw-grid=\"yes\"/>", gridDrawn, 0, true},
        {eq + "draw-grid=\"1 \"/>", gridDrawn, 1, false},
        {eq + "draw-glow=\"1st\"/>", glowDrawn, 1, true},
        {"<step-sequencer max-step=\"16 steps\"/>", stepCount, 16, true},
        {mixer + "mouse-precision=\"-3x\"/>", mousePrecision, -3, true},
        {mixer + "mouse-precision=\"slow\"/>", mousePrecision, -1, true},
        {mixer + "mouse-precision-finetune=\"-10.5\"/>", finePrecision, -10, true},
        {"<multipointenvelopeditor max-points=\"2 points\">" + lenientParams (4) + "</multipointenvelopeditor>", segmentCount, 2,
         true},
        {label + "min-val=\"-20dB\" max-val=\"20\"/>", labelMin, -20, true},
        {label + "min-val=\"low\" max-val=\"20\"/>", labelMin, 0, true},
        {label + "min-val=\"0\" max-val=\"99999999999\"/>", labelMax, INT_MAX, true},
        {jack + "none-index=\"2nd\"/>", jackNoneIndex, 2, true},
        {jack + "bypass-index=\"off\"/>", jackBypassIndex, 0, true},
        {"<stomp-cable from-slot=\" 3 \" to-slot=\"4\"/>", cableFrom, 3, false},
        {"<stomp-cable from-slot=\"1\" to-slot=\"3x\"/>", cableTo, 3, true},
        {"<stomps nb-effects=\"3 pedals\">" + lenientParams (2) + "</stomps>", effectGroups, 3, true},
        {"<stomps nb-effects=\"many\">" + lenientParams (2) + "</stomps>", effectGroups, 0, true},
        {"<modulemanager empty-index=\"5th\">" + lenientParams (2) + "</modulemanager>", emptyIndex, 5, true},
        {"<modulemanager empty-index=\"none\">" + lenientParams (2) + "</modulemanager>", emptyIndex, 0, true},
        {pedals + "nb-slots=\"8 pedals\"/>", pedalSlots, 8, true},
        {pedals + "nb-slots=\" 4\"/>", pedalSlots, 4, false},
        {ruler + "max_time=\"12.5s\"/>", rulerTime, 12.5, true},
        {ruler + "max_time=\"-.5\"/>", rulerTime, -0.5, false},
    };
    for (const auto& c : cases)
    {
        // A new capture per row keeps the warning of one row from satisfying the check of the
        // next.
        TestSupport::LogCapture log;
        const Element element (c.xml);
        // No row expects this number, so a reader that is refused before it assigns a value fails
        // the comparison below as well.
        double value = -12345.0;
        const auto refusal = RefusalOf ([&]
                                        { value = c.read (element.node()); });
        EXPECT_EQ (refusal, "(accepted)") << c.xml;
        EXPECT_DOUBLE_EQ (value, c.expected) << c.xml;
        // The result of the search is compared with the row's flag, so a needless warning fails
        // the test just as a missing one does.
        EXPECT_EQ (log.Contains ("is not wholly a number"), c.warns) << c.xml << "\n"
                                                                     << log.GetText();
    }
}

TEST_F (LenientWidgetAttributesTest, KeepsTheRefusalsAndTheRangeChecks)
{
    struct Case
    {
        std::string xml;
        // Unlike the table of the first test, this one stores its functions by value, so the local
        // lambdas below can be copied into the rows.
        std::function<void (const void*)> make;
        std::string message;
    };
    // This lambda and those after it return nothing. What they make is dropped at once, because
    // the test looks at the refusal alone.
    const auto drawer = [this] (const void* node)
    { std::unique_ptr<DeclarativeUI::SmartComponent> made (NimbarraWaveDrawer::Create (node, "Wave", shared)); };
    const auto histogram = [this] (const void* node)
    { std::unique_ptr<Histogram> made (Histogram::Create (node, "H", shared)); };
    // Goes on from the attributes to a real sequencer with eight parameter ids, so a refusal is
    // caught whether it comes from the reader or from the constructor.
    const auto sequencer = [this] (const void* node)
    {
        const auto attributes = StepSequencer::GetStepSequencerAttribute (node, shared);
        StepSequencer made ("Seq", attributes, shared.mParamControllerGenerator, {1, 2, 3, 4, 5, 6, 7, 8});
    };
    // Reading the attributes is enough here, as compute-coeff is already refused at that stage.
    const auto mixer = [this] (const void* node)
    { EnvelopeMixer::GetEnvelopeMixerAttribute (AsXmlNode (node), shared); };
    const auto cable = [this] (const void* node)
    { std::unique_ptr<StompCable> made (StompCable::Create (node, "K", shared)); };
    const auto navigator = [this] (const void* node)
    { std::unique_ptr<DeclarativeUI::SmartComponent> made (FileNavigator::Create (node, "Files", shared)); };
    const auto pedals = [this] (const void* node)
    { EffectPedals::GetEffectsAttribute (node, shared); };
    const auto ruler = [this] (const void* node)
    { std::unique_ptr<TimeRuler> made (TimeRuler::Create (node, "Ruler", shared)); };
    // The rows show where leniency ends. "sixteen" is read as 0 bars, which then disagrees with
    // the two parameters, and "-3" is a proper number that fails the range check. For nb-slots and
    // max_time the text must begin with a number: "8 pedals" passes in the first test but "pedals
    // 8" is refused here. Too large a number is refused for them as well, where max-val of the
    // label is held at INT_MAX. 1e99 would fit a double but not a float, so max_time has the range
    // of a float.
    const std::vector<Case> cases{
        // A count is still required, and one read as a word's 0 or below is still out of range.
        {"<nimbarra-wavedrawer image=\"bars/bar.png\">" + lenientParams (2) + "</nimbarra-wavedrawer>", drawer,
         "nimbarra-wavedrawer \"Wave\": Attribute (nb-sliders) required not defined"},
        {"<nimbarra-wavedrawer image=\"bars/bar.png\" nb-sliders=\"-3\">" + lenientParams (2) + "</nimbarra-wavedrawer>", drawer,
         "nimbarra-wavedrawer Wave: nb-sliders must be within 0 and 1024"},
        {"<histogram bars-count=\"sixteen\">" + lenientParams (2) + "</histogram>", histogram,
         "Histogram: The number of bars is different from the number of parameters"},
        {"<step-sequencer max-step=\"two\"/>", sequencer, "Invalid number of steps, must be at least 2"},
        // The standard string-to-float conversion needs a number to begin with.
        {"<histogram bars-count=\"2\" shift=\"up\">" + lenientParams (2) + "</histogram>", histogram,
         R"(histogram "H": attribute shift: "up" is not a number)"},
        {"<histogram bars-count=\"2\" shift=\"1e999\">" + lenientParams (2) + "</histogram>", histogram,
         R"(histogram "H": attribute shift: "1e999" is out of range)"},
        // Booleans are 0 or 1, and the attributes no one reads leniently stay whole numbers.
        {"<envelopemixer compute-coeff=\"yes\"/>", mixer,
         "envelopemixer: Invalid argument for attribute compute-coeff in node envelopemixer: required 0 or 1"},
        {"<stomp-cable from-slot=\"1\"/>", cable, "stomp-cable \"K\": Attribute (to-slot) required not defined"},
        {"<filenavigator mode=\"one\"/>", navigator, R"(filenavigator "Files": attribute mode: "one" is not a whole number)"},
        // The standard conversions' readings: a number to begin with, within its type.
        {"<effect-pedals title=\"Chain\" nb-slots=\"pedals 8\" slot-width=\"100\"/>", pedals,
         R"(effect-pedals "Chain": attribute nb-slots: "pedals 8" is not a whole number)"},
        {"<effect-pedals title=\"Chain\" nb-slots=\"99999999999 pedals\" slot-width=\"100\"/>", pedals,
         R"(effect-pedals "Chain": attribute nb-slots: "99999999999 pedals" is out of range for a whole number)"},
        {"<timeruler title=\"Ruler\" max_time=\"s12.5\" ruler_height=\"20\"/>", ruler,
         R"(timeruler "Ruler": attribute max_time: "s12.5" is not a number)"},
        {"<timeruler title=\"Ruler\" max_time=\"1e99s\" ruler_height=\"20\"/>", ruler,
         R"(timeruler "Ruler": attribute max_time: "1e99s" is out of range)"},
    };
    for (const auto& c : cases)
    {
        const Element element (c.xml);
        // The whole message is compared, so a change in wording fails the test. If a widget takes
        // the element after all, RefusalOf gives "(accepted)", which matches no row.
        EXPECT_EQ (RefusalOf ([&]
                              { c.make (element.node()); }),
                   c.message)
            << c.xml;
    }
}

TEST_F (LenientWidgetAttributesTest, TheWarningNamesTheElementTheAttributeAndTheReading)
{
    // The capture has to exist before the widget is created, because the warning is logged while
    // the attributes are read.
    TestSupport::LogCapture log;
    const Element element ("<stomps title=\"Pedals\" nb-effects=\"3 pedals\">" + lenientParams (2) + "</stomps>");
    std::unique_ptr<Stomps> stomps (Stomps::Create (element.node(), "Pedals", shared));
    // This form of Contains also checks the category and the level, so the same text logged as an
    // error or under another category would not pass.
    EXPECT_TRUE (log.Contains ("gui", "warning",
                               R"(stomps "Pedals": attribute nb-effects: "3 pedals" is not wholly a number, read as 3)"))
        << log.GetText();
}

} // namespace
} // namespace FeedbackTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
