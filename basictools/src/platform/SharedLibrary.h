#pragma once

#include <string>

namespace Quorvel
{
namespace Platform
{
/** One shared library opened at run time: the engine libraries and the SQLite
    library the preset catalogue binds. Every library is opened the same way:
    all its symbols resolved at once (a library that lacks one fails to open
    instead of failing at a later call) and kept local, since the plug-in shares
    its process with the host and other plug-ins, which may carry libraries of
    the same names. Closing (explicitly or on destruction) releases the handle;
    symbols found before stay valid only while the library is open. */
class SharedLibrary
{
public:
    SharedLibrary() = default;
    ~SharedLibrary();

    /** Opens the library at path (a bare file name goes through the system's
        search); a library open before is closed first. False with
        GetLastError() filled when it cannot be opened. */
    bool Open (const std::string& path);

    /** Closes the library, if one is open. */
    void Close() noexcept;

    bool IsOpen() const noexcept { return mHandle != nullptr; }

    /** The exported symbol called name, or null (with GetLastError() filled)
        when no library is open or it exports no such name. */
    void* FindSymbol (const char* name);

    /** The loader's text of the last failure. */
    const std::string& GetLastError() const noexcept { return mLastError; }

private:
    void* mHandle = nullptr;
    std::string mLastError;

    SharedLibrary (const SharedLibrary&) = delete;
    SharedLibrary& operator= (const SharedLibrary&) = delete;
};

} // namespace Platform
} // namespace Quorvel
