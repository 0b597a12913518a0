#pragma once

#include "PresetBrowser/FilterWidgetQueries.h"
#include "PresetBrowser/IPresetBrowserView.h"
#include "PresetBrowser/ISmartFilledComponent.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace CatalogueTestSupport
{
/** A filter widget as the browser's widgets behave towards the catalogue: a
    selection of names, the statement forms of FilterWidgetQueries, and a record
    of what the catalogue handed it. */
class FakeFilterWidget : public ISmartFilledComponent
{
public:
    /** A widget whose names come from binding. */
    FakeFilterWidget (const Database& database, FilterWidgetQueries::Binding binding)
        : mDatabase (&database)
        , mBinding (std::move (binding))
    {
    }

    /** The characteristics widget: its entries combine by AND through a join. */
    static FakeFilterWidget characteristics (const Database& database)
    {
        FakeFilterWidget widget (database, {});
        widget.mIsCharacteristics = true;
        return widget;
    }

    void buildFilter (const std::string& separator, std::string& condition, std::string& joins) override
    {
        condition.clear();
        const auto names = GetSelectedNames();
        condition = mIsCharacteristics ? FilterWidgetQueries::buildCharacteristicsFilter (*mDatabase, names, joins)
                                       : FilterWidgetQueries::buildNameFilter (*mDatabase, mBinding, names, separator);
    }

    std::string BuildMatchingQuery (const std::string& joinText, const std::string& whereText,
                                    const std::string& alias) const override
    {
        mMatchingQueries.push_back (
            mIsCharacteristics ? FilterWidgetQueries::buildCharacteristicsMatchingQuery (joinText, whereText, alias)
                               : FilterWidgetQueries::buildNameMatchingQuery (mBinding, joinText, whereText, alias));
        return mMatchingQueries.back();
    }

    FilterWidgetQueries::KeyedNamesQuery BuildKeyedNamesQuery() const override
    {
        return namesOffRows && ! mIsCharacteristics ? FilterWidgetQueries::buildKeyedNamesQuery (mBinding)
                                                    : FilterWidgetQueries::KeyedNamesQuery{};
    }

    void SetMatchingNames (const std::vector<std::string>& names) override
    {
        matching = names;
        ++matchingUpdates;
    }

    void clearSelection() override
    {
        selected.clear();
        ++clears;
    }

    void SetSelected (std::vector<std::string> names) override { selected = {names.begin(), names.end()}; }
    std::vector<std::string> GetSelectedNames() const override { return {selected.begin(), selected.end()}; }
    int getCountActive() const override { return static_cast<int> (selected.size()); }
    int getHighlightedIndex() const override { return highlighted; }
    void setHighlightedIndex (int index) override { highlighted = index; }
    void updateComponent (int index) override { restyled.push_back (index); }
    void setFilterVisible (bool isVisible) override { visible = isVisible; }
    bool isFilterVisible() const override { return visible; }
    bool isFilterParentVisible() const override { return parentVisible; }
    std::vector<std::string> GetMatchingNames() const override { return matching; }

    /** The entries in display order whose names still have presets. */
    std::vector<int> GetMatchingIndex() const override
    {
        std::vector<int> indices;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (std::find (matching.begin(), matching.end(), entries[i]) != matching.end())
                indices.push_back (static_cast<int> (i));
        return indices;
    }

    FilterInfo GetHighlightedFilterInfo() const override
    {
        FilterInfo info;
        info.filterName = displayName;
        if (highlighted >= 0 && highlighted < static_cast<int> (entries.size()))
        {
            const auto& entry = entries[static_cast<std::size_t> (highlighted)];
            info.itemName = entry;
            info.isSelected = selected.count (entry) != 0;
        }
        return info;
    }

    void ToggleHighlightedIndex() override
    {
        if (highlighted < 0 || highlighted >= static_cast<int> (entries.size()))
            return;
        const auto& entry = entries[static_cast<std::size_t> (highlighted)];
        if (selected.erase (entry) == 0)
            selected.insert (entry);
    }

    int getEntryTop (int index) const override { return index >= 0 && index < static_cast<int> (entries.size()) ? index * 20 : 0; }
    int getEntryHeight() const override { return 20; }

    void SelectPlaylistOnGuiSide (int idx) override { shownPlaylist = idx; }
    void SetPresetOnPlaylistOnGuiSide (int slot) override { shownSlot = slot; }

    /** The last name query the catalogue asked for. */
    std::string lastMatchingQuery() const { return mMatchingQueries.empty() ? std::string() : mMatchingQueries.back(); }

    /** Whether the widget lets the catalogue read its names off the listed rows, as the browser's grids do. */
    bool namesOffRows = false;
    std::set<std::string> selected;
    std::vector<std::string> matching;
    int matchingUpdates = 0;
    int clears = 0;
    int highlighted = -1;
    std::vector<int> restyled;
    bool visible = true;
    bool parentVisible = true;
    /** Entries in display order and the widget's display name, for hardware browsing. */
    std::vector<std::string> entries;
    std::string displayName;
    int shownPlaylist = -2, shownSlot = -2;

private:
    const Database* mDatabase;
    FilterWidgetQueries::Binding mBinding;
    bool mIsCharacteristics = false;
    mutable std::vector<std::string> mMatchingQueries;
};

/** The browser's filter widgets, bound as the browser's description binds them. */
struct FakeFilterWidgets
{
    explicit FakeFilterWidgets (const Database& database)
        : factoryPacks (database, {"Packs", "pi.pack", "factory", "1", true})
        , userPacks (database, {"Packs", "pi.pack", "factory", "0", true})
        , types (database, {"Types", "pi.type", "", "", true})
        , characteristics (FakeFilterWidget::characteristics (database))
        , instruments (database, {"Instruments", "pi.instrument_key", "", "", true})
        , playlists (database, {"Playlists", "pi.key_id", "", "", true})
    {
    }

    /** Registers every widget, as the browser view does when it is built. */
    void registerWith (PresetBrowserController& controller)
    {
        controller.setPacksComponents (&factoryPacks, &userPacks);
        controller.setTypesComponent (&types);
        controller.setCharacteristicsComponent (&characteristics);
        controller.setPlaylistsComponent (&playlists);
        controller.setInstrumentsComponent (&instruments);
    }

    FakeFilterWidget factoryPacks, userPacks, types, characteristics, instruments, playlists;
};

/** The browser view: its rows come from the catalogue's query with its own search
    text and sort keys, as the real view runs it. */
class FakeBrowserView : public IPresetBrowserView
{
public:
    explicit FakeBrowserView (PresetBrowserController& controller)
        : mController (controller)
    {
    }

    void UpdateSmartFilledComponents() override { ++widgetRefreshes; }

    void filterResultList (bool requery) override
    {
        if (requery)
        {
            // In playlist mode the rows are the slots of the playlist the playlists widget shows.
            ++requeries;
            if (mController.IsPlaylistMode() && shownPlaylist >= 0)
                mController.filterPlaylist (shownPlaylist);
            else
                mController.filterPresetList (searchText, false, order, descending, secondOrder, secondDescending);
        }
        else
        {
            ++redraws;
        }
    }

    void clearSearchBarText() override { searchText.clear(); }

    void setSelectedPreset (const PresetDataId& id, const std::string& path) override
    {
        selectedName = id.name;
        selectedPath = path;
        ++selections;
    }

    /** Selects the row in the model and announces the model's selection, as the view does. */
    void setSelectedPreset (int row) override
    {
        mController.setSelectedPresetInModel (row);
        selectedRows.push_back (row);
        announcedPaths.push_back (mController.getModel().getSelectedPresetPath());
    }

    void highlightResultRow (int row) override { highlightedRow = row; }
    void UpdateResultListSelect (int row) override { listSelectedRow = row; }
    void SwitchInstrumentInStudioView (InstrumentId instrument) override { studioInstrument = instrument; }

    bool hasClearFilterButton() const override { return clearButton; }
    void setClearFilterButtonHovered (bool hovered) override { clearButtonHovered = hovered; }
    void clickClearFilterButton() override
    {
        ++clearButtonClicks;
        clearButtonHovered = false;
    }
    int getClearFilterButtonTop() const override { return 4; }
    int getClearFilterButtonHeight() const override { return 18; }
    void scrollFiltersToSee (const ISmartFilledComponent* widget, int y, int height) override
    {
        scrolls.push_back ({widget, y, height});
    }

    struct Scroll
    {
        const ISmartFilledComponent* widget;
        int y, height;
    };

    std::string searchText;
    /** The playlist the playlists widget shows; -1 for none. */
    int shownPlaylist = -1;
    PresetOrderResult order = kOrderName;
    bool descending = false;
    PresetOrderResult secondOrder = kOrderNone;
    bool secondDescending = false;
    int widgetRefreshes = 0, requeries = 0, redraws = 0, selections = 0;
    std::string selectedName, selectedPath;
    std::vector<int> selectedRows;
    std::vector<std::string> announcedPaths;
    int highlightedRow = -2, listSelectedRow = -2;
    InstrumentId studioInstrument = kInstrumentNone;
    bool clearButton = true, clearButtonHovered = false;
    int clearButtonClicks = 0;
    std::vector<Scroll> scrolls;

private:
    PresetBrowserController& mController;
};

/** The preset names of the result list, in its order. */
inline std::vector<std::string> resultNames (const PresetBrowserController& controller)
{
    std::vector<std::string> names;
    for (const auto& row : controller.getModel().getResultList())
        names.push_back (row.name);
    return names;
}

/** names sorted, for facets whose order is not the point. */
inline std::vector<std::string> sorted (std::vector<std::string> names)
{
    std::sort (names.begin(), names.end());
    return names;
}

} // namespace CatalogueTestSupport
} // namespace JuceQuorvelLib
} // namespace Quorvel
