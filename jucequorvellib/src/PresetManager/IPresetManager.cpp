/*
 * Keeps the current preset and its modified flag in step with the parameter wrapper, the preset
 * files, the catalogue and the listeners. Load sends values to the wrapper before the preset
 * becomes current; Save takes them from the wrapper, writes the file and only then updates the
 * current preset. Changes are announced through myPostMessage and reach the listeners in
 * DeliverNotification. mNotificationLock covers the listener set, the message listener and the
 * last notified pair, not the preset state. The editing members work on the whole preset or on one
 * of its slots, as mSlotEdited selects.
 */
#include "PresetManager/IPresetManager.h"

#include "CException.h"
#include "CLog.h"
#include "CTiming.h"
#include "jucequorvellib/src/Preset/PresetNames.h"

#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
constexpr const char* kCategory = "preset";

bool isProductPreset (const PresetData& preset) noexcept
{
    return preset.id.instrument == kInstrumentToneField;
}

// Values in source win and names found only in destination stay, which lets one slot's values be
// merged without losing the others.
template <class Map>
void overwriteValues (Map& destination, const Map& source)
{
    for (const auto& [name, value] : source)
        destination[name] = value;
}

/** Lowers the loading parameters however the scope is left. */
class ScopedLoadingPreset
{
public:
    ScopedLoadingPreset (IPresetManager& manager, std::uint32_t slot)
        : mManager (manager)
        , mSlot (slot)
    {
        mManager.SetLoadingPreset (true, mSlot);
    }

    ~ScopedLoadingPreset() { mManager.SetLoadingPreset (false, mSlot); }

private:
    IPresetManager& mManager;
    // Taken once on entry, so the destructor lowers the same slot that was raised even if the
    // edited slot changes in between.
    const std::uint32_t mSlot;

    JUCE_DECLARE_NON_COPYABLE (ScopedLoadingPreset)
};
} // namespace

IPresetManager::IPresetManager()
    : mLoader (*this)
{
}

// The timer stops before anything is torn down, so it cannot fire into a manager without its
// parts. The message listener is released under the lock because myPostMessage creates and uses it
// under that lock.
IPresetManager::~IPresetManager()
{
    mLoader.stopTimer();
    mPresetParamWrapper.reset();
    {
        std::lock_guard<std::mutex> lock (mNotificationLock);
        mMessageListener.reset();
    }
    mBrowserController.reset();
}

std::string IPresetManager::GetInstrumentVersion (InstrumentId id)
{
    // The qualification selects the free function; the bare name would find this member and
    // recurse without end.
    return JuceQuorvelLib::GetInstrumentVersion (id);
}

bool IPresetManager::PreLoad (const PresetData&, std::uint32_t)
{
    return true;
}

// Reports that there is no value and leaves the caller's variable as it was.
bool IPresetManager::GetPrefGuiValue (const std::string&, float&) const
{
    return false;
}

void IPresetManager::SetPrefGuiValue (const std::string&, float)
{
}

//==============================================================================
void IPresetManager::AddListener (IListener* listener)
{
    std::lock_guard<std::mutex> lock (mNotificationLock);
    // A set of plain pointers: adding a listener twice registers it once, and the manager does not
    // own it, so it must be removed before it is destroyed.
    mListeners.insert (listener);
}

void IPresetManager::RemoveListener (IListener* listener)
{
    // This does not wait for a callback already running on another thread, because
    // DeliverNotification calls listeners without holding the lock.
    std::lock_guard<std::mutex> lock (mNotificationLock);
    mListeners.erase (listener);
}

void IPresetManager::NotifyPresetModified (const PresetDataId& id, bool flag)
{
    {
        std::lock_guard<std::mutex> lock (mNotificationLock);
        // Without listeners nothing is stored either, so the last notified pair keeps its earlier
        // values.
        if (mListeners.empty())
            return;

        // Only the latest pair is kept. If two changes are posted from another thread before the
        // first is delivered, both deliveries carry the second identity and flag.
        mLastNotifiedId = id;
        mLastNotifiedFlag = flag;
    }

    // Called after the block above has released the mutex: myPostMessage takes the same one, and
    // it is not recursive.
    myPostMessage (IPresetManagerMessageListener::kPresetModified);
}

