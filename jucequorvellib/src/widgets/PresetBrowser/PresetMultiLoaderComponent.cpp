/*
 * Manages one row of controls for each part of a multi, groups the parts that show the same preset
 * and applies a choice made on one row to its whole group. Notifications from the preset manager
 * refill the rows, regroup them and tell listeners which parts are active. A choice takes one of
 * two paths: it is written into the model at once or, for the product's own multi, loaded slot by
 * slot through a queue that moves on as each load ends. The rows have to be bound before the other
 * methods have anything to work on.
 */
#include "widgets/PresetBrowser/PresetMultiLoaderComponent.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SignalConnector.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "widgets/controls/Button.h"
#include "widgets/containers/PopupMenuRunner.h"
#include "widgets/PresetBrowser/PresetLoaderComponent.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string PresetMultiLoaderComponent::sTagNode = "presetmultiloader";
const std::string PresetMultiLoaderComponent::sTagAttribute_NbChild = "nb-child";

const std::string PresetMultiLoaderComponent::sSignal_ChildrenState_Changed = "Children_State_Changed";
const std::string PresetMultiLoaderComponent::sSignal_CurrentGroupChanged_PresetName = "CurrentGroupChanged_PresetName";
const std::string PresetMultiLoaderComponent::sSignal_CurrentGroupChanged_Id = "CurrentGroupChanged_Id";

const std::string PresetMultiLoaderComponent::sSlot_PresetChanged = "presetchanged";
const std::string PresetMultiLoaderComponent::sSlot_EditPreviousGroup = "EditPreviousGroup";
const std::string PresetMultiLoaderComponent::sSlot_EditNextGroup = "EditNextGroup";

// These are prefixes: the row's number is appended to find the child.
const std::string PresetMultiLoaderComponent::sChildPresetSingle = "PresetMultiLoader_Preset_Single";
const std::string PresetMultiLoaderComponent::sChildButtonSingle = "PresetMultiLoader_Button_Single";
const std::string PresetMultiLoaderComponent::sChildButtonPrevious = "PresetMultiLoader_Button_previous";
const std::string PresetMultiLoaderComponent::sChildButtonNext = "PresetMultiLoader_Button_next";
const std::string PresetMultiLoaderComponent::sChildButtonSave = "PresetMultiLoader_Button_save";
const std::string PresetMultiLoaderComponent::sChildGroup = "PresetMultiLoader_SC_Group";

namespace
{
constexpr const char* kCategory = "gui";
const std::string kAssignTo = "Assign To";
const std::string kCreateNewGroup = "Create New group";

// Preset names are UTF-8 in std::string, so they are converted explicitly to keep characters
// outside ASCII intact.
juce::String textOf (const std::string& text)
{
    return juce::String::fromUTF8 (text.c_str());
}

// Compares name and pack only, so two ids that differ in another member still count as the same
// preset.
bool samePreset (const PresetDataId& a, const PresetDataId& b)
{
    return a.name == b.name && a.pack == b.pack;
}
} // namespace

// A negative part count becomes 0, which gives an element without rows. Signals and slots are
// registered before the children are bound, because UpdateAfterChildrenLoading connects the
// loaders to a slot by its name.
PresetMultiLoaderComponent::PresetMultiLoaderComponent (const std::string& title, IPresetManager& presetManager,
                                                        unsigned uiSlot, int partCount, InstrumentId product)
    : SmartComponent (title)
    , ISmartComponentListener (title + "_Listener")
    , mPresetManager (presetManager)
    , mUISlot (uiSlot)
    , mPartCount (std::max (0, partCount))
    , mProduct (product)
{
    using namespace DeclarativeUI;
    RegisterSignal (sSignal_ChildrenState_Changed, e_void_int_int, &mSignalChildrenStateChanged);
    RegisterSignal (sSignal_CurrentGroupChanged_PresetName, e_void_string, &mSignalCurrentGroupPresetName);
    RegisterSignal (sSignal_CurrentGroupChanged_Id, e_void_string, &mSignalCurrentGroupId);

    RegisterSlot (sSlot_PresetChanged, std::function<void (const std::string&)> ([this] (const std::string& loaderName)
                                                                                 { OnPresetChanged (loaderName); }));
    RegisterSlot (sSlot_EditPreviousGroup, std::function<void (const std::string&)> ([this] (const std::string&)
                                                                                     { EditNextGroup (-1); }));
    RegisterSlot (sSlot_EditNextGroup, std::function<void (const std::string&)> ([this] (const std::string&)
                                                                                 { EditNextGroup (1); }));

    // A notification that comes before the rows are bound walks an empty list and leaves the
    // current group at -1.
    mPresetManager.AddListener (this);
}

