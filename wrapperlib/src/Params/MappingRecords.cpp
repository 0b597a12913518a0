#include "Params/MappingRecords.h"

namespace Quorvel
{
namespace WrapperLib
{
const std::string kParamMappingEmpty = "-";

} // namespace WrapperLib
} // namespace Quorvel
