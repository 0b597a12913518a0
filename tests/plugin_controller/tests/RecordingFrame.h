#pragma once

// A host's frame for the editor tests, shared by their files.

#include <pluginterfaces/gui/iplugview.h>

#include <vector>

namespace Quorvel
{
namespace ControllerTest
{
/** A host's frame that writes down every size the view asks for. */
class RecordingFrame : public Steinberg::IPlugFrame
{
public:
    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView*, Steinberg::ViewRect* size) override
    {
        sizes.push_back (*size);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<Steinberg::ViewRect> sizes;
};

} // namespace ControllerTest
} // namespace Quorvel
