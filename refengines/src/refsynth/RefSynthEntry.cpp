// The one symbol the synthesiser library exports.

#include "common/EngineFactory.h"
#include "refsynth/RefSynthProcessor.h"

QUORVEL_PROCESSOR_FACTORY_EXPORT Quorvel::Processor::IProcessorFactory* GetProcessorFactory()
{
    // REFSYNTH_FAIL holds the failure switches (see EngineSwitches).
    return Quorvel::RefEngines::EngineFactory<Quorvel::RefEngines::RefSynthProcessor>::Create ("RefSynth", "REFSYNTH_FAIL");
}
