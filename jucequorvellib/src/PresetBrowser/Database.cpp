#include "PresetBrowser/Database.h"

#include "CLog.h"
#include "ModulePath.h"
#include "Resources.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
constexpr int kBusyRetries = 3;
constexpr auto kBusyRetryDelay = std::chrono::milliseconds (50);
const std::string kLibraryFileName = std::string ("/libsqlite") + kSharedLibrarySuffix;

/** A bare name is resolved by the system loader, so it always "exists". */
bool candidateExists (const std::string& candidate)
{
    if (candidate.find ('/') == std::string::npos)
        return true;
    std::error_code error;
    return std::filesystem::exists (candidate, error);
}

/** Forwards every row to a callable and keeps what it threw from SQLite's frames. */
struct CallableRows
{
    std::function<int (int, char**, char**)> callable;
    bool threw = false;

    static int trampoline (void* context, int columns, char** values, char** names)
    {
        auto* self = static_cast<CallableRows*> (context);
        try
        {
            return self->callable (columns, values, names);
        }
        catch (...)
        {
            self->threw = true;
            return 1;
        }
    }
};

/** Holds a connection's mutex for its lifetime. The mutex is recursive, so
    the calls made while it is held take it again without waiting. */
class ConnectionHold
{
public:
    ConnectionHold (const SqliteLibrary& library, sqlite3_mutex* mutex)
        : mLibrary (library)
        , mMutex (mutex)
    {
        mLibrary.sqlite3_mutex_enter (mMutex);
    }
    ~ConnectionHold() { mLibrary.sqlite3_mutex_leave (mMutex); }

private:
    const SqliteLibrary& mLibrary;
    sqlite3_mutex* mMutex;

    ConnectionHold (const ConnectionHold&) = delete;
    ConnectionHold& operator= (const ConnectionHold&) = delete;
};

} // namespace

//==============================================================================
Database::Database (const std::string& path, int busyTimeOutMs)
    : Database (path, busyTimeOutMs, {})
{
}

Database::Database (const std::string& path, int busyTimeOutMs, const std::vector<std::string>& libraryCandidates)
    : Database (path, busyTimeOutMs, libraryCandidates, true)
{
}

Database::Database (const std::string& path, int busyTimeOutMs, const std::vector<std::string>& libraryCandidates,
                    bool repairDamagedFile)
    : mPath (path)
    , mBusyTimeOutMs (busyTimeOutMs)
{
    loadLibrary (libraryCandidates.empty() ? GetStandardLibraryCandidates (path) : libraryCandidates);
    if (! mIsInitialized)
        return;

    openDatabase (path, busyTimeOutMs);
    if (repairDamagedFile && isCorrupted())
        ReCreateDatabase();
}

Database::~Database()
{
    closeConnection();
}

void Database::closeConnection()
{
    if (! mIsInitialized || mDb == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock (mCacheMutex);
        for (auto& [sql, entry] : mStatementCache)
            mSharedSQLite.sqlite3_finalize (entry.statement);
        mStatementCache.clear();
    }
    mSharedSQLite.sqlite3_close (mDb);
    mDb = nullptr;
}

std::vector<std::string> Database::GetStandardLibraryCandidates (const std::string& path)
{
    std::vector<std::string> candidates;
    candidates.push_back (GetFolder (path) + "/../Shared" + kLibraryFileName);
    candidates.push_back (CSingleton<Resources>::getInstance()->GetResourcesFolder() + "../Shared" + kLibraryFileName);
#if TF_SQLITE_WORKING_DIRECTORY_CANDIDATE
    // Developer builds only: a library planted in the host's working folder
    // would otherwise run inside every host that starts there.
    candidates.push_back ("." + kLibraryFileName);
#endif
    candidates.push_back (std::string ("libsqlite3") + kSharedLibrarySuffix + ".0");
    return candidates;
}

