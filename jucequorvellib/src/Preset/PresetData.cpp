/*
 * Compares presets, stores them on disk with a read-back check, and moves them in and out of Tone
 * Field slots. A save runs from SaveToFile, which vets the identity, through writePresetFile,
 * which takes the write mutex and creates folders, to writePresetSafely, which compares the
 * temporary file with the data before it takes the place of the target. A read parses the file,
 * can bring name and pack in line with its location, overlays the favorite flag of factory presets
 * and fills in an undefined variation. Saving, deleting and that identity repair share the mutex
 * from GetPresetFileWriteMutex. The slot conversions work in memory and test their arguments
 * first, so a false answer leaves the preset as it was.
 */
#include "jucequorvellib/src/Preset/PresetData.h"

#include "CLog.h"
#include "jucequorvellib/src/Preset/PresetDataFactoryModified.h"
#include "jucequorvellib/src/Preset/PresetDataParseHelper.h"
#include "jucequorvellib/src/Preset/PresetWriteLock.h"
#include "files/AtomicFileBatch.h"
#include "files/AtomicFileWriter.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
constexpr const char* kCategory = "preset";

// Decides equality of float values for operator==, and so also whether a save passes its read-back
// check. A preset holding a NaN or an infinity does not even equal its own copy, so
// writePresetSafely refuses it.
bool floatsMatch (float a, float b)
{
    // Single-precision difference, as text written and read back must compare equal.
    // The archive keeps 8 significant digits, so beyond magnitude 1 the tolerance
    // scales with the value; otherwise a value like 12345.678 would never match
    // its own saved form. NaN and infinities never match anything.
    const float difference = a - b;
    // At 0.5 the scale stays 1 and the tolerance is 0.00001; at 12345.678 the scale is the value
    // itself and the tolerance grows to about 0.123. The arithmetic is in double so the scaled
    // limit is not rounded again.
    const double scale = std::max (1.0, static_cast<double> (std::fabs (a)));
    return static_cast<double> (std::fabs (difference)) < 1e-5 * scale;
}

std::string parentFolderName (const std::string& path)
{
    // For "Presets/Bass/Deep" this gives "Bass". A path without a parent folder gives an empty
    // string, which then counts as a pack name that differs from the stored one.
    return std::filesystem::path (path).parent_path().filename().string();
}

// Builds a new map from the entries whose name starts with prefix, with that prefix swapped for
// replacement; the others are dropped. With "_Slot1_" and an empty replacement, "_Slot1_Gain"
// becomes "Gain". An empty prefix matches every name, so callers have to rule that out if it is
// not wanted.
template <class Map>
Map keepPrefixed (const Map& values, const std::string& prefix, const std::string& replacement)
{
    Map kept;
    for (const auto& [name, value] : values)
        if (name.compare (0, prefix.size(), prefix) == 0)
            kept[replacement + name.substr (prefix.size())] = value; // a later name wins
    return kept;
}

template <class Map>
void erasePrefixed (Map& values, const std::string& prefix)
{
    // The iterator is advanced by erase itself or by next, since an erased iterator can no longer
    // be incremented. A name shorter than the prefix compares unequal and stays.
    for (auto it = values.begin(); it != values.end();)
        it = it->first.compare (0, prefix.size(), prefix) == 0 ? values.erase (it) : std::next (it);
}

template <class Map>
Map prefixAll (const Map& values, const std::string& prefix)
{
    Map renamed;
    // Putting the same text before every name keeps an ordered map in its order, so each new entry
    // belongs at the end and the hint spares a search.
    for (const auto& [name, value] : values)
        renamed.emplace_hint (renamed.end(), prefix + name, value);
    return renamed;
}

/** Writes data over path through a temporary file that is read back and compared
        before it replaces anything; logs as the public function named by function.
        With a batch the file is only written and checked: the batch replaces it. */
