#pragma once

#include "../FilledCatalogueFixture.h"
#include "widgets/PresetBrowser/PlaylistComponent.h"
#include "widgets/PresetBrowser/SmartFilledComponent.h"
#include "dialogs/OkCancelDialog.h"
#include "dialogs/QuorvelDialog.h"

#include "../BrowserViewPictures.h"
#include "UiSupport/ImageCompare.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace FilterViewsTesting
{
using namespace CatalogueTestSupport;
using Grid = SmartFilledComponent;
using Names = std::vector<std::string>;

using BrowserViewPictures::kPanel;
const juce::Colour kText (0xffd8dde6);
const juce::Colour kActive (0xffe89a3c);
const juce::Colour kEntry (0xff2b3038);
const juce::Colour kHover (0xff3a414c);

/** A grid's record as a browser description would give it. */
inline Grid::SFilledComponentData gridData (const std::string& table, const std::string& column,
                                            const std::string& filterColumn = {}, const std::string& filterValue = {},
                                            Grid::NotMatchingMode mode = Grid::kObscure)
{
    Grid::SFilledComponentData data;
    data.table = table;
    data.column = column;
    data.displayName = table;
    data.filterColumn = filterColumn;
    data.filterValue = filterValue;
    data.entriesPerRow = 0;
    data.padding = 2;
    data.itemActiveColour = kActive;
    data.textColourHover = juce::Colours::white;
    data.textColourActive = juce::Colours::black;
    data.itemHoverColour = kHover;
    data.itemBgColour = kEntry;
    data.notMatching = mode;
    data.itemHeight = 20;
    data.multipleSelection = true;
    return data;
}

/** Makes a grid look like the browser's and readies it as the UI build does. */
template <class G>
std::unique_ptr<G> readied (std::unique_ptr<G> grid, int width = 300)
{
    grid->SetTextColour (kText);
    grid->setBounds (0, 0, width, 20);
    grid->InitAfterAllGUILoaded (nullptr);
    return grid;
}

/** The browser's grids with real widgets, registered with and filled from the
    catalogue as the browser view does it. */
struct RealFilterGrids
{
    RealFilterGrids (PresetBrowserController& controller, Grid::NotMatchingMode mode)
        : catalogue (controller)
        , deleteDialog (PlaylistComponent::sDeleteDialogName, "", QuorvelDialog::DoNothing, {}, {})
    {
        factoryPacks = readied (std::make_unique<Grid> ("Factory", gridData ("Packs", "pi.pack", "factory", "1", mode),
                                                        controller));
        userPacks =
            readied (std::make_unique<Grid> ("User", gridData ("Packs", "pi.pack", "factory", "0", mode), controller));
        types = readied (std::make_unique<Grid> ("Types", gridData ("Types", "pi.type", {}, {}, mode), controller));
        characteristics = readied (std::make_unique<FilterCharacteristicsHolder> (
            "Characteristics", gridData ("Characteristics", "", {}, {}, mode), controller));
        instruments = readied (std::make_unique<Grid> ("Instruments",
                                                       gridData ("Instruments", "pi.instrument_key", {}, {}, mode),
                                                       controller));
        auto playlistData = gridData ("Playlists", "");
        playlistData.entriesPerRow = 1;
        auto list = std::make_unique<PlaylistComponent> ("Playlists", playlistData, controller);
        list->SetEditableInfo ({120});
        list->SetDeleteDialog (&deleteDialog);
        playlists = readied (std::move (list), 200);
    }

    void registerWith (PresetBrowserController& controller)
    {
        controller.setPacksComponents (factoryPacks.get(), userPacks.get());
        controller.setTypesComponent (types.get());
        controller.setCharacteristicsComponent (characteristics.get());
        controller.setPlaylistsComponent (playlists.get());
        controller.setInstrumentsComponent (instruments.get());
    }

    /** Every grid refilled with its names under no widget filter. */
    void fill()
    {
        // The statement's values are bound: a grid runs its query with them.
        const auto where = catalogue.BuildFilterStatement ("", false, true);
        const std::pair<Grid*, const char*> grids[] = {{factoryPacks.get(), "p"}, {userPacks.get(), "p"}, {types.get(), "t"}, {characteristics.get(), "c"}, {instruments.get(), "i"}};
        for (const auto& [grid, alias] : grids)
            grid->fillFromQuery (grid->BuildMatchingQuery ("", where.text, alias), where.values);
        // The playlists' query lists the instrument's playlists whatever the filters.
        playlists->fillFromQuery (playlists->BuildMatchingQuery ("", "", "Playlists"));
        // Then the catalogue re-filters, which tells each grid what still matches.
        catalogue.filterPresetList ("", false, kOrderName, false, kOrderNone, false);
    }

    PresetBrowserController& catalogue;
    OkCancelDialog deleteDialog;
    std::unique_ptr<Grid> factoryPacks, userPacks, types, instruments;
    std::unique_ptr<FilterCharacteristicsHolder> characteristics;
    std::unique_ptr<PlaylistComponent> playlists;
};

/** The texts of the entries in use, with "-" before a hidden and "~" before a disabled one. */
inline Names entryStates (const Grid& grid)
{
    Names states;
    for (int i = 0; i < grid.GetComponentsNumber(); ++i)
    {
        const auto* entry = grid.GetEntry (i);
        states.push_back ((entry->isVisible() ? "" : "-") + std::string (entry->isEnabled() ? "" : "~")
                          + entry->GetText());
    }
    return states;
}

inline Names sortedNames (Names names)
{
    std::sort (names.begin(), names.end());
    return names;
}

/** Renders component over the panel colour and compares it with the reference PNG of that name. */
inline TestSupport::ImageCompare::Result looksLike (juce::Component& component, const std::string& name)
{
    return BrowserViewPictures::looksLike (component, "views_filters", name);
}

} // namespace FilterViewsTesting
} // namespace JuceQuorvelLib
} // namespace Quorvel
