#pragma once

#include "jucequorvellib/src/Preset/IPresetCatalogue.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "PresetManager/IPresetManagerMessageListener.h"
#include "PresetManager/IPresetParamWrapper.h"
#include "PresetManager/PresetLoader.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
struct PresetExchangeResult;

/** The preset manager of the preset model: holds the current preset and its
    "modified" flag, tells its listeners about changes on the message thread,
    owns the catalogue, the timed loader and the bridge to the parameter model,
    loads and saves presets through that bridge and edits the parts of a multi.

    Most virtual operations are hooks with empty defaults; the plug-in's manager
    overrides them to add the engine handshake and the loading parameters.
    Everything runs on the message thread, except that a notification may be
    raised from any thread: it is then posted and delivered on the message thread. */
class IPresetManager
{
public:
    /** Told about changes of the manager, always on the message thread. */
    class IListener
    {
    public:
        virtual ~IListener() = default;

        /** The manager itself changed (e.g. its catalogue). */
        virtual void PresetManagerChanged() = 0;

        /** Another preset became current, or the current one changed its layout. */
        virtual void PresetCurrentChanged() = 0;

        /** The preset (or child) id was modified; flag true for a child of a multi. */
        virtual void PresetModified (const PresetDataId& id, bool flag)
        {
            juce::ignoreUnused (id, flag);
        }
    };

    /** The current preset and whether it was modified since it became current. */
    struct SPresetState
    {
        PresetData mCurrentPreset;
        bool mModified = false;
    };

    IPresetManager();
    virtual ~IPresetManager();

    //==============================================================================
    // Hooks the plug-in's manager overrides.

    /** The catalogue calls it after it has refreshed its database. */
    virtual void PresetDatabaseUpdated() {}

    /** Whether presets may be saved as factory presets. */
    virtual bool IsSoundDesignModeActive() const { return false; }

    virtual bool IsLoadingPreset() const { return false; }
    virtual void SetLoadingPreset (bool loading, std::uint32_t slot) { juce::ignoreUnused (loading, slot); }
    virtual void SetPresetMode (std::uint32_t slot) { juce::ignoreUnused (slot); }

    /** The version text of an instrument's presets. */
    virtual std::string GetInstrumentVersion (InstrumentId id);

    /** Makes data current: slot 0 or a Single replaces the whole preset and clears
        the modified flag; a product preset converted for slot n replaces only
        that slot's values, child and group. Throws std::out_of_range for a slot
        beyond the current children. */
    virtual void SetCurrentPreset (const PresetData& data, std::uint32_t slot);

    /** Whether the engines are ready for data; the loader polls it. */
    virtual bool PreLoad (const PresetData& data, std::uint32_t slot);

    /** Applies data to the parameters of the slot and makes it current; false
        for a preset without name or pack. Throws without a wrapper. */
    virtual bool Load (const PresetData& data, std::uint32_t slot);

    /** Saves the parameters of the slot under data's identity and makes the
        result current; false when the file could not be written. */
    virtual bool Save (const PresetData& data, std::uint32_t slot);

    /** Turns the current preset into a "New Multi". */
    virtual void ConvertSingleToMultiUsingSlots();

    /** The slot whose child is being edited (0: the whole preset). */
    virtual void SetSlotEdited (std::uint32_t slot) { mSlotEdited = slot; }

    /** Turns the edited preset into a multi of its instrument's number of parts,
        optionally giving every part the sound of part 0. */
    virtual void ConvertCurrentEditedPresetFromSingleToMulti (bool copyValues);

    /** Marks the edited preset Single; its parts and values stay. */
    virtual void ConvertCurrentEditedPresetFromMultiToSingle();

    /** Loads the catalogue's file of id into part to of the edited slot and records
        id as that part; false (logged), part and list unchanged, when the file
        cannot be read. */
    virtual bool LoadSingleFromFileIntoModel (const PresetDataId& id, std::uint32_t from, std::uint32_t to);

    /** Preferences of the user interface; none in the interface. */
    virtual bool GetPrefGuiValue (const std::string& name, float& value) const;
    virtual void SetPrefGuiValue (const std::string& name, float value);

