#pragma once

#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"

#include <cstdint>

namespace Quorvel
{
namespace WrapperLib
{
/** The rules every holder of parameter values follows (the edit controller and
    the stand-ins its users are tested with), so that a value read, stored or
    refused in one is read, stored or refused the same way in the other. */

/** The bytes a value hands to readers of raw values (engines, state, presets):
    the four of a float, or the data block. False, with no bytes, for a value of
    neither type. */
bool GetValueBytes (const ParamValue& value, std::uint32_t& size, const void*& data);

/** Whether a float of this descriptor's parameter lies where such a parameter keeps
    its values: a parameter of steps or one kept in the preferences holds a
    normalised value, so anything outside 0...1 is a corrupt value. Other
    internal parameters (an id, a count) have no range of their own. */
bool IsInDescriptorRange (const ParameterDescriptor& descriptor, float value);

/** The value size bytes at data make for a parameter of this descriptor: a
    float from at least four bytes and finite, or a data block of at most the
    declared size. False, with the reason in why, when it must be refused. */
bool MakeValueFromBytes (const ParameterDescriptor& descriptor, const void* data, std::uint32_t size, ParamValue& out,
                         const char*& why);

/** Whether a value a caller sets is of the parameter's type and no larger than
    its declared size. */
bool FitsDescriptor (const ParameterDescriptor& descriptor, const ParamValue& value);

/** A value as a parameter takes it: only finite floats enter, and a
    host-visible float is brought into 0...1. False for a float that is not a
    finite number. */
bool MakeAcceptedValue (std::uint32_t paramId, const ParamValue& value, ParamValue& accepted);

} // namespace WrapperLib
} // namespace Quorvel
