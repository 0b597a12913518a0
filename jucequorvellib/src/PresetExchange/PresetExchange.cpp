/*
 * Writes presets into a zip archive and reads them back, one entry per preset named pack/name.
 * Export builds the whole archive in memory and replaces the target file only at the end, so a
 * preset that cannot be converted or named stops it before the target is written. Import works the
 * other way, from file to archive to presets. The two report failure differently: ExportArchive
 * describes it in its result, while Import returns an empty list for a file it cannot open and
 * throws for content it cannot read.
 */
#include "PresetExchange/PresetExchange.h"

#include "CLog.h"
#include "jucequorvellib/src/Preset/PresetWriteLock.h"
#include "files/AtomicFileWriter.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "ZipFile.h"
#include "PresetExchange/PresetExchangeResult.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <system_error>

// The located prefix of a log line, naming the public operation rather than the helper that logs.
#define TF_EXCHANGE_LOCATED(function) ::Quorvel::CLog::fileNameOf (__FILE__), ":", __LINE__, " [ ", function, " ] "

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
constexpr const char* kCategory = "preset";
constexpr const char* kExport = "ExportImpl";
constexpr const char* kImport = "ImportImpl";

// The templates below reach their path through this function, so another Path type needs its own
// overload. It hands back the same string without a copy, so the result lives only as long as the
// argument.
const std::string& pathText (const std::string& path) { return path; }

/** A product preset holding one instrument travels as that instrument's own preset. */
bool isProductSingle (const PresetData& preset)
{
    return preset.id.instrument == kInstrumentToneField && preset.id.mode == PresetDataId::Single;
}

/** The preset file text of what the archive stores for preset. */
bool writeEntryText (const PresetData& preset, std::string& text)
{
    try
    {
        std::ostringstream out (std::ios::binary);
        if (isProductSingle (preset))
        {
            // The conversion changes the preset in place, so it works on a copy and the caller's
            // preset stays as it was.
            PresetData single = preset;
            if (! PresetData::ConvertTonefieldSlotToPluginSingle (single, 1))
            {
                logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kExport),
                                   "Export : could not take the first slot out of ", preset.id.ToString());
                return false;
            }
            out << single;
        }
        else
        {
            out << preset;
        }
        // Set only after the whole preset has been written, so a failure leaves the caller's text
        // untouched.
        text = out.str();
        return true;
    }
    catch (const std::exception& error)
    {
        logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kExport), "Export : could not write ",
                           preset.id.ToString(), " : ", error.what());
        return false;
    }
}

/** Adds preset as the entry pack/name unless that entry is already there. */
bool addPresetEntry (zip::ZipFile& archive, const PresetData& preset)
{
    // The entry name becomes a path wherever the archive is unpacked, by us or by another tool.
    if (! IsSafePathElement (preset.id.pack) || ! IsSafePathElement (preset.id.name))
    {
        logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kExport),
                           "Export : a pack or preset name that cannot be a file name is refused: ",
                           preset.id.ToString());
        return false;
    }

    const std::string entryName = preset.id.pack + "/" + preset.id.name;
    // The first preset of a name wins and a later one is dropped without an error. Two presets
    // "Lead" in the pack "Keys" make one entry "Keys/Lead", and the export reports one preset,
    // since it counts entries.
    if (archive.datas.count (entryName) != 0)
        return true;

    std::string text;
    if (! writeEntryText (preset, text))
        return false;

    // AddFile reads from a stream, so the finished text is wrapped in one.
    std::istringstream in (text, std::ios::binary);
    if (! archive.AddFile (entryName, in))
    {
        logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kExport),
                           "Export : could not add the entry ", entryName);
        return false;
    }
    return true;
}

std::string presetCount (std::size_t count)
{
    return std::to_string (count) + (count == 1 ? " preset" : " presets");
}

bool writeArchiveBytes (const zip::ZipFile& archive, std::string& bytes)
{
    try
    {
        std::ostringstream out (std::ios::binary);
        out << archive;
        // A stream reports most failures through its state and not by throwing, so both this test
        // and the catch below are needed.
        if (! out)
        {
            logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kExport),
                               "Export : the archive could not be written");
            return false;
        }
        bytes = out.str();
        return true;
    }
    catch (const std::exception& error)
    {
        logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kExport),
                           "Export : the archive could not be written: ", error.what());
        return false;
    }
}

/** Replaces target with bytes through a checked temporary file beside it. */
bool writeArchiveFile (const std::string& target, const std::string& bytes)
{
    // Held from opening the temporary file until after the commit, so that other holders of this
    // mutex cannot write preset files in between.
    std::lock_guard<std::recursive_mutex> lock (GetPresetFileWriteMutex());

    AtomicFileWriter writer (target);
    std::string reason;
    // The readBack check comes before Commit, so a bad temporary file is found while the target
    // still has its old content.
    if (! writer.Open (reason) || ! writer.Write (bytes, reason, AtomicFileWriter::Check::readBack))
    {
        logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kExport), "Export : could not write ",
                           QuotePath (target), ", it is left as it was: ", reason);
        return false;
    }

    if (! writer.Commit (reason))
    {
        logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kExport), "Export : could not write ",
                           QuotePath (target), " : ", reason);
        return false;
    }
    return true;
}
} // namespace

