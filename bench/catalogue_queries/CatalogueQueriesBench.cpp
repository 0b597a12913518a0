#include "../support/GeneratedCatalogue.h"
#include "CLog.h"
#include "PresetBrowser/FilterWidgetQueries.h"
#include "PresetBrowser/PlaylistFile.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
namespace fs = std::filesystem;

namespace
{
/** A filter widget with a selection and the browser's statement forms. */
class BenchWidget : public ISmartFilledComponent
{
public:
    // The database is held by reference, so it has to outlive the widget.
    BenchWidget (const Database& database, FilterWidgetQueries::Binding binding, bool characteristics = false)
        : mDatabase (database)
        , mBinding (std::move (binding))
        , mCharacteristics (characteristics)
    {
    }

    // The characteristics form fills the condition and may also add joins; the name form returns
    // just a condition, leaves joins alone and is the only one to use the separator.
    void buildFilter (const std::string& separator, std::string& condition, std::string& joins) override
    {
        const std::vector<std::string> names (selected.begin(), selected.end());
        condition = mCharacteristics ? FilterWidgetQueries::buildCharacteristicsFilter (mDatabase, names, joins)
                                     : FilterWidgetQueries::buildNameFilter (mDatabase, mBinding, names, separator);
    }
    std::string BuildMatchingQuery (const std::string& joinText, const std::string& whereText,
                                    const std::string& alias) const override
    {
        return mCharacteristics ? FilterWidgetQueries::buildCharacteristicsMatchingQuery (joinText, whereText, alias)
                                : FilterWidgetQueries::buildNameMatchingQuery (mBinding, joinText, whereText, alias);
    }
    // Stores only how many names came back, not the names themselves.
    void SetMatchingNames (const std::vector<std::string>& names) override { matching = names.size(); }
    void clearSelection() override { selected.clear(); }
    void SetSelected (std::vector<std::string> names) override { selected = {names.begin(), names.end()}; }
    std::vector<std::string> GetSelectedNames() const override { return {selected.begin(), selected.end()}; }
    int getCountActive() const override { return static_cast<int> (selected.size()); }
    int getHighlightedIndex() const override { return -1; }
    void setHighlightedIndex (int) override {}
    void updateComponent (int) override {}
    void setFilterVisible (bool) override {}
    bool isFilterVisible() const override { return true; }
    bool isFilterParentVisible() const override { return true; }

    // A set, so the names reach the filter builder sorted and without duplicates, whatever order
    // they were selected in.
    std::set<std::string> selected;
    std::size_t matching = 0;

private:
    const Database& mDatabase;
    FilterWidgetQueries::Binding mBinding;
    // Chooses between the two statement forms. When true the binding is never read, which is why
    // the characteristics widget can be given an empty one.
    bool mCharacteristics;
};

/** A catalogue of count presets with the browser's widgets registered. */
struct BenchCatalogue
{
    explicit BenchCatalogue (int count)
        : folder (fs::temp_directory_path() / ("tf-bench-queries-" + std::to_string (count)))
    {
        fs::create_directories (folder);
        PlaylistFile::SetLocations ({}, PlaylistFile::GetPresetFolder());
        {
            // The schema's progress texts would land among the results.
            std::ostringstream progress;
            // Standard output is where the benchmark results go, so its buffer is swapped for the
            // time the controller is being created.
            auto* results = std::cout.rdbuf (progress.rdbuf());
            controller = std::make_unique<PresetBrowserController> (
                (folder / "db.db3").string(), nullptr,
                std::vector<std::string>{GetInstrumentName (kInstrumentToneField),
                                         GetInstrumentName (kInstrumentPellane)},
                "MULTI", false, false);
            // Has to happen before the block ends: the temporary stream is destroyed there, and
            // std::cout would be left with a dangling buffer.
            std::cout.rdbuf (results);
        }
        // The rows are generated straight into the catalogue through the controller, before any
        // widget is registered.
        BenchSupport::GenerateCatalogue (*controller, count);
        const auto& database = controller->getDatabase();
        // The factory and user pack widgets read the same column and differ only in the "1" or "0"
        // that goes with "factory".
        factoryPacks = std::make_unique<BenchWidget> (database, FilterWidgetQueries::Binding{"Packs", "pi.pack", "factory", "1", true});
        userPacks = std::make_unique<BenchWidget> (database, FilterWidgetQueries::Binding{"Packs", "pi.pack", "factory", "0", true});
        types = std::make_unique<BenchWidget> (database, FilterWidgetQueries::Binding{"Types", "pi.type", "", "", true});
        characteristics = std::make_unique<BenchWidget> (database, FilterWidgetQueries::Binding{}, true);
        instruments = std::make_unique<BenchWidget> (
            database, FilterWidgetQueries::Binding{"Instruments", "pi.instrument_key", "", "", true});
        playlists = std::make_unique<BenchWidget> (database, FilterWidgetQueries::Binding{"Playlists", "pi.key_id", "", "", true});
        // The controller gets plain pointers and this struct keeps ownership, so the widgets must
        // stay alive for as long as lists are filtered.
        controller->setPacksComponents (factoryPacks.get(), userPacks.get());
        controller->setTypesComponent (types.get());
        controller->setCharacteristicsComponent (characteristics.get());
        controller->setPlaylistsComponent (playlists.get());
        controller->setInstrumentsComponent (instruments.get());
    }