    //==============================================================================
    // Listeners and notifications.

    /** Listeners register themselves and must remove themselves before they go. */
    void AddListener (IListener* listener);
    void RemoveListener (IListener* listener);

    /** Records id and flag as the last notified ones and tells the listeners;
        nothing at all when there is no listener. Any thread. */
    void NotifyPresetModified (const PresetDataId& id, bool flag);

    /** Tells the listeners at once on the message thread, else posts; nothing
        without a message manager. Any thread. */
    void myPostMessage (IPresetManagerMessageListener::MessageIds id);

    /** Calls the listeners for one message; the message listener's entry point. */
    void DeliverNotification (IPresetManagerMessageListener::MessageIds id);

    //==============================================================================
    // The current preset.

    const PresetData& GetCurrentPreset() const noexcept { return mState.mCurrentPreset; }
    SPresetState& GetState() noexcept { return mState; }
    const SPresetState& GetState() const noexcept { return mState; }
    bool IsPresetModified() const noexcept { return mState.mModified; }

    /** kModifiedTxt ("*") when modified, else "". */
    std::string GetModifiedText() const;

    /** The catalogue changed a preset's information; for the product a
        single-instrument identity becomes slot 1 of a product Single. */
    void UpdateCurrentPresetDataId (const PresetDataId& id, InstrumentId product);

    /** Renames child slot - 1 of the current preset. */
    void SetPresetName (const std::string& name, std::uint32_t slot);

    /** A stored parameter changed outside a load: marks the preset modified and
        notifies the child (child = the parameter's part) or the whole preset. */
    void ModifyParameter (std::uint32_t paramId, std::uint32_t child);

    std::uint32_t GetSlotEdited() const noexcept { return mSlotEdited; }

    //==============================================================================
    // The edited level: a slot of a product preset, or the whole preset.

    /** The identity being edited. */
    PresetDataId& GetEditedPresetDataId();

    /** The part list being edited. */
    std::vector<PresetDataId>& GetEditedPresetChild();

    /** Stores the new part list of the edited level, marks modified and notifies. */
    void UpdateCurrentEditedPresetChild (const std::vector<PresetDataId>& list);

    /** Gives part to of the edited slot the sound of part from. Always true. */
    bool CopyDataInModelFromOneChildToAnotherChild (int from, int to);

    /** A Single made of part's current values, renamed to part 0, over the
        catalogue's file of id. */
    PresetData CreateSinglePresetFromOneChildOfCurrentState (const PresetDataId& id, int part);

    //==============================================================================
    // Files and the catalogue.

    /** Throws CException when there is no wrapper. */
    void CheckIfPresetParamWrapperValid() const;

    IPresetParamWrapper* GetPresetParamWrapper() const noexcept { return mPresetParamWrapper.get(); }

    /** Reads the catalogue's file of id; false without catalogue or file. */
    bool GetPresetDataFromDB (const PresetDataId& id, PresetData& out) const;

    /** Writes data (slot n: that slot's own preset) below the presets root and records it in the catalogue. */
    bool SavePresetFileAndUpdatePresetList (const PresetData& data, std::uint32_t slot);

    /** The preset that SavePresetFileAndUpdatePresetList writes for data and
        slot: a user preset outside sound-design mode, slot n taken out as its
        own preset, the variation set. */
    PresetData GetPresetAsSaved (const PresetData& data, std::uint32_t slot) const;

    /** The folder below the presets root that holds an instrument's presets. */
    std::string GetInstrumentFolder (InstrumentId instrument) const;

    /** Builds this manager's catalogue controller on the database file dbPath, for
        the instruments named (in instrument-table order) and the name multis show.
        With fillInBackground the controller fills itself from the preset folders on
        its worker thread. Null when the catalogue cannot be built. Defined beside
        the controller it makes (PresetBrowser), above this manager. */
    std::unique_ptr<IPresetCatalogue> CreatePresetBrowserController (const std::string& dbPath,
                                                                     const std::vector<std::string>& instrumentNames,
                                                                     const std::string& multiInstrumentName,
                                                                     bool fillInBackground);

