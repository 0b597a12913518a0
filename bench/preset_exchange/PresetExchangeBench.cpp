/*
 * Times a bank of 1000 presets on its way into and out of an archive: import into an empty
 * catalogue, and export from a filled one. Both benchmarks start from the archive that bankArchive
 * makes on first use and keeps in the temporary folder. Each has its own subfolder there, which
 * freshManager wipes without touching the archive. setUpOnce has to run before a manager is made,
 * and a result that fails a check aborts the program, so a broken run reports no time.
 */
#include "CLog.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "PresetBrowser/PlaylistFile.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetExchange/PresetExchange.h"
#include "PresetManager/IPresetManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
namespace fs = std::filesystem;

namespace
{
constexpr int kPresets = 1000;
constexpr InstrumentId kInstrument = kInstrumentPellane;

fs::path benchFolder()
{
    return fs::temp_directory_path() / "tf-bench-preset-exchange";
}

/** A bank of count presets of one pack, each with the values a real preset of
    the instrument carries, exported once into a stored archive. */
std::string bankArchive (int count)
{
    // The count is part of the name, so each size has its own file. A file left by an earlier run
    // is reused, so delete it after changing the presets generated below.
    const fs::path archive = benchFolder() / ("bank-" + std::to_string (count) + ".zip");
    if (fs::exists (archive))
        return archive.string();

    fs::create_directories (benchFolder());
    const char* types[] = {"Lead", "Bass", "Pad", "Keys"};
    std::vector<PresetData> presets;
    for (int i = 0; i < count; ++i)
    {
        PresetData preset;
        // The pack, name and instrument must match what bankIds builds, or the lookups fail. The
        // type cycles through the four entries: preset 5 is a Bass, since 5 % 4 is 1.
        preset.id = PresetDataId ("Bank", "Preset " + std::to_string (i), types[i % 4], "Designer", PresetDataId::Single);
        preset.id.instrument = kInstrument;
        preset.id.characteristics = {"Bright"};
        // Values run from 0.00 to 0.99 and shift by one step per preset: Param98 of preset 3 is
        // 101 % 100 = 1, stored as 0.01.
        for (int value = 0; value < 200; ++value)
            preset.floatValues["Param" + std::to_string (value)] = static_cast<float> ((i + value) % 100) / 100.0f;
        presets.push_back (std::move (preset));
    }
    if (! Export (archive.string(), presets))
        std::abort();
    return archive.string();
}

/** A preset manager with a filled (empty) catalogue on a fresh presets root. */
std::unique_ptr<IPresetManager> freshManager (const fs::path& root)
{
    // The database lies inside root, so this drops the old catalogue together with the preset
    // files. A manager still working on root must be destroyed first.
    fs::remove_all (root);
    fs::create_directories (root);
    auto manager = std::make_unique<IPresetManager>();
    manager->SetPresetsRoot (root.string());
    manager->AttachPresetBrowserController (std::make_unique<PresetBrowserController> (
        (root / "db.db3").string(), manager.get(), std::vector<std::string>{GetInstrumentName (kInstrument)}, "MULTI",
        true, false));
    return manager;
}

void setUpOnce()
{
    static auto* gui = new juce::ScopedJuceInitialiser_GUI(); // JUCE starts once for the whole program
    benchmark::DoNotOptimize (gui);
    PlaylistFile::SetLocations ({}, PlaylistFile::GetPresetFolder());
}

std::vector<PresetDataId> bankIds (int count)
{
    std::vector<PresetDataId> ids;
    for (int i = 0; i < count; ++i)
    {
        // Only name, pack and instrument are set; type, designer and characteristics stay at their
        // defaults.
        PresetDataId id;
        id.name = "Preset " + std::to_string (i);
        id.pack = "Bank";
        id.instrument = kInstrument;
        ids.push_back (id);
    }
    return ids;
}

/** Aborts unless every preset of the bank is in the catalogue with its file. */
void checkAllCatalogued (const IPresetManager& manager, int count)
{
    for (const auto& id : bankIds (count))
        if (! manager.IsPresetOnDB (id))
            std::abort();
}
} // namespace

/** The archive read, every preset saved into the preset tree and recorded. */
static void BankImport (benchmark::State& state)
{
    setUpOnce();
    const int count = static_cast<int> (state.range (0));
    const std::string archive = bankArchive (count);
    const fs::path root = benchFolder() / "import";
    for (auto _ : state)
    {
        // Wiping the folder and building the empty catalogue stay out of the measured time.
        state.PauseTiming();
        auto manager = freshManager (root);
        state.ResumeTiming();

        const std::vector<PresetData> imported = manager->Import (archive);

        state.PauseTiming();
        if (static_cast<int> (imported.size()) != count)
            std::abort();
        checkAllCatalogued (*manager, count);
        // Destroyed while the clock is stopped, and before the next iteration deletes the folder
        // under it.
        manager.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed (state.iterations() * count);
}
BENCHMARK (BankImport)->Arg (kPresets)->Unit (benchmark::kMillisecond)->Iterations (5);

/** The bank export of the browser: each preset read from its catalogued file,
    then the archive written. */
static void BankExport (benchmark::State& state)
{
    setUpOnce();
    const int count = static_cast<int> (state.range (0));
    const fs::path root = benchFolder() / "export";
    auto manager = freshManager (root);
    // Fills the catalogue once, before timing starts, so the loop has files to read.
    if (static_cast<int> (manager->Import (bankArchive (count)).size()) != count)
        std::abort();
    const std::vector<PresetDataId> ids = bankIds (count);
    const std::string target = (root / "out.zip").string();
    for (auto _ : state)
    {
        // Collected anew in each iteration, because reading the presets back is part of the
        // measured export.
        std::vector<PresetData> presets;
        for (const auto& id : ids)
        {
            PresetData preset;
            manager->GetPresetDataFromDB (id, preset);
            presets.push_back (std::move (preset));
        }
        if (! manager->Export (target, presets))
            std::abort();
    }
    state.SetItemsProcessed (state.iterations() * count);
}
BENCHMARK (BankExport)->Arg (kPresets)->Unit (benchmark::kMillisecond)->Iterations (5);