void Database::loadLibrary (const std::vector<std::string>& candidates)
{
    std::size_t chosen = 0;
    while (chosen < candidates.size() && ! candidateExists (candidates[chosen]))
        ++chosen;

    if (chosen == candidates.size())
    {
        std::string tried;
        for (std::size_t i = 0; i < candidates.size(); ++i)
            tried += (i == 0 ? "" : "  ; ") + candidates[i];
        logger().buildLog ("database", eLogError, "Failed to find sqlite dynamic library", tried);
        return;
    }

    // Only the first candidate that exists is tried: a broken library there is
    // an installation fault to report, not something to paper over.
    const auto& candidate = candidates[chosen];
    if (! mSharedSQLite.LoadLibrary (candidate))
    {
        static const char* const names[] = {"resPath", "devPath", "locPath"};
        const std::string name = chosen < 3 ? names[chosen] : "sysPath";
        const std::string expression = "loadLibrarySuccess = mSharedSQLite.LoadLibrary(" + name + ".c_str(), false)";
        logger().buildLog ("database", eLogError, "assert fail  => ", expression, "\n", "at file : ",
                           CLog::fileNameOf (__FILE__), " +", __LINE__, "\n", "Failed to load sqlite dynamic library from ",
                           candidate, " (", mSharedSQLite.GetLastError(), ")");
        return;
    }

    if (! mSharedSQLite.BindFunctions())
    {
        logger().buildLog ("database", eLogError, "Failed to load sqlite functions");
        return;
    }
    mIsInitialized = true;
}

void Database::openDatabase (const std::string& path, int busyTimeOutMs)
{
    if (! mIsInitialized)
        return;
    logger().buildLog ("database", eLogNotice, "openDatabase");

    const int result = mSharedSQLite.sqlite3_open (path.c_str(), &mDb);
    if (result != SQLITE_OK)
    {
        const std::string message = mDb != nullptr ? mSharedSQLite.sqlite3_errmsg (mDb) : "out of memory";
        if (mDb != nullptr)
            mSharedSQLite.sqlite3_close (mDb);
        mDb = nullptr;
        throw DatabaseError ("Failed to open/create database : " + path + " : " + message, result);
    }

    mBusyTimeOutMs = busyTimeOutMs;
    mSharedSQLite.sqlite3_busy_timeout (mDb, busyTimeOutMs);

    std::string mode;
    if (getCell ("PRAGMA journal_mode", mode) == SQLITE_OK && mode != "wal" && mode != "WAL")
        execute ("PRAGMA journal_mode=WAL");

    // In WAL mode NORMAL keeps the file consistent and syncs at checkpoints
    // rather than at every commit; the catalogue is rebuilt from the preset
    // files, so a commit lost to a power cut costs nothing.
    execute ("PRAGMA synchronous=NORMAL");

    // Every start reads the whole file (integrity check, then the fill's passes
    // over the presets); a page cache that holds a catalogue of tens of
    // thousands of presets reads each page from the file once instead of once
    // per pass. The memory is taken only as pages are read.
    execute ("PRAGMA cache_size=-32768");
}

bool Database::isCorrupted() const
{
    // The full check also matches every index against its table: an index that
    // disagrees with its rows makes the browser's queries miss or repeat presets.
    // A damaged file answers one row per problem, and the last is never "ok".
    std::string answer;
    return getCell ("PRAGMA integrity_check", answer) != SQLITE_OK || answer != "ok";
}

void Database::ReCreateDatabase()
{
    if (! mIsInitialized)
        return;
    logger().buildLog ("database", eLogNotice, "ReCreateDatabase");

    closeConnection();

    // A log or journal left beside a new file would be replayed into it.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    {
        std::error_code ignored;
        std::filesystem::remove (mPath + suffix, ignored);
    }
    openDatabase (mPath, mBusyTimeOutMs);
}

void Database::setBusyTimeOut (int ms)
{
    if (! mIsInitialized || mDb == nullptr)
        return;
    mBusyTimeOutMs = ms;
    mSharedSQLite.sqlite3_busy_timeout (mDb, ms);
}

//==============================================================================
int Database::runOnce (const std::string& sql, const std::vector<SqlValue>* values, RowCallback callback,
                       void* userData, std::string& error) const
{
    if (values != nullptr)
        return runBound (sql, *values, callback, userData, error);

    char* errorText = nullptr;
    const int result = mSharedSQLite.sqlite3_exec (mDb, sql.c_str(), callback, userData, &errorText);
    if (errorText != nullptr)
    {
        error = errorText;
        mSharedSQLite.sqlite3_free (errorText);
    }
    return result;
}

