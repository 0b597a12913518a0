/*
 * Fills the parts of the preset catalogue that take more than one preset's own row: places in the
 * featured list and the keys of instrument variations. populateFeatured resets the places, then
 * numbers them afresh from an XML file in the database folder. populateVariations reads the files
 * of rows still holding the default variation key and asks getAndAddVariation which key to write
 * instead. That lookup expects the Variations rows to exist, which populateDatabase sees to before
 * it runs either pass.
 */
#include "PresetBrowser/PresetBrowserController.h"

#include "CLog.h"
#include "CTiming.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "xml/xml_tools.h"

#include <filesystem>

namespace Quorvel
{
namespace JuceQuorvelLib
{
int PresetBrowserController::getAndAddVariation (int variationIdx, InstrumentId instrument, bool addIfMissing) const
{
    // An instrument without mapped variations, or an index outside its list, gets the default key
    // without a query. With 3 choices, 0 to 2 pass and -1 or 3 do not.
    const auto entry = sInstrumentVariationMap.find (instrument);
    if (entry == sInstrumentVariationMap.end() || variationIdx < 0
        || static_cast<std::size_t> (variationIdx) >= entry->second.choices.size())
        return PresetBrowserModel::sGetDefaultVariationsKeyId;

    const std::string& expected = entry->second.choices[static_cast<std::size_t> (variationIdx)];
    const auto index = static_cast<std::int64_t> (variationIdx);
    const auto instrumentValue = static_cast<std::int64_t> (instrument);

    int key = 0;
    std::string stored;
    getDatabase().execute ("SELECT key_id,name FROM Variations WHERE variation_idx = ? AND instrument_id = ?",
                           {SqlValue (index), SqlValue (instrumentValue)},
                           [&key, &stored] (int columns, char** cells, char**)
                           {
                               if (columns == 2)
                               {
                                   key = cells[0] != nullptr ? std::atoi (cells[0]) : 0;
                                   stored = cells[1] != nullptr ? cells[1] : "";
                               }
                               return 0;
                           });

    if (addIfMissing)
    {
        // A renamed variation keeps its key, so the presets that refer to it stay linked.
        if (key != 0 && stored != expected)
            getDatabase().execute ("UPDATE Variations SET name = ? WHERE key_id = ?",
                                   {SqlValue (expected), SqlValue (std::int64_t (key))});
        else if (key == 0)
            getDatabase().execute (
                "INSERT OR IGNORE INTO Variations (name, variation_idx, instrument_id) VALUES (?, ?, ?)",
                {SqlValue (expected), SqlValue (index), SqlValue (instrumentValue)});
    }
    return key;
}

void PresetBrowserController::populateFeatured()
{
    CTiming timing ("populate Featured");
    // canonical throws when the folder does not exist, which populateDatabase catches. The scan
    // stores canonical paths, so base must be canonical too for file_path to match below.
    const std::string base = std::filesystem::canonical (mModel.GetDatabaseDir()).string();
    const std::string path = base + "/" + GetPresetFeaturedFilename();

    std::error_code missing;
    if (! std::filesystem::exists (path, missing))
    {
        logger().buildLog ("gui", eLogError, " File not found : ", path);
        return;
    }

    std::unique_ptr<XmlDocument> document;
    std::string buffer;
    std::string error;
    const XmlNode* root = nullptr;
    if (ReadXml (path, document, buffer, false, error))
        root = document->first_node ("rootnode");
    // Reached when the file cannot be read and also when it has no rootnode; the stored places
    // then stay, as the reset comes later.
    if (root == nullptr)
    {
        logger().buildLog ("gui", eLogError, " Error on opening XML file : ", path);
        return;
    }

    const auto& database = getDatabase();
    // Rows already out of the featured list are left alone: rewriting every row
    // of the catalogue at every fill would copy all of it into the log.
    database.execute ("UPDATE Preset_Id SET featured_idx = ? WHERE featured_idx IS NOT ?",
                      {SqlValue (std::int64_t (PresetBrowserModel::kDBNbPresetFeaturedMax)),
                       SqlValue (std::int64_t (PresetBrowserModel::kDBNbPresetFeaturedMax))});
    // Places start at 1 in document order. The reset has to come first, so that a preset dropped
    // from the list loses its old place.
    std::int64_t place = 0;
    for (const XmlNode* item = root->first_node ("item"); item != nullptr; item = item->next_sibling ("item"))
    {
        ++place;
        const std::string itemPath = GetXmlMandatoryAttrAsStr (*item, "path");
        // The two strings are joined without a separator, so the item's path must begin with one.
        // An item that matches no row still uses up its place.
        database.execute ("UPDATE Preset_Id SET featured_idx = ? WHERE file_path = ?",
                          {SqlValue (place), SqlValue (base + itemPath)});
    }
    // Places must stay below the value that marks a preset as not featured. With a maximum of 100,
    // 98 items pass quietly and 99 log the error; the places are written either way.
    if (place > PresetBrowserModel::kDBNbPresetFeaturedMax - 2)
        logger().buildLog ("database", eLogError,
                           "Too many featured presets defined - you should increase kDBNbPresetFeaturedMax");
}

std::size_t PresetBrowserController::populateVariations()
{
    CTiming timing ("populate Variations");
    const auto& database = getDatabase();
    // One pass over the catalogue for every mapped instrument at once.
    std::string mapped;
    for (const auto& entry : sInstrumentVariationMap)
        mapped += (mapped.empty() ? "" : ",") + InstrumentIdToStringId (entry.first);
    {
        // The paths are read in full before the first update, because the updates change the
        // column this SELECT filters on.
        std::vector<std::string> paths;
        database.getResultsAsVector ("SELECT file_path FROM Preset_Id WHERE instrument_key IN (" + mapped
                                         + ") AND instrument_variation_key_id = ? ORDER BY instrument_key",
                                     {SqlValue (std::int64_t (PresetBrowserModel::sGetDefaultVariationsKeyId))}, paths);

        for (const auto& path : paths)
        {
            PresetData data;
            if (! PresetData::ReadPresetFile (path, data, true))
                continue;
            PresetData::SetInstrumentVariationIdx (data);
            const int key = getAndAddVariation (data.id.variation, data.id.instrument, false);
            database.execute ("UPDATE Preset_Id SET instrument_variation_key_id = ? WHERE file_path = ?",
                              {SqlValue (std::int64_t (key)), SqlValue (path)});
            if (data.id.instrument == kInstrumentKelvo6)
                database.execute ("UPDATE Preset_Id SET mode = ? WHERE file_path = ?",
                                  {SqlValue (std::int64_t (data.id.mode == PresetDataId::Multi ? 1 : 0)),
                                   SqlValue (path)});
        }
        // Counts the rows listed, including those whose file could not be read and which keep the
        // default key. populateDatabase takes a nonzero count as a reason for another pass.
        return paths.size();
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