void IPresetManager::myPostMessage (IPresetManagerMessageListener::MessageIds id)
{
    // Without a message manager (the audio processor's short-lived managers)
    // there is no message thread to deliver on, and no listener to tell.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr)
        return;

    const bool onMessageThread = messageManager->isThisTheMessageThread();

    std::unique_lock<std::mutex> lock (mNotificationLock);
    if (mMessageListener == nullptr)
        mMessageListener = std::make_unique<IPresetManagerMessageListener> (*this);

    // On the message thread the listeners run before this call returns, so callers must have
    // finished their state change by then. The lock is released first because DeliverNotification
    // takes the same mutex.
    if (onMessageThread)
    {
        auto* listener = mMessageListener.get();
        lock.unlock();
        const IPresetManagerMessageListener::Message message (id);
        listener->handleMessage (message);
        return;
    }

    // JUCE takes ownership of the message. Posting happens under the lock, so the destructor
    // cannot release the listener in the middle of it.
    mMessageListener->postMessage (new IPresetManagerMessageListener::Message (id));
}

void IPresetManager::DeliverNotification (IPresetManagerMessageListener::MessageIds id)
{
    // Listeners are called from copies taken under the lock, which leaves them free to add or
    // remove listeners. One added during delivery is not told until the next notification.
    std::set<IListener*> listeners;
    PresetDataId notifiedId;
    bool notifiedFlag = false;
    {
        std::lock_guard<std::mutex> lock (mNotificationLock);
        listeners = mListeners;
        notifiedId = mLastNotifiedId;
        notifiedFlag = mLastNotifiedFlag;
    }

    for (auto* listener : listeners)
    {
        {
            // A listener may remove another one (or itself) while we go.
            std::lock_guard<std::mutex> lock (mNotificationLock);
            if (mListeners.count (listener) == 0)
                continue;
        }

        switch (id)
        {
            case IPresetManagerMessageListener::kPresetModified:
                listener->PresetModified (notifiedId, notifiedFlag);
                break;
            case IPresetManagerMessageListener::kPresetCurrentChanged:
                listener->PresetCurrentChanged();
                break;
            case IPresetManagerMessageListener::kPresetManagerChanged:
                listener->PresetManagerChanged();
                break;
            default:
                return;
        }
    }
}

PresetDataId IPresetManager::GetLastNotifiedPresetDataId() const
{
    std::lock_guard<std::mutex> lock (mNotificationLock);
    return mLastNotifiedId;
}

bool IPresetManager::GetLastNotifiedFlag() const
{
    std::lock_guard<std::mutex> lock (mNotificationLock);
    return mLastNotifiedFlag;
}

//==============================================================================
void IPresetManager::SetCurrentPreset (const PresetData& data, std::uint32_t slot)
{
    auto& current = mState.mCurrentPreset;

    // A whole preset, or a Single whatever its slot, replaces the current preset entirely and
    // clears the modified flag. Any other preset is merged into its slot below, and the modified
    // flag stays as it is.
    if (slot == 0 || data.id.mode == PresetDataId::Single)
    {
        current = data;
        if (slot == 0)
            matchGroupsToChildren();
        mState.mModified = false;
        myPostMessage (IPresetManagerMessageListener::kPresetCurrentChanged);
        return;
    }

    // Without children there is no slot to put the preset in, so the current preset is converted
    // first.
    if (current.children.empty())
        PresetData::ConvertPresetToTonefieldSlot (current, slot, data.id.mode);

    matchGroupsToChildren();

    // Slots count from 1 and children from 0, so slot 2 is index 1. Slot 0 has returned above, so
    // the subtraction cannot wrap.
    const std::size_t index = slot - 1;
    // Tested before the slot is removed: slot 3 with 2 children gives index 2 and throws while the
    // existing slots still hold their contents.
    if (index >= current.children.size())
        throw std::out_of_range ("SetCurrentPreset: slot " + std::to_string (slot) + " beyond the "
                                 + std::to_string (current.children.size()) + " children of the current preset");

    PresetData::RemoveSlot (current, slot);

    // The incoming preset may have fewer children or groups than the slot number; the slot then
    // keeps what RemoveSlot left there.
    if (index < data.children.size())
        current.children.at (index) = data.children[index];
    if (index < data.childGroups.size())
        current.childGroups.at (index) = data.childGroups[index];

    overwriteValues (current.floatValues, data.floatValues);
    overwriteValues (current.dataValues, data.dataValues);

    myPostMessage (IPresetManagerMessageListener::kPresetCurrentChanged);
}

