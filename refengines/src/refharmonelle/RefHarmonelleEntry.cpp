// The one symbol the additive engine's library exports.

#include "common/EngineFactory.h"
#include "refharmonelle/RefHarmonelleProcessor.h"

QUORVEL_PROCESSOR_FACTORY_EXPORT Quorvel::Processor::IProcessorFactory* GetProcessorFactory()
{
    // REFHARMONELLE_FAIL holds the failure switches (see EngineSwitches).
    return Quorvel::RefEngines::EngineFactory<Quorvel::RefEngines::RefHarmonelleProcessor>::Create ("RefHarmonelle",
                                                                                                    "REFHARMONELLE_FAIL");
}