PresetMultiLoaderComponent::~PresetMultiLoaderComponent()
{
    mPresetManager.RemoveListener (this);
    // The rows' parts may outlive this element: none may call back into it.
    for (const auto& row : mRows)
    {
        for (auto* child : listenedChildren (row))
            child->RemoveListener (this);
        // The loader is not among the listened children: its link to this element is a signal
        // connection, which has to be undone separately.
        if (row.loader != nullptr)
            DeclarativeUI::SignalConnector (row.loader, this).Disconnect (sSignal_ComponentChanged, sSlot_PresetChanged);
    }
}

DeclarativeUI::SmartComponent* PresetMultiLoaderComponent::Create (const void* handle, const std::string& title,
                                                                   IPresetManager& presetManager,
                                                                   const DeclarativeUI::SShared& shared)
{
    const auto* node = AsXmlNode (handle);
    const int parts = ElementAttributes (node, title, shared, GetElementStyle (node, shared)).IntExpression (sTagAttribute_NbChild);
    return new PresetMultiLoaderComponent (title, presetManager, shared.mSlot, parts, shared.mProduct);
}

//==============================================================================
void PresetMultiLoaderComponent::UpdateAfterChildrenLoading()
{
    // The rows are bound once. Running this again over existing rows would add the listener and
    // the connections a second time.
    if (! mRows.empty() || mPartCount <= 0)
        return;

    // Child names count from 1 and parts from 0: with two parts, the loader ending in Single1
    // serves part 0 and the one ending in Single2 serves part 1.
    for (int number = 1; number <= mPartCount; ++number)
    {
        const std::string suffix = std::to_string (number);
        // The cast gives null for a missing child and for one of another type alike, so a row can
        // do without any of its buttons. Code that uses them has to check for null.
        const auto button = [this, &suffix] (const std::string& prefix)
        { return dynamic_cast<Button*> (GetChild (prefix + suffix, true, 0)); };

        SSingleComponent row;
        row.partIndex = number - 1;
        row.singleButton = button (sChildButtonSingle);
        row.previousButton = button (sChildButtonPrevious);
        row.nextButton = button (sChildButtonNext);
        row.saveButton = button (sChildButtonSave);
        row.groupLabel = GetChild (sChildGroup + suffix, true, 0);
        for (auto* child : listenedChildren (row))
            child->AddListener (this);

        row.loader = dynamic_cast<PresetLoaderComponent*> (GetChild (sChildPresetSingle + suffix, true, 0));
        if (row.loader == nullptr)
        {
            // A row without its loader is never kept: the element may outlive the failed build.
            for (auto* child : listenedChildren (row))
                child->RemoveListener (this);
            throw CException ("The PresetLoaderComponent has not been defined - " + sChildPresetSingle + suffix,
                              __FILE__, __LINE__);
        }
        row.loader->SetShowFilter (false);
        // The row is stored before the connection is tried. If connecting throws, the destructor
        // still finds the row and takes this listener off its children.
        mRows.push_back (row);
        if (! DeclarativeUI::SignalConnector (row.loader, this).Connect (sSignal_ComponentChanged, sSlot_PresetChanged))
            throw CException ("Cannot connect signal " + sSignal_ComponentChanged
                                  + " from PresetLoaderComponent to slot " + sSlot_PresetChanged
                                  + " from PresetMultiLoaderComponent",
                              __FILE__, __LINE__);
    }
}

void PresetMultiLoaderComponent::InitAfterAllGUILoaded (DeclarativeUI::SmartComponent* root)
{
    // The popup is searched for from the root, as it need not be a child of this element. A null
    // root ends in the same exception as a missing popup.
    if (root != nullptr)
        mSavePopup = dynamic_cast<PresetSavePopup*> (root->GetChild (PresetSavePopup::sComponentMandatoryName, true, 0));
    if (mSavePopup == nullptr)
        throw std::runtime_error ("Mandatory component preset save popup not found in PresetMultiLoaderComponent");
    // Fills the rows from the preset that is already current, without waiting for the next
    // notification.
    PresetCurrentChanged();
}

