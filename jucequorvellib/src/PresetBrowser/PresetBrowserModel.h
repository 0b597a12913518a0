#pragma once

#include "jucequorvellib/src/Preset/PresetDataId.h"
#include "PresetBrowser/Database.h"
#include "PresetBrowser/ResultList.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Owns the catalogue's connection: opens the file, brings its schema to the
    current version, registers the served instruments, and keeps the browsing
    state the controller and the browser share (selection, highlight, results). */
class PresetBrowserModel
{
public:
    static constexpr int sSchemaVersion = 17;
    static constexpr int sGetDefaultVariationsKeyId = 1;
    static constexpr int kDBNbPresetFeaturedMax = 10000;

    static const std::string sCreateTableStatus;
    static const std::string sCreateTableCharacteristics;
    static const std::string sCreateTableInstruments;
    static const std::string sCreateTablePacks;
    static const std::string sCreateTablePreset_Characteristics;
    static const std::string sCreateTablePreset_Id;
    static const std::string sCreateTableSound_Designers;
    static const std::string sCreateTableTypes;
    static const std::string sCreateTableVariations;
    static const std::string sCreateTablePreset_Playlists;
    static const std::string sCreateTablePlaylists;
    static const std::string sCountDatabaseTables;
    static const std::string sCreateIndexCharacteristicPresets;
    static const std::string sCreateIndexesPresetColumns;

    /** Opens or creates the file; a DatabaseError leaves. libraryCandidates empty: the standard list. */
    PresetBrowserModel (const std::string& path, const std::vector<std::string>& instrumentNames,
                        const std::string& multiInstrumentName,
                        const std::vector<std::string>& libraryCandidates = {});

    /** Whether table names a catalogue table and column one of its columns (case
        as SQLite compares names). Identifiers that come from outside, such as a
        widget's XML, are checked with it before they are spelled into SQL. */
    static bool IsSchemaIdentifier (const std::string& table, const std::string& column);

    /** Whether text is a plain signed decimal integer that fits a 64-bit key, so a
        value from outside can be spelled into SQL as a literal. */
    static bool IsDecimalLiteral (const std::string& text);

    void createTables() const;

    /** The indexes the browser's queries need, each created when absent: they
        leave the schema and its version as they are, so any file takes them. */
    void createIndexes() const;
    void createSchema() const;
    void setInstrumentIds (const std::vector<std::string>& names, const std::string& multiName);

    const std::vector<std::string>& getInstrumentIds() const { return mInstrumentIds; }
    std::string getInstrumentIdsAsString() const;
    bool hasInstrumentIds() const { return ! mInstrumentIds.empty(); }
    bool isStandalone() const { return mInstrumentIds.size() == 1; }
    std::string GetMultiInstrumentName() const { return mMultiInstrumentName; }
    std::string GetDatabaseDir() const;
    const Database& getDatabase() const { return mDatabase; }
    const Database* getDatabasePtr() const { return &mDatabase; }

    /** Status variables shared by every instance on the file; 0 on success. */
    int GetStatusVariable (const std::string& name, std::string& value, std::uint64_t& timestamp) const;
    int SetStatusVariable (const std::string& name, const std::string& value) const;

    /** Writes value and hands back the previous one, atomically between instances. */
    int ExchangeStatusVariable (const std::string& name, std::string& value, std::uint64_t& timestamp,
                                bool fullCheckpoint) const;

    // Result list.
    void pushBackResultData (const ResultListData& row) { mResultList.push_back (row); }
    void pushBackResultData (ResultListData&& row) { mResultList.push_back (std::move (row)); }
    void resetValidResultSize()
    {
        mResultList.clear();
        mResultHighlightedIndex = -1;
    }
    unsigned getValidResultSize() const { return static_cast<unsigned> (mResultList.size()); }
    const ResultList& getResultList() const { return mResultList; }
    ResultList& getResultList() { return mResultList; }
    /** Whether row is a row of the result list. */
    bool isRow (int row) const { return row >= 0 && static_cast<std::size_t> (row) < mResultList.size(); }

    // Selection and highlight (PresetBrowserModelSelection.cpp).

    /** Keeps id, path and its row as the selection and drops the highlight; a
        preset of no instrument or without a path (an empty playlist slot)
        changes nothing. */
    void setSelectedPreset (const PresetDataId& id, const std::string& path, int row);
    /** Forgets the selection; the highlight stays. */
    void unselectedPreset();
    const PresetDataId& getSelectedPreset() const { return mSelectedPreset; }
    const std::string& getSelectedPresetPath() const { return mSelectedPresetPath; }
    int getSelectedPresetIdxInResultList() const { return mSelectedPresetIdx; }
    int GetResultHighlightedIndex() const { return mResultHighlightedIndex; }
    /** Highlights row index and answers its preset's name; "" and no change outside the list. */
    std::string SetResultHighlightedIndex (int index);
    /** Selects the highlighted row and drops the highlight; answers the row, -1 without one. */
    int SelectHighlightedPreset();

    PresetDataId mSelectedPreset;
    int mSelectedPresetIdx = -1;
    int mResultHighlightedIndex = -1;
    ResultList mResultList;

private:
    std::vector<std::string> mInstrumentIds;
    std::string mMultiInstrumentName;

public:
    std::string mSelectedPresetPath;

private:
    void emptyOldSchema();

    Database mDatabase;
    std::string mDatabasePath;

    PresetBrowserModel (const PresetBrowserModel&) = delete;
    PresetBrowserModel& operator= (const PresetBrowserModel&) = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
