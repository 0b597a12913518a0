/*
 * Measures how long the preset browser takes to fill its catalogue database from a folder of
 * preset files, with the bare cost of SQLite for comparison. Each benchmark first gets a generated
 * preset tree of the wanted size, which is written once and reused by later runs. The database
 * lies in the root of that tree, and each benchmark deletes or fills it as its case requires
 * before the timed part. The controller does the work in its constructor, so creating and
 * destroying one is what gets timed.
 */
#include "CLog.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "PresetBrowser/PlaylistFile.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
namespace fs = std::filesystem;

namespace
{
constexpr int kPresetsPerPack = 100;

/** A presets root with count presets over two instruments, written by the preset
    model's own writer once and kept between runs (a marker file says it is complete). */
std::string presetTree (int count)
{
    const std::string root = (fs::temp_directory_path() / ("tf-bench-catalogue-" + std::to_string (count))).string();
    const std::string marker = root + "/.complete";
    // A complete tree is returned as it is, so a change to the recipe below shows only after the
    // old folder has been deleted.
    if (fs::exists (marker))
        return root;

    // Without the marker the folder may hold part of a tree from a run that was stopped, so it is
    // cleared first.
    fs::remove_all (root);
    fs::create_directories (root);
    const InstrumentId instruments[] = {kInstrumentToneField, kInstrumentPellane};
    const char* types[] = {"Lead", "Bass", "Pad", "Keys"};
    const char* characteristics[] = {"Bright", "Dark", "Soft", "Hard"};
    for (int i = 0; i < count; ++i)
    {
        PresetData preset;
        // Example: preset 250 goes to Pack2, with type Pad, Designer 5, the first instrument,
        // factory true, characteristics Soft and Hard, and Cutoff 0.5. Instrument and factory flag
        // depend on the pack number, so a pack never mixes them.
        const std::string pack = "Pack" + std::to_string (i / kPresetsPerPack);
        preset.id = PresetDataId (pack, "Preset " + std::to_string (i), types[i % 4], "Designer " + std::to_string (i % 7),
                                  PresetDataId::Single);
        preset.id.instrument = instruments[(i / kPresetsPerPack) % 2];
        preset.id.factory = (i / kPresetsPerPack) % 3 != 0;
        preset.id.characteristics = {characteristics[i % 4], characteristics[(i + 1) % 4]};
        preset.floatValues["Cutoff"] = static_cast<float> (i % 100) / 100.0f;
        preset.floatValues["Resonance"] = 0.5f;
        if (! preset.SaveToFile (root + "/" + GetStandardFolderName (preset.id.instrument)))
            std::abort();
    }
    // Written last: a run that aborts earlier leaves no marker, and the next one starts afresh.
    std::ofstream (marker) << "done";
    return root;
}

void removeCatalogue (const std::string& root)
{
    // The side files go with the database, since SQLite could apply a leftover log to a new file
    // of the same name. Removing a file that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove (root + "/db.db3" + suffix);
}

std::unique_ptr<PresetBrowserController> fill (const std::string& root)
{
    return std::make_unique<PresetBrowserController> (
        root + "/db.db3", nullptr,
        std::vector<std::string>{GetInstrumentName (kInstrumentToneField), GetInstrumentName (kInstrumentPellane)},
        "MULTI", true, false);
}

/** With TF_BENCH_TIMINGS set, the fill's own phase timings go to standard error. */
class TimingLines : public CLog::Output
{
public:
    void Print (const std::string& line) override { std::cerr << line << std::endl; }
};

void quietSetUp()
{
    // Static, because the logger is given a pointer to it that is used after this function has
    // returned.
    static TimingLines timingLines;
    if (std::getenv ("TF_BENCH_TIMINGS") != nullptr)
    {
        const auto conf = fs::temp_directory_path() / "tf-bench-catalogue-log.conf";
        std::ofstream (conf) << "timing debug\n";
        logger().parseConfFile (conf.string());
        logger().setOutput (&timingLines);
    }
    PlaylistFile::SetLocations ({}, PlaylistFile::GetPresetFolder());
}

void sizes (benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg (1000)->Arg (10000);
    if (std::getenv ("TF_BENCH_LARGE") != nullptr)
        benchmark->Arg (100000);
    // The iteration count is fixed at three, so the library does not choose it from the running
    // time.
    benchmark->Unit (benchmark::kMillisecond)->Iterations (3);
}

} // namespace