// Gives the parts of the row that are present, so that adding and removing the listener work on
// the same set. The loader is left out because it reports through its signal.
std::vector<DeclarativeUI::SmartComponent*> PresetMultiLoaderComponent::listenedChildren (const SSingleComponent& row) const
{
    std::vector<DeclarativeUI::SmartComponent*> children;
    for (auto* child : std::initializer_list<DeclarativeUI::SmartComponent*>{
             row.singleButton, row.previousButton, row.nextButton, row.saveButton, row.groupLabel})
        if (child != nullptr)
            children.push_back (child);
    return children;
}

// Clears the pointer to a part that is deleted before this element, so that later clicks, refills
// and the destructor skip it.
void PresetMultiLoaderComponent::onSmartComponentDeleted (DeclarativeUI::SmartComponent* component)
{
    for (auto& row : mRows)
    {
        if (row.singleButton == component)
            row.singleButton = nullptr;
        if (row.previousButton == component)
            row.previousButton = nullptr;
        if (row.nextButton == component)
            row.nextButton = nullptr;
        if (row.saveButton == component)
            row.saveButton = nullptr;
        if (row.groupLabel == component)
            row.groupLabel = nullptr;
    }
}

//==============================================================================
PresetDataId PresetMultiLoaderComponent::componentPreset() const
{
    // Slots count from 1: with mUISlot 2 and three children the result is children[1]. Slot 0, or
    // a slot past the list, stands for the current preset as a whole.
    const auto& current = mPresetManager.GetCurrentPreset();
    if (mUISlot >= 1 && mUISlot <= current.children.size())
        return current.children[mUISlot - 1];
    return current.id;
}

std::vector<PresetDataId> PresetMultiLoaderComponent::componentChildList() const
{
    // Follows the same numbering one level down: slot 3 takes its parts from childGroups[2], while
    // slot 0 or a slot without a group uses the preset's own children.
    const auto& current = mPresetManager.GetCurrentPreset();
    if (mUISlot >= 1 && mUISlot <= current.childGroups.size())
        return current.childGroups[mUISlot - 1];
    return current.children;
}

// The name is the key because the loader's change signal carries nothing else. An unknown name
// gives null.
PresetMultiLoaderComponent::SSingleComponent* PresetMultiLoaderComponent::rowOfLoader (const std::string& loaderName)
{
    for (auto& row : mRows)
        if (row.loader->getName().toStdString() == loaderName)
            return &row;
    return nullptr;
}

// The first row in part order speaks for its group. The result is null when no row is in the
// group.
const PresetMultiLoaderComponent::SSingleComponent* PresetMultiLoaderComponent::firstRowOfGroup (int group) const
{
    for (const auto& row : mRows)
        if (row.groupNumber == group)
            return &row;
    return nullptr;
}

void PresetMultiLoaderComponent::emitCurrentGroupName (const SSingleComponent& row)
{
    mSignalCurrentGroupPresetName (row.preset.name + mPresetManager.GetModifiedText());
}

//==============================================================================
void PresetMultiLoaderComponent::PresetManagerChanged()
{
    logger().buildLog (kCategory, eLogNotice, "PresetMultiLoaderComponent : the preset manager has changed ");
    PresetCurrentChanged();
}

void PresetMultiLoaderComponent::PresetCurrentChanged()
{
    // This has to come first: a slot load that has just ended is settled, and the preset marked as
    // modified, before the rows are refilled from the manager.
    finishSlotLoad();
    const PresetDataId preset = componentPreset();
    const std::vector<PresetDataId> children = componentChildList();
    logger().buildLog (kCategory, eLogNotice, "PresetMultiLoaderComponent : the current preset has changed ",
                       preset.ToString());

    // Without a part list there is nothing to edit part by part, so the loaders are disabled and
    // the other controls are closed.
    const bool editable = ! children.empty();
    for (auto& row : mRows)
    {
        const auto part = static_cast<std::size_t> (row.partIndex);
        // A part past the list shows the preset itself: with two children and three rows, the
        // third row gets the preset's own id.
        row.preset = part < children.size() ? children[part] : preset;
        // Shown without notification, since the signal would lead to OnPresetChanged and load
        // again what the manager already holds.
        row.loader->Update (row.preset, false);
        row.loader->setEnabled (editable);
        // The part switch stays as the description shows it.
        for (auto* shown : std::initializer_list<DeclarativeUI::SmartComponent*>{
                 row.nextButton, row.previousButton, row.saveButton, row.groupLabel})
            if (shown != nullptr)
                shown->OpenOrClose (editable ? 1 : 0);
    }
    // Groups are settled before the states go out, because a part's active flag depends on the
    // current group.
    InitGroupId();
    SendChildrenStateChanged();
}

