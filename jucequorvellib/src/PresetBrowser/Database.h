#pragma once

#include "PresetBrowser/SqliteLibrary.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <string>
#include <variant>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A database file that cannot be opened or created; mCode is SQLite's result. */
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError (const std::string& message, int code)
        : std::runtime_error (message)
        , mCode (code)
    {
    }

    int mCode;
};

/** One value bound to a "?" of a statement: text or a 64-bit integer. */
using SqlValue = std::variant<std::string, std::int64_t>;

/** The catalogue's connection to its SQLite file. The library is bound at run
    time, so a machine without it still runs the plug-in: the object then stays
    uninitialised and every statement answers kNoConnection.

    Statements come from the message thread and from the catalogue's fill thread
    on one connection (SQLite's serialized mode); other instances and processes
    share the file through SQLite's locks, a busy time-out and a short retry. */
class Database
{
public:
    /** SQLite's exec row callback: user data, column count, values, column names; 0 goes on. */
    using RowCallback = int (*) (void*, int, char**, char**);

    /** What execute answers without a connection (0xDEAD). */
    static constexpr int kNoConnection = 57005;

    /** Loads SQLite from the standard candidates, opens (or creates) path in WAL mode
        and re-creates a damaged file. Throws DatabaseError when the file cannot be opened. */
    Database (const std::string& path, int busyTimeOutMs);

    /** The same with an explicit list of library candidates (a path, or a bare
        library name for the system loader); empty means the standard list. */
    Database (const std::string& path, int busyTimeOutMs, const std::vector<std::string>& libraryCandidates);

    /** The same; repairDamagedFile false opens the file as it is, for a second
        connection to a file its owner checks: a check answered "busy" must never
        have it re-created under the owner. */
    Database (const std::string& path, int busyTimeOutMs, const std::vector<std::string>& libraryCandidates,
              bool repairDamagedFile);

    ~Database();

    /** The standard candidates for a database at path, in the order they are tried. */
    static std::vector<std::string> GetStandardLibraryCandidates (const std::string& path);

    bool isInitialized() const { return mIsInitialized; }

    /** Opens path (created when missing), sets the busy time-out and WAL mode. */
    void openDatabase (const std::string& path, int busyTimeOutMs);

    /** True when the file's integrity check fails or does not answer exactly "ok". */
    bool isCorrupted() const;

    /** Closes, deletes the file with its -wal, -shm and -journal companions and opens an empty one. */
    void ReCreateDatabase();

    void setBusyTimeOut (int ms);

    /** Runs SQL text with an optional row callback; retries a busy database 3 times
        50 ms apart. Answers SQLite's result, or kNoConnection. Never throws. */
    int execute (const std::string& sql, RowCallback callback = nullptr, void* userData = nullptr) const;

    /** Runs one statement whose "?" are bound to values, in order; rows go to the
        callback as with the plain form. */
    int execute (const std::string& sql, const std::vector<SqlValue>& values, RowCallback callback = nullptr,
                 void* userData = nullptr) const;

    /** execute with any callable (columns, values, names) -> int. */
    template <typename Callable, typename = std::enable_if_t<std::is_invocable_r_v<int, Callable, int, char**, char**>>>
    int execute (const std::string& sql, Callable&& callable) const
    {
        return executeWith (sql, nullptr, std::function<int (int, char**, char**)> (std::forward<Callable> (callable)));
    }

    /** execute with bound values and any callable. */
    template <typename Callable, typename = std::enable_if_t<std::is_invocable_r_v<int, Callable, int, char**, char**>>>
    int execute (const std::string& sql, const std::vector<SqlValue>& values, Callable&& callable) const
    {
        return executeWith (sql, &values, std::function<int (int, char**, char**)> (std::forward<Callable> (callable)));
    }

    /** A row as forEachRow hands it over. Integers are read as integers: a pass
        over the whole catalogue does not have SQLite spell each one as text. */
    class Row
    {
    public:
        Row (const SqliteLibrary& library, sqlite3_stmt* statement)
            : mLibrary (library)
            , mStatement (statement)
        {
        }

        /** One column's value: NULL, an integer, or (neither) a value of another kind. */
        struct Cell
        {
            bool null = false;
            std::optional<std::int64_t> integer;
        };

