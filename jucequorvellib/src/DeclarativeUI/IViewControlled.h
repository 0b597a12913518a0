#pragma once

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/SignalInfo.h"
#include "jucequorvellib/src/Midi/MidiAssignable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IMidiAssignmentLookup;

namespace DeclarativeUI
{
class IParameterControllerGenerator;
class SmartComponent;

/** Binds a widget (or an action, without owner) to one or more plug-in
    parameters: one controller and one MIDI-learn state per parameter. Writes go
    to every notified parameter; queries answer for the viewed one once a view
    was chosen. With an owner it registers two signals and five slots on it, so
    the UI XML can switch, reset and choose the notified parameters. */
class IViewControlled
{
public:
    /** A parameter id that names no entry. */
    static constexpr unsigned kInvalidParamId = 0xFFFFFFFFu;

    /** One bound parameter. */
    struct SParamInfo
    {
        bool notified = false;
        std::unique_ptr<IParameterController> controller;
        MidiAssignable midi;
        std::uint32_t paramId = 0;
    };

    /** Throws CException for a null generator; registers nothing then. */
    IViewControlled (const IParameterControllerGenerator* generator, unsigned paramId, SmartComponent* owner);
    /** Throws CException for a null generator or an empty list. */
    IViewControlled (const IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds,
                     SmartComponent* owner);
    virtual ~IViewControlled();

    /** Redraws the widget from the parameter's current value. */
    virtual void UpdateViewFromModel (unsigned paramId) = 0;
    virtual void UpdateViewFromHardwareValue (unsigned /*paramId*/, float /*value*/) {}
    virtual unsigned GetProcessorParamId (unsigned paramId) const;
    virtual std::string GetParamName (unsigned paramId) const;
    virtual std::string GetParamDisplayName (unsigned paramId) const;
    virtual std::string GetParamText (unsigned paramId) const;
    /** The value as text with six decimals. */
    virtual std::string GetMappedValue (unsigned paramId) const;
    virtual float GetResetValue (unsigned paramId) const;
    virtual bool IsDiscrete (unsigned paramId) const;
    virtual std::vector<std::string> GetNotifiedParamName() const;
    virtual std::vector<std::string> GetNotifiedParamText() const;
    virtual std::vector<float> GetNotifiedParamValue() const;
    virtual std::string GetTooltipName (unsigned paramId) const;
    virtual unsigned GetCurrentViewedParamId() { return 0; }
    /** The controller that answers for paramId: the viewed entry's once a view
        was chosen, else the entry of paramId, else the first. Throws when that
        entry has no controller. */
    virtual IParameterController* GetParameterController (unsigned paramId) const;
    /** Writes to every notified parameter, in entry order. */
    virtual void NotifyController (float value, bool editCompleted);
    virtual void NotifyController (const IParameterController::Data& data, bool editCompleted);
    virtual void NotifyControllerThatOneParameterChange (unsigned paramId, float value, bool editCompleted);
    /** Writes each notified parameter's own default. */
    virtual void ResetParameters (bool editCompleted);

    void InitParam (const std::vector<unsigned>& paramIds);
    void InitSlot();

    /** The id of entry index; kInvalidParamId (logged) outside the list. */
    unsigned GetParamIdFromIdx (int index) const;
    /** The index of the first entry of paramId; -1 (logged) when none. */
    int GetParamIdxFromId (unsigned paramId) const;
    /** Replaces the bound parameters, keeping the view on the first previous id when it is still bound. */
    void AttachExclusiveMultipleParamId (const std::vector<unsigned>& paramIds);
    /** Notifies and views entry index alone (the view is clamped into the list). */
    void SwitchParamFromIdx (int index);
    void ChangeParameterNotifiedState (int index, int state);
    bool IsNotified (int index) const;
    int GetViewedIndex() const { return mViewedIndex; }
    std::size_t GetParamCount() const { return mEntries.size(); }

    void SetMacroParamId (unsigned paramId);
    /** The macro parameter's id, -1 without one. */
    int GetMacroParamId() const;
    void SetTooltipName (const std::string& name) { mTooltipName = name; }
    /** Whether the parameter tooltip shows this binding's name and value
        (on when the binding is made; combo boxes turn it off). */
    void SetParamTooltip (bool on) { mParamTooltip = on; }
    bool HasParamTooltip() const { return mParamTooltip; }

    void InitMidiAssignable (IMidiAssignmentLookup& manager, SmartComponent* owner);
    const MidiAssignable& GetMidiAssignable (unsigned paramId) const;
    MidiAssignable* GetMidiAssignablePtr (unsigned paramId);

    /** Throw CException when the parameter has no item list, or not the expected number of items. */
    void EnsureParamIsDiscrete (unsigned paramId) const;
    void EnsureParamNbDiscreteValue (unsigned paramId, unsigned expectedCount) const;

    float GetParamValueForTest (unsigned paramId) const;

protected:
    /** Chosen by a binding whose list may be empty (a modulation matrix
        without slots): it then holds no entry, and a query that needs a
        parameter throws CException. */
    struct SEmptyListAllowed
    {
    };
    IViewControlled (const IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds,
                     SmartComponent* owner, SEmptyListAllowed);

    SignalOf<void (double)> mParameterValueChanged;
    SignalOf<void (int, float)> mParameterValueChangedWithParamId;

private:
    friend class ParameterGesture;

    /** Nested opens of one controller's edit reach it as one StartEditing and
        one StopEditing; a close without an open does nothing. */
    void openEdit (IParameterController* controller);
    void closeEdit (IParameterController* controller);
    /** Ends the open edits before the controllers that hold them are dropped. */
    void closeAllEdits();

    std::string ownerName() const;
    const SParamInfo& entryOf (unsigned paramId) const;
    void logBadIndex (int index) const;

    int mViewedIndex = -1;
    /** Entries by pointer, so that an entry (and the label its MIDI state owns)
        never moves when the list grows. */
    std::vector<std::unique_ptr<SParamInfo>> mEntries;
    std::unique_ptr<IParameterController> mMacroController;
    std::string mTooltipName;
    bool mParamTooltip = true;
    bool mEmptyListAllowed = false;
    const IParameterControllerGenerator* mGenerator;
    SmartComponent* mOwner;
    /** Open edits by controller, with their nesting depth. */
    std::vector<std::pair<IParameterController*, int>> mOpenEdits;
    /** Counts the times the controllers were dropped, so that a gesture never closes a new
        controller that took the address of one it opened. */
    unsigned mEditGeneration = 0;

    IViewControlled (const IViewControlled&) = delete;
    IViewControlled& operator= (const IViewControlled&) = delete;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