// Sets the identity without loading values, touching the modified flag or telling listeners. For
// the kInstrumentToneField product, another instrument's preset is wrapped: the current preset
// becomes a product Single with the passed identity as its first child and an empty second one. A
// product preset that is not a Single keeps its children.
void IPresetManager::UpdateCurrentPresetDataId (const PresetDataId& id, InstrumentId product)
{
    auto& current = mState.mCurrentPreset;
    current.id = id;

    if (product != kInstrumentToneField)
        return;

    if (current.id.instrument == kInstrumentToneField && current.id.mode != PresetDataId::Single)
        return;

    if (current.id.instrument != kInstrumentToneField)
    {
        current.id.mode = PresetDataId::Single;
        current.id.instrument = kInstrumentToneField;
    }

    current.children.resize (2);
    // The child takes the identity as passed, since current.id may already carry the product's
    // instrument instead.
    current.children[0] = id;
    current.children[1] = PresetDataId();
}

// Changes only the mode and the name; the pack, the children and the values stay. The result
// counts as modified because no file holds it under this identity yet.
void IPresetManager::ConvertSingleToMultiUsingSlots()
{
    auto& current = mState.mCurrentPreset;
    logger().buildLog (kCategory, eLogNotice, "Convert Single On Slot 1 To Multi ", current.id.ToString());

    current.id.mode = PresetDataId::Multi;
    current.id.name = kNewMulti;
    mState.mModified = true;
    myPostMessage (IPresetManagerMessageListener::kPresetCurrentChanged);
}

bool IPresetManager::Load (const PresetData& data, std::uint32_t slot)
{
    CheckIfPresetParamWrapperValid();
    mPresetParamWrapper->UpdateFlagsToLoadPreset();

    // A preset without name or pack is refused before any value is loaded, so the current preset
    // and the parameters stay as they are.
    if (data.id.name.empty() || data.id.pack.empty())
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE,
                           "can not load a preset that has no bank nor preset name : ", data.id.ToString());
        return false;
    }

    const CTiming timing ("IPresetManager: Load Preset " + data.ToStringVerbose(), true);
    // The wrapper goes first: SetCurrentPreset may call listeners at once, and they should find
    // the new values. If the wrapper throws, the old preset remains current.
    mPresetParamWrapper->LoadAllParametersFromPreset (data, slot);
    SetCurrentPreset (data, slot);
    return true;
}

bool IPresetManager::Save (const PresetData& data, std::uint32_t slot)
{
    CheckIfPresetParamWrapperValid();
    mPresetParamWrapper->UpdateFlagsToSaveInPreset();

    // The values come from the live parameters; data supplies only the identity, the children and
    // their groups, so any values it carries are not written.
    PresetData result = mPresetParamWrapper->LoadAllParametersIntoPreset (slot);
    result.id = data.id;
    result.children = data.children;
    result.childGroups = data.childGroups;

    // After a failed write the current preset and its modified flag are untouched, so the edits
    // still show as unsaved.
    if (! SavePresetFileAndUpdatePresetList (result, slot))
        return false;

    SetCurrentPreset (result, slot);
    return true;
}

