// The one symbol the main engine library exports.

#include "common/EngineFactory.h"
#include "refmain/RefMainProcessor.h"

QUORVEL_PROCESSOR_FACTORY_EXPORT Quorvel::Processor::IProcessorFactory* GetProcessorFactory()
{
    // REFMAIN_FAIL holds the failure switches (see EngineSwitches).
    return Quorvel::RefEngines::EngineFactory<Quorvel::RefEngines::RefMainProcessor>::Create ("RefMain", "REFMAIN_FAIL");
}
