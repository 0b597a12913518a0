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

    /** The last name query the catalogue asked for. */
    std::string lastMatchingQuery() const { return mMatchingQueries.empty() ? std::string() : mMatchingQueries.back(); }

    std::set<std::string> selected;
    std::vector<std::string> matching;
    int matchingUpdates = 0;
    int clears = 0;
    int highlighted = -1;
    std::vector<int> restyled;
    bool visible = true;
    bool parentVisible = true;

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
            ++requeries;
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

    std::string searchText;
    PresetOrderResult order = kOrderName;
    bool descending = false;
    PresetOrderResult secondOrder = kOrderNone;
    bool secondDescending = false;
    int widgetRefreshes = 0, requeries = 0, redraws = 0, selections = 0;
    std::string selectedName, selectedPath;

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
