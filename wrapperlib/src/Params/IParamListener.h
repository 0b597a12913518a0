#pragma once

#include "Params/ControllerId.h"

#include <cstdint>

namespace Quorvel
{
namespace WrapperLib
{
class ParamValue;

/** Told of every change of a parameter it listens to, with the change's origin. */
class IParamListener
{
public:
    virtual ~IParamListener() = default;

    /** Called synchronously on the setting thread; value is the parameter's own
        stored value (or the shown value of a fake notification). */
    virtual void ParamChangedNotification (std::uint32_t paramId, const ParamValue& value, ControllerId origin) = 0;
};

} // namespace WrapperLib
} // namespace Quorvel
