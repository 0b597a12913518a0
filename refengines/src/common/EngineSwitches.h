#pragma once

#include <cstdint>

namespace Quorvel
{
namespace RefEngines
{
/** Failure switches of a reference engine, read from an environment variable when
    the factory is created, so that tests can drive every failure path of the
    plug-in's engine hosting.

    The variable holds a comma-separated list of tokens, e.g.
    REFSYNTH_FAIL="init,setup". Unknown tokens are kept and reported once by Init. */
struct EngineSwitches
{
    bool mFailFactory = false; ///< "factory": GetProcessorFactory answers null
    bool mFailCreate = false; ///< "create": CreateProcessor answers null
    bool mFailInit = false; ///< "init": Init answers false
    bool mFailParamInfo = false; ///< "paraminfo": GetParamInfo fails for the last index
    bool mNoParameters = false; ///< "noparams": the engine reports zero parameters
    bool mEmptyName = false; ///< "emptyname": the last parameter has an empty name
    bool mFailSetUp = false; ///< "setup": SetUp answers false
    bool mFailSetParameter = false; ///< "setparam": SetParameter and SetParameterData answer false
    bool mFailTerminate = false; ///< "terminate": Terminate answers false and changes nothing
    bool mFailGetState = false; ///< "getstate": GetState answers false
    bool mFailSetState = false; ///< "setstate": SetState answers false
    bool mFailProcess = false; ///< "process": Process writes silence and answers false
    bool mStereoInput = false; ///< "stereoinput": the engine reports two input channels
    uint32_t mUnknownTokens = 0; ///< tokens that named no switch

    /** Parses a token list; null or empty gives no switches. */
    static EngineSwitches Parse (const char* text);

    /** Parses the named environment variable. */
    static EngineSwitches FromEnvironment (const char* variableName);
};

} // namespace RefEngines
} // namespace Quorvel
