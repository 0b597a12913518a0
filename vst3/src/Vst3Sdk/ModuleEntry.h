#pragma once

#include <pluginterfaces/base/fplatform.h>
#include <pluginterfaces/base/ipluginbase.h>

/*  The entry points of a VST3 module on Linux.

    A host dlopen()s the module, calls ModuleEntry with the handle it got, asks
    GetPluginFactory (declared in ipluginbase.h) for the factory, and before
    dlclose() releases the factory and calls ModuleExit. These three are the
    module's only exported symbols.

    The module itself provides InitModule, DeinitModule and GetPluginFactory.
*/

extern "C"
{
    /** Called by the host after loading; the first call runs InitModule(). Every
    call that answers true must be paired with a ModuleExit(). */
    SMTG_EXPORT_SYMBOL bool ModuleEntry (void* sharedLibraryHandle);

    /** Called by the host before unloading; the call that pairs the first
    ModuleEntry() runs DeinitModule() and answers its result. False without an
    open ModuleEntry(). */
    SMTG_EXPORT_SYMBOL bool ModuleExit();

} // extern "C"

/** Module set-up when the host enters the module; false refuses the load. */
bool InitModule();

/** Module tear-down when the host leaves it; false reports that something
    could not be released. */
bool DeinitModule();

namespace Steinberg
{

/** The handle the host passed to ModuleEntry(), or null outside an entry. */
void* getModuleHandle();

} // namespace Steinberg