int Database::runBound (const std::string& sql, const std::vector<SqlValue>& values, RowCallback callback,
                        void* userData, std::string& error) const
{
    bool cached = false;
    int result = SQLITE_OK;
    sqlite3_stmt* statement = checkOutStatement (sql, cached, result);
    if (statement == nullptr)
    {
        error = mSharedSQLite.sqlite3_errmsg (mDb);
        return result != SQLITE_OK ? result : SQLITE_MISUSE;
    }

    if (mSharedSQLite.sqlite3_bind_parameter_count (statement) != static_cast<int> (values.size()))
    {
        checkInStatement (sql, statement, cached);
        error = "wrong number of bound values";
        return SQLITE_RANGE;
    }
    result = bindValues (statement, values);

    std::vector<char*> cells;
    std::vector<char*> names;
    while (result == SQLITE_OK)
    {
        const int step = mSharedSQLite.sqlite3_step (statement);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
        {
            result = step;
            break;
        }
        if (callback == nullptr)
            continue;

        const int columns = mSharedSQLite.sqlite3_column_count (statement);
        cells.resize (static_cast<std::size_t> (columns));
        names.resize (static_cast<std::size_t> (columns));
        for (int c = 0; c < columns; ++c)
        {
            cells[static_cast<std::size_t> (c)] =
                const_cast<char*> (reinterpret_cast<const char*> (mSharedSQLite.sqlite3_column_text (statement, c)));
            names[static_cast<std::size_t> (c)] = const_cast<char*> (mSharedSQLite.sqlite3_column_name (statement, c));
        }
        if (callback (userData, columns, cells.data(), names.data()) != 0)
        {
            result = SQLITE_ABORT;
            error = "query aborted";
        }
    }

    if (result != SQLITE_OK && result != SQLITE_ABORT)
        error = mSharedSQLite.sqlite3_errmsg (mDb);
    checkInStatement (sql, statement, cached);
    return result;
}

sqlite3_stmt* Database::checkOutStatement (const std::string& sql, bool& cached, int& result) const
{
    constexpr std::size_t kMaxCachedStatements = 128;
    {
        std::lock_guard<std::mutex> lock (mCacheMutex);
        auto found = mStatementCache.find (sql);
        if (found != mStatementCache.end() && ! found->second.inUse)
        {
            found->second.inUse = true;
            cached = true;
            return found->second.statement;
        }
    }

    sqlite3_stmt* statement = nullptr;
    result = mSharedSQLite.sqlite3_prepare_v2 (mDb, sql.c_str(), -1, &statement, nullptr);
    if (result != SQLITE_OK || statement == nullptr)
        return nullptr;

    std::lock_guard<std::mutex> lock (mCacheMutex);
    if (mStatementCache.size() < kMaxCachedStatements && mStatementCache.count (sql) == 0)
    {
        mStatementCache[sql] = {statement, true};
        cached = true;
    }
    return statement;
}

void Database::checkInStatement (const std::string& sql, sqlite3_stmt* statement, bool cached) const
{
    if (! cached)
    {
        mSharedSQLite.sqlite3_finalize (statement);
        return;
    }
    // A reset statement holds no lock and no read snapshot.
    mSharedSQLite.sqlite3_reset (statement);
    mSharedSQLite.sqlite3_clear_bindings (statement);
    std::lock_guard<std::mutex> lock (mCacheMutex);
    mStatementCache[sql].inUse = false;
}

int Database::executeWith (const std::string& sql, const std::vector<SqlValue>* values,
                           std::function<int (int, char**, char**)> callable) const
{
    if (! mIsInitialized)
        return kNoConnection;

    logger().buildLog ("database", eLogNotice, "[execute] ", sql);

    CallableRows rows{std::move (callable)};
    RowCallback callback = rows.callable ? &CallableRows::trampoline : nullptr;

    int result = 1;
    std::string error;
    for (int attempt = 0; attempt <= kBusyRetries; ++attempt)
    {
        if (attempt > 0)
            std::this_thread::sleep_for (kBusyRetryDelay);

        error.clear();
        rows.threw = false;
        result = runOnce (sql, values, callback, &rows, error);
        if (rows.threw)
        {
            logger().buildLog ("database", eLogNotice, "[execute] PREVIOUS CMD THROW");
            result = attempt == 0 ? 1 : SQLITE_BUSY;
            break;
        }
        if (result != SQLITE_BUSY)
            break;
    }

    if (result == SQLITE_OK)
        return SQLITE_OK;

    logger().buildLog ("database", eLogError, "[execute] query failed with error code ", result, " (",
                       error.empty() ? std::string ("Unknown sqlite error") : error, "): ", sql);
    return result;
}

