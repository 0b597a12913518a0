/*
 * Shows the instrument's playlists as a list of entries, followed by a last entry for typing a new
 * one. Entry i stands for position i of the controller's GetPlaylists(), while a playlist itself
 * is known by its idx, which may have gaps; GetPlaylist leads from one to the other. Changes go to
 * the controller first, then the entries are relabelled or rebuilt from it and the selection is
 * restored by idx. Dragged presets and dragged playlists both arrive through itemDragMove and
 * itemDropped. One timer serves the fading drop hint and a confirmed deletion.
 */
#include "widgets/PresetBrowser/PlaylistComponent.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "ValidChars.h"
#include "dialogs/OkCancelDialog.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

// Drag description set on the playlist entries. itemDragMove and itemDropped use it to tell a
// moved playlist from presets out of the result list, so it must differ from kPresetDrag.
const std::string kPlaylistDrag = "DRAG_PLAYLIST";

const std::string PlaylistComponent::sTagNode = "playlistcomponent";
const std::string PlaylistComponent::sSignal_UpdatePresetInfo = "UpdatePresetInfo";
const std::string PlaylistComponent::sSlot_StartDraggingPresetList = "StartDraggingPresetList";
const std::string PlaylistComponent::kPresetDrag = "ROW_PRESET_DRAG";
const std::string PlaylistComponent::sDeleteDialogName = "missing playlist delete dialog";

namespace
{
constexpr int kLastPlaylistIdx = 127;
constexpr int kSlotsPerPlaylist = 128;
// Casting an idx of -1 to unsigned gives this same value, so the "no playlist" result of
// GetPlaylist turns into kNone without a test.
constexpr std::uint32_t kNone = static_cast<std::uint32_t> (-1);
constexpr int kPlaylistNameMaxLength = 21;
} // namespace

PlaylistComponent::PlaylistComponent (const std::string& title, const SFilledComponentData& data,
                                      PresetBrowserController& controller)
    : EditableSmartFilledComponent (title, data, controller)
    , mDraggingLine (std::make_unique<SmartComponent> (title + "_DraggingLine"))
{
    addChildComponent (mDraggingLine.get());
    // The catalogue does not facet playlists: every entry stays usable.
    mNotMatching = kShow;
    // A playlist name is a user-typed name: at most 21 characters of the allowed set.
    SetInputRestrictions (kPlaylistNameMaxLength, valid_chars);
    RegisterSignal (sSignal_UpdatePresetInfo, DeclarativeUI::e_void_void, &mSignalUpdatePresetInfo);
    RegisterSlot (sSlot_StartDraggingPresetList,
                  std::function<void (int)> ([this] (int count)
                                             { DraggingMultiplePresetStarted (count); }));
}

PlaylistComponent::~PlaylistComponent()
{
    stopTimer();
    // SetEditButtonProperties made this object a listener of the icons, so it is taken off them
    // before it goes.
    for (auto& entry : mComponents)
        for (auto* icon : {entry->GetDeleteIcon(), entry->GetEditIcon()})
            if (icon != nullptr)
                icon->RemoveListener (this);
}

SmartComponent* PlaylistComponent::Create (const void* node, const std::string& title, IPresetManager& presets,
                                           const DeclarativeUI::SShared& shared)
{
    const auto data = CreateComponentData (node, shared);
    auto widget = std::make_unique<PlaylistComponent> (title, data, ControllerOf (presets));
    widget->SetEditableInfo (GetEditableInfo (node));
    // Ownership passes to the caller. Until here the unique_ptr frees the widget if reading the
    // editable info throws.
    return widget.release();
}

void PlaylistComponent::SetPresetDragSource (const juce::Component* resultList,
                                             std::function<std::vector<int>()> draggedRows)
{
    // The list serves only for comparison with a drag's source. The rows are asked for again at
    // each move and drop, so they reflect the state at that time.
    mResultList = resultList;
    mDraggedRows = std::move (draggedRows);
}

//==============================================================================
PresetBrowserController::SDBPlaylistInfo PlaylistComponent::GetPlaylist (std::uint32_t position) const
{
    // The list is fetched anew on each call, so a position must be used before the catalogue
    // changes. A position past the end, such as that of the last entry, gives idx -1.
    const auto playlists = mController.GetPlaylists();
    if (position >= playlists.size())
        return {"", -1};
    return playlists[position];
}

