/*
 * Exercises two design-time tools by calling their listener callbacks directly with made-up
 * events, so no real mouse or window input is needed. The mover tests press and drag a child of a
 * parent component, then compare its bounds with the mover's text fields. The colour tests change
 * a picker and follow the change to a text file, a signal and a target component. They point HOME
 * at a temporary folder, because the path of that file is derived from it.
 */
#include "DeclarativeUI/SmartComponentMover.h"
#include "DeclarativeUI/SmartComponentTestSupport.h"
#include "widgets/controls/ColorSelector.h"

#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/JuceGui.h"
#include "TestSupport/FileText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
/** A left-button event on element at (x, y), pressed at (downX, downY), with or without Alt. */
juce::MouseEvent EventAt (SmartComponent& element, bool alt, int x, int y, int downX, int downY)
{
    auto& desktop = juce::Desktop::getInstance();
    // Alt is what separates selecting and moving from an ordinary click, so it is the one modifier
    // that varies.
    const juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier | (alt ? juce::ModifierKeys::altModifier : 0));
    const juce::Point<float> position (static_cast<float> (x), static_cast<float> (y));
    const juce::Point<float> down (static_cast<float> (downX), static_cast<float> (downY));
    // Both component arguments are element, so the positions count from its own top left corner. A
    // drag's distance is position minus down. The final arguments are one click and a dragged
    // flag, which is set for presses as well.
    return juce::MouseEvent (desktop.getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &element,
                             &element, juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1, true);
}

class MoverTest : public ::testing::Test
{
protected:
    // The child starts at x 40, y 30 with size 100 by 20 in a parent of 300 by 200; the expected
    // numbers in the tests below derive from these. Attach makes the mover a listener of the
    // child.
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        parent.setSize (300, 200);
        element = AddChild (parent, "knob", {40, 30, 100, 20});
        mover = std::make_unique<SmartComponentMover> ("Component Mover");
        mover->Attach (element);
    }

    // Reads the fields in the fixed order title, x, y, w, h, so index 1 is x.
    std::vector<std::string> Fields() const
    {
        std::vector<std::string> values;
        for (const char* name : {"title", "x", "y", "w", "h"})
            values.push_back (mover->GetAttribute (name)->GetEditor().getText().toStdString());
        return values;
    }

    // Members are destroyed in reverse order, so the mover goes first, while the parent it worked
    // in still exists. element is a plain pointer that does not delete the child.
    SmartComponent parent{"parent"};
    SmartComponent* element = nullptr;
    std::unique_ptr<SmartComponentMover> mover;
};

TEST_F (MoverTest, FieldsAreLaidOutInARow)
{
    EXPECT_EQ (mover->getWidth(), 500);
    EXPECT_EQ (mover->getHeight(), 30);
    std::vector<int> xs;
    for (const char* name : {"title", "x", "y", "w", "h"})
        xs.push_back (mover->GetAttribute (name)->getX());
    // The title field takes 180 pixels and the four numbers 80 each, which adds up to the width of
    // 500.
    EXPECT_EQ (xs, (std::vector<int>{0, 180, 260, 340, 420}));
    EXPECT_EQ (Fields(), (std::vector<std::string>{"", "", "", "", ""}));
    // An unknown name is no error: the lookup gives null and the value reads as 0.
    EXPECT_EQ (mover->GetAttribute ("depth"), nullptr);
    EXPECT_EQ (mover->GetAttributeValue ("depth"), 0);
}

TEST_F (MoverTest, AltClickSelectsAndAltDragMovesWithinTheParent)
{
    mover->onSmartComponentPressed (element, EventAt (*element, true, 5, 5, 5, 5));
    EXPECT_EQ (mover->GetLastMovedComponent(), element);
    EXPECT_TRUE (element->IsMoving());
    EXPECT_EQ (Fields(), (std::vector<std::string>{"knob", "40", "30", "100", "20"}));
    // The pointer travels by (500, -50), which would put the child at (540, -20). It is held
    // inside the parent: x stops at 300 - 100 = 200 and y at 0.
    mover->onSmartComponentDrag (element, EventAt (*element, true, 505, -45, 5, 5));
    EXPECT_EQ (element->getPosition(), juce::Point<int> (200, 0));
    EXPECT_EQ (Fields()[1], "200");
    // The parent's record follows, so a resize of the parent keeps the new place.
    parent.setSize (600, 400);
    // The place scales with the parent: 200 of 300 becomes 400 of 600. Had the parent kept the old
    // record, x would come from the starting 40 instead.
    EXPECT_EQ (element->getPosition(), juce::Point<int> (400, 0));
    // A drag without Alt does nothing.
    mover->onSmartComponentDrag (element, EventAt (*element, false, 0, 0, 5, 5));
    EXPECT_EQ (element->getPosition(), juce::Point<int> (400, 0));
}

