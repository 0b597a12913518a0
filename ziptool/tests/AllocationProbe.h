#pragma once

#include <cstddef>

namespace Quorvel::zip::test
{
/** Watches the size of the largest single allocation made through operator new
    while it exists, to prove that a lying size field never turns into a huge
    allocation. One at a time. */
class AllocationProbe
{
public:
    AllocationProbe();
    ~AllocationProbe();

    std::size_t largest() const;

private:
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;
};

} // namespace Quorvel::zip::test