// The label counts from 1: idx 4 named "Live" reads "5 - Live". It is therefore not the name that
// the controller works with.
std::string PlaylistComponent::GetDisplayedPlaylistText (const PresetBrowserController::SDBPlaylistInfo& playlist)
{
    return std::to_string (playlist.idx + 1) + " - " + playlist.name;
}

// Takes one past the largest idx in use and does not fill gaps: 0, 1 and 5 give 6. No playlist
// gives 0, and once 127 is taken the result is -1 even if lower ones are free.
int PlaylistComponent::GetNextPlaylistIndexAvailable() const
{
    int largest = -1;
    for (const auto& playlist : mController.GetPlaylists())
        largest = std::max (largest, playlist.idx);
    if (largest < 0)
        return 0;
    return largest < kLastPlaylistIdx ? largest + 1 : -1;
}

// Finds where a preset would be appended: one past the last filled slot. With positions 0, 1 and 3
// filled the result is 4, and the gap at 2 stays. An empty playlist gives 0; an unknown idx, or a
// filled position 127, gives -1.
int PlaylistComponent::GetNextPresetIndexAvailable (std::uint32_t idx) const
{
    const auto playlists = mController.GetPlaylists();
    const bool known = std::any_of (playlists.begin(), playlists.end(), [idx] (const auto& playlist)
                                    { return static_cast<std::uint32_t> (playlist.idx) == idx; });
    if (! known)
        return -1;
    const auto slots = mController.GetPresetsInPlaylist (static_cast<int> (idx));
    for (std::size_t i = slots.size(); i-- > 0;)
    {
        if (slots[i].first > kLastPlaylistIdx || slots[i].second.empty())
            continue;
        if (i + 1 >= static_cast<std::size_t> (kSlotsPerPlaylist))
            return -1;
        return static_cast<int> (i + 1);
    }
    return 0;
}

//==============================================================================
void PlaylistComponent::SetEditButtonProperties (std::uint32_t position)
{
    auto* entry = GetEntry (static_cast<int> (position));
    if (entry == nullptr)
        return;
    entry->GetTextBox().SetEditable (false);
    if (entry->IsEditorOpen())
        entry->closeEditor();
    entry->GetTextBox().SetTextEditorState (false);
    entry->SetEditable (false);
    entry->SetText (GetDisplayedPlaylistText (GetPlaylist (position)));
    entry->SetJustificationType (GetJustificationType());
    entry->AddListener (this);
    entry->SetDragEnable (true, kPlaylistDrag);
    // The icons must exist before a listener is added to them. Both Add calls do nothing when the
    // entry already has its icon.
    entry->AddDeleteIcon();
    entry->AddEditIcon();
    entry->GetDeleteIcon()->AddListener (this);
    entry->GetEditIcon()->AddListener (this);
    entry->repaint();
}

// Prepares the last entry, which has no playlist behind it and, unlike the others, opens its
// editor on a click. It must run again after playlists are added or removed, because it hides the
// entry when no further idx can be given out.
void PlaylistComponent::SetLastButtonProperties()
{
    if (mComponentsNumber == 0)
        return;
    auto& entry = *mComponents[static_cast<std::size_t> (mComponentsNumber - 1)];
    entry.SetText (kEditableCompText);
    entry.SetJustificationType (juce::Justification::centred);
    entry.GetTextBox().SetEditable (true);
    entry.SetEditable (true);
    const int next = GetNextPlaylistIndexAvailable();
    entry.setVisible (next >= 0 && next < kSlotsPerPlaylist);
    entry.closeEditor();
    mUpdatingComponent = true;
    entry.SetToggleState (false);
    mUpdatingComponent = false;
}

