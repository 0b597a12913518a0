#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>

#include <string>

namespace Quorvel
{
namespace TestHost
{

/** A built VST3 module loaded the way a Linux host loads it: dlopen() of the
    bundle's .so, ModuleEntry(), GetPluginFactory(); and unloaded in the reverse
    order (factory released, ModuleExit(), dlclose()).

    Failures come back as false with a readable error(); nothing here throws.
*/
class PluginModule
{
public:
    PluginModule() = default;
    /** Unloads if still loaded. */
    ~PluginModule();

    /** The module file of a bundle: <bundle>/Contents/x86_64-linux/<bundle name>.so.
        A path that is not a ".vst3" folder is taken as the module file itself. */
    static std::string modulePathFor (const std::string& bundleOrModulePath);

    /** True when the module file is mapped in this process (by anyone). */
    static bool isMappedInProcess (const std::string& modulePath);

    /** Loads the module and takes its factory; false, with error() set, when any
        step fails (the module is then closed again). */
    bool load (const std::string& bundleOrModulePath);

    /** Releases the factory, calls ModuleExit() and closes the module. Answers
        what ModuleExit() answered (true when nothing was loaded). */
    bool unload();

    bool isLoaded() const { return handle != nullptr; }

    /** The factory the module gave (the reference is this object's). */
    Steinberg::IPluginFactory* factory() const { return pluginFactory; }

    /** Looks a symbol up in the module's dynamic table; null when it is not exported. */
    void* findSymbol (const char* name) const;

    const std::string& modulePath() const { return path; }
    const std::string& error() const { return lastError; }

private:
    bool fail (const std::string& message);

    void* handle = nullptr;
    bool (*moduleExit)() = nullptr;
    Steinberg::IPtr<Steinberg::IPluginFactory> pluginFactory;
    std::string path;
    std::string lastError;

    PluginModule (const PluginModule&) = delete;
    PluginModule& operator= (const PluginModule&) = delete;
};

} // namespace TestHost
} // namespace Quorvel
