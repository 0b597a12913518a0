/*
 * Opens a module file, runs its entry point and holds its factory until unload(). A non-null
 * handle means a module is open, and load() refuses another one while it is set. moduleExit stays
 * null until ModuleEntry has succeeded, so a load that fails earlier closes the library without
 * calling ModuleExit.
 */
#include "TestHost/PluginModule.h"

#include <sys/stat.h>

#include <dlfcn.h>

using namespace Steinberg;

namespace Quorvel
{
namespace TestHost
{

namespace
{

bool endsWith (const std::string& text, const std::string& end)
{
    // The size check comes first because the subtraction would wrap around for a text shorter than
    // end.
    return text.size() >= end.size() && text.compare (text.size() - end.size(), end.size(), end) == 0;
}

std::string dlErrorText()
{
    // Reading dlerror() also clears it, so it is called once and the pointer kept.
    const char* text = ::dlerror();
    return text != nullptr ? text : "unknown error";
}

} // namespace

PluginModule::~PluginModule()
{
    unload();
}

std::string PluginModule::modulePathFor (const std::string& bundleOrModulePath)
{
    auto bundle = bundleOrModulePath;

    // Trailing slashes would hide the extension: "/a/Synth.vst3/" becomes "/a/Synth.vst3" and
    // gives "/a/Synth.vst3/Contents/x86_64-linux/Synth.so".
    while (bundle.size() > 1 && bundle.back() == '/')
        bundle.pop_back();

    if (! endsWith (bundle, ".vst3"))
        return bundleOrModulePath;

    const auto slash = bundle.find_last_of ('/');
    const auto fileName = slash == std::string::npos ? bundle : bundle.substr (slash + 1);
    const auto name = fileName.substr (0, fileName.size() - std::string (".vst3").size());
    return bundle + "/Contents/x86_64-linux/" + name + ".so";
}

bool PluginModule::isMappedInProcess (const std::string& modulePath)
{
    // RTLD_NOLOAD finds a library only if it is already mapped, but a hit still adds a reference,
    // which the dlclose() below gives back.
    void* existing = ::dlopen (modulePath.c_str(), RTLD_NOW | RTLD_NOLOAD);

    if (existing == nullptr)
        return false;

    ::dlclose (existing);
    return true;
}

bool PluginModule::fail (const std::string& message)
{
    lastError = message;

    if (handle != nullptr)
    {
        ::dlclose (handle);
        handle = nullptr;
    }

    moduleExit = nullptr;
    return false;
}

bool PluginModule::load (const std::string& bundleOrModulePath)
{
    if (handle != nullptr)
    {
        // Not fail(): the module that is loaded stays as it is.
        lastError = "a module is loaded already: " + path;
        return false;
    }

    lastError.clear();
    path = modulePathFor (bundleOrModulePath);

    struct stat info
    {
    };
    if (::stat (path.c_str(), &info) != 0 || ! S_ISREG (info.st_mode))
        return fail ("no module file at " + path);

    ::dlerror();
    // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_LOCAL keeps
    // the module's symbols from resolving those of libraries loaded afterwards.
    handle = ::dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        return fail ("dlopen failed: " + dlErrorText());

    auto* entry = reinterpret_cast<bool (*) (void*)> (::dlsym (handle, "ModuleEntry"));
    auto* exit = reinterpret_cast<bool (*)()> (::dlsym (handle, "ModuleExit"));
    auto* getFactory = reinterpret_cast<GetFactoryProc> (::dlsym (handle, "GetPluginFactory"));

    if (entry == nullptr || exit == nullptr || getFactory == nullptr)
        return fail ("the module lacks ModuleEntry, ModuleExit or GetPluginFactory: " + path);

    if (! entry (handle))
        return fail ("ModuleEntry refused to load " + path);

    moduleExit = exit;

    // The reference GetPluginFactory hands out is the host's, so it is not added to.
    pluginFactory = owned (getFactory());

    if (pluginFactory == nullptr)
    {
        // fail() only closes the library, so the exit owed after a successful entry is called
        // here, while the code is still mapped.
        moduleExit();
        return fail ("GetPluginFactory answered no factory: " + path);
    }

    return true;
}

bool PluginModule::unload()
{
    if (handle == nullptr)
        return true;

    // The factory's code lives in the module, so its reference has to go before the exit call and
    // dlclose().
    pluginFactory = nullptr;
    const auto exited = moduleExit != nullptr ? moduleExit() : true;
    moduleExit = nullptr;

    // A failed dlclose() only sets the error text; the handle is dropped and the answer stays
    // ModuleExit's.
    if (::dlclose (handle) != 0)
        lastError = "dlclose failed: " + dlErrorText();

    handle = nullptr;
    return exited;
}

void* PluginModule::findSymbol (const char* name) const
{
    return handle != nullptr && name != nullptr ? ::dlsym (handle, name) : nullptr;
}

} // namespace TestHost
} // namespace Quorvel
