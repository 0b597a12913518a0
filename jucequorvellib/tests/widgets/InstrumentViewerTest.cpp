// The instrument viewer: the panel it shows in its viewport, and how the
// panel is kept as large as its visible children.

#include "PanelWidgetTestSupport.h"

#include "DeclarativeUI/SmartComponentTestSupport.h"

#include "widgets/panels/InstrumentViewer.h"

#include "CException.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;
using DeclarativeUI::AddChild;
using DeclarativeUI::SmartComponent;
using WidgetTesting::Element;

namespace
{
class InstrumentViewerTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::EnsureJuceGui(); }

    /** A 1000 x 600 viewer over a 1000 x 600 panel whose children reach 1500 x 900, built in the builder's order. */
    std::unique_ptr<InstrumentViewer> make (const std::string& attributes)
    {
        Element element ("<instrument-viewer " + attributes + "/>");
        std::unique_ptr<InstrumentViewer> viewer (InstrumentViewer::Create (element.node(), "Viewer"));
        viewer->setBounds (0, 0, 1000, 600);
        auto* panel = AddChild (*viewer, "Panel", {0, 0, 1000, 600});
        AddChild (*panel, "Oscillators", {0, 0, 1400, 300});
        AddChild (*panel, "Effects", {1200, 700, 300, 200});
        hidden = AddChild (*panel, "Extra", {1600, 100, 200, 100});
        hidden->setVisible (false);
        viewer->UpdateAfterChildrenLoading();
        return viewer;
    }

    SmartComponent* hidden = nullptr;
};
} // namespace

TEST_F (InstrumentViewerTest, ThePanelGrowsToItsVisibleChildrenInsideTheViewport)
{
    auto viewer = make ("attached_comp=\"Panel\"");
    auto* panel = viewer->GetAttachedComponent();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (viewer->GetViewport().getViewedComponent(), panel);
    EXPECT_EQ (viewer->GetChild ("Panel", false, 0), nullptr);
    EXPECT_EQ (viewer->GetViewport().getBounds(), juce::Rectangle<int> (0, 0, 1000, 600));
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 1500, 900));
    // The children keep their pixels when the panel grows around them.
    EXPECT_EQ (panel->GetChild ("Effects", false, 0)->getBounds(), juce::Rectangle<int> (1200, 700, 300, 200));

    // Showing a child that reaches further enlarges the panel at once.
    hidden->setVisible (true);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 1800, 900));
    // Hiding it refits only at the next change.
    hidden->setVisible (false);
    EXPECT_EQ (panel->getWidth(), 1800);
    panel->GetChild ("Effects", false, 0)->setSize (300, 250);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 1500, 950));
}

TEST_F (InstrumentViewerTest, WithoutFittingOrWithoutPanelNothingIsResized)
{
    auto fixed = make ("attached_comp=\"Panel\" fit-instrument=\"0\"");
    EXPECT_EQ (fixed->GetAttachedComponent()->getBounds(), juce::Rectangle<int> (0, 0, 1000, 600));
    hidden->setVisible (true);
    EXPECT_EQ (fixed->GetAttachedComponent()->getBounds(), juce::Rectangle<int> (0, 0, 1000, 600));

    auto missing = make ("attached_comp=\"Nothing\"");
    EXPECT_EQ (missing->GetAttachedComponent(), nullptr);
    EXPECT_NE (missing->GetChild ("Panel", false, 0), nullptr);

    // A panel with no children keeps its size.
    Element element ("<instrument-viewer attached_comp=\"Empty\"/>");
    std::unique_ptr<InstrumentViewer> empty (InstrumentViewer::Create (element.node(), "Viewer"));
    empty->setBounds (0, 0, 100, 100);
    AddChild (*empty, "Empty", {0, 0, 300, 200});
    empty->UpdateAfterChildrenLoading();
    EXPECT_EQ (empty->GetAttachedComponent()->getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
}

TEST_F (InstrumentViewerTest, RefusesAFitFlagThatIsNotABit)
{
    Element element ("<instrument-viewer fit-instrument=\"yes\"/>");
    try
    {
        std::unique_ptr<InstrumentViewer> viewer (InstrumentViewer::Create (element.node(), "Viewer"));
        ADD_FAILURE();
    }
    catch (const CException& error)
    {
        EXPECT_EQ (WidgetTesting::MessageOf (error),
                   "instrument-viewer \"Viewer\": Invalid argument for attribute fit-instrument in node Viewer: required 0 or 1");
    }
}
