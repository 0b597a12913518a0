#pragma once

#include <atomic>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** One process-wide service reached through an interface: the real one
    (Real, built on first use) unless a test installed its own for a while.
    Installing is done on the message thread before the service is used; the
    pointer is atomic because the OpenGL service is also read on the render thread. */
template <class Interface, class Real>
class PlatformSeam
{
public:
    /** The installed service, else the real one. */
    static Interface& Get()
    {
        if (Interface* installed = current().load (std::memory_order_acquire))
            return *installed;
        static Real real;
        return real;
    }

    /** Installs a replacement for its own lifetime; nests. */
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (Interface& replacement)
            : mPrevious (current().exchange (&replacement, std::memory_order_acq_rel))
        {
        }
        ~ScopedOverride() { current().store (mPrevious, std::memory_order_release); }

        ScopedOverride (const ScopedOverride&) = delete;
        ScopedOverride& operator= (const ScopedOverride&) = delete;

    private:
        Interface* mPrevious;
    };

private:
    static std::atomic<Interface*>& current()
    {
        static std::atomic<Interface*> installed{nullptr};
        return installed;
    }
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