TEST_F (MoverTest, ReturnSetsTheBoundsAndNeverLetsAnErrorOut)
{
    // Nothing is selected yet, so Return has no component to act on and the bounds stay as they
    // were.
    mover->textEditorReturnKeyPressed (mover->GetAttribute ("x")->GetEditor());
    EXPECT_EQ (element->getX(), 40);
    mover->onSmartComponentPressed (element, EventAt (*element, true, 5, 5, 5, 5));
    mover->SetAttributeValue ("x", "20");
    mover->textEditorReturnKeyPressed (mover->GetAttribute ("x")->GetEditor());
    EXPECT_EQ (element->getBounds(), juce::Rectangle<int> (20, 30, 100, 20));
    // Fields accept arithmetic, here giving 30. The unclosed bracket in y makes the whole set
    // fail, so the valid width is not applied either.
    mover->SetAttributeValue ("w", "2*(10+5)");
    mover->SetAttributeValue ("y", "(3");
    // The capture has to exist before Return is pressed, since the failure shows only in the log
    // and in the unchanged bounds.
    TestSupport::LogCapture capture;
    mover->textEditorReturnKeyPressed (mover->GetAttribute ("y")->GetEditor());
    EXPECT_EQ (element->getBounds(), juce::Rectangle<int> (20, 30, 100, 20));
    EXPECT_TRUE (capture.Contains ("Bounds not applied"));
    mover->SetAttributeValue ("y", "7");
    mover->textEditorReturnKeyPressed (mover->GetAttribute ("y")->GetEditor());
    // Once y is readable, the width of 30 still waiting in its field is applied together with it.
    EXPECT_EQ (element->getBounds(), juce::Rectangle<int> (20, 7, 30, 20));
}

TEST_F (MoverTest, AClickWithoutAltAndADeletionEndMoveMode)
{
    mover->onSmartComponentPressed (element, EventAt (*element, true, 5, 5, 5, 5));
    mover->onSmartComponentPressed (element, EventAt (*element, false, 5, 5, 5, 5));
    EXPECT_EQ (mover->GetLastMovedComponent(), nullptr);
    EXPECT_FALSE (element->IsMoving());
    // Leaving move mode also resets the fields: the title reads Undefined and the numbers are
    // empty.
    EXPECT_EQ (Fields(), (std::vector<std::string>{"Undefined", "", "", "", ""}));
    mover->onSmartComponentPressed (element, EventAt (*element, true, 5, 5, 5, 5));
    // Releasing the child hands it to the test, which must delete it. The mover has to forget it
    // at that moment, as element points to freed memory from here on.
    delete parent.ReleaseChildInMap ("knob");
    EXPECT_EQ (mover->GetLastMovedComponent(), nullptr);
}

TEST_F (MoverTest, ADestroyedMoverIsNoLongerCalled)
{
    std::vector<std::string> trace;
    TraceListener other (trace, "other");
    // The second listener proves that the press is still delivered; an empty trace could also mean
    // that no listener was called.
    element->AddListener (&other);
    mover.reset();
    // The element's listeners no longer hold the mover: a press reaches only the other one.
    element->mouseDown (MouseAt (*element, 5, 5));
    EXPECT_EQ (trace, (std::vector<std::string>{"other.pressed"}));
    // other is local and dies before the child does, so it has to be taken off the list first.
    element->RemoveListener (&other);
}

//==============================================================================
using TestSupport::readFile;

class ColourWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::EnsureJuceGui(); }

    /** Counts the selector's "ColorChanged" signals into emitted; the selector holds one colour. */
    void listenAndHoldOneColour (ColorSelector& selector, Slots& counter, int& emitted)
    {
        // The slot keeps a reference to the caller's emitted, which must outlive any signal sent
        // to counter.
        counter.RegisterSlot ("count", std::function<void()> ([&emitted]
                                                              { ++emitted; }));
        ASSERT_TRUE (SignalConnector (&selector, &counter).Connect ("ColorChanged", "count"));
        // With index 0 current, a picker change replaces the colour of this entry while its name
        // stays.
        selector.mColours = {{juce::Colours::red, "MyColor"}};
        selector.mCurrentIndex = 0;
    }

    // home comes first because homeVariable reads its path while it is being constructed.
    TestSupport::TemporaryFolder home;
    TestSupport::ScopedEnvironment homeVariable{"HOME", home.path()};
};