/** A first fill into an empty catalogue. */
static void CatalogueFullFill (benchmark::State& state)
{
    quietSetUp();
    const std::string root = presetTree (static_cast<int> (state.range (0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        removeCatalogue (root);
        state.ResumeTiming();
        // Destroying the controller at once puts closing the database inside the timed part.
        fill (root).reset();
    }
    // Presets times iterations, so the reported rate is presets per second.
    state.SetItemsProcessed (state.iterations() * state.range (0));
}
BENCHMARK (CatalogueFullFill)->Apply (sizes);

/** A fill when nothing changed since the last one. */
static void CatalogueRescan (benchmark::State& state)
{
    quietSetUp();
    const std::string root = presetTree (static_cast<int> (state.range (0)));
    removeCatalogue (root);
    // This untimed fill brings the catalogue up to date, so the first timed one already finds
    // nothing new.
    fill (root).reset();
    for (auto _ : state)
        fill (root).reset();
    state.SetItemsProcessed (state.iterations() * state.range (0));
}
BENCHMARK (CatalogueRescan)->Apply (sizes);

/** The floor: the same walk and header reads, then SQLite's own bulk insert of
    the same rows in one transaction with one prepared statement. */
static void CatalogueFloor (benchmark::State& state)
{
    quietSetUp();
    const std::string root = presetTree (static_cast<int> (state.range (0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::string path = root + "/floor.db3";
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove (path + suffix);
        state.ResumeTiming();

        std::vector<std::pair<std::string, PresetDataId>> presets;
        for (auto entry = fs::recursive_directory_iterator (root); entry != fs::recursive_directory_iterator(); ++entry)
        {
            // Preset files only: instrument / Factory or User / pack / file.
            const auto name = entry->path().filename().string();
            // Depth counts from 0 for entries directly in the root: instrument 0, Factory or User
            // 1, pack 2, file 3. The databases and the marker lie at depth 0 and are skipped.
            if (entry.depth() != 3 || ! entry->is_regular_file() || name[0] == '.')
                continue;
            PresetDataId id;
            if (PresetData::ReadPresetId (entry->path().string(), id))
                presets.emplace_back (fs::canonical (entry->path()).string(), id);
        }

        sqlite3* db = nullptr;
        sqlite3_open (path.c_str(), &db);
        sqlite3_exec (db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec (db, PresetBrowserModel::sCreateTablePreset_Id.c_str(), nullptr, nullptr, nullptr);
        // One transaction around all rows; otherwise SQLite would commit after each insert.
        sqlite3_exec (db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        // Type, designer and pack are the constant 1, so no lookup of their names is counted. The
        // four placeholders are name, instrument, file path and comment.
        sqlite3_prepare_v2 (db,
                            "INSERT INTO Preset_Id (name, type, instrument_key, sound_designer, pack, file_path, "
                            "time_last_save, comment) VALUES (?, 1, ?, 1, 1, ?, '0', ?)",
                            -1, &insert, nullptr);
        for (const auto& [file, id] : presets)
        {
            sqlite3_bind_text (insert, 1, id.name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64 (insert, 2, static_cast<sqlite3_int64> (id.instrument));
            sqlite3_bind_text (insert, 3, file.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text (insert, 4, id.comment.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step (insert);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset (insert);
        }
        // Comes before the close, because sqlite3_close refuses a connection that still has an
        // open statement.
        sqlite3_finalize (insert);
        sqlite3_exec (db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close (db);
        benchmark::DoNotOptimize (presets.size());
    }
    state.SetItemsProcessed (state.iterations() * state.range (0));
}
BENCHMARK (CatalogueFloor)->Apply (sizes);

/** Opening a filled catalogue without a fill: the fixed part of every start. */
static void CatalogueOpen (benchmark::State& state)
{
    quietSetUp();
    const std::string root = presetTree (static_cast<int> (state.range (0)));
    removeCatalogue (root);
    fill (root).reset();
    // The controller is a temporary, destroyed at the end of the statement, so each round opens
    // and closes the catalogue once.
    for (auto _ : state)
        PresetBrowserController (root + "/db.db3", nullptr, {GetInstrumentName (kInstrumentToneField)}, "MULTI", false,
                                 false);
    state.SetItemsProcessed (state.iterations() * state.range (0));
}
BENCHMARK (CatalogueOpen)->Apply (sizes);