void PresetMultiLoaderComponent::PresetModified (const PresetDataId& id, bool isChild)
{
    if (! isChild)
        return;
    // Several parts can hold the same preset, so the loop goes on after a match and marks each of
    // them.
    for (const auto& row : mRows)
    {
        if (! samePreset (row.preset, id))
            continue;
        row.loader->SetTextModified();
        if (row.groupNumber == mCurrentGroup)
            emitCurrentGroupName (row);
    }
}

void PresetMultiLoaderComponent::InitGroupId()
{
    // Stays at -1 if there are no rows.
    mCurrentGroup = -1;
    if (isMulti())
    {
        // A row joins the first group whose leader shows the same name; a row
        // without a label cannot be moved by the user, so it leads its own.
        std::vector<const SSingleComponent*> leaders;
        // A group's number is its leader's position in the list. Parts named A, B, A, all with
        // labels, get groups 0, 1, 0: the third finds its name at position 0. The pack is not
        // compared, so presets of the same name from two packs share a group.
        for (auto& row : mRows)
        {
            const auto found = row.groupLabel == nullptr
                ? leaders.end()
                : std::find_if (leaders.begin(), leaders.end(), [&row] (const SSingleComponent* leader)
                                { return leader->preset.name == row.preset.name; });
            if (found != leaders.end())
                row.groupNumber = static_cast<int> (found - leaders.begin());
            else
            {
                row.groupNumber = static_cast<int> (leaders.size());
                // The pointer stays valid because mRows does not change size inside this loop.
                leaders.push_back (&row);
            }
        }
    }
    else
    {
        for (auto& row : mRows)
            row.groupNumber = 0;
    }

    for (const auto& row : mRows)
    {
        if (row.groupLabel == nullptr)
            continue;
        // Labels count from 1 and groups from 0, so group 0 is shown as 1.
        row.groupLabel->SetText (std::to_string (row.groupNumber + 1));
        row.groupLabel->repaint();
    }
    // Each refill goes back to the first row's group, so a group picked with EditNextGroup lasts
    // only until then.
    if (! mRows.empty())
        mCurrentGroup = mRows.front().groupNumber;
}

void PresetMultiLoaderComponent::SendChildrenStateChanged()
{
    logger().buildLog (kCategory, eLogNotice, "PresetMultiLoaderComponent : send single state changed ");
    const bool multi = isMulti();
    // In a multi the parts of the current group are active together: with groups 0, 1, 0 and
    // current group 0, parts 0 and 2 send 1 and part 1 sends 0. Otherwise part 0 alone is active.
    for (const auto& row : mRows)
    {
        const bool active = multi ? row.groupNumber == mCurrentGroup : row.partIndex == 0;
        mSignalChildrenStateChanged (row.partIndex, active ? 1 : 0);
    }
    // The group's first row supplies the name. With no row in the current group neither signal is
    // sent, so receivers keep what they had.
    if (const auto* first = firstRowOfGroup (mCurrentGroup))
    {
        emitCurrentGroupName (*first);
        mSignalCurrentGroupId (std::to_string (first->groupNumber + 1));
    }
}

