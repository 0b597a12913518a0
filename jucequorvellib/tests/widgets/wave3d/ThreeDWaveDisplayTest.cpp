// The 3D wave display: its binding, what it reads of the camera, partial,
// playing-position and slice parameters, and the GL calls of a frame as the
// recording facade sees them.

#include "WaveDisplaySupport.h"

#include "../WidgetFakes.h"

#include "CException.h"
#include "DeclarativeUI/SShared.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace Quorvel
{
namespace Harmonelle
{
namespace WaveDisplayTests
{
namespace
{
using JuceQuorvelLib::WidgetTesting::Element;
using JuceQuorvelLib::WidgetTesting::MessageOf;

std::vector<float> Ramp (float start, float step)
{
    std::vector<float> values;
    for (int j = 0; j < 24; ++j)
        values.push_back (start + step * static_cast<float> (j));
    return values;
}

class ThreeDWaveDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        shared.mParamControllerGenerator = &parameters;
        shared.mConvertParamStringToId = JuceQuorvelLib::WidgetTesting::NumberedParameter;
        model().steps[kPartialId] = 1;
    }

    WaveModel& model() { return parameters.model; }

    void makeDisplay()
    {
        display = std::make_unique<ThreeDWaveDisplay> ("Wave3D", &parameters, ThreeDWaveDisplay::ExpandParamIds (kBaseIds),
                                                       std::string());
        display->UpdateAfterChildrenLoading();
    }

    void setSlices (int partial, const std::vector<std::vector<float>>& rows)
    {
        for (std::size_t s = 0; s < rows.size(); ++s)
            model().blocks[SliceId (partial, static_cast<int> (s))] = SliceBlock (rows[s]);
    }

    std::vector<std::string> renderFrame()
    {
        RecordingGL gl;
        const FixedFunctionGL::ScopedOverride installed (gl);
        display->RenderOpenGLWithinParentContext();
        return gl.calls;
    }

    WaveParameters parameters;
    JuceQuorvelLib::DeclarativeUI::SShared shared;
    std::unique_ptr<ThreeDWaveDisplay> display;
};

std::string Binding (int count)
{
    std::string text;
    for (int k = 0; k < count; ++k)
        text += "<multiple_params param=\"" + std::to_string (kBaseIds[static_cast<std::size_t> (k)]) + "\"/>";
    return text;
}

TEST_F (ThreeDWaveDisplayTest, CreateExpandsTheNineBasesAndRefusesFewerOrAMissingImage)
{
    const Element good ("<3dwavedisplay title=\"W\">" + Binding (9) + "</3dwavedisplay>");
    std::unique_ptr<ThreeDWaveDisplay> created (ThreeDWaveDisplay::Create (good.node(), "W", shared));
    ASSERT_NE (created, nullptr);
    EXPECT_TRUE (created->IsUsingOpenGL());
    EXPECT_EQ (created->GetParamIdFromIdx (7), static_cast<int> (kPositionId));
    EXPECT_EQ (created->GetParamIdFromIdx (8), static_cast<int> (kFirstSliceId));
    EXPECT_EQ (created->GetParamIdFromIdx (619), static_cast<int> (kFirstSliceId + 611));
    EXPECT_EQ (created->GetImage (ThreeDWaveDisplay::sTagAttribute_OpenGLBackgroundImage), nullptr);

    const Element few ("<3dwavedisplay title=\"W\">" + Binding (8) + "</3dwavedisplay>");
    EXPECT_THROW (std::unique_ptr<ThreeDWaveDisplay> (ThreeDWaveDisplay::Create (few.node(), "W", shared)), CException);

    shared.mStringConstants["$dir"] = "nowhere";
    const Element image ("<3dwavedisplay title=\"W\" opengl-bg-img=\"$dir/bg.png\">" + Binding (9) + "</3dwavedisplay>");
    try
    {
        std::unique_ptr<ThreeDWaveDisplay> (ThreeDWaveDisplay::Create (image.node(), "W", shared));
        ADD_FAILURE() << "an image that cannot be found was accepted";
    }
    catch (const CException& error)
    {
        EXPECT_EQ (MessageOf (error), "Can't find image nowhere/bg.png for 3dwavedisplay W");
    }
}

TEST_F (ThreeDWaveDisplayTest, CameraPartialAndPlayingPositionComeFromTheirParameters)
{
    for (unsigned k = 0; k < 6; ++k)
        model().values.values[kCameraId + k] = 0.5f;
    model().values.values[kCameraId] = 1.0f;
    model().values.values[kCameraId + 5] = 0.0f;
    model().steps[kPartialId] = 3;
    model().blocks[kPositionId] = PositionBlock ({{2, {0.5f, 0.25f}}, {0, {0.9f, 0.75f}}});
    makeDisplay();
    EXPECT_EQ (display->GetCamera(), (std::array<float, 6>{1, 0, 0, 0, 0, -1}));
    EXPECT_EQ (display->GetPartialIndex(), 2);
    EXPECT_EQ (display->GetPlayingSlice(), 25); // trunc (0.5 * 51)
    EXPECT_FLOAT_EQ (display->GetPlayingFraction(), 0.25f);

    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> block;
        int slice;
        float fraction;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::uint8_t> shortBlock (287, 0);
    const Case cases[] = {
        {"the last slice", PositionBlock ({{2, {1.0f, 0.5f}}}), 50, 0.5f},
        {"at the start", PositionBlock ({{2, {0.0f, 0.0f}}}), 0, 0.0f},
        {"a block of the wrong length keeps the last position", shortBlock, 0, 0.0f},
        {"a position that is no number highlights nothing", PositionBlock ({{2, {nan, nan}}}), -1, 0.0f},
    };
    for (const auto& c : cases)
    {
        model().blocks[kPositionId] = c.block;
        display->UpdateViewFromModel (kPositionId);
        EXPECT_EQ (display->GetPlayingSlice(), c.slice) << c.what;
        EXPECT_FLOAT_EQ (display->GetPlayingFraction(), c.fraction) << c.what;
        EXPECT_EQ (display->GetPublishedScene().playingSlice, c.slice) << c.what;
    }

    // Unbound ids and slice blocks change nothing until asked.
    setSlices (2, {Ramp (0, 0), Ramp (0, 0)});
    display->UpdateViewFromModel (4242);
    display->UpdateViewFromModel (SliceId (2, 0));
    EXPECT_EQ (display->GetLastFrame(), -1);
    JuceQuorvelLib::DeclarativeUI::SignalInfo slot;
    ASSERT_TRUE (display->GetSlot (ThreeDWaveDisplay::sSlot_Update, slot));
    (*boost::any_cast<std::function<void()>> (&slot.value))();
    EXPECT_EQ (display->GetLastFrame(), 1);
}

TEST_F (ThreeDWaveDisplayTest, TheSurfaceEndsAtTheFirstSliceNotExactlyPresent)
{
    setSlices (0, {Ramp (0.0f, 0.01f), Ramp (0.5f, 0.0f), Ramp (0.25f, 0.0f)});
    model().blocks[SliceId (0, 3)] = SliceBlock (Ramp (0.9f, 0.0f), 0.999f);
    model().blocks[SliceId (0, 4)] = SliceBlock (Ramp (0.9f, 0.0f));
    setSlices (1, {Ramp (0.125f, 0.0f)});
    makeDisplay();
    EXPECT_EQ (display->GetLastFrame(), 2);
    EXPECT_FLOAT_EQ (display->GetSurface()[0][23], 0.23f);
    EXPECT_FLOAT_EQ (display->GetSurface()[1][0], 0.5f);
    EXPECT_FLOAT_EQ (display->GetSurface()[3][0], 0.0f);

    model().steps[kPartialId] = 2;
    display->UpdateViewFromModel (kPartialId);
    EXPECT_EQ (display->GetLastFrame(), 0);
    EXPECT_FLOAT_EQ (display->GetSurface()[0][0], 0.125f);
    EXPECT_FLOAT_EQ (display->GetSurface()[1][0], 0.5f) << "rows past the last present slice keep their values";

    for (const int step : {0, 13})
    {
        model().steps[kPartialId] = step;
        display->UpdateViewFromModel (kPartialId);
        EXPECT_EQ (display->GetLastFrame(), -1) << "partial step " << step;
    }
    model().blocks[SliceId (1, 0)].resize (447);
    model().steps[kPartialId] = 2;
    display->UpdateViewFromModel (kPartialId);
    EXPECT_EQ (display->GetLastFrame(), -1) << "a short block is no slice";
}

TEST_F (ThreeDWaveDisplayTest, AFrameDrawsAxesTicksAndOneLitStripPerPairOfSlices)
{
    for (unsigned k = 0; k < 3; ++k)
        model().values.values[kCameraId + k] = 0.75f;
    for (unsigned k = 3; k < 6; ++k)
        model().values.values[kCameraId + k] = 0.5f;
    const std::vector<std::vector<float>> rows{Ramp (0.0f, 0.01f), Ramp (0.1f, 0.01f), Ramp (0.2f, 0.01f)};
    setSlices (0, rows);
    model().blocks[kPositionId] = PositionBlock ({{0, {1.0f / 51.0f, 0.5f}}});
    makeDisplay();
    ASSERT_EQ (display->GetPlayingSlice(), 1);

    const auto calls = renderFrame();
    const std::vector<std::string> head (calls.begin(), calls.begin() + 12);
    EXPECT_EQ (head, (std::vector<std::string>{"enable lighting", "enable light0", "enable depth", "clear-colour" + Numbers ({0, 0, 0, 1}), "clear", "matrix projection", "identity", "look-at" + Numbers ({0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 1, 0}), "matrix model-view", "identity", "light" + Numbers ({1, 1, 1, 1}), "line-width" + Numbers ({2})}));

    RecordingGL recorded;
    recorded.calls = calls;
    auto expected = AxesAndTicks();
    for (int r = 0; r < 2; ++r)
    {
        const float green = r == 1 ? 0.75f : 1.0f;
        expected.push_back ("material diffuse" + Numbers ({0, green, 0, 0.5f}));
        expected.push_back ("material ambient" + Numbers ({0, 0, 0.9f, 1}));
        expected.push_back ("material specular" + Numbers ({0, 0, 0.5f, 0.5f}));
        expected.push_back ("shininess" + Numbers ({120}));
        expected.push_back ("begin quad-strip");
        for (int j = 0; j < 24; ++j)
        {
            const float x = static_cast<float> (j) / 23.0f;
            expected.push_back ("vertex" + Numbers ({x, rows[static_cast<std::size_t> (r + 1)][static_cast<std::size_t> (j)], (r + 1) / 2.0f}));
            expected.push_back ("vertex" + Numbers ({x, rows[static_cast<std::size_t> (r)][static_cast<std::size_t> (j)], r / 2.0f}));
        }
        expected.push_back ("end");
    }
    EXPECT_EQ (recorded.Drawing(), expected);
    // The first strip starts at the far edge of its first harmonic.
    const auto drawing = recorded.Drawing();
    EXPECT_EQ (drawing[AxesAndTicks().size() + 5], "vertex" + Numbers ({0, 0.1f, 0.5f}));
    EXPECT_EQ (drawing[AxesAndTicks().size() + 6], "vertex" + Numbers ({0, 0, 0}));
}

TEST_F (ThreeDWaveDisplayTest, ThePlayingStripDeepensWithTheFractionAndStripZeroAtZeroStaysBright)
{
    setSlices (0, {Ramp (0, 0), Ramp (0, 0), Ramp (0, 0)});
    makeDisplay();
    struct Case
    {
        float position, fraction;
        float strip0, strip1;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 1.0f},
        {0.0f, 0.2f, 0.6f, 1.0f},
        {1.5f / 51.0f, 0.0f, 1.0f, 0.5f},
        {1.5f / 51.0f, 0.9f, 1.0f, 0.95f},
        {40.0f / 51.0f, 0.5f, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        model().blocks[kPositionId] = PositionBlock ({{0, {c.position, c.fraction}}});
        display->UpdateViewFromModel (kPositionId);
        std::vector<std::string> diffuse;
        for (const auto& call : renderFrame())
            if (call.rfind ("material diffuse", 0) == 0)
                diffuse.push_back (call);
        EXPECT_EQ (diffuse, (std::vector<std::string>{"material diffuse" + Numbers ({1, 1, 1, 1}), "material diffuse" + Numbers ({0, c.strip0, 0, 0.5f}), "material diffuse" + Numbers ({0, c.strip1, 0, 0.5f})}))
            << c.position << " " << c.fraction;
    }
}

TEST_F (ThreeDWaveDisplayTest, NoSliceOrASingleOneDrawsOnlyAxesAndTicks)
{
    for (const int present : {0, 1})
    {
        model().blocks.clear();
        if (present == 1)
            setSlices (0, {Ramp (0.5f, 0.0f)});
        makeDisplay();
        EXPECT_EQ (display->GetLastFrame(), present - 1);
        RecordingGL recorded;
        recorded.calls = renderFrame();
        EXPECT_EQ (recorded.Drawing(), AxesAndTicks()) << present << " slices";
    }
}

TEST (LookAtMatrixTest, ViewsTowardsTheCentreAndCollapsesWithoutNaNsWhenTheEyeIsOnIt)
{
    // From (0, 0, 1) towards the origin is the plain view: a point keeps x and y, z moves by -1.
    const auto plain = LookAtMatrix ({0, 0, 1}, {0, 0, 0}, {0, 1, 0});
    EXPECT_EQ (plain, (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1}));
    // From +x towards the origin: world x lies along the eye's depth axis, world z to its left.
    const auto side = LookAtMatrix ({1, 0, 0}, {0, 0, 0}, {0, 1, 0});
    EXPECT_FLOAT_EQ (side[2], 1.0f); // world x -> eye z
    EXPECT_FLOAT_EQ (side[8], -1.0f); // world z -> eye -x
    EXPECT_FLOAT_EQ (side[14], -1.0f); // the eye's distance

    // All six camera parameters at 0.5 put eye and centre at the origin.
    const auto collapsed = LookAtMatrix ({0, 0, 0}, {0, 0, 0}, {0, 1, 0});
    for (const float v : collapsed)
        EXPECT_TRUE (std::isfinite (v));
    EXPECT_EQ (collapsed, (std::array<float, 16>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

} // namespace
} // namespace WaveDisplayTests
} // namespace Harmonelle
} // namespace Quorvel
