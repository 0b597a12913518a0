#pragma once

#include <cstddef>
#include <cstring>

#include "interfaces/IProcessor.h"

namespace Quorvel
{
namespace Processor
{
/** The object an engine library hands out from GetProcessorFactory: it names the
    engine and creates its instances. The plug-in deletes it after the last
    instance was released, before it closes the library.

    Layout and virtual order are a binary contract: a virtual-table pointer, then
    the three text fields; slot 1 CreateProcessor, slot 3 (the deleting destructor)
    deletes the factory; slots 0 and 2 are never called. */
class IProcessorFactory
{
public:
    /** Size of each text field, terminating NUL included. */
    static constexpr size_t kTextSize = 256;

    /** Slot 0: never called by the plug-in. */
    virtual bool Reserved0() { return false; }

    /** Slot 1: a new engine instance owned by the caller, null on failure. */
    virtual IProcessor* CreateProcessor() = 0;

    /** Slots 2 and 3. */
    virtual ~IProcessorFactory() = default;

    /** NUL-terminated version text of the engine. */
    char mVersion[kTextSize] = {};
    /** NUL-terminated vendor name. */
    char mVendor[kTextSize] = {};
    /** NUL-terminated engine name; it names the engine instances in the plug-in. */
    char mName[kTextSize] = {};

protected:
    /** Copies the three texts, each cut to fit. */
    IProcessorFactory (const char* version, const char* vendor, const char* name) noexcept
    {
        CopyText (mVersion, version);
        CopyText (mVendor, vendor);
        CopyText (mName, name);
    }

    IProcessorFactory() = default;
    IProcessorFactory (const IProcessorFactory&) = delete;
    IProcessorFactory& operator= (const IProcessorFactory&) = delete;

private:
    static void CopyText (char (&field)[kTextSize], const char* text) noexcept
    {
        if (text != nullptr)
            std::strncpy (field, text, kTextSize - 1);
    }
};

static_assert (sizeof (IProcessorFactory) == 8 + 3 * IProcessorFactory::kTextSize,
               "IProcessorFactory is a virtual-table pointer and three text fields");

/** The one function an engine library exports, with C linkage. */
using GetProcessorFactoryFunction = IProcessorFactory* (*) ();

/** Name under which engine libraries export their factory function. */
constexpr const char* kGetProcessorFactoryName = "GetProcessorFactory";

} // namespace Processor
} // namespace Quorvel

/** Declares an engine library's exported factory function: C linkage, visible
    even when the library is built with hidden visibility. */
#define QUORVEL_PROCESSOR_FACTORY_EXPORT extern "C" __attribute__ ((visibility ("default")))