bool writePresetSafely (const std::string& path, const PresetData& data, const char* function,
                        AtomicFileBatch* batch)
{
    // Both callers already hold the preset write mutex, so nothing here takes it. A true answer
    // means the file is in place without a batch, but merely written and checked with one.
    const std::string quoted = QuotePath (path);
    const char* file = CLog::fileNameOf (__FILE__);

    // The whole preset is turned into text before any file is opened, so a failure while
    // serialising leaves the disk untouched.
    std::string bytes;
    try
    {
        std::ostringstream text;
        text << data;
        bytes = text.str();
    }
    catch (const std::exception& error)
    {
        logger().buildLog (kCategory, eLogError, file, ":", __LINE__, " [ ", function, " ] ",
                           "Failed to write data to ", quoted, " with error : ", error.what());
        return false;
    }

    // The local writer exists just for a save without a batch. With a batch, the writer belongs to
    // the batch and is used by reference, because it has to outlive this call until the batch puts
    // its files in place.
    std::optional<AtomicFileWriter> single;
    if (batch == nullptr)
        single.emplace (path);
    AtomicFileWriter& writer = batch != nullptr ? batch->Create (path) : *single;
    std::string reason;
    if (! writer.Open (reason))
    {
        logger().buildLog (kCategory, eLogError, file, ":", __LINE__, " [ ", function, " ] ",
                           "could not reopen preset for save for error checking permissions: ", path);
        logger().buildLog (kCategory, eLogError, file, ":", __LINE__, " [ ", function, " ] ",
                           "Failed to write data to ", quoted, " with error : ", reason);
        return false;
    }
    logger().buildLog (kCategory, eLogNotice, "save preset to file : ", path);

    if (! writer.Write (bytes, reason))
    {
        logger().buildLog (kCategory, eLogError, file, ":", __LINE__, " [ ", function, " ] ",
                           "Failed to write data to ", quoted, " with error : ", reason);
        return false;
    }

    try
    {
        // The temporary file is read rather than the target, which still holds the previous preset
        // at this point. Parsing it again tests the text format as well as the bytes on disk.
        std::ifstream in (writer.GetTemporaryPath(), std::ios::binary);
        if (! in)
            logger().buildLog (kCategory, eLogError, file, ":", __LINE__, " [ ", function, " ] ",
                               "could not reopen preset after save for error checking: ", path);

        PresetData readBack;
        readBack << in;
        // This comparison uses the float tolerance of floatsMatch, so digits lost in the text form
        // do not fail the save, while a changed identity, text value, child or group does.
        if (readBack != data)
        {
            logger().buildLog (kCategory, eLogError, file, ":", __LINE__, " [ ", function, " ] ",
                               "error while writing preset ", data.id.ToString());
            return false;
        }
    }
    catch (const std::exception& error)
    {
        logger().buildLog (kCategory, eLogError, file, ":", __LINE__, " [ ", function, " ] ",
                           "Failed to check for errors in file ", quoted, " with error : ", error.what());
        return false;
    }
    catch (...)
    {
        logger().buildLog (kCategory, eLogError, file, ":", __LINE__, " [ ", function, " ] ",
                           "Failed to check for errors in file ", quoted);
        return false;
    }

    // Committing here would replace this one file ahead of the others in the batch and break the
    // all-together replacement, so the batch path ends before Commit.
    if (batch != nullptr)
        return true;

    if (! writer.Commit (reason))
    {
        logger().buildLog (kCategory, eLogError, file, ":", __LINE__, " [ ", function, " ] ",
                           "Failed to write data to ", quoted, " with error : ", reason);
        return false;
    }
    return true;
}
} // namespace

PresetData::PresetData() = default;

//==============================================================================
bool operator== (const PresetData& a, const PresetData& b)
{
    // Identity is compared first because it is the cheapest way to tell presets apart, and it
    // skips the value comparison and its log line.
    if (a.id != b.id)
        return false;

    // The loop below tests just the left iterator for its end, so equal sizes are what keeps the
    // right one from running past its map.
    if (a.floatValues.size() != b.floatValues.size())
        return false;
    for (auto left = a.floatValues.begin(), right = b.floatValues.begin(); left != a.floatValues.end();
         ++left, ++right)
    {
        if (left->first != right->first || ! floatsMatch (left->second, right->second))
        {
            logger().buildLog (kCategory, eLogInfo, "Preset are different ", left->first, " : ", left->second,
                               " =/= ", right->first, " : ", right->second);
            return false;
        }
    }

    // Text values, children and groups have to match exactly; the tolerance applies to float
    // values alone.
    return a.dataValues == b.dataValues && a.children == b.children && a.childGroups == b.childGroups;
}

bool operator!= (const PresetData& a, const PresetData& b)
{
    return ! (a == b);
}