// Rebuilds the entries only when their number changes: with three entries for two playlists, two
// other names change nothing. A caller that alters the order but not the count must call
// removeAllEntries first, as DropPlaylist does; the count is then 0, while wanted holds at least
// one name.
void PlaylistComponent::ReloadComponents (const std::vector<std::string>& names, bool resetMatching)
{
    std::vector<std::string> wanted = names;
    wanted.push_back (kEditableCompText);
    if (static_cast<int> (wanted.size()) == mComponentsNumber)
        return;

    // Entries are rebuilt, so that no icon or drag setting of a former playlist stays.
    removeAllEntries();
    createFillingComponents (wanted, resetMatching);
    forceBounds();
    mSelectionUntouched = false;
    for (std::size_t i = 0; i + 1 < wanted.size(); ++i)
        SetEditButtonProperties (static_cast<std::uint32_t> (i));
    SetLastButtonProperties();
    forceBounds();
}

// Listeners are taken off while the entries still exist, since clear() destroys them. The count is
// reset with the vector because the loops index mComponents up to mComponentsNumber.
void PlaylistComponent::removeAllEntries()
{
    for (auto& entry : mComponents)
    {
        entry->RemoveListener (this);
        for (auto* icon : {entry->GetDeleteIcon(), entry->GetEditIcon()})
            if (icon != nullptr)
                icon->RemoveListener (this);
        removeChildComponent (entry.get());
    }
    mComponents.clear();
    mComponentsNumber = 0;
}

void PlaylistComponent::updateComponentSpecific (EditableButton& entry, const std::string&, bool, bool)
{
    // A playlist entry is on while its playlist is the selected one, whatever
    // names the grid's selection holds.
    const int index = indexOf (&entry);
    if (index >= 0 && index + 1 < mComponentsNumber)
        entry.SetToggleState (static_cast<std::uint32_t> (GetPlaylist (static_cast<std::uint32_t> (index)).idx)
                              == mSelectedPlaylist);
}

void PlaylistComponent::fillWithComponents (const std::vector<std::string>& names, bool resetMatching, bool)
{
    ReloadComponents (names, resetMatching);
}

std::string PlaylistComponent::BuildMatchingQuery (const std::string&, const std::string&, const std::string&) const
{
    // The instrument is the catalogue's own number, never text from outside.
    return "SELECT DISTINCT name FROM Playlists WHERE instrument_id = "
        + std::to_string (static_cast<int> (mController.GetInstrumentId())) + " ORDER BY idx ASC";
}

//==============================================================================
void PlaylistComponent::SelectPlaylistOnGuiSide (int idx)
{
    // The cast selects the unsigned overload; an int argument would call this method again without
    // end.
    SelectPlaylistOnGuiSide (idx < 0 ? kNone : static_cast<std::uint32_t> (idx));
}

void PlaylistComponent::SetPresetOnPlaylistOnGuiSide (int slot)
{
    SetPresetOnPlaylistOnGuiSide (slot < 0 ? kNone : static_cast<std::uint32_t> (slot));
}

// Returns at once for the playlist already selected. Callers that need a selection applied again,
// for example to rebuilt entries, therefore set mSelectedPlaylist to kNone first.
void PlaylistComponent::SelectPlaylistOnGuiSide (std::uint32_t idx)
{
    if (idx == mSelectedPlaylist)
        return;
    mSelectedSlot = kNone;
    mSelectedPlaylist = idx;
    if (mComponentsNumber <= 1)
        return;
    mUpdatingComponent = true;
    for (int i = 0; i + 1 < mComponentsNumber; ++i)
    {
        auto& entry = *mComponents[static_cast<std::size_t> (i)];
        if (static_cast<std::uint32_t> (GetPlaylist (static_cast<std::uint32_t> (i)).idx) == idx)
        {
            entry.SetToggleState (true);
            entry.BoundsChanged();
        }
        else
        {
            // An unfinished rename in an entry that is not selected is dropped, since closing the
            // editor empties it.
            entry.GetTextBox().SetEditable (false);
            if (entry.IsEditorOpen())
                entry.closeEditor();
            entry.GetTextBox().SetTextEditorState (false);
            entry.SetToggleState (false);
        }
    }
    mUpdatingComponent = false;
}

int PlaylistComponent::entryOfIcon (const SmartComponent* component, bool deleteIcon) const
{
    for (int i = 0; i < mComponentsNumber; ++i)
    {
        const auto& entry = *mComponents[static_cast<std::size_t> (i)];
        // Icons are matched by address; the null check below keeps an entry without icons from
        // matching a null component.
        const auto* icon = deleteIcon ? entry.GetDeleteIcon() : entry.GetEditIcon();
        if (icon != nullptr && icon == component)
            return i;
    }
    return -1;
}

