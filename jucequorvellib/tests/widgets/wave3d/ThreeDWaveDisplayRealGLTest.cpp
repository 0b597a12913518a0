// The 3D wave display drawn by a real OpenGL context (Mesa under the test's X
// server): the background, then the lit surface within the display's viewport,
// read back from the frame buffer.

#include "WaveDisplaySupport.h"
#include "../ReferencePicture.h"

#include "CSingleton.h"
#include "DeclarativeUI/GLCalls.h"
#include "QuorvelImageManager.h"
#include "Resources.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/JuceGui.h"
#include "UiSupport/MessageLoop.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>

namespace Quorvel
{
namespace Harmonelle
{
namespace WaveDisplayTests
{
namespace
{
using JuceQuorvelLib::DeclarativeUI::SGLContext;
using JuceQuorvelLib::DeclarativeUI::SmartComponent;

constexpr int kHostWidth = 200;
constexpr int kHostHeight = 140;

/** The editor's root as far as the display sees it: the host of a real
    context that renders the tree and then copies the frame for the test. */
class CapturingHost : public SmartComponent
    , private juce::OpenGLRenderer
{
public:
    CapturingHost()
        : SmartComponent ("host")
    {
        mRecord.host = this;
        mRecord.context = &mContext;
        SetGLContext (&mRecord);
        setBounds (0, 0, kHostWidth, kHostHeight);
        mContext.setRenderer (this);
        // Only what the tree draws with OpenGL is read back, not JUCE's component layer.
        mContext.setComponentPaintingEnabled (false);
        mContext.setContinuousRepainting (true);
    }
    ~CapturingHost() override { mContext.detach(); }

    void Attach() { mContext.attachTo (*this); }
    int Frames() const { return mFrames.load (std::memory_order_acquire); }

    /** The last frame read back, top row first. */
    juce::Image LastFrame() const
    {
        juce::Image image (juce::Image::ARGB, kHostWidth, kHostHeight, true);
        const std::lock_guard<std::mutex> lock (mLock);
        for (int y = 0; y < kHostHeight; ++y)
            for (int x = 0; x < kHostWidth; ++x)
            {
                const auto* p = &mPixels[static_cast<std::size_t> (4 * ((kHostHeight - 1 - y) * kHostWidth + x))];
                image.setPixelAt (x, y, juce::Colour (p[0], p[1], p[2], static_cast<std::uint8_t> (255)));
            }
        return image;
    }

private:
    void newOpenGLContextCreated() override {}
    void renderOpenGL() override
    {
        RenderOpenGLWithinParentContext();
        std::vector<std::uint8_t> pixels (static_cast<std::size_t> (4 * kHostWidth * kHostHeight));
        juce::gl::glViewport (0, 0, kHostWidth, kHostHeight);
        juce::gl::glPixelStorei (juce::gl::GL_PACK_ALIGNMENT, 1);
        juce::gl::glReadPixels (0, 0, kHostWidth, kHostHeight, juce::gl::GL_RGBA, juce::gl::GL_UNSIGNED_BYTE,
                                pixels.data());
        {
            const std::lock_guard<std::mutex> lock (mLock);
            mPixels.swap (pixels);
        }
        mFrames.fetch_add (1, std::memory_order_release);
    }
    void openGLContextClosing() override {}

    juce::OpenGLContext mContext;
    SGLContext mRecord;
    mutable std::mutex mLock;
    std::vector<std::uint8_t> mPixels = std::vector<std::uint8_t> (static_cast<std::size_t> (4 * kHostWidth * kHostHeight));
    std::atomic<int> mFrames{0};
};

bool IsSurfaceGreen (juce::Colour c)
{
    return c.getGreen() > 60 && c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue();
}

TEST (ThreeDWaveDisplayRealGLTest, ARealContextDrawsTheSurfaceOverTheBackground)
{
    if (! JuceQuorvelLib::DeclarativeUI::GLContextCalls::Get().ContextsAllowed())
        GTEST_SKIP() << "this build makes no OpenGL contexts";
    TestSupport::EnsureJuceGui();

    // The background: a plain brick red, so that surface, axes and background tell apart.
    const juce::Colour brick (0xFFA02828);
    TestSupport::TemporaryFolder folder;
    JuceQuorvelLib::QuorvelImageManager::destroyInstance();
    CSingleton<Resources>::getInstance()->AddNewResourcesPath (folder.path());
    juce::Image background (juce::Image::ARGB, 40, 30, true);
    background.clear (background.getBounds(), brick);
    ASSERT_TRUE (TestSupport::ImageCompare::WritePng (background, folder.file ("bitmap/wave-bg.png")));

    WaveParameters parameters;
    auto& model = parameters.model;
    // Eye at (0.5, 0.5, 0.5) looking at the origin.
    for (unsigned k = 0; k < 6; ++k)
        model.values.values[kCameraId + k] = k < 3 ? 0.75f : 0.5f;
    model.steps[kPartialId] = 1;
    for (int s = 0; s < 5; ++s)
    {
        std::vector<float> row;
        for (int j = 0; j < 24; ++j)
            row.push_back (0.45f * std::exp (-static_cast<float> (j) / 7.0f) * (0.6f + 0.1f * static_cast<float> (s)));
        model.blocks[SliceId (0, s)] = SliceBlock (row);
    }
    model.blocks[kPositionId] = PositionBlock ({{0, {2.0f / 51.0f, 0.2f}}});

    CapturingHost host;
    auto* display = new ThreeDWaveDisplay ("Wave3D", &parameters, ThreeDWaveDisplay::ExpandParamIds (kBaseIds),
                                           "bitmap/wave-bg.png");
    display->setBounds (20, 10, 160, 120);
    host.addAndMakeVisible (display);
    host.AddChildInMap (display);
    display->InitQuorvelContext();
    display->UpdateAfterChildrenLoading();
    ASSERT_TRUE (display->GetPublishedScene().background.isValid());
    ASSERT_EQ (display->GetLastFrame(), 4);

    host.addToDesktop (0);
    host.setVisible (true);
    host.Attach();
    ASSERT_TRUE (TestSupport::pumpUntil ([&]
                                         { return host.Frames() >= 3; }))
        << "no frame was rendered";
    const juce::Image frame = host.LastFrame();
    host.removeFromDesktop();
    JuceQuorvelLib::QuorvelImageManager::destroyInstance();

    // Outside the display the frame is cleared to black; its corners show the background.
    EXPECT_EQ (frame.getPixelAt (5, 5).getARGB(), 0xFF000000u);
    EXPECT_EQ (frame.getPixelAt (190, 135).getARGB(), 0xFF000000u);
    for (const auto& corner : {juce::Point<int> (22, 12), juce::Point<int> (177, 12), juce::Point<int> (22, 127),
                               juce::Point<int> (177, 127)})
    {
        const auto c = frame.getPixelAt (corner.x, corner.y);
        EXPECT_NEAR (c.getRed(), brick.getRed(), 8) << corner.toString();
        EXPECT_NEAR (c.getGreen(), brick.getGreen(), 8) << corner.toString();
    }
    // The lit surface covers a good part of the display, and nothing green lies outside it.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < kHostHeight; ++y)
        for (int x = 0; x < kHostWidth; ++x)
            if (IsSurfaceGreen (frame.getPixelAt (x, y)))
                (juce::Rectangle<int> (20, 10, 160, 120).contains (x, y) ? inside : outside) += 1;
    EXPECT_GT (inside, 160 * 120 / 20) << "green pixels of the surface";
    EXPECT_EQ (outside, 0);

    // Mesa's rasterisation may move a few pixels between versions.
    TestSupport::ImageTolerance tolerance;
    tolerance.channel = 40;
    tolerance.pixels = 0.03;
    JuceQuorvelLib::WidgetTesting::ExpectMatchesReference (frame, "widgets/wave3d/references/surface", "rendered/wave3d/surface", tolerance);
}

} // namespace
} // namespace WaveDisplayTests
} // namespace Harmonelle
} // namespace Quorvel
