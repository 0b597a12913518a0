#include "VST3/HostCallGuard.h"

#include "CLog.h"

namespace Quorvel
{
namespace WrapperLib
{
void HostCallGuard::report (const char* category, const char* operation, const char* what) noexcept
{
    try
    {
        if (what != nullptr)
            logger().buildLog (category, eLogError, "exception caught in ", operation, " what : ", what);
        else
            logger().buildLog (category, eLogError, "unknown exception caught in ", operation);
    }
    catch (...)
    {
        // Nothing is left to tell: the host must still get its answer.
    }
}

} // namespace WrapperLib
} // namespace Quorvel