//==============================================================================
void PresetMultiLoaderComponent::OnPresetChanged (const std::string& loaderName)
{
    // Reached from the loader's signal and directly from stepLoader and PopupSaveOk. The loader
    // already shows the new choice while the row's preset is still the old one, and that
    // difference is what lets a refused choice be taken back.
    auto* changed = rowOfLoader (loaderName);
    if (changed == nullptr)
        return;
    const int group = changed->groupNumber;
    const auto [selected, child] = changed->loader->GetMenu().GetSelectedPresetDataId();
    // Part -1 of a multi means the multi as a whole, which does not fit into one part. A single,
    // or one numbered part of a multi, goes on.
    if (child == -1 && selected.mode == PresetDataId::Multi)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Cannot copy a complete multi into a part of a multi");
        // The loader shows what its part still holds.
        changed->loader->Update (changed->preset, false);
        return;
    }

    // This path returns without sending the states: they go out from PresetCurrentChanged once a
    // load has been carried out.
    if (isProductMulti())
    {
        // The loader holds one load at a time: the group's slots take the
        // choice one after the other, the chosen row's group as it is now.
        mQueuedParts.clear();
        // What was left of an earlier choice has just been dropped, so parts still waiting get
        // only the latest one.
        for (const auto& row : mRows)
            if (row.groupNumber == group)
                mQueuedParts.push_back (row.partIndex);
        mQueuedPreset = selected;
        mQueuedChild = child;
        startNextSlotLoad();
        return;
    }

    // The parts of the group succeed or fail one by one. A part's record changes only after its
    // load has worked, and the manager's list and the listeners are updated if at least one did.
    bool loaded = false;
    for (auto& row : mRows)
    {
        if (row.groupNumber != group)
            continue;
        // A file that can no longer be read leaves the part as it was.
        if (! mPresetManager.LoadSingleFromFileIntoModel (selected, static_cast<std::uint32_t> (child),
                                                          static_cast<std::uint32_t> (row.partIndex)))
        {
            logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "could not load ", selected.ToString(),
                               " into part ", row.partIndex);
            row.loader->Update (row.preset, false);
            continue;
        }
        row.loader->Update (selected, false);
        row.preset = selected;
        loaded = true;
    }
    if (! loaded)
        return;
    // Builds the manager's list from the rows' presets, so it has to follow the loop that sets
    // them.
    UpdateCurrentPresetMulti();
    SendChildrenStateChanged();
}

// Asked afresh at each use, because the current preset can change between a choice and the end of
// its load.
bool PresetMultiLoaderComponent::isProductMulti() const
{
    const auto& current = mPresetManager.GetCurrentPreset().id;
    return mUISlot == 0 && current.instrument == kInstrumentToneField && current.mode == PresetDataId::Multi;
}

// Starts one load at most. With parts 0, 2, 3 queued and part 0 refused, 0 is dropped, 2 starts
// loading and the method returns, leaving 3 for the call made after that load.
void PresetMultiLoaderComponent::startNextSlotLoad()
{
    while (! mQueuedParts.empty())
    {
        const int part = mQueuedParts.front();
        // Taken out before the attempt, so a refused part is not tried again and the loop comes to
        // an end.
        mQueuedParts.erase (mQueuedParts.begin());
        const auto found = std::find_if (mRows.begin(), mRows.end(), [part] (const SSingleComponent& row)
                                         { return row.partIndex == part; });
        // A slot that cannot take the choice keeps what it plays; the next one still may.
        if (found != mRows.end() && loadIntoSlot (*found, mQueuedPreset, mQueuedChild))
            return;
    }
}

bool PresetMultiLoaderComponent::loadIntoSlot (SSingleComponent& row, const PresetDataId& selected, int child)
{
    // Slots count from 1, so part 0 goes into slot 1.
    const auto slot = static_cast<std::uint32_t> (row.partIndex + 1);
    // Without a catalogue the path is empty and the choice is refused like a missing file.
    const auto* catalogue = mPresetManager.GetPresetCatalogue();
    const std::string path = catalogue != nullptr ? catalogue->getPresetPath (selected) : std::string();
    // The loader empties a slot whose file does not open: a preset that went
    // since it was listed must leave the slot as it is. A row past the
    // product's slots has none to load into.
    std::error_code error;
    auto& loader = mPresetManager.GetLoader();
    // The order matters: the loader is prepared only after the slot, the path and the file have
    // passed. With the error code, a failing file check gives false instead of throwing. The last
    // argument counts parts from 1: child -1 and child 0 both give 1, child 2 gives 3.
    const bool prepared = slot <= GetNbChildrenInMulti (mProduct) && ! path.empty()
        && std::filesystem::is_regular_file (path, error)
        && loader.InitPresetToLoad (slot, path, mProduct,
                                    static_cast<std::uint32_t> (std::max (child, 0) + 1))
            == PresetLoader::kReady;
    if (! prepared)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "could not load ", selected.ToString(), " into slot ",
                           slot);
        row.loader->Update (row.preset, false);
        return false;
    }

    // The row shows at once what its slot is going to play; the other parts
    // keep theirs until the load tells the whole preset again.
    mAwaitedSlot = slot;
    // The comparison in finishSlotLoad needs the id that the loader is going to put into the slot,
    // so that id is kept and not the one selected. Both awaited values are set before the load
    // starts, so its notification can be recognised however soon it comes.
    mAwaitedPreset = loader.GetPresetLoading().children.at (slot - 1);
    row.preset = mAwaitedPreset;
    row.loader->Update (row.preset, false);
    loader.StartLoadingPreset();
    return true;
}

