#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include "TestHost/CountedReferences.h"

#include <vector>

namespace Quorvel
{
namespace TestHost
{

class HostRunLoop;

/** The host window's side of a plug-in view (IPlugFrame): takes the view's
    resize requests, applies them to the view at once as a host does, records
    them, and on Linux lends the host's run loop to the view.

    Owned by the test; references are counted and never delete.
*/
class PlugFrame : public CountedReferences<Steinberg::IPlugFrame>
{
public:
    explicit PlugFrame (HostRunLoop* runLoop = nullptr);
    virtual ~PlugFrame() = default;

    /** The sizes the view asked for, in order. */
    const std::vector<Steinberg::ViewRect>& resizeRequests() const { return requests; }

    /** Makes the frame refuse (kResultFalse) every later resize request. */
    void refuseResizes (bool shouldRefuse) { refusing = shouldRefuse; }

    //---from IPlugFrame---
    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;

private:
    HostRunLoop* runLoop;
    std::vector<Steinberg::ViewRect> requests;
    bool refusing = false;

    PlugFrame (const PlugFrame&) = delete;
    PlugFrame& operator= (const PlugFrame&) = delete;
};

} // namespace TestHost
} // namespace Quorvel
