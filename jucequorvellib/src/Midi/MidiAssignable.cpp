/*
 * Turns the assignment modes of one bound parameter into a highlight and a controller label on its
 * widget. Init reads what the controller allows, and those capability flags then decide which
 * setters take effect. Each accepted setter stores its flag and repaints the owner, so that its
 * painting can call PaintMidiAssignement for the outline and colour. Without a controller the
 * manager stays null and nothing is drawn.
 */
#include "jucequorvellib/src/Midi/MidiAssignable.h"

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/SmartComponent.h"
#include "MidiAssignments/IMidiAssignmentLookup.h"

#include "CException.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
/** The text colour id of JUCE's Label, which the label's colour follows. */
constexpr int kLabelTextColourId = 0x1000281;
constexpr int kLabelHeight = 15;
} // namespace

// Defaulted here because the header only forward-declares SmartComponent, and deleting the label
// through unique_ptr needs the complete type.
MidiAssignable::MidiAssignable() = default;
MidiAssignable::MidiAssignable (MidiAssignable&&) noexcept = default;
MidiAssignable& MidiAssignable::operator= (MidiAssignable&&) noexcept = default;
MidiAssignable::~MidiAssignable() = default;

void MidiAssignable::Init (IMidiAssignmentLookup& manager, DeclarativeUI::SmartComponent* owner,
                           IParameterController* controller)
{
    if (owner == nullptr)
        QUORVEL_THROW ("Cannot have a parent null");
    if (controller == nullptr)
        return;

    // Stored only after both null checks: a null manager is what makes UpdateMidiLabel and
    // PaintMidiAssignement return early on an object without a controller.
    mManager = &manager;
    mOwner = owner;

    if (controller->IsMidiAssignable())
    {
        mMidiAssignable = true;
        mLabel.reset();
        mLabel = std::make_unique<DeclarativeUI::SmartComponent> ("MidiCCLabel");
        mLabel->SetFont (mLabel->GetFont().withHeight (10.0f));
        mLabel->setColour (kLabelTextColourId, juce::Colours::black);
        // The label takes the bottom strip of the owner as it is sized now; with a height of 60 it
        // starts at y = 45. Nothing here moves it later, so the owner needs its bounds before
        // Init.
        mLabel->setBounds (0, owner->getHeight() - kLabelHeight, owner->getWidth(), kLabelHeight);
        mLabel->setInterceptsMouseClicks (false, false);
        // Added without being made visible; SetMidiAssignOn shows it.
        owner->addChildComponent (mLabel.get());
    }
    if (controller->IsMappable())
        mMappable = true;
    if (controller->CanBeMapTarget())
        mCanBeMapTarget = true;
}

void MidiAssignable::repaintOwner() const
{
    if (mOwner != nullptr)
        mOwner->repaint();
}

void MidiAssignable::SetCurrentParamSelected (bool selected)
{
    if (! (mMidiAssignable || mMappable))
        return;
    mCurrentParamSelected = selected;
    repaintOwner();
}

void MidiAssignable::SetMidiAssignOn (bool on)
{
    if (! mMidiAssignable)
        return;
    mMidiAssignOn = on;
    if (mLabel != nullptr)
        mLabel->setVisible (on);
    repaintOwner();
}

void MidiAssignable::SetMappingEnabled (bool on)
{
    if (! (mMappable || mCanBeMapTarget))
        return;
    mMappingEnabled = on;
    repaintOwner();
}

void MidiAssignable::SetMacroAssignEnabled (bool on)
{
    if (! mCanBeMapTarget)
        return;
    mMacroAssignEnabled = on;
    // The source counts as chosen for as long as this mode is on, so targets are highlighted at
    // once; switching off also clears a choice set through SetMapSourceWasChosen.
    mMapSourceWasChosen = on;
    repaintOwner();
}

void MidiAssignable::SetMapSourceWasChosen (bool chosen)
{
    if (! mCanBeMapTarget)
        return;
    mMapSourceWasChosen = chosen;
    repaintOwner();
}

void MidiAssignable::SetIsCurrentMapTarget (bool target)
{
    if (! mCanBeMapTarget)
        return;
    mIsCurrentMapTarget = target;
    repaintOwner();
}

void MidiAssignable::UpdateMidiLabel (int paramId)
{
    if (! mMidiAssignable || mManager == nullptr)
        return;
    mManager->GetMIDICCAssigned (static_cast<std::uint32_t> (paramId), mController, mChannel);
    // The stored channel is zero-based and shown from one: controller 7 on channel 0 reads "7[1]".
    // With no assignment the text is empty.
    const std::string text =
        mController == -1 ? std::string()
                          : std::to_string (mController) + "[" + std::to_string (mChannel + 1) + "]";
    if (mLabel != nullptr)
    {
        mLabel->SetText (text);
        mLabel->repaint();
    }
    repaintOwner();
}

bool MidiAssignable::IsAnyAssignModeOn() const
{
    return mMidiAssignOn || mMappingEnabled || mMacroAssignEnabled;
}

bool MidiAssignable::PaintMidiAssignement (juce::Graphics& g) const
{
    if (mManager == nullptr || ! IsAnyAssignModeOn() || mOwner == nullptr || ! mOwner->isEnabled())
        return false;

    if (mCurrentParamSelected)
    {
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (1.0f, 1.0f, static_cast<float> (mOwner->getWidth() - 2),
                                static_cast<float> (mOwner->getHeight() - 2), 1.0f, 2.0f);
    }

    if (mMappable && mMappingEnabled)
    {
        g.setColour ((mCurrentParamSelected ? juce::Colours::red : juce::Colours::green).withAlpha (0.5f));
    }
    else if (mCanBeMapTarget && (mMappingEnabled || mMacroAssignEnabled))
    {
        if (! mMapSourceWasChosen)
            return false;
        g.setColour ((mIsCurrentMapTarget ? juce::Colours::red : juce::Colours::darkcyan).withAlpha (0.5f));
    }

    // Tested last so that learn mode overrides the mapping colour: blueviolet while unassigned,
    // red once a controller is known.
    if (mMidiAssignable && mMidiAssignOn)
        g.setColour ((mController == -1 ? juce::Colours::blueviolet : juce::Colours::red).withAlpha (0.5f));
    return true;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
