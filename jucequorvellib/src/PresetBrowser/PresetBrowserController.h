#pragma once

#include "jucequorvellib/src/Preset/IPresetCatalogue.h"
#include "jucequorvellib/src/Preset/PresetDataId.h"
#include "PresetBrowser/BoundSql.h"
#include "PresetBrowser/CatalogueReferences.h"
#include "PresetBrowser/FilterInfo.h"
#include "PresetBrowser/IPresetBrowserView.h"
#include "PresetBrowser/ISmartFilledComponent.h"
#include "PresetBrowser/KnownFiles.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/PresetDBInfo.h"
#include "PresetBrowser/PresetOrderResult.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <ostream>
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

    /** True when no background fill is held. Any thread may ask, the fill's own included. */
    bool IsDbInitialized() const;

    void populateDatabase (bool noWait, bool skipOtherFolders);
    /** The keys of the tag rows one pass over a folder has found, by what the
        rows are looked up by: the presets of a folder share a few packs, types,
        designers, variations and characteristics, and asking the catalogue
        again for each preset was most of the cost of its row. Only keys that
        were found are kept, so a missing row is asked for again. */
    struct TagKeys
    {
        std::map<std::pair<std::string, bool>, int> packs;
        std::map<std::string, int> designers;
        std::map<std::string, int> types;
        std::map<std::string, int> characteristics;
        std::map<std::pair<InstrumentId, int>, int> variations;
    };
    /** Catalogues the presets below folder; answers whether rows were added or changed. */
    bool processPresetsFiles (const std::string& folder, bool noWait, KnownFiles& knownFiles,
                              const std::string& packFilter, bool useTransactions, bool hideInBrowser);
    void updatePresetFromFile (const PresetDataId& id, const std::string& keyId, std::uint64_t timeLastSave,
                               bool useTransaction, bool hideInBrowser, TagKeys* keys = nullptr) const;
    /** Deletes the rows of gone files and the tags no row uses any more. */
    void removeMissingPresets();
    /** Deletes the rows of gone files only; answers whether any row went. */
    bool removeMissingPresetRows (FolderListings& listings);
    /** The fill's one pass over the catalogue: deletes the rows of this plug-in's
        instruments whose files are gone, and loads the others into knownFiles
        (with the folder listings it takes) and references. Answers whether any row went. */
    bool scanCatalogue (KnownFiles& knownFiles, CatalogueReferences& references);
    /** Deletes the packs, types, sound designers and characteristics no preset
        uses, the default characteristics among them; a pack named "User" stays.
        With references, a statement that would delete nothing is left out.
        Answers whether any delete statement ran. */
    bool cleanUnusedTags (bool useTransaction, const CatalogueReferences* references = nullptr) const;
    void deleteUnreferencedRows (const std::string& table, const std::string& column,
                                 const std::string& referencingTable, const std::string& condition) const;
    void ClearAllDatabaseContent() const;

    int getAndAddVariation (int variationIdx, InstrumentId instrument, bool addIfMissing) const;
    void populateFeatured();
    /** Completes the variation of rows that hold the default one; answers how many it looked at. */
    std::size_t populateVariations();

    //==========================================================================
    // Records.
    virtual int addPresetFromFile (const PresetDataId& id, const std::string& path, std::uint64_t timestamp,
                                   bool useTransaction, bool hideInBrowser) const;

    /** Adds or refreshes a preset the user has just saved; answers its key. */
    int addNewPresetAndGetKey (const PresetDataId& id, const std::string& path, std::uint64_t timestamp,
                               bool useTransaction);
    void addNewPreset (const PresetDataId& id, const std::string& path, unsigned long long time,
                       bool transaction) override;
    /** The rows of all presets in one transaction; a row that fails is logged
        and the others are kept. */
    void addNewPresets (const std::vector<std::pair<PresetDataId, std::string>>& presets) override;

    int addPreset (const std::string& name, int typeKey, InstrumentId instrument, int soundDesignerKey, int packKey,
                   int variationKey, const std::string& filePath, const std::string& comment,
                   std::uint64_t timestamp, const std::string& modeText, bool favorite, bool hideInBrowser) const;
    /** Writes the given columns of the row of presetKey; answers SQLite's result. */
    int updatePreset (const std::string& presetKey, const std::string& soundDesignerKey, bool favorite,
                      const std::string& comment, std::uint64_t timestamp, const std::string& modeText,
                      const std::string& typeKey, const std::string& packKey, const std::string& variationKey,
                      const std::string& name, const std::string& filePath, bool writeComment, bool writeFavorite,
                      bool hideInBrowser) const;
    void linkPresetToCharacteristics (const std::vector<std::string>& names, const std::string& presetKey,
                                      bool useTransaction, TagKeys* keys = nullptr) const;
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
    /** Sets playlist mode and rebuilds the rows (through the view when there is one). */
    void SetPlaylistMode (bool playlistMode);
    bool IsPlaylistMode() const { return mPlaylistMode; }
    /** A MIDI bank select: shows playlist index in playlist mode. */
    void SelectPlaylistViaCC (int index) override;
    int GetCurrentPlaylistIndex() const { return mLastPlaylistIndex; }

    /** The columns of a browser query's row: the leading key, then sFilterSelectParam. */
    static constexpr int kResultColumns = 16;
    /** Row callback of the browser queries: context is the model. */
    static int dbFilterFunc (void* context, int columnCount, char** values, char** columnNames);
    /** The same row callback with a std::vector<ResultListData> as context. */
    static int dbFilterRowsFunc (void* context, int columnCount, char** values, char** columnNames);
    /** Fills row from a 16-column result row; false for a row of another width. */
    static bool readResultRow (int columnCount, char** values, ResultListData& row);
    /** Fills a new row from the first 16 columns of a result row, as the text
        form does: the browser's query reads its rows through this one. */
    static void readResultRow (const Database::Row& cells, ResultListData& row);
    virtual unsigned getMaxResultSize() const;

    /** The columns of a result row behind its leading key column. */
    static const std::string sFilterResultSelect;

    //==========================================================================
    // Browser filter query and sort order (PresetBrowserControllerFilter.cpp).

    /** Which packs a lookup covers. */
    enum PacksFilter : int
    {
        kFactoryPacks = 0,
        kUserPacks = 1,
        kAllPacks = 2
    };

    /** The arguments of the last browser query, replayed when the rows are rebuilt
        without the view; playlistIdx is -1 after a filter query. */
    struct LastQuery
    {
        std::string searchText;
        bool favoritesOnly = false;
        PresetOrderResult order = kOrderName;
        bool orderDescending = false;
        PresetOrderResult secondOrder = kOrderNone;
        bool secondOrderDescending = false;
        int playlistIdx = -1;
    };

    static const std::string sFilterSelectParam;
    static const std::string sFilterResultSelectDistinct;
    static const std::string sFilterResultQuery;
    static const std::string sFilterResultJoinQuery;

    /** Runs the browser query of the registered filters, the search text and the
        sort keys into the result list, and tells every filter widget which of its
        names still have presets. Every statement has run, and every row is read,
        when it returns. */
    void filterPresetList (const std::string& searchText, bool favoritesOnly, PresetOrderResult order,
                           bool orderDescending, PresetOrderResult secondOrder, bool secondOrderDescending);

    /** The pieces of a browser statement: the base conditions (characteristics,
        favourites, hidden presets) as a WHERE text, and the conditions a facet may
        leave out. Every value they carry is bound. */
    struct FilterQueryParts
    {
        BoundSql base;
        /** base with the presets that carry every selected characteristic as a
            set of keys instead of the characteristics join: no join, no grouping. */
        BoundSql baseAll;
        BoundSql allCharacteristics;
        BoundSql packs, types, instruments, variations, search;
        std::string joins;
        /** Selected characteristics: a preset must carry them all. */
        int characteristicsCount = 0;
    };

    /** One facet query and the widget its names go to. */
    struct FacetStatement
    {
        ISmartFilledComponent* widget = nullptr;
        BoundSql statement;
        /** When the facet's presets are the main statement's: the column of the
            main rows, after the result columns, that holds the keys of the
            widget's names (0 for none), and the statement of those names with
            their keys. statement then serves only when the keys are too sparse to
            be indexed. */
        int mainColumn = 0;
        std::string keyedNames;
    };

    /** Every statement of one browser query: the main statement, the facets in
        the order their names are handed over, and the instruments selected when
        it was built (the variation widgets follow them). */
    struct FilterStatements
    {
        /** The rows of the listed presets in the list's order: the 16 result
            columns, then the key columns the facets read, then the ORDER BY. */
        BoundSql main;
        std::vector<FacetStatement> facets;
        bool followInstruments = false;
        std::vector<std::string> selectedInstruments;
    };

    /** The joins and the WHERE text of the current filters, without the
        characteristics count rule; withoutWidgetFilters keeps only favourites, the
        served instruments, the search and the hidden-preset condition. The values
        are bound: a search text shows as "?" here, BuildFilterStatement carries it. */
    std::string BuildFilterQuery (const std::string& searchText, bool favoritesOnly, bool withoutWidgetFilters) const;
    BoundSql BuildFilterStatement (const std::string& searchText, bool favoritesOnly, bool withoutWidgetFilters) const;

    /** The conditions of the current filters, each with its bound values. */
    FilterQueryParts BuildFilterQueryParts (const std::string& searchText, bool favoritesOnly,
                                            bool withoutWidgetFilters) const;

    /** The statements filterPresetList runs, without running them. */
    FilterStatements BuildFilterStatements (const std::string& searchText, bool favoritesOnly,
                                            PresetOrderResult order, bool orderDescending,
                                            PresetOrderResult secondOrder, bool secondOrderDescending) const;

    /** The names each facet of a FilterStatements found, in the order of its facets. */
    struct FilterResult
    {
        std::vector<std::vector<std::string>> matchingNames;
    };

    /** Runs statements on database: the main rows, in order, appended to rows,
        the facets' names into the result. It touches no widget. */
    static FilterResult runFilterStatements (const Database& database, const FilterStatements& statements,
                                             ResultList& rows);

    /** A widget's key condition "(" column "=" key [separator column "=" key]... ")"
        with its keys bound; false (and nothing usable) for any other text. */
    static bool bindKeyCondition (const std::string& condition, BoundSql& bound);

    /** "c0.name IN ( ? , ? )" with the names bound; empty for no name. */
    static BoundSql characteristicsCondition (const std::vector<std::string>& names);

    /** "pi.key_id IN (" the presets that carry every one of names ")", the names
        bound; empty for no name. A name the catalogue lacks, or one given twice,
        matches no preset. */
    static BoundSql allCharacteristicsCondition (const std::vector<std::string>& names);

    /** " ORDER BY " and the keys, or empty text when the primary key sorts nothing. */
    static std::string BuildOrderByQueryPart (PresetOrderResult order, bool orderDescending,
                                              PresetOrderResult secondOrder, bool secondOrderDescending);
    static std::string BuildOrderByQueryPart (bool descending, const std::string& expression);
    static std::string GetOderByTableAlias (PresetOrderResult order);

    /** Writes condition behind " WHERE " when nothing was written yet, else behind " AND ". */
    static void whereAndCase (std::ostream& stream, const std::string& condition);

    virtual std::string GetHiddenPresetsFilter (bool withoutWidgetFilters) const;

    /** Runs the browser query again after a filter click. */
    virtual void FilterSelected();
    void filterPresetListFromLastQuery();
    void ClearFilterPresetListKeepSort();
    void clearFilterPresetList (const std::string& searchText, bool favoritesOnly, PresetOrderResult order,
                                bool orderDescending, PresetOrderResult secondOrder, bool secondOrderDescending);
    void ClearAllFilters();

    /** The filters a hardware controller steps through, in their order. */
    std::vector<ISmartFilledComponent*> GetAllVisitableFilters() const;

    /** Forgets the view and every filter widget when the editor goes away. */
    void ClearUglyUIData();

    const LastQuery& getLastQuery() const { return mLastQuery; }

    /** Registration of the filter widgets; a null widget throws std::runtime_error. */
    void setPacksComponents (ISmartFilledComponent* factoryPacks, ISmartFilledComponent* userPacks);
    void setTypesComponent (ISmartFilledComponent* types);
    void setCharacteristicsComponent (ISmartFilledComponent* characteristics);
    void setVariationsComponent (ISmartFilledComponent* variations, InstrumentId instrument);
    void setPlaylistsComponent (ISmartFilledComponent* playlists);
    void setInstrumentsComponent (ISmartFilledComponent* instruments);

    ISmartFilledComponent* getFactoryPacksComponent() const { return mFactoryPacksComponent; }
    ISmartFilledComponent* getUserPacksComponent() const { return mUserPacksComponent; }
    ISmartFilledComponent* getTypesComponent() const { return mTypesComponent; }
    ISmartFilledComponent* getCharacteristicsComponent() const { return mCharacteristicsComponent; }
    ISmartFilledComponent* getPlaylistsComponent() const { return mPlaylistsComponent; }
    ISmartFilledComponent* getInstrumentsComponent() const { return mInstrumentsComponent; }

    //==========================================================================
    // Selection and stepping through results (PresetBrowserControllerSelection.cpp).

    /** Timer of the delayed selection that follows the encoder's steps. */
    static constexpr int kSelectionTimer = 1;

    /** Selects row; a row outside the list changes nothing. */
    void setSelectedPresetInModel (int row);
    void setResultSelectedIndex (int row);
    /** The row of the preset with the name and pack of id, hint tried first; -1 when none. */
    int findInResultList (const PresetDataId& id, int hint) const;
    int findCurrentPresetIdx() const;
    /** The first row whose preset file is path, byte for byte; -1 when none. */
    int findResultRowOfPath (const std::string& path) const;
    /** The first row of the preset named name (byte for byte) of instrument whose
        pack is a factory pack or not; -1 when none. */
    int findResultRowOfPreset (const std::string& name, InstrumentId instrument, bool factory) const;
    /** Selects the first row with a file at or after (before) from. */
    void setSelectedNextPresetInModel (int from);
    void setSelectedPreviousPresetInModel (int from);
    /** Steps the selection; -1 at the end of the list (no wrap-around). */
    int getNext();
    int getPrevious();
    /** Moves the highlight by delta rows, wrapping around; answers the row's preset
        name, or "" with nothing changed while the list is empty. */
    std::string HighlightPreset (int delta);
    /** HighlightPreset, then selects the highlighted row kPresetSelectionTimeout
        after the last of a run of calls. */
    void SelectPresetWithTimeout (int delta);
    /** Turns the highlight into the selection at once; the browser view, when there
        is one, selects the row and so loads it. */
    void SelectHighlightedPreset();
    /** A MIDI program change: selects slot index of the current playlist and loads it. */
    void SelectPresetViaCC (int index) override;
    void SwitchInstrumentInStudioView (InstrumentId instrument);
    ResultList& getResultList() { return mModel.mResultList; }

    //==========================================================================
    // Filter navigation from a hardware controller (PresetBrowserControllerHardware.cpp).

    using FilterInfo = JuceQuorvelLib::FilterInfo;

    /** One place the encoder visits: an entry of a filter widget, or the
        clear-filter button of the view (component), or neither. */
    struct SVisitableElement
    {
        IPresetBrowserView* component = nullptr;
        ISmartFilledComponent* filter = nullptr;
        int index = 0;

        void ResetHighlightedIndex() const;
        void SetHighlightedIndex() const;
        void ToggleHighlightedIndex() const;
        int GetYForIndex() const;
        int GetRowHeight() const;
        /** The filter, else the view standing for its button; null for neither. */
        const void* GetComp() const;
        FilterInfo GetHighlightedFilterInfo() const;
    };

    /** Every place the encoder visits, the clear-filter button first, and the
        position of the highlighted one (0 when no filter has a highlight). */
    void GetAllVisitableElements (std::vector<SVisitableElement>& elements, int& current) const;
    /** Moves the highlight by delta places, clamped to the first and last. */
    FilterInfo HighlightFilter (int delta);
    /** Describes the highlighted place; toggles it and runs the query again when asked. */
    FilterInfo GetAndToggleHighlightedFilter (bool toggle);
    /** Enters filter navigation, or jumps to the next filter. */
    FilterInfo ActiveFilterCategory();
    /** Leaves filter navigation and highlights the preset row again. */
    std::string ActiveFilterPreset();
    /** Selects (or clears) the product-multi entry of the instruments filter;
        answers whether it is selected. */
    bool SelectMultiFilter (bool select);

    //==========================================================================
    // Catalogue lookups (PresetBrowserControllerLookups.cpp).

    /** A mode argument that selects every mode. */
    static constexpr PresetDataId::Mode kAnyMode = static_cast<PresetDataId::Mode> (2);

    /** An instrument argument that selects every instrument. */
    static constexpr InstrumentId kAnyInstrument = kInstrumentIdCount;

    static const std::string sExtractPresetDataIdQuerySelectPart;
    static const std::string sExtractPresetDataIdQueryTablePart;
    static const std::string sExtractPresetDataIdQueryJoinPart;
    static const std::string sExtractPresetDataIdQuery;
    static const std::string sPresetCharacteristicsQuery;

    std::vector<std::string> GetPacks (PacksFilter filter) const;
    std::vector<std::string> getPresetTypes() const;
    std::string getInstrumentNameFromId (InstrumentId id) const;
    virtual std::vector<std::string> GetPacks (PacksFilter filter, PresetDataId::Mode mode,
                                               InstrumentId instrument) const;
    virtual std::vector<std::string> GetTypes (PresetDataId::Mode mode, InstrumentId instrument) const;

    /** The sorted names of table used by presets of mode and instrument, with the
        fixed condition t.tableColumn = tableValue when both are given. */
    std::vector<std::string> GetDataFromTableByMode (const std::string& table, PresetDataId::Mode mode,
                                                     InstrumentId instrument, const std::string& column,
                                                     const std::string& tableColumn,
                                                     const std::string& tableValue) const;

    /** The statement GetDataFromTableByMode runs; empty when an identifier is not
        the schema's or the table value is not a number. */
    static std::string BuildDataFromTableByModeQuery (const std::string& table, PresetDataId::Mode mode,
                                                      InstrumentId instrument, const std::string& column,
                                                      const std::string& tableColumn, const std::string& tableValue);

    std::vector<std::string> GetTypesByPack (PresetDataId::Mode mode, const std::string& pack, PacksFilter filter,
                                             InstrumentId instrument) const;
    std::vector<PresetDataId> GetPresetsByTypesAndPacks (PresetDataId::Mode mode, const std::string& pack,
                                                         PacksFilter filter, const std::string& type,
                                                         InstrumentId instrument) const;
    std::vector<PresetDataId> GetPresets (PresetDataId::Mode mode, InstrumentId instrument) const;
    void getAllCharacteristics (std::vector<std::string>& out) const;

    /** keys: catalogue keys in decimal separated by commas; anything else is refused. */
    void getFilteredCharacteristics (const std::string& keys, std::vector<std::string>& out) const;

    virtual PresetDataId getPresetDataIdFromRow (std::uint32_t key) const;

    /** Row callback: appends one PresetDataId to the std::vector<PresetDataId> given as context. */
    static int DatabaseToPresetDataId (void* context, int columnCount, char** values, char** columnNames);
    static void FillPresetDataId (PresetDataId& id, char** values);

    //==========================================================================
    // Preset information edits (PresetBrowserControllerInfoEdit.cpp).

    /** Saves the edits of info into the file and the row of presetKey: renames the
        file, moves it to another pack, refreshes the selection and the loaded
        preset. Refused, logged and without change: a name or pack that cannot be a
        file name, a target outside the presets root or on another preset's file. */
    void updatePreset (PresetDBInfo info, const std::string& presetKey, bool updateComment,
                       bool writeCharacteristics);

    //==========================================================================
    const Database& getDatabase() const { return mModel.getDatabase(); }
    PresetBrowserModel& getModel() { return mModel; }
    const PresetBrowserModel& getModel() const { return mModel; }
    InstrumentId GetInstrumentId() const { return mInstrumentId; }

    /** The browser view, or null; the view unregisters itself before it goes. */
    void SetPresetBrowserView (IPresetBrowserView* view) { mPresetBrowser = view; }

    /** Whether a browser view has registered itself and its widgets. */
    bool IsPresetBrowserGUIInitialized() const { return mPresetBrowserGUIInitialized; }
    /** Set by the view that registers; false (before the editor rebuilds its
        components) forgets the view and every widget, so the next view registers. */
    void SetPresetBrowserGUIInitialized (bool initialized);

    /** Reserves the result rows for the whole catalogue and runs the first query
        (all presets by name). */
    void initResultList();

    /** The browser's highlight colour (ARGB) and darker-colour coefficient,
        shared by every instance in the process; written by the browser view. */
    static std::uint32_t sHighlightColor;
    static float sDarkerColorCoef;

    IPresetBrowserView* GetPresetBrowserView() const { return mPresetBrowser; }

    bool IsSoundDesignModeActive() const { return mSoundDesignModeActive; }
    void SetSoundDesignModeActive (bool active) { mSoundDesignModeActive = active; }

