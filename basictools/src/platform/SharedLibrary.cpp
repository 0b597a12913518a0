#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace Quorvel
{
namespace Platform
{
namespace
{
std::string takeLoaderError()
{
    const char* text = ::dlerror();
    return text != nullptr ? std::string (text) : std::string ("unknown loader error");
}
} // namespace

SharedLibrary::~SharedLibrary()
{
    Close();
}

bool SharedLibrary::Open (const std::string& path)
{
    Close();
    if (path.empty())
    {
        mLastError = "no library path";
        return false;
    }

    ::dlerror(); // forget an older failure, so the text below is this call's own
    mHandle = ::dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle == nullptr)
        mLastError = takeLoaderError();
    return mHandle != nullptr;
}

void SharedLibrary::Close() noexcept
{
    if (mHandle != nullptr)
    {
        ::dlclose (mHandle);
        mHandle = nullptr;
    }
}

void* SharedLibrary::FindSymbol (const char* name)
{
    if (mHandle == nullptr || name == nullptr)
    {
        mLastError = mHandle == nullptr ? "no library is open" : "no symbol name";
        return nullptr;
    }

    ::dlerror();
    void* symbol = ::dlsym (mHandle, name);
    if (symbol == nullptr)
        mLastError = takeLoaderError();
    return symbol;
}

} // namespace Platform
} // namespace Quorvel