void PlaylistComponent::onSmartComponentClicked (SmartComponent* component, const juce::MouseEvent& event)
{
    const int index = indexOf (component);
    if (index >= 0 && index == mComponentsNumber - 1)
        return;

    // Icons come before selection: a click on one returns early and leaves the selected playlist
    // as it is.
    if (const int i = entryOfIcon (component, true); i >= 0)
    {
        DeletePlaylist (static_cast<std::uint32_t> (GetPlaylist (static_cast<std::uint32_t> (i)).idx));
        return;
    }
    if (const int i = entryOfIcon (component, false); i >= 0)
    {
        auto& entry = *mComponents[static_cast<std::size_t> (i)];
        // Only the text box is made editable, not the entry: SetEditable (true) on the entry would
        // make each later click on it open the editor.
        entry.GetTextBox().SetEditable (true);
        entry.openEditor();
        return;
    }

    // Cleared first so that SelectPlaylistOnGuiSide does not return early. A click that has
    // switched the entry off leaves no playlist selected.
    mSelectedPlaylist = kNone;
    if (index >= 0 && mComponents[static_cast<std::size_t> (index)]->GetToggleState())
        SelectPlaylistOnGuiSide (static_cast<std::uint32_t> (GetPlaylist (static_cast<std::uint32_t> (index)).idx));
    SmartFilledComponent::onSmartComponentClicked (component, event);
}

void PlaylistComponent::onSmartComponentTextValidated (SmartComponent* component, bool)
{
    int index = -1;
    for (int i = 0; i + 1 < mComponentsNumber; ++i)
    {
        auto& entry = *mComponents[static_cast<std::size_t> (i)];
        if (component == &entry || component == &entry.GetTextBox())
            index = i;
    }
    if (index < 0)
        return;
    auto& entry = *mComponents[static_cast<std::size_t> (index)];
    const std::string text = entry.GetTextBox().GetText();
    // Nothing is stored when the text equals the label. The editor stays open, and EditableButton,
    // when it made this call, ends the edit itself.
    if (text == entry.GetText())
        return;
    const auto playlist = GetPlaylist (static_cast<std::uint32_t> (index));
    logger().buildLog ("gui", eLogError, QUORVEL_HERE, "Update Playlist ", text, " in index ", playlist.idx);
    mController.AddPlaylist (text, playlist.idx);
    // Read back from the controller, so that the label shows the stored name with its number.
    entry.SetText (GetDisplayedPlaylistText (GetPlaylist (static_cast<std::uint32_t> (index))));
    entry.GetTextBox().SetEditable (false);
    // A closed editor tells EditableButton that the edit is over; otherwise it would replace "5 -
    // Live" with the bare typed name.
    entry.closeEditor();
    entry.GetTextBox().SetTextEditorState (false);
}

void PlaylistComponent::AddNewComponent (const std::string& name)
{
    const int idx = GetNextPlaylistIndexAvailable();
    logger().buildLog ("gui", eLogNotice, "Add Playlist ", name, " in index ", idx);
    if (idx < 0)
        return;
    // The controller comes before the entries, because SetEditButtonProperties reads the label
    // back through GetPlaylist.
    mController.AddPlaylist (name, idx);
    EditableSmartFilledComponent::AddNewComponent (name);

    // The new playlist sits just before the last entry: with five entries its position is 3.
    const int position = mComponentsNumber - 2;
    SetEditButtonProperties (static_cast<std::uint32_t> (position));
    auto& entry = *mComponents[static_cast<std::size_t> (position)];
    entry.closeEditor();
    mUpdatingComponent = true;
    entry.SetToggleState (false);
    mUpdatingComponent = false;
    // The idx just used may have been 127, in which case this hides the last entry.
    SetLastButtonProperties();
    forceBounds();
}

void PlaylistComponent::clearSelection()
{
    SmartFilledComponent::clearSelection();
    SetLastButtonProperties();
    SelectPlaylistOnGuiSide (kNone);
}

