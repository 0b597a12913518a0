#pragma once

#include <cstdint>

namespace Quorvel
{
namespace WrapperLib
{
/** The origin of a value change. It travels with every set and every
    notification so that listeners can tell where a change came from and do not
    echo it back. Values from kFirstGuiControllerId on are handed out to GUI
    controllers by IParamManager::RegisterControllerAndGetId. */
enum ControllerId : std::uint32_t
{
    kControllerIdHost = 0, ///< the host's own parameter changes
    kControllerIdState = 1, ///< values applied from a stored state
    kControllerIdPlugIn = 2, ///< the plug-in's own changes (preset manager, samples manager)
    kControllerIdEngine = 3, ///< values read back from an engine
    kControllerIdPreset = 4, ///< values applied from a preset, slot changes
    kControllerIdMidiAssignment = 5, ///< values from a MIDI controller assignment
    kControllerIdHardwareDisplay = 6, ///< shown to listeners, never stored (take-over modes)
    kControllerIdMacroMapping = 7, ///< the macro mapping's own changes
    kControllerIdMacroMapping2 = 8, ///< the macro mapping's own changes

    kFirstGuiControllerId = 10
};

} // namespace WrapperLib
} // namespace Quorvel
