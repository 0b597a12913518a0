#pragma once

#include "platform/SharedLibrary.h"

#include <functional>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** One opened dynamic library: an engine library, or the SQLite library that
    the preset catalogue binds at run time. Closing (explicitly or on
    destruction) releases the handle; functions looked up before stay valid only
    while the library is open.

    The library is opened by the shared loader of basictools; the bundle form of
    other platforms does not exist here and is refused with an error text. */
class SharedObject
{
public:
    SharedObject() = default;
    ~SharedObject();

    /** Opens the library at path (isBundle asks for a platform bundle, refused
        here). False with GetLastError() filled when it cannot be opened. */
    bool LoadLibrary (const char* path, bool isBundle);

    /** Closes the library, if one is open. */
    void Close() noexcept;

    /** True while a library is open. */
    bool IsOpen() const noexcept { return mLibrary.IsOpen(); }

    /** True when the last LoadLibrary asked for a bundle (true before any). */
    bool IsBundle() const noexcept { return mIsBundle; }

    /** The loader's text of the last failure. */
    const std::string& GetLastError() const noexcept { return mLastError; }

    /** The exported function called name, as a callable of the given signature;
        empty when no library is open or the name is not exported. The
        callBundleEntry flag only matters for bundles. */
    template <typename Signature>
    std::function<Signature> GetFunction (const char* name, bool callBundleEntry)
    {
        if (auto* symbol = findSymbol (name, callBundleEntry))
            return std::function<Signature> (reinterpret_cast<Signature*> (symbol));
        return {};
    }

private:
    void* findSymbol (const char* name, bool callBundleEntry);

    Platform::SharedLibrary mLibrary;
    bool mIsBundle = true;
    std::string mLastError;

    SharedObject (const SharedObject&) = delete;
    SharedObject& operator= (const SharedObject&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
