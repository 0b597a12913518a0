#pragma once

#include "Preset/IPresetCatalogue.h"
#include "Preset/PresetDataId.h"
#include "PresetBrowser/IPresetBrowserView.h"
#include "PresetBrowser/KnownFiles.h"
#include "PresetBrowser/PresetBrowserModel.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;

/** The catalogue of one plug-in instance: owns the model and its connection,
    fills the catalogue from the preset folders (in the background when asked),
    keeps in step with the other instances on the same file through two status
    rows, and offers the record and playlist operations of the browser.

    Timers, construction and destruction run on the message thread; the fill
    runs on its own thread and is stopped through an abort flag. */
class PresetBrowserController : public juce::MultiTimer
    , public IPresetCatalogue
{
public:
    /** A playlist as the catalogue lists it. */
    struct SDBPlaylistInfo
    {
        std::string name;
        int idx = 0;
    };

    /** The catalogued files as the fill looks them up. */
    using KnownFiles = JuceQuorvelLib::KnownFiles;

    static const std::string kDBUpdateStatusVariable;
    static const std::string kUpdateCounterStatusVariable;
    static constexpr std::uint64_t kMinSecondsDelayToForceDbUpdate = 120;
    static constexpr int kUpdateDelayWhenCreatingDB = 100;
    static constexpr int kUpdateDelayOccasional = 5000;
    static constexpr int kPresetSelectionTimeout = 1000;
    static constexpr std::size_t kPlaylistSize = 128;
    static const std::vector<std::string> sCharacteristics;

    /** libraryCandidates: where SQLite is looked for; empty means the standard list. */
    PresetBrowserController (const std::string& dbPath, IPresetManager* presetManager,
                             const std::vector<std::string>& instrumentNames, const std::string& multiInstrumentName,
                             bool exchangeAndFill, bool fillInBackground,
                             const std::vector<std::string>& libraryCandidates = {});
    ~PresetBrowserController() override;

    void timerCallback (int timerId) override;

    //==========================================================================
    // Instances and the fill.
    void PresetDatabaseUpdated();
    void IncrementDbUpdateCounter();
    void FinishDbUpdate();

    /** True when no background fill is held. */
    bool IsDbInitialized() const;

    void populateDatabase (bool noWait, bool skipOtherFolders);
    void processPresetsFiles (const std::string& folder, bool noWait, KnownFiles& knownFiles,
                              const std::string& packFilter, bool useTransactions, bool hideInBrowser);
    void updatePresetFromFile (const PresetDataId& id, const std::string& keyId, std::uint64_t timeLastSave,
                               bool useTransaction, bool hideInBrowser) const;
    void removeMissingPresets();
    /** The same, keeping the folder listings it takes for the scan that follows. */
    void removeMissingPresets (FolderListings& listings);
    void cleanUnusedTags (bool useTransaction) const;
    void deleteUnreferencedRows (const std::string& table, const std::string& column,
                                 const std::string& referencingTable, const std::string& condition) const;
    void ClearAllDatabaseContent() const;

    int getAndAddVariation (int variationIdx, InstrumentId instrument, bool addIfMissing) const;
    void populateFeatured();
    void populateVariations();

    //==========================================================================
    // Records.
    virtual int addPresetFromFile (const PresetDataId& id, const std::string& path, std::uint64_t timestamp,
                                   bool useTransaction, bool hideInBrowser) const;

    /** Adds or refreshes a preset the user has just saved; answers its key. */
    int addNewPresetAndGetKey (const PresetDataId& id, const std::string& path, std::uint64_t timestamp,
                               bool useTransaction);
    void addNewPreset (const PresetDataId& id, const std::string& path, unsigned long long time,
                       bool transaction) override;

    int addPreset (const std::string& name, int typeKey, InstrumentId instrument, int soundDesignerKey, int packKey,
                   int variationKey, const std::string& filePath, const std::string& comment,
                   std::uint64_t timestamp, const std::string& modeText, bool favorite, bool hideInBrowser) const;
    void updatePreset (const std::string& presetKey, const std::string& soundDesignerKey, bool favorite,
                       const std::string& comment, std::uint64_t timestamp, const std::string& modeText,
                       const std::string& typeKey, const std::string& packKey, const std::string& variationKey,
                       const std::string& name, const std::string& filePath, bool writeComment, bool writeFavorite,
                       bool hideInBrowser) const;
    void linkPresetToCharacteristics (const std::vector<std::string>& names, const std::string& presetKey,
                                      bool useTransaction) const;
    void linkPresetToCharacteristics (const PresetDataId& id, int presetKey, bool useTransaction) const;

    void addInstrument (InstrumentId instrument, const std::string& name, const std::string& version) const;
    InstrumentId addInstrument (const std::string& name, const std::string& version) const;
    int addPack (const std::string& name, bool factory) const;
    int addSoundDesigner (const std::string& name) const;
    int addType (const std::string& name) const;
    void addCharacteristics (const std::vector<std::string>& names) const;
    void addCharacteristics (const std::set<std::string>& names) const;
    void addTypes (const std::set<std::string>& names) const;
    void addSoundDesigners (const std::set<std::string>& names) const;
    void addPacks (const std::set<std::pair<std::string, bool>>& packs) const;
    void addInstruments (const std::set<InstrumentId>& instruments) const;

    std::string GetPresetPath (const std::string& key) const;
    int getDbId (const std::string& sql, const std::vector<SqlValue>& values = {}) const;

    void DeletePreset (const std::string& key, const std::string& path);
    void DeletePresetWithId (const std::string& key);
    void DeletePresetWithPath (const std::string& path);
    void SetFavorite (const std::vector<std::string>& keys, bool favorite);

    /** column must be one of Preset_Id's columns; anything else is refused and logged. */
    void SetColumnForAllPresets (const std::vector<std::string>& keys, const std::string& column,
                                 const std::string& value);

    //==========================================================================
    // Lookups the preset model needs.
    std::string getPresetPath (const PresetDataId& id) const override;
    bool findPresetName (const std::string& name) const override;
    bool findPackName (const std::string& name) const override;
    void UpdateSmartFilledComponents() override;

    //==========================================================================
    // Playlists.
    virtual void AddPlaylist (const std::string& name, int idx) const;
    virtual void AddPresetToPlaylist (const std::string& presetPath, int playlistIdx, int slotIdx) const;
    virtual void DeletePlaylist (int idx) const;
    virtual void RemovePresetFromPlaylist (const std::string& presetPath, int playlistIdx) const;
    virtual std::vector<SDBPlaylistInfo> GetPlaylists() const;
    virtual std::vector<std::pair<int, std::string>> GetPlaylistsFromPreset (const std::string& presetPath) const;
    virtual std::vector<std::pair<int, std::string>> GetPresetsInPlaylist (int idx) const;
    virtual void UpdatePlaylistIdx (const std::string& name, int oldIdx, int newIdx) const;

    std::string GetCanonicalPresetPath (const std::string& path) const;

    /** Rewrites the playlist file when the catalogue's playlists are the user's. */
    void UpdatePlaylistFile() const;

    /** Fills the result list with the slots of playlist idx. */
    void filterPlaylist (int idx);
    bool IsPlaylistMode() const { return mPlaylistMode; }
    int GetCurrentPlaylistIndex() const { return mLastPlaylistIndex; }

    /** Row callback of the browser queries: context is the model. */
    static int dbFilterFunc (void* context, int columnCount, char** values, char** columnNames);
    virtual unsigned getMaxResultSize() const;

    /** The columns of a result row behind its leading key column. */
    static const std::string sFilterResultSelect;

    //==========================================================================
    const Database& getDatabase() const { return mModel.getDatabase(); }
    PresetBrowserModel& getModel() { return mModel; }
    const PresetBrowserModel& getModel() const { return mModel; }
    InstrumentId GetInstrumentId() const { return mInstrumentId; }

    /** The browser view, or null; the view unregisters itself before it goes. */
    void SetPresetBrowserView (IPresetBrowserView* view) { mPresetBrowser = view; }

    bool IsSoundDesignModeActive() const { return mSoundDesignModeActive; }
    void SetSoundDesignModeActive (bool active) { mSoundDesignModeActive = active; }

private:
    /** The transaction rule: BEGIN only when asked and no background fill runs. */
    bool beginIfAllowed (bool useTransaction) const;
    /** addPresetFromFile for a path that may already be known to be canonical:
        the fill's keys are, and resolving them again is most of a row's cost. */
    int addPresetRow (const PresetDataId& id, const std::string& path, bool pathIsCanonical,
                      std::uint64_t timestamp, bool useTransaction, bool hideInBrowser) const;
    /** addPreset with the path already canonical. */
    int insertPreset (const std::string& name, int typeKey, InstrumentId instrument, int soundDesignerKey,
                      int packKey, int variationKey, const std::string& canonical, const std::string& comment,
                      std::uint64_t timestamp, const std::string& modeText, bool favorite,
                      bool hideInBrowser) const;
    void applyPlaylistFileRule() const;
    std::string playlistKey (int idx) const;
    std::string instrumentText() const;

    IPresetManager* mPresetManager;
    PresetBrowserModel mModel;
    bool mPresetBrowserGUIInitialized = false;
    bool mPlaylistMode = false;
    bool mFilterCategoryActive = false;
    IPresetBrowserView* mPresetBrowser = nullptr;
    bool mSoundDesignModeActive = false;
    int mLastPlaylistIndex = -1;
    std::future<void> mDbUpdateFuture;
    std::atomic<bool> mNeedGuiRefresh{false};
    std::atomic<bool> mAbortDbUpdate{false};
    std::string mLastUpdateCounter = "0";
    std::atomic<bool> mDbUpdatePending{false};
    InstrumentId mInstrumentId;

    // The playlist file is written only from a catalogue that holds the user's
    // playlists: loaded from the file by a fill of this run, or changed by the
    // user since. Never while a fill is loading them.
    mutable std::atomic<bool> mPlaylistsInStep{false};
    std::atomic<bool> mFillRunning{false};

    PresetBrowserController (const PresetBrowserController&) = delete;
    PresetBrowserController& operator= (const PresetBrowserController&) = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