// Gives the form in which a preset reaches the disk. Saving and importing both go through it, so
// they agree on identity and folder. The factory flag survives only in sound design mode.
PresetData IPresetManager::GetPresetAsSaved (const PresetData& data, std::uint32_t slot) const
{
    PresetData copy = data;
    if (! IsSoundDesignModeActive())
        copy.id.factory = false;

    PresetData::ConvertTonefieldSlotToPluginSingle (copy, slot);
    PresetData::SetInstrumentVariationIdx (copy);
    return copy;
}

std::string IPresetManager::GetInstrumentFolder (InstrumentId instrument) const
{
    return mPresetsRoot + "/" + GetStandardFolderName (instrument);
}

bool IPresetManager::SavePresetFileAndUpdatePresetList (const PresetData& data, std::uint32_t slot)
{
    const PresetData copy = GetPresetAsSaved (data, slot);
    const std::string folder = GetInstrumentFolder (copy.id.instrument);

    if (! copy.SaveToFile (folder))
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "could not save to file ", copy.id.ToString());
        return false;
    }

    // The catalogue hears of the preset only once its file exists. Without a catalogue the save
    // still succeeds.
    if (mBrowserController != nullptr)
        mBrowserController->addNewPreset (copy.id, copy.id.GetFilePath (folder), 0, true);

    return true;
}

void IPresetManager::SetPresetName (const std::string& name, std::uint32_t slot)
{
    auto& children = mState.mCurrentPreset.children;
    // Zero is tested first, as 0 - 1 would wrap to the largest unsigned value. The whole preset
    // cannot be renamed here, only a slot.
    if (slot == 0 || slot - 1 >= children.size())
        return;

    auto& child = children[slot - 1];
    // An empty name is not stored, but listeners are still told, so a view showing the empty text
    // can return to the kept name.
    if (name.empty())
    {
        NotifyPresetModified (child, true);
        return;
    }

    if (name == child.name)
        return;

    child.name = name;
    mState.mModified = true;
    NotifyPresetModified (child, true);
}

void IPresetManager::ModifyParameter (std::uint32_t, std::uint32_t child)
{
    mState.mModified = true;

    const auto& current = mState.mCurrentPreset;
    // The signed reading turns values such as 0xFFFFFFFF into -1, meaning no particular child.
    // Here child counts from 0: in a Multi with 4 children, 2 notifies children[2] with true,
    // while 4 or -1 notifies the whole preset with false.
    const auto part = static_cast<std::int32_t> (child);
    if (part >= 0 && current.id.mode == PresetDataId::Multi && child < current.children.size())
        NotifyPresetModified (current.children[child], true);
    else
        NotifyPresetModified (current.id, false);
}

std::string IPresetManager::GetModifiedText() const
{
    return mState.mModified ? kModifiedTxt : std::string();
}

//==============================================================================
void IPresetManager::CheckIfPresetParamWrapperValid() const
{
    if (mPresetParamWrapper == nullptr)
        QUORVEL_THROW ("You need to define a mPresetParamWrapper to use this function ");
}

// False without a catalogue, for an identity it has no path for, or when the file cannot be read.
// In the first two cases out is untouched.
bool IPresetManager::GetPresetDataFromDB (const PresetDataId& id, PresetData& out) const
{
    if (mBrowserController == nullptr)
        return false;

    const std::string path = mBrowserController->getPresetPath (id);
    if (path.empty())
        return false;

    return PresetData::ReadPresetFile (path, out, true);
}

void IPresetManager::AttachPresetBrowserController (std::unique_ptr<IPresetCatalogue> controller)
{
    // The old catalogue is destroyed first, so its destructor never runs while the member already
    // holds the new one.
    mBrowserController.reset();
    mBrowserController = std::move (controller);
}

IPresetCatalogue& IPresetManager::GetPresetBrowserController() const
{
    // For callers that cannot go on without a catalogue; the members that can do without one test
    // the pointer instead.
    if (mBrowserController == nullptr)
        throw std::runtime_error ("The preset Browser Controller hasn't been created yet");
    return *mBrowserController;
}

void IPresetManager::ResetDB()
{
    mBrowserController.reset();
}

