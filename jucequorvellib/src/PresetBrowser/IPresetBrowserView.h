#pragma once

#include "jucequorvellib/src/Preset/PresetDataId.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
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
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
