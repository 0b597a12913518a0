#pragma once

#include <pluginterfaces/base/funknown.h>

#include <atomic>

namespace Quorvel
{
namespace TestHost
{

/** The reference counting of a host object the test owns, over the interfaces
    it implements: the references plug-ins take are counted, so that a test can
    check each was given back, and never delete. */
template <typename... Interfaces>
class CountedReferences : public Interfaces...
{
public:
    /** References taken by plug-ins and not yet released. */
    int outstandingReferences() const { return references.load(); }

    Steinberg::uint32 PLUGIN_API addRef() override { return static_cast<Steinberg::uint32> (++references); }
    Steinberg::uint32 PLUGIN_API release() override { return static_cast<Steinberg::uint32> (--references); }

private:
    std::atomic<int> references{0};
};

} // namespace TestHost
} // namespace Quorvel