std::string IPresetManager::GetNewPresetName (const std::string& name) const
{
    // Qualified because the member of the same name, which takes one argument, would hide the free
    // function.
    return JuceQuorvelLib::GetNewPresetName (mBrowserController.get(), name);
}

std::string IPresetManager::GetNewBankName (const std::string& name) const
{
    return JuceQuorvelLib::GetNewBankName (mBrowserController.get(), name);
}

bool IPresetManager::IsPresetOnDB (const PresetDataId& id) const
{
    return JuceQuorvelLib::IsPresetOnDB (mBrowserController.get(), id);
}

//==============================================================================
// The edited level.

void IPresetManager::matchGroupsToChildren()
{
    auto& current = mState.mCurrentPreset;
    // New groups start empty, and groups beyond the last child are dropped. Growing may move the
    // groups, so references into childGroups must be fetched again afterwards.
    current.childGroups.resize (current.children.size());
}

// True only for a product preset whose edited slot exists. With 2 children, slots 1 and 2 qualify,
// while 0, 3 and values that turn negative when read as signed mean the whole preset.
bool IPresetManager::isEditingSlot() const noexcept
{
    const auto& current = mState.mCurrentPreset;
    const auto edited = static_cast<std::int32_t> (mSlotEdited);
    return isProductPreset (current) && edited > 0 && mSlotEdited <= current.children.size();
}

// The reference points into the current preset: it is valid only until the children list is
// resized or replaced.
PresetDataId& IPresetManager::GetEditedPresetDataId()
{
    auto& current = mState.mCurrentPreset;
    return isEditingSlot() ? current.children[mSlotEdited - 1] : current.id;
}

std::vector<PresetDataId>& IPresetManager::GetEditedPresetChild()
{
    auto& current = mState.mCurrentPreset;
    // Editing the whole preset, the parts are its children; editing a slot, they are that slot's
    // group, so slot 2 uses childGroups[1].
    if (! isEditingSlot())
        return current.children;

    // Presets from old archives carry no groups; the slot's group must exist.
    if (current.childGroups.size() < current.children.size())
        matchGroupsToChildren();
    return current.childGroups[mSlotEdited - 1];
}

void IPresetManager::UpdateCurrentEditedPresetChild (const std::vector<PresetDataId>& list)
{
    auto& current = mState.mCurrentPreset;

    // A chosen slot that does not exist, such as 3 with 2 children, drops the list rather than
    // overwrite the slot identities. The preset is still marked modified and listeners are told.
    if (isProductPreset (current) && mSlotEdited != 0)
    {
        if (isEditingSlot())
            GetEditedPresetChild() = list;
    }
    else
    {
        current.children = list;
    }

    mState.mModified = true;
    NotifyPresetModified (current.id, false);
}

void IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti (bool copyValues)
{
    // Groups first: growing them may move them, and the edited list may be one of them.
    if (mState.mCurrentPreset.childGroups.size() != mState.mCurrentPreset.children.size())
        matchGroupsToChildren();

    auto& identity = GetEditedPresetDataId();
    logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Convert Single To Multi ", identity.ToString());

    // Already a Multi: nothing changes and no listener is told.
    if (identity.mode == PresetDataId::Multi)
        return;

    auto& parts = GetEditedPresetChild();
    // Copied while the mode is still Single, so each part remains a Single after the identity
    // itself turns into a Multi. An instrument with 4 children gets 4 equal parts.
    const PresetDataId single = identity;
    parts.assign (GetNbChildrenInMulti (single.instrument), single);

    // Editing the whole preset, the part list is the children list: keep the
    // groups as long, without losing the groups already there.
    if (mState.mCurrentPreset.childGroups.size() != mState.mCurrentPreset.children.size())
        matchGroupsToChildren();

    // Looked up again because the assignment above may have changed the children list, on which
    // the choice of the edited level depends.
    auto& convertedIdentity = GetEditedPresetDataId();
    convertedIdentity.mode = PresetDataId::Multi;

    const auto nbParts = GetEditedPresetChild().size();
    if (copyValues && nbParts >= 2)
    {
        // Part 0 already has the sound, so it is the source for the rest: with 4 parts the copies
        // go from 0 to 1, 2 and 3. Without copyValues the parts share the identity but their
        // values stay as they were.
        for (std::size_t part = 1; part < nbParts; ++part)
        {
            const ScopedLoadingPreset loading (*this, mSlotEdited);
            CheckIfPresetParamWrapperValid();
            mPresetParamWrapper->UpdateFlagsToLoadPreset();
            mPresetParamWrapper->CopyDataInModelFromOneChildToAnotherChild (0, static_cast<std::uint32_t> (part),
                                                                            mSlotEdited);
        }
    }

    SetPresetMode (mSlotEdited);
    myPostMessage (IPresetManagerMessageListener::kPresetCurrentChanged);
}

