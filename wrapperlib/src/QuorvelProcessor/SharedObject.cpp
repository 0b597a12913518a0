#include "QuorvelProcessor/SharedObject.h"

#include <dlfcn.h>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
std::string takeLoaderError()
{
    const char* text = ::dlerror();
    return text != nullptr ? std::string (text) : std::string ("unknown loader error");
}
} // namespace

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

    ::dlerror(); // forget an older failure, so the text below is this call's own
    mHandle = ::dlopen (path, RTLD_LAZY);
    if (mHandle == nullptr)
        mLastError = takeLoaderError();

    return mHandle != nullptr;
}

void SharedObject::Close() noexcept
{
    if (mHandle != nullptr)
    {
        ::dlclose (mHandle);
        mHandle = nullptr;
    }
}

void* SharedObject::findSymbol (const char* name, bool /*callBundleEntry*/)
{
    if (mHandle == nullptr || name == nullptr)
        return nullptr;

    ::dlerror();
    void* symbol = ::dlsym (mHandle, name);
    if (symbol == nullptr)
        mLastError = takeLoaderError();

    return symbol;
}

} // namespace WrapperLib
} // namespace Quorvel
