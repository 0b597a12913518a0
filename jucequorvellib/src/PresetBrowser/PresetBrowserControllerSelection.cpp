#include "PresetBrowser/PresetBrowserController.h"

#include "PresetManager/IPresetManager.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
/** Two rows are the same preset when their names and packs are equal, byte for byte. */
bool isSamePreset (const PresetDataId& a, const PresetDataId& b)
{
    return a.name == b.name && a.pack == b.pack;
}

/** Loads the preset at path into slot 0, as the browser panel does with the row it selects;
    false when it cannot be prepared, which the caller reports or not. */
bool loadPreset (IPresetManager* manager, const std::string& path, InstrumentId instrument)
{
    if (manager == nullptr)
        return false;
    auto& loader = manager->GetLoader();
    if (loader.InitPresetToLoad (0, path, instrument) != PresetLoader::kReady)
        return false;
    loader.StartLoadingPreset();
    return true;
}
} // namespace

void PresetBrowserController::setSelectedPresetInModel (int row)
{
    if (! mModel.isRow (row))
        return;
    const auto& content = mModel.mResultList[static_cast<std::size_t> (row)];
    mModel.setSelectedPreset (content.getDataId(), content.getPresetPath(), row);
}

void PresetBrowserController::setResultSelectedIndex (int row)
{
    setSelectedPresetInModel (row);
}

int PresetBrowserController::findInResultList (const PresetDataId& id, int hint) const
{
    const auto& rows = mModel.getResultList();
    if (mModel.isRow (hint) && isSamePreset (rows[static_cast<std::size_t> (hint)], id))
        return hint;
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (isSamePreset (rows[row], id))
            return static_cast<int> (row);
    return -1;
}

int PresetBrowserController::findResultRowOfPath (const std::string& path) const
{
    const auto& rows = mModel.getResultList();
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row].getPresetPath() == path)
            return static_cast<int> (row);
    return -1;
}

int PresetBrowserController::findResultRowOfPreset (const std::string& name, InstrumentId instrument,
                                                    bool factory) const
{
    const auto& rows = mModel.getResultList();
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row].name == name && rows[row].factory == factory && rows[row].instrument == instrument)
            return static_cast<int> (row);
    return -1;
}

int PresetBrowserController::findCurrentPresetIdx() const
{
    return findInResultList (mModel.mSelectedPreset, mModel.mSelectedPresetIdx);
}

void PresetBrowserController::setSelectedNextPresetInModel (int from)
{
    // Empty playlist slots have no file and are stepped over.
    if (! mModel.isRow (from))
        return;
    const int rows = static_cast<int> (mModel.getValidResultSize());
    for (int row = from; row < rows; ++row)
        if (! mModel.mResultList[static_cast<std::size_t> (row)].getPresetPath().empty())
            return setSelectedPresetInModel (row);
}

void PresetBrowserController::setSelectedPreviousPresetInModel (int from)
{
    if (! mModel.isRow (from))
        return;
    for (int row = from; row >= 0; --row)
        if (! mModel.mResultList[static_cast<std::size_t> (row)].getPresetPath().empty())
            return setSelectedPresetInModel (row);
}

int PresetBrowserController::getNext()
{
    const bool listEmpty = mModel.getValidResultSize() == 0;
    if (mModel.mSelectedPreset.name.empty() && ! listEmpty)
    {
        setSelectedNextPresetInModel (0);
        return 0;
    }
    const int current = findCurrentPresetIdx();
    if (current >= 0)
    {
        // No wrap-around: the last row stays the last.
        if (! mModel.isRow (current + 1))
            return -1;
        setSelectedNextPresetInModel (current + 1);
        return mModel.mSelectedPresetIdx;
    }
    if (listEmpty)
        return -1;
    setSelectedNextPresetInModel (0);
    return 0;
}