void IPresetManager::ConvertCurrentEditedPresetFromMultiToSingle()
{
    auto& identity = GetEditedPresetDataId();
    logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Convert Multi To Single ", identity.ToString());

    // Only the mode changes; the part list is kept. Unlike the opposite conversion, this one has
    // no early return, so listeners are told even if the preset was a Single already.
    identity.mode = PresetDataId::Single;
    SetPresetMode (mSlotEdited);
    myPostMessage (IPresetManagerMessageListener::kPresetCurrentChanged);
}

bool IPresetManager::CopyDataInModelFromOneChildToAnotherChild (int from, int to)
{
    // Raised before the wrapper check, so an exception from that check or from the copy still
    // lowers the loading state. Failure shows only as an exception, as the return value is always
    // true.
    const ScopedLoadingPreset loading (*this, mSlotEdited);
    CheckIfPresetParamWrapperValid();
    // A part is copied as a preset loads it: without the preset's flags the wrapper lists the
    // parameters of whatever it did last (a host's state, or nothing yet) and copies those.
    mPresetParamWrapper->UpdateFlagsToLoadPreset();
    mPresetParamWrapper->CopyDataInModelFromOneChildToAnotherChild (static_cast<std::uint32_t> (from),
                                                                    static_cast<std::uint32_t> (to), mSlotEdited);
    return true;
}

bool IPresetManager::LoadSingleFromFileIntoModel (const PresetDataId& id, std::uint32_t from, std::uint32_t to)
{
    const ScopedLoadingPreset loading (*this, mSlotEdited);
    CheckIfPresetParamWrapperValid();
    mPresetParamWrapper->UpdateFlagsToLoadPreset();
    if (! mPresetParamWrapper->LoadSingleFromFileIntoModel (id, from, to, mSlotEdited))
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "the preset file could not be read, part ", to,
                           " unchanged: ", id.ToString());
        return false;
    }

    // The part takes the new identity only after its values have arrived, so a failed read leaves
    // both as they were. A part number beyond the list records no identity.
    auto& parts = GetEditedPresetChild();
    if (to < parts.size())
        parts[to] = id;

    return true;
}

PresetData IPresetManager::CreateSinglePresetFromOneChildOfCurrentState (const PresetDataId& id, int part)
{
    CheckIfPresetParamWrapperValid();

    PresetData result;
    // Read into a separate preset, so a file that fails halfway leaves result at its defaults. The
    // outcome then holds only the model's values and has no identity from the file.
    PresetData fromFile;
    if (GetPresetDataFromDB (id, fromFile))
        result = std::move (fromFile);

    PresetData model =
        mPresetParamWrapper->CreatePresetDataFromModelForASingle (static_cast<std::uint32_t> (part), mSlotEdited);
    model.id = result.id;
    // The part's values are moved to child 0 before the merge, so that they meet the values of the
    // Single read from the file. For part 2, child 2 becomes child 0.
    PresetData::ConvertPresetChildXToChildY (model, static_cast<std::uint32_t> (part), 0);
    PresetData::AddFloatAndDataValues (result, model);

    // Whatever the file held, the result is a Single without parts or groups, under the name and
    // pack read from the file.
    result.id.mode = PresetDataId::Single;
    result.children.clear();
    result.childGroups.clear();
    return result;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
