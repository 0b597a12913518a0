/*
 * Lays out a fixed-size bar holding the component mover and buttons that report to one outside
 * listener. SetParent drops the old buttons and builds new ones for the new listener; the
 * destructor drops them too.
 */
#include "widgets/containers/DebugToolbar.h"

#include "AColour.h"
#include "widgets/controls/Button.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string DebugToolbar::kSaveButtonName = "Save_Button";
const std::string DebugToolbar::kRebuildButtonName = "Rebuild_Button";

namespace
{
juce::Colour namedColour (const std::string& name)
{
    return CSingleton<AColour>::getInstance()->GetColour (name);
}
} // namespace

DebugToolbar::DebugToolbar()
    : SmartComponent ("Debug Toolbar")
    , mMover (std::make_unique<DeclarativeUI::SmartComponentMover> ("Component Mover"))
{
    setSize (kWidth, kHeight);
    SetBackgroundColor (namedColour (AColour::sBackgroundDarkBlue));
    addAndMakeVisible (mMover.get());
}

DebugToolbar::~DebugToolbar()
{
    removeButtons();
}

void DebugToolbar::removeButtons()
{
    for (auto& button : mButtons)
    {
        // The listener and the child list hold plain pointers to the button, so both let go of it
        // before clear() destroys it.
        if (mListener != nullptr)
            button->RemoveListener (mListener);
        removeChildComponent (button.get());
    }
    mButtons.clear();
}

void DebugToolbar::SetParent (DeclarativeUI::ISmartComponentListener* listener)
{
    // This must run before mListener changes, because it unregisters the old listener from the old
    // buttons.
    removeButtons();
    mListener = listener;
    if (mListener == nullptr)
        return;
    AddButton ("Save");
    AddButton ("Rebuild");
    UpdateAfterChildrenLoading();
}

void DebugToolbar::AddButton (const std::string& label)
{
    auto button = std::make_unique<Button> (label + "_Button", false);
    button->SetText (label);
    button->SetBackgroundColor (namedColour (AColour::sPopupMenuBg));
    button->SetHoverColour (namedColour (AColour::sPopupMenuActiveBg));
    button->SetTextColour (namedColour (AColour::sPopupMenuText));
    button->setRepaintsOnMouseActivity (true);
    // The button count before this one is added sets the position: the first starts at x 550, the
    // second at 652, each 100 wide with a gap of 2.
    button->setBounds (550 + 102 * static_cast<int> (mButtons.size()), 0, 100, getHeight());
    if (mListener != nullptr)
        button->AddListener (mListener);
    addAndMakeVisible (button.get());
    button->UpdateAfterChildrenLoading();
    mButtons.push_back (std::move (button));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
