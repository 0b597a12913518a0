#include "Vst3Sdk/ModuleEntry.h"

#include <atomic>
#include <mutex>

namespace
{

// The host is foreign code: an exception from the module's hooks must not unwind
// into it, so it counts as a refused entry or a failed exit.
bool runHook (bool (*hook)())
{
    try
    {
        return hook();
    }
    catch (...)
    {
        return false;
    }
}

// A host may enter the module more than once (for instance once per scan and once
// to play); only the outermost entry and exit touch the module's set-up.
std::mutex entryLock;
int entryCount = 0;
// Read without the lock: InitModule() may ask for it while the entry holds it.
std::atomic<void*> moduleHandle{nullptr};

} // namespace

bool ModuleEntry (void* sharedLibraryHandle)
{
    const std::lock_guard<std::mutex> guard (entryLock);

    if (entryCount > 0)
    {
        ++entryCount;
        return true;
    }

    moduleHandle.store (sharedLibraryHandle, std::memory_order_release);

    if (! runHook (&InitModule))
    {
        moduleHandle.store (nullptr, std::memory_order_release);
        return false;
    }

    entryCount = 1;
    return true;
}

bool ModuleExit()
{
    const std::lock_guard<std::mutex> guard (entryLock);

    if (entryCount == 0)
        return false;

    if (--entryCount > 0)
        return true;

    const auto released = runHook (&DeinitModule);
    moduleHandle.store (nullptr, std::memory_order_release);
    return released;
}

namespace Steinberg
{

void* getModuleHandle()
{
    return moduleHandle.load (std::memory_order_acquire);
}

} // namespace Steinberg