void PresetMultiLoaderComponent::finishSlotLoad()
{
    // Slots count from 1, so 0 is free to mean that no load is awaited.
    if (mAwaitedSlot == 0)
        return;
    const auto& current = mPresetManager.GetCurrentPreset();
    // The load has arrived when the product's multi is still current and its slot holds the
    // awaited preset: for slot 2, children[1] is compared.
    const bool arrived = isProductMulti() && mAwaitedSlot <= current.children.size()
        && current.children[mAwaitedSlot - 1] == mAwaitedPreset;
    const auto& loader = mPresetManager.GetLoader();
    // Another load may have replaced this one before it ran: then it never comes.
    const bool pending = loader.GetSlot() == mAwaitedSlot && loader.GetPresetLoading().id.name == mAwaitedPreset.name;
    // The current preset can be notified for other reasons while the load is still to come, and
    // such a call leaves the wait as it is.
    if (! arrived && pending)
        return;
    // Cleared before the notification below, so that a call leading back here finds nothing
    // awaited, and so that the deferred start can tell whether a newer load is under way.
    mAwaitedSlot = 0;
    if (! arrived)
    {
        // Another load took the loader: the rest of the group keeps what it plays.
        mQueuedParts.clear();
        return;
    }
    // The multi no longer holds what its file does. Its part list is the
    // slots' own, which the load has written: only the flag changes.
    mPresetManager.GetState().mModified = true;
    // Reported as a change of the whole preset and not of a child, so this element's own
    // PresetModified ignores it.
    mPresetManager.NotifyPresetModified (current.id, false);
    // This runs inside the loader's load, which forgets its pending preset
    // once it returns: the next slot's load starts after it, unless a new
    // choice has started one meanwhile.
    if (! mQueuedParts.empty())
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<PresetMultiLoaderComponent> (this)]
                                         {
                                             // The element may be gone when the message is
                                             // handled, in which case the pointer is null. A slot
                                             // awaited by then belongs to a newer choice, and the
                                             // end of that load moves the queue on.
                                             if (safe != nullptr && safe->mAwaitedSlot == 0)
                                                 safe->startNextSlotLoad(); });
}

void PresetMultiLoaderComponent::UpdateCurrentPresetMulti()
{
    // Starts from the manager's own list so that entries without a row survive: with eight entries
    // and four rows, entries 0 to 3 are replaced and 4 to 7 stay. Rows past the list are left out.
    std::vector<PresetDataId> list = mPresetManager.GetEditedPresetChild();
    for (std::size_t i = 0; i < list.size() && i < mRows.size(); ++i)
        list[i] = mRows[i].preset;
    mPresetManager.UpdateCurrentEditedPresetChild (list);
}

//==============================================================================
void PresetMultiLoaderComponent::onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // Null has to be turned away first, because an absent button is null too and would match it.
    if (component == nullptr)
        return;
    // Rows are appended in part order from 0, so a row's position is also its part index.
    for (std::size_t position = 0; position < mRows.size(); ++position)
    {
        auto& row = mRows[position];
        // This button needs no action here: its toggle state is read when EditNextGroup looks for
        // a group.
        if (component == row.singleButton)
            return;
        if (component == row.groupLabel)
            return openAssignMenu (row, position);
        if (component == row.previousButton)
            return stepLoader (row, false);
        if (component == row.nextButton)
            return stepLoader (row, true);
        if (component == row.saveButton)
            return openSavePopup (row, position);
    }
}