        /** The column as text; nullptr for NULL. Valid until the next row. */
        const char* text (int column) const;
        Cell cell (int column) const;
        /** The column's value when SQLite holds an integer there, else nothing. */
        std::optional<std::int64_t> integer (int column) const { return cell (column).integer; }

    private:
        const SqliteLibrary& mLibrary;
        sqlite3_stmt* mStatement;
    };

    /** Runs one statement without bound values and hands each row to row; a busy
        database is retried as by execute while no row has come yet. An exception
        from row ends the statement and goes on to the caller. */
    int forEachRow (const std::string& sql, const std::function<void (const Row&)>& row) const;
    /** The same with the statement's "?" bound to values, in order. */
    int forEachRow (const std::string& sql, const std::vector<SqlValue>& values,
                    const std::function<void (const Row&)>& row) const;

    /** The one column of the last one-column row; value untouched when none comes. */
    int getCell (const std::string& sql, std::string& value) const;
    int getCell (const std::string& sql, const std::vector<SqlValue>& values, std::string& value) const;

    /** Every non-NULL value of every row, row after row. */
    int getResultsAsVector (const std::string& sql, std::vector<std::string>& values) const;
    int getResultsAsVector (const std::string& sql, const std::vector<SqlValue>& bound,
                            std::vector<std::string>& values) const;

    /** Column name to value of the rows, a later row overwriting. */
    int getResultsAsMap (const std::string& sql, std::map<std::string, std::string>& row) const;

    /** One map per row. */
    int getMultiRowsAsMaps (const std::string& sql, std::vector<std::map<std::string, std::string>>& rows) const;

    /** The counted value of a one-column result, 0 when none or on failure. */
    unsigned long count (const std::string& sql) const;
    unsigned long count (const std::string& sql, const std::vector<SqlValue>& values) const;

    int getSchemaVersion() const;
    void setSchemaVersion (int version);

    /** Now in whole seconds since the epoch, as decimal text and as a number. */
    static std::string getDate();
    static std::uint64_t getDateUnsigned();

    /** Single quotes doubled: only for text spelled into SQL, never for bound values. */
    static std::string escapeParam (const std::string& text);

    /** A passive (or full) WAL checkpoint of every attached database. */
    void checkpoint (bool full) const;

    const std::string& getPath() const { return mPath; }

private:
    int executeWith (const std::string& sql, const std::vector<SqlValue>* values,
                     std::function<int (int, char**, char**)> callable) const;
    int runOnce (const std::string& sql, const std::vector<SqlValue>* values, RowCallback callback, void* userData,
                 std::string& error) const;
    int runBound (const std::string& sql, const std::vector<SqlValue>& values, RowCallback callback, void* userData,
                  std::string& error) const;
    int forEachRowWith (const std::string& sql, const std::vector<SqlValue>* values,
                        const std::function<void (const Row&)>& row) const;
    int bindValues (sqlite3_stmt* statement, const std::vector<SqlValue>& values) const;
    void loadLibrary (const std::vector<std::string>& candidates);
    sqlite3_stmt* checkOutStatement (const std::string& sql, bool& cached, int& result) const;
    void checkInStatement (const std::string& sql, sqlite3_stmt* statement, bool cached) const;
    void closeConnection();

    /** Prepared statements kept for reuse, keyed by their text: the fill runs the
        same few statements for every preset. One user at a time per entry; a
        statement in use by the other thread is prepared afresh. */
    struct CachedStatement
    {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

    SqliteLibrary mSharedSQLite;
    sqlite3* mDb = nullptr;
    std::string mPath;
    int mBusyTimeOutMs;
    bool mIsInitialized = false;
    mutable std::mutex mCacheMutex;
    mutable std::unordered_map<std::string, CachedStatement> mStatementCache;

    Database (const Database&) = delete;
    Database& operator= (const Database&) = delete;
};

/** "BEGIN" now, "COMMIT" on commit(), "ROLLBACK" when destroyed uncommitted. */
class ScopedTransaction
{
public:
    explicit ScopedTransaction (const Database& database);
    ~ScopedTransaction();

    void commit();

private:
    const Database& mDatabase;
    bool mCommitted = false;

    ScopedTransaction (const ScopedTransaction&) = delete;
    ScopedTransaction& operator= (const ScopedTransaction&) = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