private:
    /** The transaction rule: BEGIN only when asked and no background fill runs. */
    bool beginIfAllowed (bool useTransaction) const;
    /** addPresetFromFile for a path that may already be known to be canonical:
        the fill's keys are, and resolving them again is most of a row's cost. */
    int addPresetRow (const PresetDataId& id, const std::string& path, bool pathIsCanonical,
                      std::uint64_t timestamp, bool useTransaction, bool hideInBrowser,
                      TagKeys* keys = nullptr) const;
    /** The keys of id's pack, sound designer, type and variation, through keys when given. */
    struct RowTags
    {
        int pack = 0;
        int designer = 0;
        int type = 0;
        int variation = 0;
    };
    RowTags lookUpTags (const PresetDataId& id, TagKeys* keys) const;
    /** addPreset with the path already canonical. */
    int insertPreset (const std::string& name, int typeKey, InstrumentId instrument, int soundDesignerKey,
                      int packKey, int variationKey, const std::string& canonical, const std::string& comment,
                      std::uint64_t timestamp, const std::string& modeText, bool favorite,
                      bool hideInBrowser) const;
    void applyPlaylistFileRule() const;
    /** A registered widget's condition with its keys bound; empty (logged) when
        the widget gave a condition of another form. */
    BoundSql widgetCondition (ISmartFilledComponent* widget) const;
    /** Hands the facets' names to their widgets and shows the variation widgets
        of the selected instruments. */
    void applyFilterResult (const FilterStatements& statements, const FilterResult& result);
    void selectionTimerExpired();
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
    // The background fill's handle belongs to the message thread (construction,
    // timer and destruction); every other thread, the fill's own included, asks
    // mFillHeld instead, which is set before the fill starts and cleared once
    // the handle has been collected.
    std::future<void> mDbUpdateFuture;
    std::atomic<bool> mFillHeld{false};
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

    // Filter widgets registered by the browser view; none is owned.
    ISmartFilledComponent* mFactoryPacksComponent = nullptr;
    ISmartFilledComponent* mUserPacksComponent = nullptr;
    ISmartFilledComponent* mTypesComponent = nullptr;
    ISmartFilledComponent* mCharacteristicsComponent = nullptr;
    std::array<ISmartFilledComponent*, kInstrumentIdCount> mVariationsComponents{};
    ISmartFilledComponent* mPlaylistsComponent = nullptr;
    ISmartFilledComponent* mInstrumentsComponent = nullptr;
    LastQuery mLastQuery;

    PresetBrowserController (const PresetBrowserController&) = delete;
    PresetBrowserController& operator= (const PresetBrowserController&) = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