void PresetMultiLoaderComponent::stepLoader (SSingleComponent& row, bool forward)
{
    auto& menu = row.loader->GetMenu();
    const std::size_t position = forward ? menu.GetNext() : menu.GetPrevious();
    // A position past the entries means there is no preset to step to, and this also covers an
    // empty menu.
    if (position >= menu.GetEntries().size())
        return;
    // Updated without notification because the next line handles the choice directly. With the
    // signal as well, it would be handled twice.
    row.loader->Update (menu.GetEntries()[position].first, false);
    OnPresetChanged (row.loader->getName().toStdString());
}

void PresetMultiLoaderComponent::openSavePopup (const SSingleComponent& row, std::size_t position)
{
    if (mSavePopup == nullptr)
        return;
    // Remembered here because PopupSaveOk is given only the id and not the row it was opened for.
    mSavingPart = static_cast<int> (position);
    mSavePopup->Init (row.loader->GetMenu().GetSelectedPresetDataId().first, this, 0);
    mSavePopup->Open ({});
}

std::vector<PresetMultiLoaderComponent::SSingleComponent> PresetMultiLoaderComponent::GetGroupList() const
{
    // There is one record per row, indexed by group number, and a record left untouched keeps
    // group -1, which marks a free number. Groups 0, 2, 0 over three rows fill records 0 and 2 and
    // leave 1 free. Each record is a copy of the first row of its group.
    std::vector<SSingleComponent> records (mRows.size());
    for (const auto& row : mRows)
    {
        const bool held = std::any_of (records.begin(), records.end(), [&row] (const SSingleComponent& record)
                                       { return record.groupNumber == row.groupNumber; });
        if (! held && row.groupNumber >= 0 && static_cast<std::size_t> (row.groupNumber) < records.size())
            records[static_cast<std::size_t> (row.groupNumber)] = row;
    }
    return records;
}

void PresetMultiLoaderComponent::openAssignMenu (SSingleComponent& row, std::size_t position)
{
    const auto records = GetGroupList();
    juce::PopupMenu menu;
    menu.addSectionHeader (textOf (kAssignTo));
    // An item's id is its group number plus one, since 0 is what a dismissed menu returns. Group 0
    // is therefore listed as G1 under id 1.
    for (std::size_t j = 0; j < records.size(); ++j)
        if (records[j].groupNumber != -1)
            menu.addItem (static_cast<int> (j) + 1,
                          textOf ("G" + std::to_string (j + 1) + ": " + records[j].preset.name));
    menu.addSeparator();
    // A new group takes the lowest free number: with groups 0 and 2 in use over three rows, the
    // item gets id 2, which makes group 1.
    const auto firstFree = std::find_if (records.begin(), records.end(), [] (const SSingleComponent& record)
                                         { return record.groupNumber == -1; });
    // With every group in use there is no new one to make: the item shows
    // disabled, under an id that names no group (the toolkit reserves 0).
    if (firstFree != records.end())
        menu.addItem (static_cast<int> (firstFree - records.begin()) + 1, textOf (kCreateNewGroup));
    else
        menu.addItem (static_cast<int> (records.size()) + 1, textOf (kCreateNewGroup), false);

    auto options = juce::PopupMenu::Options();
    options = row.groupLabel != nullptr ? options.withTargetComponent (row.groupLabel) : options.withMousePosition();
    const int result = PopupMenuSeam::Get().Show (menu, options);
    // Covers a menu closed without a choice as well as an id that stands for no group.
    if (result < 1 || result > static_cast<int> (records.size()))
        return;

    const auto& record = records[static_cast<std::size_t> (result - 1)];
    logger().buildLog (kCategory, eLogNotice, "Assign Voice to group ", record.groupNumber, " not yet assigned");
    // The record was copied before the menu opened, so changing the row here does not alter what
    // the record says about the chosen group.
    row.groupNumber = result - 1;
    if (row.groupLabel != nullptr)
    {
        row.groupLabel->SetText (std::to_string (result));
        row.groupLabel->repaint();
    }
    // A new group has no leader to copy from, so the part keeps the preset it has.
    const int leader = record.partIndex;
    if (leader == -1)
        return;

    logger().buildLog (kCategory, eLogNotice, "Copy voice ", leader, " to ", position, " onto group ",
                       record.groupNumber);
    const PresetDataId preset = mRows[static_cast<std::size_t> (leader)].preset;
    // Shown without notification, which would start a load for the whole group. Only this part
    // changes, and it takes its data from the leader's part in the model.
    row.loader->Update (preset, false);
    row.preset = preset;
    UpdateCurrentPresetMulti();
    SendChildrenStateChanged();
    // A part moved onto the group it leads already has that group's sound.
    if (static_cast<std::size_t> (leader) != position)
        mPresetManager.CopyDataInModelFromOneChildToAnotherChild (leader, static_cast<int> (position));
}

