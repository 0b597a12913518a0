#pragma once

#include <cstddef>

namespace Quorvel
{
namespace TestSupport
{
/** Counts heap allocations made by the current thread while armed. The test
    executable replaces the global operator new and delete to feed it, so a
    test can prove that audio-thread code allocates nothing:

        AllocationCounter::Scope scope;
        processBlock();
        EXPECT_EQ (0u, scope.GetCount());
*/
class AllocationCounter
{
public:
    /** Starts counting on this thread from zero. */
    static void Arm() noexcept;

    /** Stops counting on this thread and answers how many allocations were made. */
    static std::size_t Disarm() noexcept;

    /** Allocations counted on this thread since Arm(). */
    static std::size_t GetCount() noexcept;

    /** Arms for its lifetime. */
    class Scope
    {
    public:
        Scope() noexcept { Arm(); }
        ~Scope() { Disarm(); }
        std::size_t GetCount() const noexcept { return AllocationCounter::GetCount(); }

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
    };
};

} // namespace TestSupport
} // namespace Quorvel
