#include "Params/SBindingInfo.h"

namespace Quorvel
{
namespace WrapperLib
{
const std::string SBindingInfo::DONT_TRANSMIT_TO_ENGINE = "DONT_TRANSMIT_TO_ENGINE";

} // namespace WrapperLib
} // namespace Quorvel
