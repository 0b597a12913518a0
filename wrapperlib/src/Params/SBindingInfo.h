#pragma once

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** The link of a parameter to a parameter of its engine library. */
struct SBindingInfo
{
    /** Engine parameter name of a parameter that never reaches the engine. */
    static const std::string DONT_TRANSMIT_TO_ENGINE;

    std::int32_t mProcessorId = -1; ///< the engine processor owning the parameter
    std::string mProcessorParamName; ///< the engine's name for it
    std::int32_t mEngineParamId = -1; ///< the engine's id, known once the engine is loaded
    bool mTransmitToEngine = true; ///< false: never bound to the engine
};

} // namespace WrapperLib
} // namespace Quorvel