// Orders by identity alone. Two presets with the same id but different values are equivalent for
// sorting, or as keys of an ordered set, even though operator== tells them apart.
bool operator<(const PresetData& a, const PresetData& b)
{
    return a.id < b.id;
}

std::string PresetData::ToStringVerbose() const
{
    std::string text = id.ToString();
    for (const auto& child : children)
    {
        text += "\n Single - ";
        text += child.ToString();
    }
    return text;
}

// A Tone Field preset is a container, so its first child answers for it; other instruments answer
// for themselves. A Tone Field preset without children yields kInstrumentNone and an error in the
// log.
InstrumentId PresetData::GetSingleInstrumentId() const
{
    if (id.instrument != kInstrumentToneField)
        return id.instrument;
    if (! children.empty())
        return children.front().instrument;

    logger().buildLog (kCategory, eLogError, QUORVEL_HERE,
                       "This preset is a Single of Tone Field, it should have children - ", id.ToString());
    return kInstrumentNone;
}

// Slot 0 means the preset itself and slots from 1 up mean its children, so slot 2 reads
// children[1]. A slot past the last child is logged and gives kInstrumentNone.
InstrumentId PresetData::GetInstrumentId (std::uint32_t slot) const
{
    if (slot == 0)
        return id.instrument;
    if (slot <= children.size())
        return children[slot - 1].instrument;

    logger().buildLog (kCategory, eLogInfo, "Cannot get instrument on slot ", slot, " - only ", children.size(),
                       " slots availables");
    return kInstrumentNone;
}

// Merges the values of src into dst. Where both have a name, src wins; names found just in dst
// stay, and the identity, children and groups of dst are left alone. The answer is true in every
// case.
bool PresetData::AddFloatAndDataValues (PresetData& dst, const PresetData& src)
{
    for (const auto& [name, value] : src.floatValues)
        dst.floatValues[name] = value;
    for (const auto& [name, text] : src.dataValues)
        dst.dataValues[name] = text;
    return true;
}

// Works out identity.variation from the instrument's entry in sInstrumentVariationMap. An
// instrument without an entry gets 0. If the entry names a parameter the preset lacks, the answer
// is false, with the variation at 0 and the mode unchanged.
bool PresetData::SetInstrumentVariationIdx (PresetData& preset)
{
    auto& identity = preset.id;
    identity.variation = 0;

    const auto entry = sInstrumentVariationMap.find (identity.instrument);
    if (entry != sInstrumentVariationMap.end())
    {
        const InstrumentVariation& variation = entry->second;
        if (variation.kind == 1)
        {
            identity.variation = static_cast<std::int32_t> (identity.mode);
        }
        else
        {
            // The parameter is treated as a fraction of the list of choices. With 4 choices, 0.5
            // gives 2.0 and so index 2, while 1.0 gives 4.0, which is held to 3, the last index.
            const auto value = preset.floatValues.find (variation.paramName);
            if (value == preset.floatValues.end())
                return false;

            const auto choices = static_cast<std::int32_t> (variation.choices.size());
            if (choices >= 1)
            {
                // Clamped before truncating: a NaN or huge value must not reach the cast.
                const float product = static_cast<float> (choices) * value->second;
                float bounded = std::isnan (product) ? 0.0f : std::min (product, static_cast<float> (choices - 1));
                // The lowest 32-bit integer is a power of two and exact as a float, so this bound
                // keeps the cast below within range without rounding past it.
                bounded = std::max (bounded, static_cast<float> (std::numeric_limits<std::int32_t>::min()));
                identity.variation = static_cast<std::int32_t> (bounded);
            }
        }
    }

    // This has to follow the variation step, since for this instrument the mode is taken from the
    // result: 0 becomes Single and any other value Multi.
    if (identity.instrument == kInstrumentKelvo6)
        identity.mode = identity.variation != 0 ? PresetDataId::Multi : PresetDataId::Single;
    return true;
}

//==============================================================================
bool PresetData::hasSavableIdentity() const
{
    // Both names are needed because the file path is built from the identity. This test runs
    // before GetFilePath is called, so no path is formed from an empty name or pack.
    if (id.name.empty() || id.pack.empty())
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE_AS ("SaveToFile"),
                           "can not save a preset that has no pack nor preset name : ", id.ToString());
        return false;
    }
    // Name and pack become elements of a path, so each must pass as a single file name; otherwise
    // the file could land outside its folder.
    if (! IsSafePathElement (id.name) || ! IsSafePathElement (id.pack))
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE_AS ("SaveToFile"),
                           "can not save a preset whose name or pack is not a valid file name : ", id.ToString());
        return false;
    }
    return true;
}