    fs::path folder;
    // Declared before the widgets, so it is destroyed after them and their reference to its
    // database stays valid to the end.
    std::unique_ptr<PresetBrowserController> controller;
    std::unique_ptr<BenchWidget> factoryPacks, userPacks, types, characteristics, instruments, playlists;
};

void sizes (benchmark::internal::Benchmark* benchmark)
{
    // No fixed iteration count here: the library repeats the loop until the time is steady enough
    // to report.
    benchmark->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);
}

} // namespace

/** Two characteristics and a type: the main statement and its five facet queries. */
static void CatalogueQuerySelection (benchmark::State& state)
{
    // Outside the loop, so it is not timed. The library may call this function several times while
    // it looks for an iteration count, and each call builds the catalogue object again.
    BenchCatalogue catalogue (static_cast<int> (state.range (0)));
    catalogue.characteristics->SetSelected ({"Bright", "Dark"});
    catalogue.types->SetSelected ({"Lead"});
    for (auto _ : state)
        catalogue.controller->filterPresetList ("", false, kOrderName, false, kOrderNone, false);
    // Taken from the last query. A row count that differs between two runs means their times are
    // not for the same work.
    state.counters["rows"] = catalogue.controller->getModel().getValidResultSize();
}
BENCHMARK (CatalogueQuerySelection)->Apply (sizes);

/** A name search without other filters, with its facet queries. */
static void CatalogueQueryTextSearch (benchmark::State& state)
{
    BenchCatalogue catalogue (static_cast<int> (state.range (0)));
    for (auto _ : state)
        catalogue.controller->filterPresetList ("t 12", false, kOrderName, false, kOrderNone, false);
    state.counters["rows"] = catalogue.controller->getModel().getValidResultSize();
}
BENCHMARK (CatalogueQueryTextSearch)->Apply (sizes);

/** Every preset: the list the browser starts with. */
static void CatalogueQueryEverything (benchmark::State& state)
{
    BenchCatalogue catalogue (static_cast<int> (state.range (0)));
    // Nothing is selected and the search text is empty, so no condition narrows the list and the
    // cost follows the size of the catalogue.
    for (auto _ : state)
        catalogue.controller->filterPresetList ("", false, kOrderName, false, kOrderNone, false);
    state.counters["rows"] = catalogue.controller->getModel().getValidResultSize();
}
BENCHMARK (CatalogueQueryEverything)->Apply (sizes);

/** A type, a factory pack and an instrument: the conditions that narrow the rows most. */
static void CatalogueQueryTypePackInstrument (benchmark::State& state)
{
    BenchCatalogue catalogue (static_cast<int> (state.range (0)));
    catalogue.types->SetSelected ({"Lead", "Pad"});
    // Only the factory widget gets a selection; the one for user packs stays empty, as do
    // characteristics and playlists.
    catalogue.factoryPacks->SetSelected ({"Pack 1", "Pack 2", "Pack 4"});
    catalogue.instruments->SetSelected ({GetInstrumentName (kInstrumentPellane)});
    for (auto _ : state)
        catalogue.controller->filterPresetList ("", false, kOrderName, false, kOrderNone, false);
    state.counters["rows"] = catalogue.controller->getModel().getValidResultSize();
}
BENCHMARK (CatalogueQueryTypePackInstrument)->Apply (sizes);

/** Typing a search: the query of each keystroke, rows and facets read, with a
    characteristic chosen. */
static void CatalogueQueryTyping (benchmark::State& state)
{
    BenchCatalogue catalogue (static_cast<int> (state.range (0)));
    catalogue.characteristics->SetSelected ({"Bright"});
    // Counts on over the whole run. The text goes from "t 0" to "t 9" and starts again, so two
    // queries in a row never search for the same text.
    int keystroke = 0;
    for (auto _ : state)
        catalogue.controller->filterPresetList ("t " + std::to_string (keystroke++ % 10), false, kOrderName, false,
                                                kOrderNone, false);
    // Belongs to the last text searched, so it depends on the iteration count: after 25 rounds the
    // last keystroke is 24 and the rows are those for "t 4".
    state.counters["rows"] = catalogue.controller->getModel().getValidResultSize();
}
BENCHMARK (CatalogueQueryTyping)->Apply (sizes);
