#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IMidiAssignmentLookup;
class IParameterController;

namespace DeclarativeUI
{
class SmartComponent;
}

/** The MIDI-learn and macro-mapping state of one bound parameter of a widget:
    which assignment modes are on, whether the parameter is the selected one,
    its role in macro mapping, and a hidden label on the widget showing the
    assigned controller and channel. It owns that label, so it moves but never
    copies. */
class MidiAssignable
{
public:
    MidiAssignable();
    MidiAssignable (MidiAssignable&&) noexcept;
    MidiAssignable& operator= (MidiAssignable&&) noexcept;
    /** Deletes the label, which takes it off the widget. */
    virtual ~MidiAssignable();

    /** Takes the capabilities from the controller and, for a learnable
        parameter, adds the label to owner. Throws for a null owner; a null
        controller leaves the object inert. */
    void Init (IMidiAssignmentLookup& manager, DeclarativeUI::SmartComponent* owner,
               IParameterController* controller);

    void SetCurrentParamSelected (bool selected);
    void SetMidiAssignOn (bool on);
    void SetMappingEnabled (bool on);
    void SetMacroAssignEnabled (bool on);
    void SetMapSourceWasChosen (bool chosen);
    void SetIsCurrentMapTarget (bool target);

    /** Reads the assignment of paramId and shows it as controller[channel]. */
    void UpdateMidiLabel (int paramId);

    /** True while any assignment mode is on: a mouse gesture then selects
        instead of changing the value. */
    bool IsAnyAssignModeOn() const;

    /** Draws the selection outline and leaves the highlight colour on g; true
        when the widget should fill its shape with it. */
    bool PaintMidiAssignement (juce::Graphics& g) const;

    /** The label, null until a learnable parameter was initialised. */
    DeclarativeUI::SmartComponent* GetLabel() const { return mLabel.get(); }
    int GetController() const { return mController; }
    int GetChannel() const { return mChannel; }

private:
    void repaintOwner() const;

    bool mMidiAssignable = false;
    bool mMappable = false;
    bool mCanBeMapTarget = false;
    bool mMapSourceWasChosen = false;
    bool mIsCurrentMapTarget = false;
    IMidiAssignmentLookup* mManager = nullptr;
    DeclarativeUI::SmartComponent* mOwner = nullptr;
    bool mCurrentParamSelected = false;
    bool mMidiAssignOn = false;
    bool mMappingEnabled = false;
    bool mMacroAssignEnabled = false;
    std::unique_ptr<DeclarativeUI::SmartComponent> mLabel;
    int mController = -1;
    int mChannel = -1;

    MidiAssignable (const MidiAssignable&) = delete;
    MidiAssignable& operator= (const MidiAssignable&) = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
