// The range selector over its keyboard child: which press takes a handle, how
// a drag moves (and never crosses) the handles, how the split parameters lead
// the zone, and what the element refuses or only warns about.

#include "PanelWidgetTestSupport.h"

#include "widgets/panels/RangeSelector.h"

#include "CException.h"
#include "DeclarativeUI/IDrawableComponent.h"
#include "TestSupport/LogCapture.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;
using WidgetTesting::Element;

namespace
{
constexpr unsigned kStart = 0; // a real parameter may carry id 0
constexpr unsigned kStop = 1;
constexpr unsigned kSplitStop = 2;
constexpr unsigned kSplitStart = 3;

/** A keyboard the user can draw on, as the curve editors are. */
class DrawableKeyboard : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IDrawableComponent
{
public:
    using SmartComponent::SmartComponent;
};

class RangeSelectorTest : public PanelWidgetTest
{
protected:
    void SetUp() override
    {
        PanelWidgetTest::SetUp();
        // On a keyboard 401 pixels wide these values put the handles at 0.25 * 400 = 100 and 0.75
        // * 400 = 300, which the press positions in the tests rely on.
        parameters[kStart] = 0.25f;
        parameters[kStop] = 0.75f;
    }

    /** A selector 401 px wide over a keyboard that fills it, built as the builder builds it. */
    std::unique_ptr<RangeSelector> make (const std::string& attributes = {})
    {
        Element element ("<rangeselector param-id-start=\"0\" param-id-stop=\"1\" " + attributes + "/>");
        std::unique_ptr<RangeSelector> selector (RangeSelector::Create (element.node(), "Zone", shared));
        selector->setSize (401, 60);
        // The name is the selector's own name plus _Child, which UpdateAfterChildrenLoading looks
        // for. The child has to be in place before that call, which throws when it finds none.
        keyboard = new DrawableKeyboard ("Zone_Child");
        keyboard->setBounds (0, 0, 401, 60);
        selector->addAndMakeVisible (keyboard);
        selector->AddChildInMap (keyboard);
        selector->UpdateAfterChildrenLoading();
        selector->InitAfterAllGUILoaded (selector.get());
        return selector;
    }

    // Each make call replaces it, so it belongs with the latest selector.
    DrawableKeyboard* keyboard = nullptr;
    TestSupport::LogCapture log;
};
} // namespace

TEST_F (RangeSelectorTest, OnlyTheTopBandNearAHandleTakesIt)
{
    auto selector = make();
    EXPECT_FLOAT_EQ (selector->ConvertParamValueToPositionX (kStart), 100.0f);
    EXPECT_FLOAT_EQ (selector->ConvertParamValueToPositionX (kStop), 300.0f);
    struct Case
    {
        float x, y;
        bool taken;
        unsigned handle;
    };
    // The reach is 10 pixels and exclusive: 105 is 5 from the start and 291 is 9 from the stop,
    // but 110 is exactly 10 away and misses. Height counts too, as y = 10 still hits and y = 20
    // does not. The handle given for a miss is not compared.
    const Case cases[] = {
        {105.0f, 5.0f, true, kStart},
        {105.0f, 20.0f, false, 0},
        {291.0f, 10.0f, true, kStop},
        {200.0f, 2.0f, false, 0},
        {110.0f, 5.0f, false, 0},
    };
    for (const auto& c : cases)
    {
        selector->mouseDown (MouseAt (*selector, c.x, c.y));
        EXPECT_EQ (selector->IsDragging(), c.taken) << c.x << ", " << c.y;
        if (c.taken)
        {
            EXPECT_EQ (selector->GetCurrentParamId(), c.handle) << c.x;
            // The keyboard must not draw while a handle is being dragged. The release allows
            // drawing again, also after a press that took nothing.
            EXPECT_FALSE (keyboard->IsDrawingAllowed());
        }
        selector->mouseUp (MouseAt (*selector, c.x, c.y));
        EXPECT_TRUE (keyboard->IsDrawingAllowed());
    }

    EXPECT_FLOAT_EQ (selector->GetHitTolerance(), 10.0f);
    // Twice the loaded width doubles the reach.
    selector->setSize (802, 60);
    EXPECT_FLOAT_EQ (selector->GetHitTolerance(), 20.0f);
}

