/*
 * Turns a signature code into a printable name for log messages by a bounds-checked table lookup.
 */
#include "DeclarativeUI/FunctionType.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
// The order must match the FunctionType enumerators, since their value is the index.
const std::array<const char*, 9> FunctionTypeStrings = {
    "e_void_void", "e_void_int", "e_void_int_int", "e_void_int_float", "e_void_string",
    "e_void_string_string", "e_void_string_int", "e_void_double", "e_void_double_double"};

const char* GetFunctionTypeString (int type)
{
    if (type < 0 || type >= static_cast<int> (FunctionTypeStrings.size()))
        return "unknown";
    return FunctionTypeStrings[static_cast<std::size_t> (type)];
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
