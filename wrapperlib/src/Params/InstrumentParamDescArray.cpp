/*
 * Grows the description store at its end, leaving the existing entries where they are.
 */
#include "Params/InstrumentParamDescArray.h"

namespace Quorvel
{
namespace WrapperLib
{
void InstrumentParamDescArray::Resize (std::size_t count)
{
    while (mDescriptions.size() < count)
        mDescriptions.emplace_back();
}

} // namespace WrapperLib
} // namespace Quorvel
