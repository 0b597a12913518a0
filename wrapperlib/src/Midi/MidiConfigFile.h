#pragma once

#include "Midi/MidiConfigManager.h"

#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** Reads and writes the MIDI assignment file ("plugin.prefmidi.xml" and the
    "midiconfig" elements of the controller description file):

        <rootnode>
          <defaultmidiconfig name="Keys"/>
          <midiconfig name="Keys">
            <assignment controller="7" channel="0" paramid="12" min="0.000000" max="1.000000" isrelative="0"/>
          </midiconfig>
        </rootnode>

    The manager's LoadMIDIConfigs and SaveMIDIConfigs are the public entries;
    this class only holds their work. Every failure is logged and answered with
    false; nothing is raised to the caller. */
class MidiConfigFile
{
public:
    /** Reads the file into list (the manager's user or fallback list) and sets
        that list's current name from "defaultmidiconfig". Configurations read
        before a failure stay. */
    static bool Load (MidiConfigManager& manager, MidiConfigManager::ConfigList& list, const std::string& path,
                      bool isFallback, const MidiConfigManager::ParamIdFromName& paramIdFromName);

    /** The same from the file's bytes already in memory; path names the source
        in messages only. */
    static bool LoadText (MidiConfigManager& manager, MidiConfigManager::ConfigList& list,
                          const std::string& fileText, const std::string& path, bool isFallback,
                          const MidiConfigManager::ParamIdFromName& paramIdFromName);

    /** Writes the user configurations (all, or those called onlyName) to path
        through a temporary file and a rename, creating the file's folder when it
        is missing; the old file stays when writing fails. */
    static bool Save (const MidiConfigManager& manager, const std::string& path, const std::string& onlyName);

    /** Replaces text with what Save writes; false, logged against path, when a
        name is not valid UTF-8. */
    static bool Print (const MidiConfigManager& manager, const std::string& onlyName, const std::string& path,
                       std::string& text);

private:
    MidiConfigFile() = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
