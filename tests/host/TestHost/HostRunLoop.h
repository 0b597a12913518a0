#pragma once

#include "TestHost/CountedReferences.h"
#include "TestSupport/WaitUntil.h"
#include "Vst3Sdk/PolledRunLoop.h"

#include <chrono>
#include <functional>

namespace Quorvel
{
namespace TestHost
{

/** The run loop a Linux host lends to its plug-ins: a test pumps it on its
    message thread with pumpFor() or pumpUntil(). Owned by the test; references
    are counted and never delete.
*/
class HostRunLoop : public CountedReferences<PolledRunLoop>
{
public:
    HostRunLoop() = default;

    /** Waits up to timeoutMs for a readable descriptor or a due timer and calls
        what is ready; returns the number of callbacks made. */
    int pumpOnce (int timeoutMs) { return dispatch (timeoutMs); }

    /** Pumps for the given time. */
    void pumpFor (int milliseconds);

    /** Pumps until condition() holds or timeout passes; answers condition(). */
    bool pumpUntil (const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = TestSupport::kWaitLimit);
};

} // namespace TestHost
} // namespace Quorvel
