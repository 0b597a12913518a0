/*
 * Turns a designer's folder of presets into factory presets in two passes. The first reads the
 * regular files directly in the folder into memory, logging and skipping those that cannot be
 * read; the second relabels each preset and saves it into a tree beside the source folder.
 * Relabelling matches whole texts against the rename tables, and a text without a matching row
 * stays as it is.
 */
#include "PresetUtils/PresetUtils.h"

#include "CLog.h"
#include "ModulePath.h"
#include "Resources.h"

#include <filesystem>
#include <system_error>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
/** The first row, in key order, whose old text is empty or equals text. */
void rename (std::string& text, const PresetRenameTable& table)
{
    for (const auto& [oldText, newText] : table)
    {
        // Returning at the first match keeps renames from chaining: "Keybaords" becomes
        // "Keyboards" and stops there, although the next row would turn "Keyboards" into "Keys".
        // An empty old text sorts before all others, so a table holding one gives its new text to
        // everything.
        if (oldText.empty() || oldText == text)
        {
            text = newText;
            return;
        }
    }
}
} // namespace

PresetRenameTable GetFactoryTypeRenames()
{
    return {{"Atmospheres", "Pad"}, {"Basses", "Bass"}, {"Chord", "Chords"}, {"EFX", "SFX"}, {"FX", "SFX"}, {"Keybaords", "Keyboards"}, {"Keyboards", "Keys"}, {"Leads", "Lead"}, {"Multi", "_Multis_"}, {"Multis", "_Multis_"}, {"Pads", "Pad"}, {"Percussion", "Percussive"}, {"Percussives", "Percussive"}};
}

PresetRenameTable GetFactoryPackRenames()
{
    return {{"Mara Lind", kConvertedFactoryPack},
            {"Teo Vasko", kConvertedFactoryPack},
            {"ML", kConvertedFactoryPack},
            {"TV", kConvertedFactoryPack},
            {"TFC1", kConvertedFactoryPack}};
}

void MainConvertFun()
{
    const PresetRenameTable types = GetFactoryTypeRenames();
    const PresetRenameTable packs = GetFactoryPackRenames();

    const std::string folder = GetFolder (Resources::GetComponentFolder())
        + "/jucequorvellib/tests/data/presetmatrix/" + kConvertedFactoryPack;
    ConvertFolderToFactory (folder, types, packs);
}

void ConvertOnePreset (PresetData& preset, const PresetRenameTable& types, const PresetRenameTable& packs)
{
    // Taken first because the identity is edited in place and the log line needs the old one.
    const std::string before = preset.id.ToString();

    preset.id.factory = true;
    for (auto& child : preset.children)
        child.factory = true;

    rename (preset.id.type, types);

    // A child's type is not looked up in the types table; only its factory mark and its pack
    // change here.
    rename (preset.id.pack, packs);
    for (auto& child : preset.children)
        rename (child.pack, packs);

    logger().buildLog ("common", eLogError, QUORVEL_HERE, "Convert file ", before, " to  ", preset.id.ToString());
}

void ConvertFolderToFactory (const std::string& folder, const PresetRenameTable& types,
                             const PresetRenameTable& packs)
{
    namespace fs = std::filesystem;

    // All presets are held here until the listing ends, so nothing is saved while the folder is
    // still being walked.
    std::vector<PresetData> presets;
    std::error_code error;
    fs::directory_iterator entry (folder, error);
    if (error)
    {
        logger().buildLog ("preset", eLogError, QUORVEL_HERE, "could not list the presets of ", folder, " : ",
                           error.message());
        return;
    }

    // A failed increment also moves the iterator to the end, so error is what tells a broken
    // listing from a finished one after the loop.
    for (; ! error && entry != fs::directory_iterator(); entry.increment (error))
    {
        // A separate error code, because the loop stops on error: a file whose status cannot be
        // read gives a type that is not regular and is skipped, and the walk goes on.
        std::error_code statusError;
        if (! fs::is_regular_file (entry->status (statusError)))
            continue;

        const fs::path& file = entry->path();
        PresetData preset;
        // Stays false when the reader throws, so an exception and a plain failure both reach the
        // skip below; a throwing file is logged twice.
        bool read = false;
        try
        {
            read = PresetData::ReadPresetFile (file.string(), preset, true);
        }
        catch (const std::exception& failure)
        {
            logger().buildLog ("preset", eLogError, QUORVEL_HERE, "could not read ", file.string(), " : ",
                               failure.what());
        }

        if (! read)
        {
            logger().buildLog ("preset", eLogError, QUORVEL_HERE, "Invalid preset : could not read data ",
                               file.parent_path().filename().string(), " ", file.stem().string());
            continue;
        }
        presets.push_back (std::move (preset));
    }
    // A listing that broke off is only logged; the presets read up to then are still converted and
    // saved.
    if (error)
        logger().buildLog ("preset", eLogError, QUORVEL_HERE, "could not list every preset of ", folder, " : ",
                           error.message());

    // The factory tree is built beside the designer's folder, not inside it.
    const std::string root = GetFolder (folder);
    for (auto& preset : presets)
    {
        // Must come before the save, since the saved place depends on the factory mark and the new
        // pack.
        ConvertOnePreset (preset, types, packs);
        preset.SaveToFile (root);
    }
}

void ListAllTypesAndBanks (const std::vector<PresetData>& presets)
{
    (void) presets;
}

void ConvertExportedBankToFactory (const std::string& path, const PresetRenameTable& types,
                                   const PresetRenameTable& packs)
{
    (void) path;
    (void) types;
    (void) packs;
}

void CheckMultiConsistency (const std::string& path)
{
    (void) path;
}

void CheckSingleConsistency (const std::string& path)
{
    (void) path;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
