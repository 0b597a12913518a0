#pragma once

#include "Params/ControllerId.h"
#include "Params/ParamValue.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** What the plug-in's preset manager needs of the edit controller: sending
    parameter changes, the slot and panel changes of a preset load, the host's
    restart request and the user-interface preferences. The edit controller
    implements it; tests use a fake. Message thread only, except postMessage. */
class IPresetManagerHost
{
public:
    /** How postMessage applies a change. */
    enum ParamMessageType : std::uint32_t
    {
        kParamMessageSetValue = 0, ///< sets the parameter object's value with the origin
        kParamMessageSetFromOutside = 1, ///< an edit with all the controller's side effects (SetParamFromX)
        kParamMessageApplyPresetToLoad = 2 ///< re-applies the preset to load
    };

    /** VST3 restart flag: the MIDI controller assignments changed. */
    static constexpr std::int32_t kMidiCCAssignmentChanged = 32;

    virtual ~IPresetManagerHost() = default;

    /** Sets an internal parameter from raw bytes at once, as an edit from outside. */
    virtual bool SetInternalValue (std::uint32_t paramId, std::uint32_t size, const void* data,
                                   ControllerId origin) = 0;

    /** Handles a parameter change at once on the message thread, else posts it there. */
    virtual void postMessage (ParamMessageType type, ControllerId origin, std::uint32_t paramId,
                              const ParamValue& value) = 0;

    /** Puts instrument into slot 1 or 2: parameters, panel and the slot choice
        that makes the audio processor load the engine. */
    virtual void NotifySlotChanged (std::uint32_t slot, JuceQuorvelLib::InstrumentId instrument) = 0;

    /** Builds the instrument panel of a slot unless it is built already. */
    virtual void LoadGuiOnSlot (std::uint32_t slot) = 0;

    /** Asks the host's component handler to restart with flags; false without one. */
    virtual bool RestartComponent (std::int32_t flags) = 0;

    /** Tells the host that what it saves with the project changed in a way no host
        parameter shows (a preset loaded, a part of the multi chosen), so that it
        asks before the project is closed. */
    virtual void MarkStateChanged() {}

    /** The user interface's values kept in the preferences file. */
    virtual bool GetPrefGuiValue (const std::string& name, float& value) const = 0;
    virtual void SetPrefGuiValue (const std::string& name, float value) = 0;
};

} // namespace WrapperLib
} // namespace Quorvel
