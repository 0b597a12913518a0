/*
 * Opens SQLite at run time and fills the class's function pointers from the library's exported
 * names. LoadLibrary has to succeed before BindFunctions, which otherwise returns false at once.
 * The pointers may be called only after BindFunctions has returned true, because a missing symbol
 * leaves its pointer null.
 */
#include "PresetBrowser/SqliteLibrary.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
bool SqliteLibrary::LoadLibrary (const std::string& path)
{
    if (! mLibrary.Open (path))
    {
        mLastError = mLibrary.GetLastError();
        return false;
    }
    return true;
}

// The pointer type comes from the member passed in, so the header's declaration alone decides the
// signature; a wrong one would compile and fail only when called.
template <typename Function>
bool SqliteLibrary::bind (Function& target, const char* name)
{
    target = reinterpret_cast<Function> (mLibrary.FindSymbol (name));
    return target != nullptr;
}

bool SqliteLibrary::BindFunctions()
{
    if (! mLibrary.IsOpen())
        return false;

    // Inside this class the sqlite3_ names mean the member pointers, not the functions declared in
    // sqlite3.h. Each bind stands left of && so that it runs even after a failure; the other way
    // round, the first missing symbol would leave all later pointers unbound.
    bool all = true;
    all = bind (sqlite3_close, "sqlite3_close") && all;
    all = bind (sqlite3_open, "sqlite3_open") && all;
    all = bind (sqlite3_busy_timeout, "sqlite3_busy_timeout") && all;
    all = bind (sqlite3_exec, "sqlite3_exec") && all;
    all = bind (sqlite3_free, "sqlite3_free") && all;
    all = bind (sqlite3_wal_checkpoint_v2, "sqlite3_wal_checkpoint_v2") && all;
    all = bind (sqlite3_errmsg, "sqlite3_errmsg") && all;
    all = bind (sqlite3_prepare_v2, "sqlite3_prepare_v2") && all;
    all = bind (sqlite3_bind_text, "sqlite3_bind_text") && all;
    all = bind (sqlite3_bind_int64, "sqlite3_bind_int64") && all;
    all = bind (sqlite3_bind_parameter_count, "sqlite3_bind_parameter_count") && all;
    all = bind (sqlite3_step, "sqlite3_step") && all;
    all = bind (sqlite3_column_count, "sqlite3_column_count") && all;
    all = bind (sqlite3_column_text, "sqlite3_column_text") && all;
    all = bind (sqlite3_column_value, "sqlite3_column_value") && all;
    all = bind (sqlite3_value_type, "sqlite3_value_type") && all;
    all = bind (sqlite3_value_int64, "sqlite3_value_int64") && all;
    all = bind (sqlite3_column_name, "sqlite3_column_name") && all;
    all = bind (sqlite3_finalize, "sqlite3_finalize") && all;
    all = bind (sqlite3_reset, "sqlite3_reset") && all;
    all = bind (sqlite3_clear_bindings, "sqlite3_clear_bindings") && all;
    all = bind (sqlite3_db_mutex, "sqlite3_db_mutex") && all;
    all = bind (sqlite3_mutex_enter, "sqlite3_mutex_enter") && all;
    all = bind (sqlite3_mutex_leave, "sqlite3_mutex_leave") && all;
    return all;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
