#pragma once

#include "jucequorvellib/src/Preset/PresetDataId.h"

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
class AtomicFileBatch;

namespace JuceQuorvelLib
{
/** A whole preset: the parameter values by name, the identity and, for a product
    preset or an engine multi, the identities of its children. The same value is
    the content of a preset file, of the plug-in state and of the current preset.
    Copied freely; a holder that shares one between threads guards it itself. */
class PresetData
{
public:
    /** Input length limits of the save and information editors, in characters. */
    static constexpr std::int32_t kNameMaxLength = 21;
    static constexpr std::int32_t kSDMaxLength = 21;
    static constexpr std::int32_t kPackMaxLength = 21;
    static constexpr std::int32_t kTypeMaxLength = 16;
    static constexpr std::int32_t kCharacMaxLength = 16;
    static constexpr std::int32_t kCommentMaxLength = 250;

    /** Class version written into archives. */
    static constexpr std::uint32_t kClassVersion = 5;

    PresetData();

    /** The identity text followed by one line per child. */
    std::string ToStringVerbose() const;

    /** The instrument of a single; for a product preset, the first child's (0 and an error log without children). */
    InstrumentId GetSingleInstrumentId() const;

    /** Slot 0: the preset's instrument; slot n: child n - 1's; 0 with a log beyond the children. */
    InstrumentId GetInstrumentId (std::uint32_t slot) const;

    /** Writes every value of src into dst, overwriting equal names; removes nothing. */
    static bool AddFloatAndDataValues (PresetData& dst, const PresetData& src);

    /** Sets the identity's variation (and, for instrument 7, its mode) from the
        instrument variation map; false when the choosing value is missing. */
    static bool SetInstrumentVariationIdx (PresetData& preset);

    //==============================================================================
    // Files. Writes are serialised by GetPresetFileWriteMutex() and replace the
    // old file only once the new one has been read back equal.

    /** Saves to GetFilePath(root) (root = presets root, "/", instrument folder).
        Refuses an empty, "." or ".." name or pack, or one holding "/", "\" or NUL. */
    bool SaveToFile (const std::string& root) const;

    /** SaveToFile as part of batch: the file is written and checked now and
        replaces the old one when the batch commits. */
    bool SaveToFile (const std::string& root, AtomicFileBatch& batch) const;

    /** Removes GetFilePath(root); refuses the same names as SaveToFile. */
    bool DeleteFile (const std::string& root) const;

    /** Writes data to path through a temporary file in the same folder, reads it
        back, compares and renames it over path; the old file stays on any failure. */
    static bool WritePresetFile (const std::string& path, const PresetData& data);

    /** WritePresetFile as part of batch: written, read back and compared now,
        renamed over path when the batch commits (under the write mutex too). */
    static bool WritePresetFile (const std::string& path, const PresetData& data, AtomicFileBatch& batch);

    /** Reads a preset file; check runs the name and pack repair (every caller passes true).
        A factory preset takes its favourite flag from its side file. */
    static bool ReadPresetFile (const std::string& path, PresetData& data, bool check);

    /** Reads only the identity of a preset file, with the repair and the side file;
        false without a log on any error. */
    static bool ReadPresetId (const std::string& path, PresetDataId& id);

    /** ReadPresetId for a caller that has found the folder of path's side file
        missing (sideFolderMissing true): a factory preset then keeps its file's
        own favourite flag without a look for the side file. */
    static bool ReadPresetId (const std::string& path, PresetDataId& id, bool sideFolderMissing);

    /** Makes the file's name and its folder's name the preset's name and pack,
        rewriting the file when they differ. Throws when the rewrite fails. */
    static void CheckPresetDataAgainstFileSystem (const std::string& path, PresetDataId& id);

    /** Reads the favourite flag of the factory preset at path from its side file;
        false, id unchanged, when there is none or it cannot be read. */
    static bool ReadPresetFactoryModifiedInfo (const std::string& path, PresetDataId& id);

    /** Writes id's favourite flag into the side file of the factory preset at path. */
    static bool WritePresetFactoryModifiedInfo (const std::string& path, const PresetDataId& id);

    //==============================================================================
    // Single and multi layouts. Every refusal logs and leaves the preset untouched.

    /** Wraps a standalone preset into slot 1 or 2 of a product preset. */
    static bool ConvertPresetToTonefieldSlot (PresetData& preset, std::uint32_t slot, PresetDataId::Mode mode);

    /** Takes slot n of a product preset back out as a standalone preset. */
    static bool ConvertTonefieldSlotToPluginSingle (PresetData& preset, std::uint32_t slot);

    /** Empties slot n of a product preset; the number of children stays. */
    static bool RemoveSlot (PresetData& preset, std::uint32_t slot);

    /** Moves the values of child x to child y and drops every other value. */
    static bool ConvertPresetChildXToChildY (PresetData& preset, std::uint32_t x, std::uint32_t y);

    std::map<std::string, float> floatValues;
    std::map<std::string, std::string> dataValues;
    PresetDataId id;
    std::vector<PresetDataId> children;
    std::vector<std::vector<PresetDataId>> childGroups;

private:
    /** The refusals of SaveToFile, each logged. */
    bool hasSavableIdentity() const;
    static bool writePresetFile (const std::string& path, const PresetData& data, AtomicFileBatch* batch);
};

/** Equal identities, equal texts, and floats within 1e-5 of each other (the
    first differing float is logged at info level). */
bool operator== (const PresetData& a, const PresetData& b);
bool operator!= (const PresetData& a, const PresetData& b);

/** The order of the identities. */
bool operator<(const PresetData& a, const PresetData& b);

/** Value-name prefix and display label of child index of an instrument's multi
    ("_Slot1_"/"Slot 2" for the product, "Patch", "PROG" and "Voice" prefixes for
    engines with multis of their own); two empty texts for other instruments. */
std::pair<std::string, std::string> GetMultiPrefix (std::uint32_t index, InstrumentId instrument);

/** Writes preset as one archive (header to final line feed) and flushes out.
    Throws boost::archive::archive_exception (output_stream_error) on a failed stream. */
std::ostream& operator<< (std::ostream& out, const PresetData& preset);

/** Reads one archive of any class version 0..5 into preset (target first). Throws
    boost::archive::archive_exception on damaged or too new archives and
    std::runtime_error on a class version above 5; preset is then partly filled. */
PresetData& operator<< (PresetData& preset, std::istream& in);

} // namespace JuceQuorvelLib
} // namespace Quorvel