TEST_F (RangeSelectorTest, ADragPastTheOtherHandleTakesItAlong)
{
    struct Case
    {
        const char* what;
        juce::Point<float> press, to;
        float start, stop;
    };
    // One parameter changes in each case. Dragging the start to 350 leaves it at 0.25 and gives
    // the stop 350 / 400 = 0.875; dragging the stop to 40 gives the start 40 / 400 = 0.1.
    // Positions beyond the keyboard are limited to 0 and 1.
    const Case cases[] = {
        {"start to 350 takes the stop", {100.0f, 5.0f}, {350.0f, 5.0f}, 0.25f, 0.875f},
        {"stop to 40 takes the start", {300.0f, 5.0f}, {40.0f, 5.0f}, 0.1f, 0.75f},
        {"beyond the right end", {300.0f, 5.0f}, {900.0f, 5.0f}, 0.25f, 1.0f},
        {"beyond the left end", {100.0f, 5.0f}, {-50.0f, 5.0f}, 0.0f, 0.75f},
    };
    for (const auto& c : cases)
    {
        parameters[kStart] = 0.25f;
        parameters[kStop] = 0.75f;
        auto selector = make();
        // Cleared after make, so that the two entries expected below can only come from the drag.
        parameters.journal.clear();
        DragThrough (*selector, c.press, {c.to});
        EXPECT_FLOAT_EQ (parameters[kStart], c.start) << c.what;
        EXPECT_FLOAT_EQ (parameters[kStop], c.stop) << c.what;
        ASSERT_EQ (parameters.journal.size(), 2u) << c.what;
    }
}

TEST_F (RangeSelectorTest, SplitParametersLeadTheZoneAndParameterZeroIsNoSplit)
{
    parameters[kSplitStop] = 0.5f;
    parameters[kSplitStart] = 0.125f;
    auto selector = make ("split-param-stop=\"2\" split-param-start=\"3\"");
    selector->UpdateViewFromModel (kSplitStop);
    EXPECT_FLOAT_EQ (parameters[kStop], 0.5f);
    selector->UpdateViewFromModel (kSplitStart);
    EXPECT_FLOAT_EQ (parameters[kStart], 0.125f);
    // Each split value is copied into the zone's own parameter with a begin and an end. The
    // journal is not cleared after make, so this also shows that building adds no entry.
    EXPECT_EQ (parameters.journal, (std::vector<std::string>{"begin 1", "end 1", "begin 0", "end 0"}));

    // Without split parameters, a change of parameter 0 (the start itself) copies nothing.
    auto plain = make();
    // The first selector has already written values; clearing them leaves only what plain does.
    parameters.model.writes.clear();
    plain->UpdateViewFromModel (0);
    EXPECT_TRUE (parameters.model.writes.empty());
}

TEST_F (RangeSelectorTest, AStopBelowTheStartIsShownButAValueOutsideTheRangeIsRefused)
{
    parameters[kStart] = 0.6f;
    parameters[kStop] = 0.4f;
    auto selector = make();
    EXPECT_TRUE (log.Contains ("Value param 1 is lower than value param 0"));
    // Painting has to cope with a stop to the left of the start; it is enough here that it returns
    // without an exception.
    juce::Image image (juce::Image::ARGB, 401, 60, true);
    juce::Graphics g (image);
    selector->paintEntireComponent (g, true);

    struct Case
    {
        float start, stop;
        std::string message;
    };
    // In the first case both values are out of range and the message names 1.5, so the start is
    // the one reported.
    const Case cases[] = {
        {1.5f, 1.6f, "Param Value should be normalized 1.500000"},
        {0.2f, 1.25f, "Param Value should be normalized 1.250000"},
        {-0.5f, 0.5f, "Param Value should be normalized -0.500000"},
    };
    for (const auto& c : cases)
    {
        parameters[kStart] = c.start;
        parameters[kStop] = c.stop;
        try
        {
            make();
            ADD_FAILURE() << c.message;
        }
        catch (const CException& error)
        {
            EXPECT_EQ (WidgetTesting::MessageOf (error), c.message);
        }
    }
}

TEST_F (RangeSelectorTest, RefusesAnElementWithoutItsParametersOrKeyboard)
{
    for (const char* xml : {"<rangeselector param-id-stop=\"1\"/>", "<rangeselector param-id-start=\"0\"/>"})
    {
        Element element (xml);
        EXPECT_THROW (RangeSelector::Create (element.node(), "Zone", shared), CException) << xml;
    }
    Element element ("<rangeselector param-id-start=\"0\" param-id-stop=\"1\"/>");
    // Create accepts this element because both ids are present; the missing keyboard is noticed
    // only when the children should have been added.
    std::unique_ptr<RangeSelector> selector (RangeSelector::Create (element.node(), "Zone", shared));
    try
    {
        selector->UpdateAfterChildrenLoading();
        ADD_FAILURE();
    }
    catch (const CException& error)
    {
        EXPECT_EQ (WidgetTesting::MessageOf (error), "Midi Zone should have a keyboard child name Zone_Child");
    }
}

TEST_F (RangeSelectorTest, AOnePixelKeyboardGivesFiniteValues)
{
    auto selector = make();
    // At one pixel the width less one is 0, which leaves no range to divide a position by. The
    // start must still end at 0 and the stop stay at 0.75, rather than become infinite or not a
    // number.
    keyboard->setBounds (0, 0, 1, 60);
    DragThrough (*selector, {0.0f, 5.0f}, {{30.0f, 5.0f}});
    EXPECT_FLOAT_EQ (parameters[kStart], 0.0f);
    EXPECT_FLOAT_EQ (parameters[kStop], 0.75f);
}
