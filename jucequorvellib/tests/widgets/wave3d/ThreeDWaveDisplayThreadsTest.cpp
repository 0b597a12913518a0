// The message thread changes partial, camera and playing position while a
// render thread draws frames: every frame draws one published scene whole.

#include "WaveDisplaySupport.h"

#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace Quorvel
{
namespace Harmonelle
{
namespace WaveDisplayTests
{
namespace
{
/** The frame's surface: how many strips and the amplitudes its vertices carry. */
struct FrameSurface
{
    int strips = 0;
    std::vector<float> heights;
    bool flat = true;
};

FrameSurface SurfaceOf (const std::vector<std::string>& calls)
{
    FrameSurface frame;
    bool inStrip = false;
    for (const auto& call : calls)
    {
        if (call == "begin quad-strip")
        {
            inStrip = true;
            ++frame.strips;
        }
        else if (call == "end")
            inStrip = false;
        else if (inStrip && call.rfind ("vertex", 0) == 0)
        {
            float x = 0, y = 0, z = 0;
            std::sscanf (call.c_str(), "vertex %f %f %f", &x, &y, &z);
            if (! frame.heights.empty() && y != frame.heights.front())
                frame.flat = false;
            frame.heights.push_back (y);
        }
    }
    return frame;
}

TEST (ThreeDWaveDisplayThreadsTest, FramesDrawWholeScenesWhileTheMessageThreadChangesThem)
{
    TestSupport::EnsureJuceGui();
    WaveParameters parameters;
    auto& model = parameters.model;
    // Partial 1: three slices at 0.25 (two strips); partial 2: five slices at 0.75 (four strips).
    for (int s = 0; s < 3; ++s)
        model.blocks[SliceId (0, s)] = SliceBlock (std::vector<float> (24, 0.25f));
    for (int s = 0; s < 5; ++s)
        model.blocks[SliceId (1, s)] = SliceBlock (std::vector<float> (24, 0.75f));
    model.steps[kPartialId] = 1;
    ThreeDWaveDisplay display ("Wave3D", &parameters, ThreeDWaveDisplay::ExpandParamIds (kBaseIds), std::string());
    display.UpdateAfterChildrenLoading();

    RecordingGL gl;
    const FixedFunctionGL::ScopedOverride installed (gl);
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::atomic<int> torn{0};
    std::thread renderer ([&]
                          {
                              while (! stop.load (std::memory_order_acquire))
                              {
                                  gl.calls.clear();
                                  display.RenderOpenGLWithinParentContext();
                                  const auto frame = SurfaceOf (gl.calls);
                                  const bool first = frame.strips == 2 && frame.flat && frame.heights.front() == 0.25f;
                                  const bool second = frame.strips == 4 && frame.flat && frame.heights.front() == 0.75f;
                                  if (! first && ! second)
                                      torn.fetch_add (1, std::memory_order_relaxed);
                                  frames.fetch_add (1, std::memory_order_relaxed);
                              } });

    for (int round = 0; round < 3000 || frames.load() < 50; ++round)
    {
        const bool odd = (round % 2) == 1;
        model.steps[kPartialId] = odd ? 2 : 1;
        display.UpdateViewFromModel (kPartialId);
        model.values.values[kCameraId + static_cast<unsigned> (round % 6)] = odd ? 0.25f : 0.75f;
        display.UpdateViewFromModel (kCameraId + static_cast<unsigned> (round % 6));
        model.blocks[kPositionId] = PositionBlock ({{odd ? 1 : 0, {static_cast<float> (round % 51) / 51.0f, 0.5f}}});
        display.UpdateViewFromModel (kPositionId);
        if (round > 100000)
            break;
    }
    stop.store (true, std::memory_order_release);
    renderer.join();
    EXPECT_GE (frames.load(), 50);
    EXPECT_EQ (torn.load(), 0) << "of " << frames.load() << " frames";
}

} // namespace
} // namespace WaveDisplayTests
} // namespace Harmonelle
} // namespace Quorvel