// The && stops at a rejected identity, so neither the path nor any folder is created for it.
bool PresetData::SaveToFile (const std::string& root) const
{
    return hasSavableIdentity() && WritePresetFile (id.GetFilePath (root), *this);
}

// Here true means the preset was written and checked within the batch. The file at the final path
// changes when the batch replaces it, not on return.
bool PresetData::SaveToFile (const std::string& root, AtomicFileBatch& batch) const
{
    return hasSavableIdentity() && WritePresetFile (id.GetFilePath (root), *this, batch);
}

bool PresetData::DeleteFile (const std::string& root) const
{
    if (id.name.empty() || id.pack.empty())
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE,
                           "can not delete a preset that has no bank nor preset name : ", id.ToString());
        return false;
    }
    // The same naming rule as for saving applies, so a delete cannot reach a path that a save
    // would have refused.
    if (! IsSafePathElement (id.name) || ! IsSafePathElement (id.pack))
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE,
                           "can not delete a preset whose name or pack is not a valid file name : ", id.ToString());
        return false;
    }

    const std::string path = id.GetFilePath (root);
    // Held across the existence test and the removal, so a save or an identity repair in this
    // process cannot slip in between them.
    std::lock_guard<std::recursive_mutex> lock (GetPresetFileWriteMutex());

    std::error_code error;
    const bool exists = std::filesystem::exists (path, error);
    if (error || ! exists)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "The file does not exist : ", id.ToString());
        return false;
    }
    // remove also answers false when there was nothing to remove, so a file that vanished after
    // the test above counts as a failure even without an error code.
    if (! std::filesystem::remove (path, error) || error)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Could not delete file ", QuotePath (path), " : ",
                           error.message());
        return false;
    }

    logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "File deleted : ", QuotePath (path));
    return true;
}

bool PresetData::WritePresetFile (const std::string& path, const PresetData& data)
{
    return writePresetFile (path, data, nullptr);
}

bool PresetData::WritePresetFile (const std::string& path, const PresetData& data, AtomicFileBatch& batch)
{
    return writePresetFile (path, data, &batch);
}

// Shared by both WritePresetFile overloads; a null batch means the file is replaced at once. The
// mutex is held from the folder checks to the end of the write.
bool PresetData::writePresetFile (const std::string& path, const PresetData& data, AtomicFileBatch* batch)
{
    std::lock_guard<std::recursive_mutex> lock (GetPresetFileWriteMutex());

    std::error_code error;
    const bool exists = std::filesystem::exists (path, error);
    // An existing file is just noted in the log; the save goes on and replaces it.
    if (! error && exists)
        logger().buildLog (kCategory, eLogInfo, QUORVEL_HERE_AS ("WritePresetFile"), "Writing preset to a file that already exists.",
                           QuotePath (path));

    // The first folder that is missing: its entry in its parent is new too.
    const auto parent = std::filesystem::path (path).parent_path();
    // The walk goes upwards from the parent and keeps the last missing folder it meets, which is
    // the topmost. For "root/A/B/Lead" with only root present, it ends as "root/A". It has to run
    // before create_directories, after which nothing is missing any more.
    std::filesystem::path firstMissing;
    for (auto folder = parent; ! error && ! folder.empty() && ! std::filesystem::exists (folder, error);
         folder = folder.parent_path())
        firstMissing = folder;

    if (! error && ! parent.empty())
        std::filesystem::create_directories (parent, error);
    if (error)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE_AS ("WritePresetFile"), "Failed to write data to ", QuotePath (path),
                           " with error : ", error.message());
        return false;
    }

    if (batch != nullptr && ! firstMissing.empty())
    {
        // Each new folder is an entry in its own parent, so it is the parent that gets flushed.
        // With "root/A" missing and the file in "root/A/B", this adds "root/A" and then "root",
        // and stops on reaching root. A relative one-element folder has an empty parent path,
        // hence ".".
        for (auto folder = parent; folder != firstMissing.parent_path(); folder = folder.parent_path())
            batch->AddFolderToFlush (folder.parent_path().empty() ? "." : folder.parent_path().string());
    }

    return writePresetSafely (path, data, "WritePresetFile", batch);
}