TEST_F (ColourWindowTest, EveryChangeWritesTheListOnTheDesktopAndEmits)
{
    EXPECT_EQ (ColorSelector::ColourFilePath(), home.path() + "/Desktop//color.txt");
    // The folder has to be there beforehand: the selector does not create it, as the next test
    // shows.
    juce::File (home.file ("Desktop")).createDirectory();
    ColorSelector selector (nullptr);
    int emitted = 0;
    Slots counter;
    listenAndHoldOneColour (selector, counter, emitted);
    // The picker is told not to notify, so the direct callback below is the single source of the
    // change and the signal count stays exact.
    selector.mPicker.setCurrentColour (juce::Colour (0xFF00FF00), juce::dontSendNotification);
    selector.changeListenerCallback (&selector.mPicker);
    EXPECT_EQ (readFile (home.file ("Desktop/color.txt")), "MyColor : ff00ff00\n");
    EXPECT_EQ (emitted, 1);
    selector.mPicker.setCurrentColour (juce::Colour (0xFF0000FF), juce::dontSendNotification);
    selector.changeListenerCallback (&selector.mPicker);
    // The file is rewritten, not appended to: the green line from the first change is gone.
    // Colours are stored as alpha, red, green and blue in lowercase hex.
    EXPECT_EQ (readFile (home.file ("Desktop/color.txt")), "MyColor : ff0000ff\n");
    EXPECT_EQ (emitted, 2);
}

TEST_F (ColourWindowTest, WithoutADesktopFolderNothingIsWrittenOrReported)
{
    // Debug messages of this category are switched on so that a count of zero lines means nothing
    // was logged at all.
    TestSupport::LogCapture::EnableCategory ("files", eLogDebug);
    const std::vector<std::pair<std::string, std::function<void (const TestSupport::TemporaryFolder&)>>> cases = {
        {"no Desktop", [] (const TestSupport::TemporaryFolder&) {}},
        {"a file named Desktop", [] (const TestSupport::TemporaryFolder& folder)
         { folder.write ("Desktop", "not a folder"); }},
    };
    for (const auto& [label, prepare] : cases)
    {
        SCOPED_TRACE (label);
        TestSupport::TemporaryFolder scratch;
        // Hides the fixture's HOME for this case, so each case starts with its own empty folder.
        TestSupport::ScopedEnvironment scratchHome{"HOME", scratch.path()};
        prepare (scratch);
        TestSupport::LogCapture log;
        ColorSelector selector (nullptr);
        int emitted = 0;
        Slots counter;
        listenAndHoldOneColour (selector, counter, emitted);
        selector.changeListenerCallback (&selector.mPicker);
        EXPECT_EQ (emitted, 1) << "the change is still signalled";
        EXPECT_EQ (log.GetLineCount(), 0u) << log.GetText();
        EXPECT_FALSE (juce::File (scratch.file ("color.txt")).exists()) << "no fallback into the home folder";
    }
}

TEST_F (ColourWindowTest, StepsWrapAroundTheList)
{
    ColorSelector selector (nullptr);
    selector.SelectRelative (1);
    // With an empty list there is nothing to step to, and the index stays at -1, meaning no
    // selection.
    EXPECT_EQ (selector.mCurrentIndex, -1);
    selector.mColours = {{juce::Colours::red, "one"}, {juce::Colours::green, "two"}, {juce::Colours::blue, "three"}};
    selector.mCurrentIndex = 0;
    selector.SelectRelative (-1);
    // One step back from 0 wraps to the last of three entries, and one step forward from 2 returns
    // to 0. The window title and the picker follow the selection.
    EXPECT_EQ (selector.mCurrentIndex, 2);
    EXPECT_EQ (selector.getName(), "Color Selector : three");
    EXPECT_EQ (selector.mPicker.getCurrentColour(), juce::Colours::blue);
    selector.SelectRelative (1);
    EXPECT_EQ (selector.mCurrentIndex, 0);
    selector.closeButtonPressed();
    EXPECT_FALSE (selector.isVisible());
}

TEST_F (ColourWindowTest, ATargetGetsTheColourChanges)
{
    class Target : public SmartComponent
    {
    public:
        Target()
            : SmartComponent ("target")
        {
        }
        void UpdateOnColorChanged() override { ++updates; }
        int updates = 0;
    } target;
    ColorSelector selector (&target);
    // The target is told even though the list is empty and the callback gets no source. target is
    // declared before selector and so outlives it.
    selector.changeListenerCallback (nullptr);
    EXPECT_EQ (target.updates, 1);
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