//==============================================================================
void PlaylistComponent::DeletePlaylist (std::uint32_t idx)
{
    if (mDeleteDialog != nullptr)
    {
        std::string name;
        for (const auto& playlist : mController.GetPlaylists())
            if (static_cast<std::uint32_t> (playlist.idx) == idx)
                name = playlist.name;
        mDeleteDialog->SetWindowTitle ("Delete Playlist");
        mDeleteDialog->SetLabelDescription ("Are you sure you want to delete the playlist " + name + " ?", -1);
        // Only the Ok button (result 1) confirms; Cancel, the close button and Escape do not.
        if (mDeleteDialog->ShowDialogModalAndClose() != 1)
        {
            logger().buildLog ("preset", eLogInfo, "delete playlist action canceled by the user");
            return;
        }
    }
    // The click comes from an icon that the rebuild destroys, so deleting here would destroy it
    // during its own call. Only the idx is kept, and the timer does the work after the click has
    // been handled.
    mPendingDelete = static_cast<int> (idx);
    startTimer (100);
}

void PlaylistComponent::performPendingDelete()
{
    const int idx = mPendingDelete;
    logger().buildLog ("gui", eLogError, QUORVEL_HERE, "Delete Playlist ", idx);
    // Remembered as an idx, not a position: entries after the deleted one move up, so a position
    // could point at another playlist.
    const std::uint32_t selected = mSelectedPlaylist;
    mController.DeletePlaylist (idx);

    std::vector<std::string> names;
    for (const auto& playlist : mController.GetPlaylists())
        names.push_back (playlist.name);
    ReloadComponents (names, true);

    // Makes the call below act on the newly built entries. If the deleted playlist was the
    // selected one, nothing stays selected.
    mSelectedPlaylist = kNone;
    SelectPlaylistOnGuiSide (selected == static_cast<std::uint32_t> (idx) ? kNone : selected);
    mSignalMouseDownVoid();
    // Without this, the next tick of timerCallback would run the deletion again.
    mPendingDelete = -1;
    mSignalUpdatePresetInfo();
}

void PlaylistComponent::restoreBackgrounds()
{
    for (int i = 0; i < mComponentsNumber; ++i)
    {
        auto& entry = *mComponents[static_cast<std::size_t> (i)];
        entry.SetBackgroundColor (entry.GetToggleState() ? mItemActiveColour : mItemBgColour);
    }
}

void PlaylistComponent::timerCallback()
{
    // The timer is stopped first and started again only while a fade is running, so a lone pending
    // deletion runs once.
    stopTimer();
    if (mFadeSteps != 0)
    {
        // mFadeSteps goes from 10 down to 1: the first tick shows the full colour, the sixth half
        // of it (5 / 10), and the tenth ends with the normal backgrounds.
        const float alpha = mItemActiveColour.getFloatAlpha() * static_cast<float> (mFadeSteps) / 10.0f;
        // The flags were sized during a drag and the entries may have been rebuilt since, so both
        // counts bound the loop.
        for (int i = 0; i < mComponentsNumber && i < static_cast<int> (mDropFlags.size()); ++i)
            if (mDropFlags[static_cast<std::size_t> (i)])
                mComponents[static_cast<std::size_t> (i)]->SetBackgroundColor (mItemActiveColour.withAlpha (alpha));
        repaint();
        --mFadeSteps;
        startTimer (100);
        if (mFadeSteps == 0)
            restoreBackgrounds();
    }
    if (mPendingDelete != -1)
        performPendingDelete();
}

//==============================================================================
void PlaylistComponent::DraggingMultiplePresetStarted (int count)
{
    // One flag for each entry; the last entry, which takes no presets, keeps false.
    mDropFlags.assign (static_cast<std::size_t> (mComponentsNumber), false);
    for (int i = 0; i + 1 < mComponentsNumber; ++i)
    {
        const int slot =
            GetNextPresetIndexAvailable (static_cast<std::uint32_t> (GetPlaylist (static_cast<std::uint32_t> (i)).idx));
        mDropFlags[static_cast<std::size_t> (i)] = slot >= 0 && slot + count < kSlotsPerPlaylist;
    }
    mFadeSteps = 10;
    startTimer (10);
}

