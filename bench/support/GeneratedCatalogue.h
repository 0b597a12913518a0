#pragma once

// A generated catalogue for the browser's benchmarks: presets over two
// instruments, 8 types, 7 designers, packs of 100 (two in three factory) and
// two or three characteristics each, written straight into the catalogue.

#include "PresetBrowser/PresetBrowserController.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quorvel
{
namespace BenchSupport
{
constexpr int kPresetsPerPack = 100;
inline const char* const kTypes[] = {"Lead", "Bass", "Pad", "Keys", "Arp", "FX", "Drums", "Pluck"};

/** Adds presets until the catalogue holds count of them. Preset i is the same
    whatever the catalogue held before, so a catalogue grows from one size to
    the next and is kept between runs. */
inline void GenerateCatalogue (const JuceQuorvelLib::PresetBrowserController& controller, int count)
{
    using namespace JuceQuorvelLib;
    const auto& database = controller.getDatabase();
    const auto existing = static_cast<int> (database.count ("SELECT COUNT(key_id) FROM Preset_Id"));
    if (existing >= count)
        return;

    // A fill drops the characteristics no preset uses, the defaults among them:
    // the generated presets bring their own.
    controller.addCharacteristics (PresetBrowserController::sCharacteristics);
    ScopedTransaction transaction (database);
    database.execute ("INSERT OR IGNORE INTO Variations (key_id, name, variation_idx, instrument_id) VALUES (1, "
                      "'Undefined', 0, 0)");
    for (const char* type : kTypes)
        controller.addType (type);
    std::vector<int> designers;
    for (int i = 0; i < 7; ++i)
        designers.push_back (controller.addSoundDesigner ("Designer " + std::to_string (i)));
    std::vector<std::string> characteristicKeys;
    database.getResultsAsVector ("SELECT key_id FROM Characteristics ORDER BY key_id", characteristicKeys);
    const auto characteristicCount = static_cast<int> (characteristicKeys.size());

    const InstrumentId instruments[] = {kInstrumentToneField, kInstrumentPellane};
    for (int i = existing; i < count; ++i)
    {
        const int packIndex = i / kPresetsPerPack;
        const int pack = controller.addPack ("Pack " + std::to_string (packIndex), packIndex % 3 != 0);
        const int type = controller.addType (kTypes[i % 8]);
        database.execute ("INSERT INTO Preset_Id (name, type, instrument_key, sound_designer, pack, file_path, "
                          "time_last_save, comment) VALUES (?, ?, ?, ?, ?, ?, '0', '')",
                          {SqlValue ("Preset " + std::to_string (i)), SqlValue (std::int64_t (type)),
                           SqlValue (std::int64_t (instruments[packIndex % 2])), SqlValue (std::int64_t (designers[i % 7])),
                           SqlValue (std::int64_t (pack)), SqlValue ("/bench/presets/" + std::to_string (i))});
        std::set<int> chosen{i % characteristicCount, (i / characteristicCount) % characteristicCount};
        if (i % 2 != 0)
            chosen.insert ((i * 7 + 3) % characteristicCount);
        for (int c : chosen)
            database.execute ("INSERT INTO Preset_Characteristics (preset_key, characteristic_key) VALUES ((SELECT "
                              "key_id FROM Preset_Id WHERE file_path = ?), ?)",
                              {SqlValue ("/bench/presets/" + std::to_string (i)),
                               SqlValue (std::int64_t (std::stoll (characteristicKeys[static_cast<std::size_t> (c)])))});
    }
    transaction.commit();
}

} // namespace BenchSupport
} // namespace Quorvel
