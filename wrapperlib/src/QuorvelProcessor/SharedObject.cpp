/*
 * Wraps the platform loader for one shared library: open, look up symbols, close. A failed open or
 * a name the library lacks leaves its text in mLastError, which a later success does not clear.
 */
#include "QuorvelProcessor/SharedObject.h"

namespace Quorvel
{
namespace WrapperLib
{
SharedObject::~SharedObject()
{
    Close();
}

bool SharedObject::LoadLibrary (const char* path, bool isBundle)
{
    mIsBundle = isBundle;

    if (path == nullptr)
    {
        mLastError = "no library path";
        return false;
    }

    if (isBundle)
    {
        // Bundles are a packaging form of another platform; libraries are plain files here.
        mLastError = "bundles are not supported on this platform";
        return false;
    }

    if (! mLibrary.Open (path))
    {
        mLastError = mLibrary.GetLastError();
        return false;
    }
    return true;
}

void SharedObject::Close() noexcept
{
    mLibrary.Close();
}

void* SharedObject::findSymbol (const char* name, bool /*callBundleEntry*/)
{
    // Neither case reaches the loader, so mLastError keeps whatever text it had.
    if (! mLibrary.IsOpen() || name == nullptr)
        return nullptr;

    void* symbol = mLibrary.FindSymbol (name);
    if (symbol == nullptr)
        mLastError = mLibrary.GetLastError();
    return symbol;
}

} // namespace WrapperLib
} // namespace Quorvel