// Answers false for a missing file and for any exception on the way, including a failed identity
// repair; data may then be partly filled. With check set, this read can rewrite the file on disk.
bool PresetData::ReadPresetFile (const std::string& path, PresetData& data, bool check)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Could not read preset. File not found: ", path);
        return false;
    }

    try
    {
        data << in;
        if (check)
            CheckPresetDataAgainstFileSystem (path, data.id);
        // The side file is read after the preset, so its favorite flag overrides the one stored in
        // the preset file.
        if (data.id.factory)
            ReadPresetFactoryModifiedInfo (path, data.id);
        // A variation stored in the file is kept; it is derived just when undefined. This comes
        // last because it needs the loaded values. Its answer is ignored, so a preset lacking the
        // parameter still loads, with variation 0.
        if (data.id.variation == PresetDataId::kUndefinedVariation)
            SetInstrumentVariationIdx (data);
    }
    catch (...)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Invalid preset : could not read data ",
                           parentFolderName (path), " ", GetLastPathElement (path));
        return false;
    }

    logger().buildLog (kCategory, eLogInfo, "+ preset ", data.id.name, " in bank ", data.id.pack, " from file ", path);
    return true;
}

bool PresetData::ReadPresetId (const std::string& path, PresetDataId& id)
{
    return ReadPresetId (path, id, false);
}