PresetExchangeResult ExportArchive (const std::string& target, const std::vector<PresetData>& presets)
{
    PresetExchangeResult result;

    std::error_code error;
    if (std::filesystem::exists (std::filesystem::symlink_status (target, error)))
        logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kExport),
                           "This file is already existing, delete it before exporting: ", target);

    zip::ZipFile archive;
    for (const auto& preset : presets)
    {
        if (IsUnreadablePreset (preset))
        {
            // What a bank export holds in place of a preset whose file could not be read.
            logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kExport),
                               "Export : left out a preset that could not be read (it has no name and no pack)");
            // An unreadable preset is counted and passed over, whereas a failure in addPresetEntry
            // ends the whole export.
            ++result.skipped;
            continue;
        }
        if (! addPresetEntry (archive, preset))
        {
            // The early returns set only the message and leave outcome at its initial value; it is
            // assigned once, after the file has been written.
            result.message = "Export failed: the preset \"" + preset.id.name + "\" could not be put into the archive.";
            return result;
        }
    }

    // Tells "nothing could be read" from "nothing was asked for": an empty preset list has no
    // skips, so it goes on, writes an archive without entries and reports "Exported 0 presets."
    if (archive.datas.empty() && result.skipped > 0)
    {
        result.message = "Export failed: none of the presets could be read.";
        return result;
    }

    std::string bytes;
    // The order matters: when the archive cannot be built, || stops before the target is opened.
    if (! writeArchiveBytes (archive, bytes) || ! writeArchiveFile (target, bytes))
    {
        result.message = "Export failed: the file could not be written.";
        return result;
    }

    result.done = archive.datas.size();
    // Three differently named presets, one of them unreadable, give done 2, skipped 1, the outcome
    // doneWithSkips and "Exported 2 presets. 1 preset could not be read and was left out."
    result.outcome =
        result.skipped == 0 ? PresetExchangeResult::Outcome::done : PresetExchangeResult::Outcome::doneWithSkips;
    result.message = "Exported " + presetCount (result.done) + ".";
    if (result.skipped > 0)
        result.message += " " + presetCount (result.skipped) + " could not be read and "
            + (result.skipped == 1 ? "was" : "were") + " left out.";
    return result;
}

bool IsUnreadablePreset (const PresetData& preset)
{
    // Both must be empty. A preset lacking only one of them is not skipped but goes on to the name
    // check in addPresetEntry.
    return preset.id.name.empty() && preset.id.pack.empty();
}

// Reduces the result to a bool; callers who need the message or the number of skipped presets have
// to use ExportArchive.
template <class Path>
bool ExportImpl (const Path& path, const std::vector<PresetData>& presets)
{
    return ExportArchive (pathText (path), presets).Succeeded();
}

template <class Path>
std::vector<PresetData> ImportImpl (const Path& path)
{
    const std::string& source = pathText (path);

    std::error_code error;
    // The error_code overload returns false instead of throwing, so a missing path ends here with
    // an empty list, like a folder.
    if (! std::filesystem::is_regular_file (source, error))
    {
        logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kImport), "can only import regular files : ",
                           source);
        return {};
    }

    std::ifstream in (source, std::ios::binary);
    if (! in)
    {
        logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kImport), "Import : could not open ",
                           QuotePath (source));
        return {};
    }

    std::vector<PresetData> presets;
    // Declared outside the try so that the handler can name the entry being read. It is still
    // empty when the archive itself could not be parsed.
    std::string entryName;
    try
    {
        zip::ZipFile archive;
        // Here << reads from the stream into the object on its left, as it does for the preset
        // below.
        archive << in;

        presets.reserve (archive.datas.size());
        for (const auto& [name, bytes] : archive.datas)
        {
            entryName = name;
            std::istringstream text (bytes, std::ios::binary);
            PresetData preset;
            preset << text;
            presets.push_back (std::move (preset));
        }
    }
    catch (const std::exception& failure)
    {
        logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kImport), "Import : could not read ",
                           QuotePath (source), entryName.empty() ? "" : " at the entry ", entryName, " : ",
                           failure.what());
        // Rethrows the same exception with its type intact. The presets read so far are lost with
        // it, so an import gives all entries or none.
        throw;
    }
    catch (...)
    {
        logger().buildLog (kCategory, eLogError, TF_EXCHANGE_LOCATED (kImport), "Import : could not read ",
                           QuotePath (source));
        throw;
    }
    return presets;
}

// The template bodies exist only in this .cpp, so these instantiations are what other sources link
// against. A further Path type needs its own pair here.
template bool ExportImpl<std::string> (const std::string&, const std::vector<PresetData>&);
template std::vector<PresetData> ImportImpl<std::string> (const std::string&);

bool Export (const std::string& path, const std::vector<PresetData>& presets)
{
    return ExportImpl (path, presets);
}

std::vector<PresetData> Import (const std::string& path)
{
    return ImportImpl (path);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
