/*
 * Pumps the run loop repeatedly through pumpOnce(), either for a fixed time or until a condition
 * holds.
 */
#include "TestHost/HostRunLoop.h"

using namespace Steinberg;

namespace Quorvel
{
namespace TestHost
{

void HostRunLoop::pumpFor (int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    // The time left is the longest wait allowed. It rounds down to whole milliseconds, so the last
    // fraction polls with 0.
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now())
        pumpOnce (static_cast<int> (std::chrono::duration_cast<std::chrono::milliseconds> (end - now).count()));
}

bool HostRunLoop::pumpUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return TestSupport::pollUntil (
        condition, [this]
        { pumpOnce (10); },
        timeout);
}

} // namespace TestHost
} // namespace Quorvel