// Fetches the identity without filling an undefined variation, unlike ReadPresetFile. Failures are
// not logged here. The id is assigned before the file system check, which can throw, so it may
// have changed even when the answer is false.
bool PresetData::ReadPresetId (const std::string& path, PresetDataId& id, bool sideFolderMissing)
{
    try
    {
        std::ifstream in (path, std::ios::binary);
        PresetDataParseHelper helper;
        helper.Read (in);
        id = helper.GetPresetData().id;

        CheckPresetDataAgainstFileSystem (path, id);
        // A caller that knows there is no side folder can pass sideFolderMissing to spare one
        // failed file open per factory preset.
        if (id.factory && ! sideFolderMissing)
            ReadPresetFactoryModifiedInfo (path, id);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// Treats the location on disk as the truth. If the file Deep in folder Bass says it is Lead, its
// stored name becomes Deep and its pack Bass. A matching identity returns without taking the lock
// or touching the disk. Throws if the file cannot be read or rewritten.
void PresetData::CheckPresetDataAgainstFileSystem (const std::string& path, PresetDataId& id)
{
    const std::string fileName = GetLastPathElement (path);
    const std::string folderName = parentFolderName (path);
    if (id.name == fileName && id.pack == folderName)
        return;

    {
        // Re-read under the lock, so a save that finished meanwhile is not undone.
        std::lock_guard<std::recursive_mutex> lock (GetPresetFileWriteMutex());

        PresetData stored;
        {
            // The inner scope closes the stream before the file is replaced below; on Windows an
            // open handle can block the replacement.
            std::ifstream in (path, std::ios::binary);
            stored << in;
        }
        // Tested again on the fresh copy: another thread may have repaired the file while this one
        // waited for the lock, and then no rewrite is needed.
        if (stored.id.name != fileName || stored.id.pack != folderName)
        {
            stored.id.name = fileName;
            stored.id.pack = folderName;
            if (! writePresetSafely (path, stored, "CheckPresetDataAgainstFileSystem", nullptr))
                throw std::runtime_error ("could not rewrite preset " + path);
        }
    }

    // The caller's id changes after the rewrite has succeeded, so an exception leaves it as it
    // was.
    id.name = fileName;
    id.pack = folderName;
}

//==============================================================================
bool PresetData::ReadPresetFactoryModifiedInfo (const std::string& path, PresetDataId& id)
{
    try
    {
        std::ifstream in (PresetDataFactoryModified::GetSideFilePath (path), std::ios::binary);
        // Most factory presets have no side file: that answer needs no parse
        // and no exception, which cost more than the rest of the read.
        if (! in)
            return false;
        PresetDataFactoryModified record;
        record << in;
        // The favorite flag is the one field taken over. If the side file is absent or unreadable,
        // the id keeps the value it had from the preset file.
        id.favorite = record.favorite;
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool PresetData::WritePresetFactoryModifiedInfo (const std::string& path, const PresetDataId& id)
{
    try
    {
        // The side file mirrors the preset's last four path elements below the
        // presets root: each must be a plain name, or the file lands elsewhere.
        std::filesystem::path element (path);
        // Starts at the file name and climbs three folders: for "root/a/b/c/d" it tests d, c, b
        // and a. One element that is not a plain name refuses the write before any folder is
        // created.
        for (int level = 0; level < 4; ++level, element = element.parent_path())
        {
            if (! IsSafePathElement (element.filename().string()))
            {
                logger().buildLog (kCategory, eLogError, QUORVEL_HERE,
                                   "can not write the factory edit file of a preset outside the preset tree : ",
                                   QuotePath (path));
                return false;
            }
        }

        const std::string sidePath = PresetDataFactoryModified::GetSideFilePath (path);
        std::lock_guard<std::recursive_mutex> lock (GetPresetFileWriteMutex());

        std::error_code error;
        std::filesystem::create_directories (std::filesystem::path (sidePath).parent_path(), error);
        if (error)
            return false;

        const PresetDataFactoryModified record (id.favorite);
        std::ostringstream text;
        text << record;

        AtomicFileWriter writer (sidePath);
        std::string reason;
        if (! writer.Open (reason) || ! writer.Write (text.str(), reason))
            return false;

        // Starts with the opposite flag, so a read that leaves the record untouched shows up as a
        // mismatch instead of passing as a good file.
        PresetDataFactoryModified readBack (! id.favorite);
        std::ifstream in (writer.GetTemporaryPath(), std::ios::binary);
        readBack << in;
        if (readBack.favorite != record.favorite)
            return false;

        return writer.Commit (reason);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

//==============================================================================
std::pair<std::string, std::string> GetMultiPrefix (std::uint32_t index, InstrumentId instrument)
{
    // The first string is the prefix of value names and counts from 0; the second is the label and
    // counts from 1. Index 0 on Tone Field gives "_Slot0_" and "Slot 1".
    const std::string number = std::to_string (index);
    // Widened before adding, so the largest index, 4294967295, gives 4294967296 rather than
    // wrapping to 0.
    const std::string nextNumber = std::to_string (static_cast<std::uint64_t> (index) + 1);
    switch (instrument)
    {
        case kInstrumentToneField: return {"_Slot" + number + "_", "Slot " + nextNumber};
        case kInstrumentOrvik44: return {"Patch" + number + "_", "Patch " + nextNumber};
        // The labels here are words instead of numbers: index 0 is Upper and every other index is
        // Lower.
        case kInstrumentKelvo6: return {"PROG" + number + "_", index == 0 ? "Upper" : "Lower"};
        case kInstrumentGredle7: return {"Voice" + number + "_", "Voice " + nextNumber};
        // Instruments without a prefix scheme get two empty strings. ConvertPresetChildXToChildY
        // relies on this to recognise them.
        default: return {};
    }
}

bool PresetData::ConvertPresetToTonefieldSlot (PresetData& preset, std::uint32_t slot, PresetDataId::Mode mode)
{
    if (slot == 0)
    {
        logger().buildLog (kCategory, eLogInfo, "Cannot load a preset on slot 0 ", preset.id.ToString());
        return false;
    }
    // Together with the test for 0 this limits slot to 1 or 2, which the indexing by slot - 1 into
    // the two-element lists below depends on.
    if (slot >= 3)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE,
                           "Cannot convert on slot bigger than 2 (tone field slots nb)", preset.id.ToString());
        return false;
    }

    // Identity and children are taken out first, because the lines below overwrite both. The
    // wrapper keeps the preset's own name and pack and changes instrument and mode.
    const PresetDataId wrapped = preset.id;
    std::vector<PresetDataId> wrappedChildren = std::move (preset.children);

    // Both slots exist from the start. Wrapping into slot 2 puts the old identity in children[1]
    // and its former children in childGroups[1], while slot 1 holds a default identity and an
    // empty group.
    preset.children.assign (2, PresetDataId());
    preset.childGroups.assign (2, {});
    preset.children[slot - 1] = wrapped;
    preset.childGroups[slot - 1] = std::move (wrappedChildren);

    preset.id.instrument = kInstrumentToneField;
    preset.id.mode = mode;

    // Every value moves under the prefix of the chosen slot, so the other slot starts without
    // values.
    const std::string prefix = GetSlotPrefix (slot);
    preset.floatValues = prefixAll (preset.floatValues, prefix);
    preset.dataValues = prefixAll (preset.dataValues, prefix);
    return true;
}

// Takes one slot out of a Tone Field preset and makes it a preset of its own: the child's identity
// becomes the preset's, and the slot's group becomes its children.
bool PresetData::ConvertTonefieldSlotToPluginSingle (PresetData& preset, std::uint32_t slot)
{
    if (slot == 0)
    {
        logger().buildLog (kCategory, eLogInfo, "Cannot convert slot 0 (Not supported) - ", preset.id.ToString());
        return false;
    }
    if (preset.id.instrument != kInstrumentToneField)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Can convert ONLY tonefield - ", preset.id.ToString());
        return false;
    }
    // A Tone Field preset in Single mode can be extracted from slot 1 alone, whatever the size of
    // its children list.
    if (slot != 1 && preset.id.mode == PresetDataId::Single)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Cannot convert slot ", slot,
                           " as the current slot is a Single - ", preset.id.ToString());
        return false;
    }
    if (slot > preset.children.size())
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Trying to extract slot ", slot,
                           " to single when preset only has ", preset.children.size(), " children - ",
                           preset.id.ToString());
        return false;
    }

    // Presets stored before groups existed have none: the slot's group is then empty.
    std::vector<PresetDataId> group;
    if (slot <= preset.childGroups.size())
        group = preset.childGroups[slot - 1];

    // The identity is copied out before children is replaced, as the assignment after it destroys
    // the element being read.
    preset.id = preset.children[slot - 1];
    preset.children = std::move (group);
    preset.childGroups.resize (preset.children.size());

    const std::string prefix = GetSlotPrefix (slot);
    // Names lose the slot prefix, so they read like those of a plain preset. Values of other slots
    // and values without this prefix are dropped.
    preset.floatValues = keepPrefixed (preset.floatValues, prefix, {});
    preset.dataValues = keepPrefixed (preset.dataValues, prefix, {});
    return true;
}