const char* Database::Row::text (int column) const
{
    return reinterpret_cast<const char*> (mLibrary.sqlite3_column_text (mStatement, column));
}

Database::Row::Cell Database::Row::cell (int column) const
{
    // One question to the connection per column: the value's own accessors take no lock.
    sqlite3_value* value = mLibrary.sqlite3_column_value (mStatement, column);
    const int type = mLibrary.sqlite3_value_type (value);
    Cell result;
    result.null = type == SQLITE_NULL;
    if (type == SQLITE_INTEGER)
        result.integer = static_cast<std::int64_t> (mLibrary.sqlite3_value_int64 (value));
    return result;
}

int Database::forEachRow (const std::string& sql, const std::function<void (const Row&)>& row) const
{
    return forEachRowWith (sql, nullptr, row);
}

int Database::forEachRow (const std::string& sql, const std::vector<SqlValue>& values,
                          const std::function<void (const Row&)>& row) const
{
    return forEachRowWith (sql, &values, row);
}

int Database::bindValues (sqlite3_stmt* statement, const std::vector<SqlValue>& values) const
{
    if (mSharedSQLite.sqlite3_bind_parameter_count (statement) != static_cast<int> (values.size()))
        return SQLITE_RANGE;
    int result = SQLITE_OK;
    for (std::size_t i = 0; i < values.size() && result == SQLITE_OK; ++i)
    {
        const int index = static_cast<int> (i) + 1;
        if (const auto* text = std::get_if<std::string> (&values[i]))
            result = mSharedSQLite.sqlite3_bind_text (statement, index, text->data(), static_cast<int> (text->size()),
                                                      SQLITE_TRANSIENT);
        else
            result = mSharedSQLite.sqlite3_bind_int64 (statement, index, std::get<std::int64_t> (values[i]));
    }
    return result;
}

int Database::forEachRowWith (const std::string& sql, const std::vector<SqlValue>* values,
                              const std::function<void (const Row&)>& row) const
{
    if (! mIsInitialized)
        return kNoConnection;

    logger().buildLog ("database", eLogNotice, "[execute] ", sql);

    int result = SQLITE_BUSY;
    std::string error;
    bool delivered = false;
    for (int attempt = 0; attempt <= kBusyRetries && result == SQLITE_BUSY && ! delivered; ++attempt)
    {
        if (attempt > 0)
            std::this_thread::sleep_for (kBusyRetryDelay);

        bool cached = false;
        result = SQLITE_OK;
        sqlite3_stmt* statement = checkOutStatement (sql, cached, result);
        if (statement == nullptr)
        {
            error = mSharedSQLite.sqlite3_errmsg (mDb);
            if (result == SQLITE_OK)
                result = SQLITE_MISUSE;
            continue;
        }

        if (values != nullptr && (result = bindValues (statement, *values)) != SQLITE_OK)
        {
            error = result == SQLITE_RANGE ? std::string ("wrong number of bound values")
                                           : std::string (mSharedSQLite.sqlite3_errmsg (mDb));
            checkInStatement (sql, statement, cached);
            break;
        }

        const Row current (mSharedSQLite, statement);
        sqlite3_mutex* const rowMutex = mSharedSQLite.sqlite3_db_mutex (mDb);
        try
        {
            for (;;)
            {
                const int step = mSharedSQLite.sqlite3_step (statement);
                if (step == SQLITE_DONE)
                    break;
                if (step != SQLITE_ROW)
                {
                    result = step;
                    error = mSharedSQLite.sqlite3_errmsg (mDb);
                    break;
                }
                delivered = true;
                // Each column read would otherwise take the connection's mutex
                // afresh: over a whole catalogue that costs as much as the reads.
                const ConnectionHold hold (mSharedSQLite, rowMutex);
                row (current);
            }
        }
        catch (...)
        {
            checkInStatement (sql, statement, cached);
            throw;
        }
        checkInStatement (sql, statement, cached);
    }

    if (result != SQLITE_OK)
        logger().buildLog ("database", eLogError, "[execute] query failed with error code ", result, " (",
                           error.empty() ? std::string ("Unknown sqlite error") : error, "): ", sql);
    return result;
}

int Database::execute (const std::string& sql, RowCallback callback, void* userData) const
{
    if (callback == nullptr)
        return executeWith (sql, nullptr, {});
    return executeWith (sql, nullptr,
                        [callback, userData] (int columns, char** values, char** names)
                        { return callback (userData, columns, values, names); });
}

