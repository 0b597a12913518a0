#pragma once

#include <new>

#include "common/EngineSwitches.h"
#include "interfaces/ProcessorSDK.h"

namespace Quorvel
{
namespace RefEngines
{
/** The factory of a reference engine: names it and creates instances of
    EngineProcessor, passing on the failure switches read when the factory was made. */
template <typename EngineProcessor>
class EngineFactory : public Processor::IProcessorFactory
{
public:
    /** Version text of every reference engine. */
    static constexpr const char* kVersion = "1.0.0";
    /** Vendor text of every reference engine. */
    static constexpr const char* kVendor = "Quorvel";

    EngineFactory (const char* name, const EngineSwitches& switches) noexcept
        : IProcessorFactory (kVersion, kVendor, name)
        , mSwitches (switches)
    {
    }

    Processor::IProcessor* CreateProcessor() override
    {
        if (mSwitches.mFailCreate)
            return nullptr;
        return new (std::nothrow) EngineProcessor (mSwitches);
    }

    /** Answers null when the switches say the factory fails; never throws. */
    static Processor::IProcessorFactory* Create (const char* name, const char* switchVariable) noexcept
    {
        const auto switches = EngineSwitches::FromEnvironment (switchVariable);
        if (switches.mFailFactory)
            return nullptr;
        return new (std::nothrow) EngineFactory (name, switches);
    }

private:
    EngineSwitches mSwitches;
};

} // namespace RefEngines
} // namespace Quorvel
