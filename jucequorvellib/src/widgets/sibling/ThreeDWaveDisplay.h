#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Quorvel
{
namespace Harmonelle
{
class IFixedFunctionGL;

/** The current partial's spectrum over time as a lit surface drawn with
    fixed-function OpenGL inside the editor's context: harmonics across, the
    present time slices in depth, the strip the engine plays highlighted, seen
    from a camera of six parameters. Parameters change on the message thread;
    the editor's renderer draws on its own thread from a copy of the scene that
    the message thread publishes after each change. */
class ThreeDWaveDisplay : public JuceQuorvelLib::DeclarativeUI::SmartComponent
    , public JuceQuorvelLib::DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_OpenGLBackgroundImage;
    static const std::string sSlot_Update;

    static constexpr int kSliceCount = 51;
    static constexpr int kHarmonicCount = 24;
    static constexpr int kPartialCount = 12;
    static constexpr unsigned kSliceBlockSize = 448;
    static constexpr unsigned kPositionBlockSize = 288;
    /** The ids the XML binding gives: six camera values, the partial, the playing position, the first slice block. */
    static constexpr std::size_t kBaseIdCount = 9;
    static constexpr std::size_t kEntryCount = 8 + kPartialCount * kSliceCount;

    using Surface = std::array<std::array<float, kHarmonicCount>, kSliceCount>;

    /** What one frame draws. */
    struct Scene
    {
        Surface surface{};
        std::array<float, 6> camera{};
        int lastFrame = -1;
        int playingSlice = 0;
        float playingFraction = 0.0f;
        juce::Image background;
    };

    /** Throws CException for fewer than nine bound ids or a background image that cannot be found. */
    static ThreeDWaveDisplay* Create (const void* node, const std::string& title,
                                      const JuceQuorvelLib::DeclarativeUI::SShared& shared);

    /** The bound ids of every entry from the nine base ids of the binding (extra ones are ignored). */
    static std::vector<unsigned> ExpandParamIds (const std::vector<std::uint32_t>& baseIds);

    /** paramIds holds every entry (ExpandParamIds); an empty backgroundImage registers none. */
    ThreeDWaveDisplay (const std::string& name, const JuceQuorvelLib::DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<unsigned>& paramIds, const std::string& backgroundImage);
    ~ThreeDWaveDisplay() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel (unsigned paramId) override;
    /** Draws the last published scene; the editor's context is current and the viewport set. */
    void RenderOpenGLWithinParentContext() override;

    /** Reloads the surface of the current partial from its slice blocks. */
    void GetSurfaceData();

    /** Draws a scene without its background: axes, harmonic ticks and, from two slices on, the surface. */
    static void DrawScene (IFixedFunctionGL& gl, const Scene& scene);

    /** The scene the render thread would draw now. */
    Scene GetPublishedScene() const;

    const std::array<float, 6>& GetCamera() const { return mCamera; }
    int GetPartialIndex() const { return mPartialIndex; }
    int GetLastFrame() const { return mLastFrame; }
    int GetPlayingSlice() const { return mPlayingSlice; }
    float GetPlayingFraction() const { return mPlayingFraction; }
    const Surface& GetSurface() const { return mSurface; }

private:
    /** The entry of a bound id, -1 for an id this display does not bind. */
    int entryOf (unsigned paramId) const;
    void readPlayingPosition();
    /** Copies the message thread's state to where the render thread takes it. */
    void publishScene();
    void drawBackground (IFixedFunctionGL& gl, const Scene& scene);

    std::vector<unsigned> mParamIds;
    Surface mSurface{};
    std::array<float, 6> mCamera{};
    int mPartialIndex = 0;
    int mLastFrame = -1;
    int mPlayingSlice = 0;
    float mPlayingFraction = 0.0f;

    // Held only to copy a scene in or out: the render thread never waits on parameter reading.
    mutable std::mutex mPublishedLock;
    Scene mPublished;

    JUCE_DECLARE_NON_COPYABLE (ThreeDWaveDisplay)
};

} // namespace Harmonelle
} // namespace Quorvel