// Compares heights only, so a drop counts for an entry whatever its x. The result can be the last
// entry, which callers must exclude; -1 means that no entry lies at that height.
int PlaylistComponent::GetButtonIdxOnDrop (const SourceDetails& details) const
{
    for (int i = 0; i < mComponentsNumber; ++i)
    {
        const auto& entry = *mComponents[static_cast<std::size_t> (i)];
        const int y = entry.getLocalPoint (this, details.localPosition).y;
        if (y >= 0 && y < entry.getHeight())
            return i;
    }
    return -1;
}

// Gives the idx that a playlist dropped on the upper third of an entry would take, which needs a
// gap before that entry. Between idx 2 and 5, with an entry 30 high, a y below 10 gives 3; between
// 2 and 3 there is no room and the result is -1. The first entry has no predecessor and the last
// one has no idx, so neither accepts a drop.
int PlaylistComponent::IsDropPlaylistAvailable (const SourceDetails& details) const
{
    const int i = GetButtonIdxOnDrop (details);
    if (i <= 0)
        return -1;
    const int a = GetPlaylist (static_cast<std::uint32_t> (i - 1)).idx;
    const int b = GetPlaylist (static_cast<std::uint32_t> (i)).idx;
    const auto& entry = *mComponents[static_cast<std::size_t> (i)];
    const int y = entry.getLocalPoint (this, details.localPosition).y;
    if (b >= 0 && y < entry.getHeight() / 3 && a + 1 < b)
        return a + 1;
    return -1;
}

bool PlaylistComponent::sourceIsResultList (const SourceDetails& details) const
{
    // JUCE holds the source weakly, so it reads as null once deleted and would equal an unset
    // mResultList. Calling an empty mDraggedRows would throw.
    return mResultList != nullptr && details.sourceComponent.get() == mResultList && mDraggedRows != nullptr;
}

void PlaylistComponent::DraggingPreset (const SourceDetails& details)
{
    mDropFlags.assign (static_cast<std::size_t> (mComponentsNumber), false);
    const int target = GetButtonIdxOnDrop (details);
    if (! sourceIsResultList (details))
        return;
    const int count = static_cast<int> (mDraggedRows().size());
    for (int j = 0; j < mComponentsNumber; ++j)
    {
        auto& entry = *mComponents[static_cast<std::size_t> (j)];
        const bool playlistEntry = j + 1 < mComponentsNumber;
        const int slot = playlistEntry ? GetNextPresetIndexAvailable (static_cast<std::uint32_t> (
                             GetPlaylist (static_cast<std::uint32_t> (j)).idx))
                                       : -1;
        const bool flag = slot >= 0 && slot + count <= kLastPlaylistIdx;
        mDropFlags[static_cast<std::size_t> (j)] = flag;
        // Only an entry under the mouse that can take the presets is highlighted. The rest get
        // their normal colour, which also clears the entry just left.
        if (j == target && flag)
            entry.SetBackgroundColor (mItemHoverColour);
        else
            entry.SetBackgroundColor (entry.GetToggleState() ? mItemActiveColour : mItemBgColour);
    }
    repaint();
}

void PlaylistComponent::DropPresetIntoPlaylist (const SourceDetails& details)
{
    const int target = GetButtonIdxOnDrop (details);
    if (target < 0 || target + 1 >= mComponentsNumber || ! sourceIsResultList (details))
        return;
    const int playlist = GetPlaylist (static_cast<std::uint32_t> (target)).idx;
    const auto& rows = mController.getModel().getResultList();
    for (const int row : mDraggedRows())
    {
        if (row < 0 || static_cast<std::size_t> (row) >= rows.size())
            continue;
        const auto& preset = rows[static_cast<std::size_t> (row)];
        if (preset.name.empty() || preset.pack.empty())
            continue;
        // Asked again for each preset, because the one before has just taken a slot: with 5 as the
        // next slot, three presets go to 5, 6 and 7. When the playlist is full the rest are logged
        // and left out, while those already added stay.
        const int slot = GetNextPresetIndexAvailable (static_cast<std::uint32_t> (playlist));
        if (slot < 0 || slot > kLastPlaylistIdx)
        {
            logger().buildLog ("preset", eLogWarning, "Cannot add preset idx ", slot, " on playlist ", playlist);
            continue;
        }
        logger().buildLog ("preset", eLogNotice, "Add preset ", preset.getDataId().ToString(), " on playlist ",
                           playlist, " at the end - idx:", slot);
        mController.AddPresetToPlaylist (mController.getPresetPath (preset.getDataId()), playlist, slot);
    }
    repaint();
}

