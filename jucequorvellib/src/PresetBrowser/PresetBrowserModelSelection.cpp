/*
 * Moves a result row from highlighted to selected. Both are kept as indexes into the result list,
 * with -1 for none, and a new selection drops the highlight.
 */
#include "PresetBrowser/PresetBrowserModel.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
void PresetBrowserModel::setSelectedPreset (const PresetDataId& id, const std::string& path, int row)
{
    // An empty playlist slot or a preset of no instrument is no selection.
    if (id.instrument == kInstrumentNone || path.empty())
        return;
    mSelectedPreset = id;
    mSelectedPresetPath = path;
    mSelectedPresetIdx = row;
    mResultHighlightedIndex = -1;
}

void PresetBrowserModel::unselectedPreset()
{
    mSelectedPreset = PresetDataId();
    mSelectedPresetPath.clear();
    mSelectedPresetIdx = -1;
}

std::string PresetBrowserModel::SetResultHighlightedIndex (int index)
{
    if (! isRow (index))
        return {};
    mResultHighlightedIndex = index;
    return mResultList[static_cast<std::size_t> (index)].name;
}

int PresetBrowserModel::SelectHighlightedPreset()
{
    // Copied first because setSelectedPreset resets the member to -1 before the row is answered.
    const int highlighted = mResultHighlightedIndex;
    int selected = -1;
    if (isRow (highlighted))
    {
        const auto& row = mResultList[static_cast<std::size_t> (highlighted)];
        setSelectedPreset (row.getDataId(), row.getPresetPath(), highlighted);
        selected = highlighted;
    }
    // Still needed here: setSelectedPreset leaves the highlight alone when it turns a row down.
    mResultHighlightedIndex = -1;
    return selected;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