int Database::execute (const std::string& sql, const std::vector<SqlValue>& values, RowCallback callback,
                       void* userData) const
{
    if (callback == nullptr)
        return executeWith (sql, &values, {});
    return executeWith (sql, &values,
                        [callback, userData] (int columns, char** cells, char** names)
                        { return callback (userData, columns, cells, names); });
}

//==============================================================================
int Database::getCell (const std::string& sql, std::string& value) const
{
    return getCell (sql, {}, value);
}

int Database::getCell (const std::string& sql, const std::vector<SqlValue>& values, std::string& value) const
{
    auto row = [&value] (int columns, char** cells, char**)
    {
        if (columns == 1 && cells[0] != nullptr)
            value = cells[0];
        return 0;
    };
    return values.empty() ? execute (sql, row) : execute (sql, values, row);
}

int Database::getResultsAsVector (const std::string& sql, std::vector<std::string>& values) const
{
    return getResultsAsVector (sql, {}, values);
}

int Database::getResultsAsVector (const std::string& sql, const std::vector<SqlValue>& bound,
                                  std::vector<std::string>& values) const
{
    auto row = [&values] (int columns, char** cells, char**)
    {
        for (int c = 0; c < columns; ++c)
            if (cells[c] != nullptr)
                values.emplace_back (cells[c]);
        return 0;
    };
    return bound.empty() ? execute (sql, row) : execute (sql, bound, row);
}

int Database::getResultsAsMap (const std::string& sql, std::map<std::string, std::string>& row) const
{
    return execute (sql,
                    [&row] (int columns, char** cells, char** names)
                    {
                        for (int c = 0; c < columns; ++c)
                            if (cells[c] != nullptr && names[c] != nullptr)
                                row[names[c]] = cells[c];
                        return 0;
                    });
}

int Database::getMultiRowsAsMaps (const std::string& sql, std::vector<std::map<std::string, std::string>>& rows) const
{
    return execute (sql,
                    [&rows] (int columns, char** cells, char** names)
                    {
                        if (columns < 1)
                            return 0;
                        std::map<std::string, std::string> row;
                        for (int c = 0; c < columns; ++c)
                            if (cells[c] != nullptr && names[c] != nullptr)
                                row[names[c]] = cells[c];
                        rows.push_back (std::move (row));
                        return 0;
                    });
}

unsigned long Database::count (const std::string& sql) const
{
    return count (sql, {});
}

unsigned long Database::count (const std::string& sql, const std::vector<SqlValue>& values) const
{
    unsigned long counted = 0;
    auto row = [&counted] (int columns, char** cells, char**)
    {
        if (columns == 1 && cells[0] != nullptr)
            counted = std::stoul (cells[0]);
        return 0;
    };
    const int result = values.empty() ? execute (sql, row) : execute (sql, values, row);
    return result == SQLITE_OK ? counted : 0;
}

int Database::getSchemaVersion() const
{
    std::string version;
    getCell ("PRAGMA user_version", version);
    return std::atoi (version.c_str());
}

void Database::setSchemaVersion (int version)
{
    execute ("PRAGMA user_version = " + std::to_string (version));
}

std::uint64_t Database::getDateUnsigned()
{
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::system_clock::now().time_since_epoch());
    return static_cast<std::uint64_t> (micros.count()) / 1000000u;
}

std::string Database::getDate()
{
    return std::to_string (getDateUnsigned());
}

std::string Database::escapeParam (const std::string& text)
{
    std::string escaped;
    escaped.reserve (text.size());
    for (char c : text)
    {
        escaped += c;
        if (c == '\'')
            escaped += '\'';
    }
    return escaped;
}

void Database::checkpoint (bool full) const
{
    if (! mIsInitialized || mDb == nullptr)
        return;
    mSharedSQLite.sqlite3_wal_checkpoint_v2 (mDb, nullptr, full ? SQLITE_CHECKPOINT_FULL : SQLITE_CHECKPOINT_PASSIVE,
                                             nullptr, nullptr);
}

//==============================================================================
ScopedTransaction::ScopedTransaction (const Database& database)
    : mDatabase (database)
{
    mDatabase.execute ("BEGIN");
}

ScopedTransaction::~ScopedTransaction()
{
    if (! mCommitted)
        mDatabase.execute ("ROLLBACK");
}

void ScopedTransaction::commit()
{
    mDatabase.execute ("COMMIT");
    mCommitted = true;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