    /** Takes the catalogue; the previous one is deleted first. */
    void AttachPresetBrowserController (std::unique_ptr<IPresetCatalogue> controller);

    /** The catalogue; throws std::runtime_error when there is none. */
    IPresetCatalogue& GetPresetBrowserController() const;

    /** The catalogue or null, for the steps that are skipped without one. */
    IPresetCatalogue* GetPresetCatalogue() const noexcept { return mBrowserController.get(); }

    /** Deletes the catalogue. */
    void ResetDB();

    /** Unique names and the catalogue presence test, through the catalogue. */
    std::string GetNewPresetName (const std::string& name) const;
    std::string GetNewBankName (const std::string& name) const;
    bool IsPresetOnDB (const PresetDataId& id) const;

    /** Raised while the information editor announces an edited preset: that
        announcement must not load the preset again. */
    void SetInfoEditing (bool editing) noexcept { mInfoEditing = editing; }
    bool IsInfoEditing() const noexcept { return mInfoEditing; }

    /** Imports an exported archive as user presets of their own pack in the preset
        tree and registers them with the catalogue; answers the presets saved.
        Entries whose name or pack would leave the tree are refused and logged.
        A damaged archive saves nothing and gives an empty list (logged).
        Import and Export are defined beside the exchange they run (PresetExchange). */
    std::vector<PresetData> Import (const std::string& path);

    /** Writes the presets, the current one with its live values, into a stored
        archive at path through a temporary file; false with a log on any failure,
        the old file then untouched. A preset that could not be read (no name
        and no pack) is left out with a log. */
    bool Export (const std::string& path, const std::vector<PresetData>& presets) const;

    /** Import, answering what the user is told: how many presets came in, how
        many were left out, or why nothing did. */
    PresetExchangeResult ImportPresets (const std::string& path);

    /** Export, answering what the user is told, the presets left out counted. */
    PresetExchangeResult ExportPresets (const std::string& path, const std::vector<PresetData>& presets) const;

    const std::string& GetPresetsRoot() const noexcept { return mPresetsRoot; }
    void SetPresetsRoot (const std::string& root) { mPresetsRoot = root; }

    PresetLoader& GetLoader() noexcept { return mLoader; }
    const PresetLoader& GetLoader() const noexcept { return mLoader; }

    /** The identity and flag the next delivered PresetModified carries. */
    PresetDataId GetLastNotifiedPresetDataId() const;
    bool GetLastNotifiedFlag() const;

protected:
    /** Set by the implementation when it is constructed. */
    std::unique_ptr<IPresetParamWrapper> mPresetParamWrapper;

private:
    /** childGroups as long as children: missing groups are added empty, surplus ones dropped. */
    void matchGroupsToChildren();

    /** True when the edited level is slot E of a product preset. */
    bool isEditingSlot() const noexcept;

    std::set<IListener*> mListeners;
    std::unique_ptr<IPresetManagerMessageListener> mMessageListener;
    std::string mPresetsRoot{"./"};
    std::unique_ptr<IPresetCatalogue> mBrowserController;
    PresetLoader mLoader;
    SPresetState mState;
    std::uint32_t mSlotEdited = 0;
    bool mInfoEditing = false;
    PresetDataId mLastNotifiedId;
    bool mLastNotifiedFlag = false;

    // Notifications may be raised from any thread: the listener set, the message
    // listener and the last notified identity and flag are only touched under it.
    mutable std::mutex mNotificationLock;

    friend std::ostream& operator<< (std::ostream& out, const IPresetManager& manager);
    friend IPresetManager& operator<< (IPresetManager& manager, const std::istream& in);

    IPresetManager (const IPresetManager&) = delete;
    IPresetManager& operator= (const IPresetManager&) = delete;
};

/** Writes the manager's state (current preset and modified flag) as a text archive. */
std::ostream& operator<< (std::ostream& out, const IPresetManager& manager);

/** Reads such an archive from in's buffer into the manager; nothing is notified.
    Throws the archive library's errors; the manager's state is then unchanged. */
IPresetManager& operator<< (IPresetManager& manager, const std::istream& in);

} // namespace JuceQuorvelLib
} // namespace Quorvel
