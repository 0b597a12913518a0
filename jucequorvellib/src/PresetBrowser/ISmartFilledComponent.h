#pragma once

#include "PresetBrowser/FilterInfo.h"
#include "PresetBrowser/FilterWidgetQueries.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** What the catalogue asks of a filter widget of the browser (packs, types,
    characteristics, instruments, variations, playlists) while it is registered
    with the catalogue controller. The browser's filter widgets implement it;
    FilterWidgetQueries holds the statement forms their query hooks give.

    Message thread only. The controller never owns a widget: the editor's
    component tree does, and unregisters every widget before it goes. */
class ISmartFilledComponent
{
public:
    virtual ~ISmartFilledComponent() = default;

    /** Empties condition, then sets it to the SQL condition that keeps the presets
        of the selected names, its terms joined by separator; a widget whose
        condition needs tables of its own appends their joins to joins. An empty
        condition when nothing is selected. */
    virtual void buildFilter (const std::string& separator, std::string& condition, std::string& joins) = 0;

    /** The statement whose rows are the widget's names that still have presets
        under joinText and whereText; alias is the name of the widget's table in it. */
    virtual std::string BuildMatchingQuery (const std::string& joinText, const std::string& whereText,
                                            const std::string& alias) const = 0;

    /** The column and the statement of keyed names that let the catalogue read the
        widget's names off the rows it lists, when a facet's presets are exactly
        those; empty for a widget whose names are not one Preset_Id column's keys. */
    virtual FilterWidgetQueries::KeyedNamesQuery BuildKeyedNamesQuery() const { return {}; }

    /** Replaces the names that still have presets; the others are shown as not matching. */
    virtual void SetMatchingNames (const std::vector<std::string>& names) = 0;

    /** Empties the selection and tells the widget's listeners. */
    virtual void clearSelection() = 0;

    /** Replaces the selection by names (only the first without multiple selection). */
    virtual void SetSelected (std::vector<std::string> names) = 0;

    /** The selected names, sorted. */
    virtual std::vector<std::string> GetSelectedNames() const = 0;

    /** The number of selected names. */
    virtual int getCountActive() const = 0;

    /** The entry a hardware controller points at, -1 for none. */
    virtual int getHighlightedIndex() const = 0;
    virtual void setHighlightedIndex (int index) = 0;

    /** Restyles entry index from its state (selected, highlighted, matching). */
    virtual void updateComponent (int index) = 0;

    /** Shows or hides the widget itself. */
    virtual void setFilterVisible (bool visible) = 0;
    virtual bool isFilterVisible() const = 0;

    /** Whether the component that holds the widget is shown. */
    virtual bool isFilterParentVisible() const = 0;

    // Hardware browsing. The defaults describe a widget without entries to visit.

    /** The names that still have presets, as last handed to SetMatchingNames. */
    virtual std::vector<std::string> GetMatchingNames() const { return {}; }

    /** The indices of the entries whose names still have presets, in display order. */
    virtual std::vector<int> GetMatchingIndex() const { return {}; }

    /** The widget's display name, and the highlighted entry's shown text and
        whether its name is selected (an entry shown under an alias is looked up
        under its own name); only the display name without a highlighted entry. */
    virtual FilterInfo GetHighlightedFilterInfo() const { return {}; }

    /** Adds the highlighted entry to the selection or takes it out (clearing the
        others first without multiple selection), restyles it and tells the
        widget's listeners; nothing without an enabled highlighted entry. */
    virtual void ToggleHighlightedIndex() {}

    /** The top of entry index within the widget, 0 outside its entries. */
    virtual int getEntryTop (int index) const
    {
        (void) index;
        return 0;
    }

    /** The height of an entry: its height times the widget's scale, truncated. */
    virtual int getEntryHeight() const { return 0; }

    // The playlists widget only.

    /** Shows playlist idx as the selected one; -1 for none. */
    virtual void SelectPlaylistOnGuiSide (int idx) { (void) idx; }

    /** Marks slot of the shown playlist as the one playing. */
    virtual void SetPresetOnPlaylistOnGuiSide (int slot) { (void) slot; }
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
