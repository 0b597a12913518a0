#pragma once

#include "PresetBrowser/PlaylistFile.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "widgets/PresetBrowser/SmartFilledComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class OkCancelDialog;

/** What a playlist entry carries when it is dragged. */
extern const std::string kPlaylistDrag;

/** The playlists of the preset browser: one entry per playlist of the running
    product's instrument ("3 - Live": its number, then its name), then a " + "
    entry that takes the name of a new playlist. An entry selects its playlist,
    deletes it (after the delete dialog) or renames it; presets dragged from the
    result list onto an entry are appended to that playlist, and an entry dragged
    just above another moves its playlist into that gap of the numbering.

    The widget owns no playlist: every change goes through the catalogue, which
    rewrites the playlist file. The file side (PlaylistFile) is offered under
    this class's name as well. Message thread only. */
class PlaylistComponent : public EditableSmartFilledComponent
    , public PlaylistFile
    , public juce::DragAndDropTarget
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sSignal_UpdatePresetInfo;
    static const std::string sSlot_StartDraggingPresetList;
    /** What rows dragged out of the result list carry. */
    static const std::string kPresetDrag;
    /** The child of the browser that confirms a deletion. */
    static const std::string sDeleteDialogName;

    PlaylistComponent (const std::string& title, const SFilledComponentData& data, PresetBrowserController& controller);
    ~PlaylistComponent() override;

    /** The element "playlistcomponent"; throws CException on a malformed element. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title, IPresetManager& presets,
                                                  const DeclarativeUI::SShared& shared);

    /** The result list whose rows are dropped here, and the rows it is dragging. */
    void SetPresetDragSource (const juce::Component* resultList, std::function<std::vector<int>()> draggedRows);
    /** The dialog that confirms deletions, when the UI is not built from a description. */
    void SetDeleteDialog (OkCancelDialog* dialog) { mDeleteDialog = dialog; }

    void SelectPlaylistOnGuiSide (std::uint32_t idx);
    void SetPresetOnPlaylistOnGuiSide (std::uint32_t slot) { mSelectedSlot = slot; }
    /** The catalogue's forms: a negative index is none. */
    void SelectPlaylistOnGuiSide (int idx) override;
    void SetPresetOnPlaylistOnGuiSide (int slot) override;
    std::uint32_t GetSelectedPlaylist() const { return mSelectedPlaylist; }
    std::uint32_t GetSelectedSlot() const { return mSelectedSlot; }

    /** The playlist at that position of the catalogue's list; {"", -1} when there is none. */
    PresetBrowserController::SDBPlaylistInfo GetPlaylist (std::uint32_t position) const;
    static std::string GetDisplayedPlaylistText (const PresetBrowserController::SDBPlaylistInfo& playlist);

    /** Asks the delete dialog, then deletes at the next timer tick. */
    void DeletePlaylist (std::uint32_t idx);
    int GetNextPlaylistIndexAvailable() const;
    int GetNextPresetIndexAvailable (std::uint32_t idx) const;
    void ReloadComponents (const std::vector<std::string>& names, bool resetMatching);
    void SetEditButtonProperties (std::uint32_t position);
    void SetLastButtonProperties();
    void DraggingMultiplePresetStarted (int count);
    const std::vector<bool>& GetDropFlags() const { return mDropFlags; }

    int GetButtonIdxOnDrop (const SourceDetails& details) const;
    int IsDropPlaylistAvailable (const SourceDetails& details) const;
    void DraggingPreset (const SourceDetails& details);
    void DraggingPlaylist (const SourceDetails& details);
    void DropPresetIntoPlaylist (const SourceDetails& details);
    void DropPlaylist (const SourceDetails& details);
    const DeclarativeUI::SmartComponent& GetDraggingLine() const { return *mDraggingLine; }

    //==========================================================================
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    std::string BuildMatchingQuery (const std::string& joins, const std::string& conditions,
                                    const std::string& alias) const override;
    void fillWithComponents (const std::vector<std::string>& names, bool resetMatching, bool untouched) override;
    void clearSelection() override;
    void AddNewComponent (const std::string& name) override;
    void onSmartComponentTextValidated (DeclarativeUI::SmartComponent* component, bool validated) override;
    void timerCallback() override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void InitAfterAllGUILoaded (DeclarativeUI::SmartComponent* root) override;

protected:
    void updateComponentSpecific (EditableButton& entry, const std::string& name, bool selected,
                                  bool matching) override;

private:
    void removeAllEntries();
    int entryOfIcon (const DeclarativeUI::SmartComponent* component, bool deleteIcon) const;
    void performPendingDelete();
    void restoreBackgrounds();
    bool sourceIsResultList (const SourceDetails& details) const;

    std::uint32_t mSelectedPlaylist = static_cast<std::uint32_t> (-1);
    std::uint32_t mSelectedSlot = static_cast<std::uint32_t> (-1);
    int mPendingDelete = -1;
    int mFadeSteps = 10;
    std::vector<bool> mDropFlags;
    std::unique_ptr<DeclarativeUI::SmartComponent> mDraggingLine;
    OkCancelDialog* mDeleteDialog = nullptr;
    const juce::Component* mResultList = nullptr;
    std::function<std::vector<int>()> mDraggedRows;
    DeclarativeUI::SignalOf<void()> mSignalUpdatePresetInfo;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
