// The developer toolbar: its buttons follow the listener it is given.
#include "widgets/controls/Button.h"
#include "widgets/containers/DebugToolbar.h"
#include "widgets/WidgetTestSupport.h"

#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// Writes down the name of each component whose click it hears, so that two recorders can show
// which listener a toolbar button reports to. The test hands the toolbar one recorder, then
// another, then null, and after each step reads back the buttons, their places and the names
// recorded.
class ClickRecorder : public DeclarativeUI::ISmartComponentListener
{
public:
    ClickRecorder()
        : ISmartComponentListener ("recorder")
    {
    }
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent&) override
    {
        clicks.push_back (element->getName().toStdString());
    }
    std::vector<std::string> clicks;
};

TEST (DebugToolbarTest, ButtonsFollowTheListener)
{
    TestSupport::EnsureJuceGui();
    DebugToolbar toolbar;
    EXPECT_EQ (toolbar.getBounds(), juce::Rectangle<int> (0, 0, 1000, 30));
    EXPECT_EQ (toolbar.GetComponentMoverRef().getParentComponent(), &toolbar);
    EXPECT_TRUE (toolbar.GetButtons().empty());

    ClickRecorder first, second;
    toolbar.SetParent (&first);
    // Giving the same listener twice must still leave two buttons, not four.
    toolbar.SetParent (&first);
    ASSERT_EQ (toolbar.GetButtons().size(), 2u);
    EXPECT_EQ (toolbar.GetButtons()[0]->getName().toStdString(), DebugToolbar::kSaveButtonName);
    EXPECT_EQ (toolbar.GetButtons()[0]->getBounds(), juce::Rectangle<int> (550, 0, 100, 30));
    EXPECT_EQ (toolbar.GetButtons()[1]->getName().toStdString(), DebugToolbar::kRebuildButtonName);
    // The second button starts 2 pixels after the first ends: 550 + 100 + 2 = 652.
    EXPECT_EQ (toolbar.GetButtons()[1]->getBounds(), juce::Rectangle<int> (652, 0, 100, 30));
    EXPECT_EQ (toolbar.GetButtons()[1]->GetText(), "Rebuild");

    toolbar.SetParent (&second);
    // The click comes after the change of listener, so an empty first list shows that the old
    // listener is no longer told.
    WidgetTests::click (*toolbar.GetButtons()[1]);
    EXPECT_TRUE (first.clicks.empty());
    EXPECT_EQ (second.clicks, (std::vector<std::string>{"Rebuild_Button"}));

    toolbar.SetParent (nullptr);
    EXPECT_TRUE (toolbar.GetButtons().empty());
    // The child that remains is the component mover, whose parent was the toolbar from the start.
    EXPECT_EQ (toolbar.getNumChildComponents(), 1);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
