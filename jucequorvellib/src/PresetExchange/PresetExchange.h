#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
struct PresetExchangeResult;

/** Presets travel between installations as one stored ZIP archive holding one
    preset file per entry, named pack + "/" + name. These functions only move
    presets between such an archive and a list: they save no preset and never
    touch the catalogue (the preset manager's import does that). */

/** Whether preset stands for one whose file could not be read: no name and no
    pack. An export leaves it out, with a log, rather than write a nameless entry. */
bool IsUnreadablePreset (const PresetData& preset);

/** ExportImpl with what the user is told: the entries written, the unreadable
    presets left out (logged), or why no archive was written. No archive is
    written when every preset was unreadable. */
PresetExchangeResult ExportArchive (const std::string& path, const std::vector<PresetData>& presets);

/** Writes the presets into a new archive at path, the first preset of each
    pack and name only. A product Single is stored as the single preset of its
    first slot. The archive is built in memory, written to a temporary file
    beside path, read back, compared and only then renamed over path, so a
    failed export leaves any old file as it was. False, with a log, on any
    failure, including a preset whose pack or name cannot be a path element.
    Unreadable presets are left out as ExportArchive does. */
template <class Path>
bool ExportImpl (const Path& path, const std::vector<PresetData>& presets);

/** Reads every entry of the archive at path as a preset, in byte order of the
    entry names; the entry names themselves are not used. A path that is not a
    regular file gives an empty list and a log. A damaged archive or an entry
    that is not a readable preset is logged and its error thrown on (a
    CException of the archive reader, or the preset reader's errors): the
    caller reports it, and nothing of the archive is returned. */
template <class Path>
std::vector<PresetData> ImportImpl (const Path& path);

/** ExportImpl for a path given as text. */
bool Export (const std::string& path, const std::vector<PresetData>& presets);

/** ImportImpl for a path given as text. */
std::vector<PresetData> Import (const std::string& path);

extern template bool ExportImpl<std::string> (const std::string&, const std::vector<PresetData>&);
extern template std::vector<PresetData> ImportImpl<std::string> (const std::string&);

} // namespace JuceQuorvelLib
} // namespace Quorvel
