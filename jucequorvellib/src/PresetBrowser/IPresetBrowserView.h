#pragma once

#include "jucequorvellib/src/Preset/PresetDataId.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class ISmartFilledComponent;

/** What the catalogue asks of the browser view while one is registered: to
    rebuild its filter widgets and its rows after the catalogue changed. */
class IPresetBrowserView
{
public:
    virtual ~IPresetBrowserView() = default;

    /** Refills the filter widgets from the catalogue. */
    virtual void UpdateSmartFilledComponents() = 0;

    /** Rebuilds the rows shown; requery runs the current query first. */
    virtual void filterResultList (bool requery) = 0;

    /** Empties the search bar's text; nothing when the view has no search bar. */
    virtual void clearSearchBarText() = 0;

    /** Selects the row of the preset at path (none when absent) and keeps id and
        path as the model's selection. */
    virtual void setSelectedPreset (const PresetDataId& id, const std::string& path) = 0;

    // Selection and browsing. The defaults are those of a view without a result
    // list and without a clear-filter button.

    /** Selects row in the catalogue's model and announces the model's selection
        (its path, unchanged when row holds no preset) to the view's listeners. */
    virtual void setSelectedPreset (int row) { (void) row; }

    /** Highlights row of the result list (none when negative), scrolls it into
        view when it is a row, and repaints. */
    virtual void highlightResultRow (int row) { (void) row; }

    /** Marks row as the selected row of the result list. */
    virtual void UpdateResultListSelect (int row) { (void) row; }

    /** Shows the presets of instrument in the studio view. */
    virtual void SwitchInstrumentInStudioView (InstrumentId instrument) { (void) instrument; }

    /** Whether there is a clear-filter button, which hardware browsing visits first. */
    virtual bool hasClearFilterButton() const { return false; }

    /** Draws the clear-filter button as hovered or not (a synthetic mouse enter or exit). */
    virtual void setClearFilterButtonHovered (bool hovered) { (void) hovered; }

    /** Clicks the clear-filter button (a synthetic mouse down and up), which
        clears the filters through its action, and draws it unhovered. */
    virtual void clickClearFilterButton() {}

    /** The clear-filter button's top within its parent, and its height. */
    virtual int getClearFilterButtonTop() const { return 0; }
    virtual int getClearFilterButtonHeight() const { return 0; }

    /** Scrolls the filters' viewport so that a place of the given height at y
        within widget (the clear-filter button when widget is null) is in view. */
    virtual void scrollFiltersToSee (const ISmartFilledComponent* widget, int y, int height)
    {
        (void) widget;
        (void) y;
        (void) height;
    }
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