void PlaylistComponent::DraggingPlaylist (const SourceDetails& details)
{
    const int target = GetButtonIdxOnDrop (details);
    if (IsDropPlaylistAvailable (details) == -1)
    {
        mDraggingLine->setVisible (false);
    }
    else
    {
        // An idx was offered, so target is at least 1 and names an existing entry.
        const auto& entry = *mComponents[static_cast<std::size_t> (target)];
        mDraggingLine->setBounds (0, entry.getY() - 2, getWidth(), 5);
        mDraggingLine->SetBackgroundColor (mItemActiveColour);
        mDraggingLine->setVisible (true);
        mDraggingLine->toFront (false);
    }
    repaint();
}

void PlaylistComponent::DropPlaylist (const SourceDetails& details)
{
    mDraggingLine->setVisible (false);
    PresetBrowserController::SDBPlaylistInfo moved{"", -1};
    // Looks for the source among the playlist entries. A drag that did not start on one of them
    // leaves idx -1, and nothing is moved.
    for (int i = 0; i + 1 < mComponentsNumber; ++i)
        if (details.sourceComponent.get() == mComponents[static_cast<std::size_t> (i)].get())
            moved = GetPlaylist (static_cast<std::uint32_t> (i));
    const int newIdx = IsDropPlaylistAvailable (details);
    if (newIdx == -1 || moved.idx < 0)
    {
        repaint();
        return;
    }
    mController.UpdatePlaylistIdx (moved.name, moved.idx, newIdx);
    const std::uint32_t selected = mSelectedPlaylist;

    std::vector<std::string> names;
    for (const auto& playlist : mController.GetPlaylists())
        names.push_back (playlist.name);
    // The number of playlists is unchanged, so without this ReloadComponents would return early
    // and keep the old order.
    removeAllEntries();
    ReloadComponents (names, true);

    mSelectedPlaylist = kNone;
    // The selection follows the moved playlist: if idx 5 was selected and moves to 3, then 3 is
    // selected. Another selected idx is kept.
    SelectPlaylistOnGuiSide (selected == static_cast<std::uint32_t> (moved.idx) ? static_cast<std::uint32_t> (newIdx)
                                                                                : selected);
    mSignalMouseDownVoid();
    repaint();
}

bool PlaylistComponent::isInterestedInDragSource (const SourceDetails& details)
{
    const std::string description = details.description.toString().toStdString();
    return description == kPresetDrag || description == kPlaylistDrag;
}

void PlaylistComponent::itemDragMove (const SourceDetails& details)
{
    const std::string description = details.description.toString().toStdString();
    if (description == kPresetDrag)
        DraggingPreset (details);
    else if (description == kPlaylistDrag)
        DraggingPlaylist (details);
}

void PlaylistComponent::itemDropped (const SourceDetails& details)
{
    const std::string description = details.description.toString().toStdString();
    if (description == kPresetDrag)
        DropPresetIntoPlaylist (details);
    else if (description == kPlaylistDrag)
        DropPlaylist (details);
    // Sent after either kind of drop, even one that changed nothing.
    mSignalUpdatePresetInfo();
}

void PlaylistComponent::itemDragExit (const SourceDetails&)
{
    // No further move arrives once the drag has left, so the highlight and the line are removed
    // here.
    restoreBackgrounds();
    mDraggingLine->setVisible (false);
    repaint();
}

void PlaylistComponent::InitAfterAllGUILoaded (SmartComponent* root)
{
    if (mDeleteDialog == nullptr && root != nullptr)
        mDeleteDialog = dynamic_cast<OkCancelDialog*> (root->GetChild (sDeleteDialogName, true, 0));
    // A null root, a child that is not found and one of another type all end here, before the base
    // class is initialised.
    if (mDeleteDialog == nullptr)
        throw CException ("Missing mandatory delete dialog in PresetBrowser", __FILE__, __LINE__);
    SmartFilledComponent::InitAfterAllGUILoaded (root);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