int PresetBrowserController::getPrevious()
{
    const bool listEmpty = mModel.getValidResultSize() == 0;
    if (mModel.mSelectedPreset.name.empty() && ! listEmpty)
    {
        setSelectedPreviousPresetInModel (0);
        return 0;
    }
    const int current = findCurrentPresetIdx();
    if (current > 0)
    {
        setSelectedPreviousPresetInModel (current - 1);
        return mModel.mSelectedPresetIdx;
    }
    if (current == 0 || listEmpty)
        return -1;
    setSelectedPreviousPresetInModel (0);
    return 0;
}

std::string PresetBrowserController::HighlightPreset (int delta)
{
    int start = mModel.mResultHighlightedIndex;
    if (start < 0)
        start = std::max (findCurrentPresetIdx(), 0);

    const int rows = static_cast<int> (mModel.getValidResultSize());
    if (rows == 0)
        return {};

    // The encoder wraps around: a step past the last row comes back to row 0.
    // Computed in 64 bits so that no delta overflows; the remainder keeps the
    // sign of the dividend, so only a step below -(start + rows) stays negative.
    const auto wrapped = (static_cast<std::int64_t> (delta) + start + rows) % rows;
    const int highlighted = static_cast<int> (wrapped);
    std::string name;
    if (highlighted >= 0)
        name = mModel.SetResultHighlightedIndex (highlighted);

    if (mPresetBrowser != nullptr)
        mPresetBrowser->highlightResultRow (highlighted);
    return name;
}

void PresetBrowserController::SelectPresetWithTimeout (int delta)
{
    HighlightPreset (delta);
    // Restarting a running timer restarts its count: a run of steps selects once.
    startTimer (kSelectionTimer, kPresetSelectionTimeout);
}

void PresetBrowserController::SelectHighlightedPreset()
{
    const int row = mModel.SelectHighlightedPreset();
    // The panel is what loads the row it selects: with the editor closed the
    // choice stays in the catalogue's selection only.
    if (row == -1 || mPresetBrowser == nullptr)
        return;
    mPresetBrowser->setSelectedPreset (row);
    mPresetBrowser->highlightResultRow (-1);
}

void PresetBrowserController::selectionTimerExpired()
{
    stopTimer (kSelectionTimer);
    SelectHighlightedPreset();
}

void PresetBrowserController::SetPlaylistMode (bool playlistMode)
{
    mPlaylistMode = playlistMode;
    if (mPresetBrowser != nullptr)
        mPresetBrowser->filterResultList (true);
    else
        filterPresetListFromLastQuery();
}

void PresetBrowserController::SelectPlaylistViaCC (int index)
{
    if (! mPlaylistMode)
        SetPlaylistMode (true);
    if (index != mLastPlaylistIndex)
        filterPlaylist (index);
    if (mPlaylistsComponent != nullptr)
        mPlaylistsComponent->SelectPlaylistOnGuiSide (mLastPlaylistIndex);
}

void PresetBrowserController::SelectPresetViaCC (int index)
{
    if (! mPlaylistMode)
    {
        SetPlaylistMode (true);
        filterPlaylist (mLastPlaylistIndex);
    }

    setSelectedPresetInModel (index);
    if (mPlaylistsComponent != nullptr)
    {
        mPlaylistsComponent->SelectPlaylistOnGuiSide (mLastPlaylistIndex);
        mPlaylistsComponent->SetPresetOnPlaylistOnGuiSide (index);
    }
    if (mPresetBrowser != nullptr)
        mPresetBrowser->UpdateResultListSelect (index);

    // An empty slot leaves the selection as it was: that preset is loaded again.
    // With nothing to prepare (no selection yet, a file gone) nothing loads and
    // nothing is logged: a controller sends program changes for every slot, and
    // a playlist with gaps is an ordinary one.
    loadPreset (mPresetManager, mModel.mSelectedPresetPath, mInstrumentId);
}

void PresetBrowserController::SwitchInstrumentInStudioView (InstrumentId instrument)
{
    if (mPresetBrowser != nullptr)
        mPresetBrowser->SwitchInstrumentInStudioView (instrument);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
