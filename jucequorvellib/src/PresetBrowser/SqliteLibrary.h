#pragma once

#include "platform/SharedLibrary.h"

#include <sqlite3.h>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The SQLite library opened at run time and the entry points the catalogue
    calls, bound by name. Each connection keeps its own table, so a second
    instance loading the library never re-binds functions another instance's
    fill thread is calling through. */
class SqliteLibrary
{
public:
    SqliteLibrary() = default;

    /** Opens the library at path (or a bare name through the system loader);
        false with GetLastError() filled when it cannot be opened. */
    bool LoadLibrary (const std::string& path);

    /** Binds every entry point; false when one of them is missing. */
    bool BindFunctions();

    bool IsOpen() const noexcept { return mLibrary.IsOpen(); }
    const std::string& GetLastError() const noexcept { return mLastError; }

    // The seven functions of the plain interface, in binding order.
    int (*sqlite3_close) (sqlite3*) = nullptr;
    int (*sqlite3_open) (const char*, sqlite3**) = nullptr;
    int (*sqlite3_busy_timeout) (sqlite3*, int) = nullptr;
    int (*sqlite3_exec) (sqlite3*, const char*, int (*) (void*, int, char**, char**), void*, char**) = nullptr;
    void (*sqlite3_free) (void*) = nullptr;
    int (*sqlite3_wal_checkpoint_v2) (sqlite3*, const char*, int, int*, int*) = nullptr;
    const char* (*sqlite3_errmsg) (sqlite3*) = nullptr;

    // Statements with bound values.
    int (*sqlite3_prepare_v2) (sqlite3*, const char*, int, sqlite3_stmt**, const char**) = nullptr;
    int (*sqlite3_bind_text) (sqlite3_stmt*, int, const char*, int, void (*) (void*)) = nullptr;
    int (*sqlite3_bind_int64) (sqlite3_stmt*, int, sqlite3_int64) = nullptr;
    int (*sqlite3_bind_parameter_count) (sqlite3_stmt*) = nullptr;
    int (*sqlite3_step) (sqlite3_stmt*) = nullptr;
    int (*sqlite3_column_count) (sqlite3_stmt*) = nullptr;
    const unsigned char* (*sqlite3_column_text) (sqlite3_stmt*, int) = nullptr;
    sqlite3_value* (*sqlite3_column_value) (sqlite3_stmt*, int) = nullptr;
    int (*sqlite3_value_type) (sqlite3_value*) = nullptr;
    sqlite3_int64 (*sqlite3_value_int64) (sqlite3_value*) = nullptr;
    const char* (*sqlite3_column_name) (sqlite3_stmt*, int) = nullptr;
    int (*sqlite3_finalize) (sqlite3_stmt*) = nullptr;
    int (*sqlite3_reset) (sqlite3_stmt*) = nullptr;
    int (*sqlite3_clear_bindings) (sqlite3_stmt*) = nullptr;

    // The connection's own mutex (null when the library runs without one).
    sqlite3_mutex* (*sqlite3_db_mutex) (sqlite3*) = nullptr;
    void (*sqlite3_mutex_enter) (sqlite3_mutex*) = nullptr;
    void (*sqlite3_mutex_leave) (sqlite3_mutex*) = nullptr;

private:
    template <typename Function>
    bool bind (Function& target, const char* name);

    Platform::SharedLibrary mLibrary;
    std::string mLastError;

    SqliteLibrary (const SqliteLibrary&) = delete;
    SqliteLibrary& operator= (const SqliteLibrary&) = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
