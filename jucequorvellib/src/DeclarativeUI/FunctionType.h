#pragma once

#include <array>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** The nine call signatures a signal or a slot can have. Only a signal and a
    slot of the same type can be connected. */
enum FunctionType
{
    e_void_void = 0,
    e_void_int,
    e_void_int_int,
    e_void_int_float,
    e_void_string,
    e_void_string_string,
    e_void_string_int,
    e_void_double,
    e_void_double_double
};

/** The names of the types, indexed by their value, for log messages. */
extern const std::array<const char*, 9> FunctionTypeStrings;

/** The name of a type, or "unknown" for a value outside the table. */
const char* GetFunctionTypeString (int type);

/** The FunctionType of a call signature, for the short registration form. */
template <class F>
struct FunctionTypeOf;

template <>
struct FunctionTypeOf<void()>
{
    static constexpr FunctionType value = e_void_void;
};
template <>
struct FunctionTypeOf<void (int)>
{
    static constexpr FunctionType value = e_void_int;
};
template <>
struct FunctionTypeOf<void (int, int)>
{
    static constexpr FunctionType value = e_void_int_int;
};
template <>
struct FunctionTypeOf<void (int, float)>
{
    static constexpr FunctionType value = e_void_int_float;
};
template <>
struct FunctionTypeOf<void (const std::string&)>
{
    static constexpr FunctionType value = e_void_string;
};
template <>
struct FunctionTypeOf<void (const std::string&, const std::string&)>
{
    static constexpr FunctionType value = e_void_string_string;
};
template <>
struct FunctionTypeOf<void (const std::string&, int)>
{
    static constexpr FunctionType value = e_void_string_int;
};
template <>
struct FunctionTypeOf<void (double)>
{
    static constexpr FunctionType value = e_void_double;
};
template <>
struct FunctionTypeOf<void (double, double)>
{
    static constexpr FunctionType value = e_void_double_double;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