bool PresetData::RemoveSlot (PresetData& preset, std::uint32_t slot)
{
    if (slot == 0)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "This preset is a Single - cannot remove slot - ",
                           preset.id.ToString());
        return false;
    }
    if (preset.id.instrument != kInstrumentToneField)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Can remove slot ONLY on tonefield - ",
                           preset.id.ToString());
        return false;
    }
    if (slot > preset.children.size())
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Trying to remove slot ", slot,
                           " when preset only has ", preset.children.size(), " children - ", preset.id.ToString());
        return false;
    }

    // The slot is reset to a default identity rather than erased from the list. Erasing slot 1
    // would turn slot 2 into slot 1 while its values kept the old prefix.
    preset.children[slot - 1] = PresetDataId();
    // The group list can be shorter than the children list, as in presets stored without groups,
    // so it needs its own bounds test.
    if (slot <= preset.childGroups.size())
        preset.childGroups[slot - 1].clear();

    const std::string prefix = GetSlotPrefix (slot);
    erasePrefixed (preset.floatValues, prefix);
    erasePrefixed (preset.dataValues, prefix);
    return true;
}

// Renames the values of child x to those of child y, both counted from 0. Values without the
// source prefix are dropped, including those already under the destination. Children, groups and
// identity stay as they are.
bool PresetData::ConvertPresetChildXToChildY (PresetData& preset, std::uint32_t x, std::uint32_t y)
{
    if (x == y)
    {
        logger().buildLog (kCategory, eLogInfo, "Do not convert when src and dest are identical");
        return false;
    }
    // Index 0 serves as a probe for whether the instrument has prefixes at all. Without this test,
    // empty prefixes would match every name and the call would report success with nothing
    // renamed.
    if (GetMultiPrefix (0, preset.id.instrument).first.empty())
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Cannot convert slot when no instrument specified - ",
                           preset.id.ToString());
        return false;
    }

    // Prefix number 0 is skipped, so child 0 uses number 1. On Tone Field, x = 0 and y = 1 turn
    // "_Slot1_Gain" into "_Slot2_Gain".
    const std::string source = GetMultiPrefix (x + 1, preset.id.instrument).first;
    const std::string destination = GetMultiPrefix (y + 1, preset.id.instrument).first;
    preset.floatValues = keepPrefixed (preset.floatValues, source, destination);
    preset.dataValues = keepPrefixed (preset.dataValues, source, destination);
    return true;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