void PresetMultiLoaderComponent::EditNextGroup (int direction)
{
    const auto records = GetGroupList();
    const auto count = static_cast<int> (records.size());
    // A group can be picked if it is in use, is not the current one and has the single button of
    // its first row switched on. A row without that button counts as switched on.
    const auto eligible = [this, &records] (int j)
    {
        const auto& record = records[static_cast<std::size_t> (j)];
        return record.groupNumber != -1 && record.groupNumber != mCurrentGroup
            && (record.singleButton == nullptr || record.singleButton->GetToggleState());
    };

    int current = -1;
    for (int j = 0; j < count; ++j)
        if (records[static_cast<std::size_t> (j)].groupNumber != -1
            && records[static_cast<std::size_t> (j)].groupNumber == mCurrentGroup)
            current = j;

    // The order to look in: from the current record on, wrapping around; the
    // whole list when the current group has no record.
    std::vector<int> order;
    const bool forward = direction > 0;
    const int start = current == -1 ? (forward ? 0 : count - 1) : current + (forward ? 1 : -1);
    const int steps = current == -1 ? count : count - 1;
    // With four records and current group 1, forward looks at 2, 3, 0 and backward at 0, 3, 2.
    // Adding the count keeps the index from going negative: one step back from 0 gives -1, then 3.
    // With no records the loop does not run, so nothing is divided by zero.
    for (int step = 0; step < steps; ++step)
        order.push_back (((start + (forward ? step : -step)) % count + count) % count);

    // If no other group can be picked, the current one stays and its states are sent once more.
    // Only when the current group has no record either does the method end without sending.
    const auto found = std::find_if (order.begin(), order.end(), eligible);
    if (found != order.end())
        mCurrentGroup = records[static_cast<std::size_t> (*found)].groupNumber;
    else if (current == -1)
    {
        logger().buildLog (kCategory, eLogNotice,
                           "PresetMultiLoaderComponent : No free group - dont change the active one's");
        return;
    }
    SendChildrenStateChanged();
}

//==============================================================================
void PresetMultiLoaderComponent::PopupSaveOk (const PresetDataId& id)
{
    // A position outside the rows saves nothing, and the call then only refreshes the rows.
    if (mSavingPart >= 0 && static_cast<std::size_t> (mSavingPart) < mRows.size())
    {
        auto& row = mRows[static_cast<std::size_t> (mSavingPart)];
        // The name and pack become the file's path: one that would leave its folder is never written.
        if (! IsSafePathElement (id.name) || ! IsSafePathElement (id.pack))
            logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "a part is not saved without a valid name and pack ",
                               id.ToString());
        else
        {
            PresetData data = mPresetManager.CreateSinglePresetFromOneChildOfCurrentState (
                row.loader->GetMenu().GetSelectedPresetDataId().first, mSavingPart);
            // The id confirmed in the popup replaces the one in the created data, so the file and
            // the list get the new name and pack.
            data.id = id;
            if (! mPresetManager.SavePresetFileAndUpdatePresetList (data, 0))
                logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "could not save the part ", id.ToString());
            else
            {
                // The row takes the new id only after the file has been written. OnPresetChanged
                // then loads the saved preset into each part of the row's group, not just the one
                // that was saved.
                row.loader->Update (id, false);
                OnPresetChanged (row.loader->getName().toStdString());
            }
        }
    }
    // Runs after a refused or failed save too, bringing the rows back in line with the manager.
    PresetCurrentChanged();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
