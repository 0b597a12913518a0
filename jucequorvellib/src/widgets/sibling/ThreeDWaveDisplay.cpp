/*
 * Draws the harmonics of one partial over time as a 3D surface, with the playing slice
 * highlighted. Parameter changes arrive on the message thread and update working members;
 * publishScene then copies these under a lock, and the render thread draws from its own copy of
 * that scene. Code that changes the surface, camera or playing position must therefore publish
 * before the change can be seen. The partial index decides which slices and which position record
 * are read, so it has to be known before either.
 */
#include "widgets/sibling/ThreeDWaveDisplay.h"

#include "CException.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SGLContext.h"
#include "DeclarativeUI/ShownInWindow.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "QuorvelImageManager.h"
#include "stlutils.h"
#include "widgets/sibling/FixedFunctionGL.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace Quorvel
{
namespace Harmonelle
{
using namespace JuceQuorvelLib;
using namespace JuceQuorvelLib::DeclarativeUI;

const std::string ThreeDWaveDisplay::sTagNode = "3dwavedisplay";
const std::string ThreeDWaveDisplay::sTagAttribute_OpenGLBackgroundImage = "opengl-bg-img";
const std::string ThreeDWaveDisplay::sSlot_Update = "Update";

namespace
{
// Layout of the bound ids: entries 0 to 5 are the camera, 6 the partial, 7 the playing position,
// and 8 onwards the slices, partial after partial.
constexpr std::size_t kFirstSliceEntry = 8;
constexpr int kPartialEntry = 6;
constexpr int kPositionEntry = 7;
// Six 32-bit words per partial, of which readPlayingPosition uses the last two.
constexpr unsigned kPositionRecordSize = 24;
constexpr int kFirstHarmonicWord = 16;

/** Word n of a block of little-endian 32-bit floats. */
float wordOf (const std::uint8_t* block, unsigned n)
{
    // Assembled byte by byte, so neither the host's byte order nor the block's alignment matters:
    // 00 00 80 3F gives 0x3F800000, which is 1.0.
    const std::uint8_t* b = block + 4 * n;
    const std::uint32_t bits = static_cast<std::uint32_t> (b[0]) | (static_cast<std::uint32_t> (b[1]) << 8)
        | (static_cast<std::uint32_t> (b[2]) << 16) | (static_cast<std::uint32_t> (b[3]) << 24);
    float value;
    // Copying the bits avoids the undefined behaviour of reading an integer through a float
    // pointer.
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace

ThreeDWaveDisplay* ThreeDWaveDisplay::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto parameter = GetParameterAttribute (node, title, shared);
    // Every entry is computed from the nine bases: with fewer the display would
    // read parameters that belong to someone else.
    RequireParameterCount (parameter.ids.size(), kBaseIdCount, "3dwavedisplay " + title,
                           "nine base parameters");
    std::string image;
    if (const auto* attribute = element->first_attribute (sTagAttribute_OpenGLBackgroundImage.c_str()))
        image = ReplaceAll (AttributeText (attribute), shared.mStringConstants);
    std::string absolute;
    // The absolute path only proves that the image can be found; the constructor receives the name
    // itself.
    if (! image.empty() && ! QuorvelImageManager::GetInstance()->ConvertToAbsolutePath (image, absolute, false, true))
        throw CException ("Can't find image " + image + " for 3dwavedisplay " + title, __FILE__, __LINE__);
    return new ThreeDWaveDisplay (title, shared.mParamControllerGenerator, ExpandParamIds (parameter.ids), image);
}

// Keeps the first eight ids and generates the rest by counting up from the ninth, so slice s of
// partial p has the id baseIds[8] + p * kSliceCount + s. GetSurfaceData and entryOf rely on this
// unbroken run.
std::vector<unsigned> ThreeDWaveDisplay::ExpandParamIds (const std::vector<std::uint32_t>& baseIds)
{
    jassert (baseIds.size() >= kBaseIdCount);
    std::vector<unsigned> ids (baseIds.begin(), baseIds.begin() + static_cast<std::ptrdiff_t> (kFirstSliceEntry));
    ids.reserve (kEntryCount);
    for (unsigned k = 0; k < kPartialCount * kSliceCount; ++k)
        ids.push_back (baseIds[kFirstSliceEntry] + k);
    return ids;
}

ThreeDWaveDisplay::ThreeDWaveDisplay (const std::string& name, const IParameterControllerGenerator* generator,
                                      const std::vector<unsigned>& paramIds, const std::string& backgroundImage)
    : SmartComponent (name)
    , IViewControlled (generator, paramIds, this)
    , mParamIds (paramIds)
{
    // Fixed positions in this list are read without further checks, so any other size is refused
    // here.
    if (mParamIds.size() != kEntryCount)
        throw CException ("3dwavedisplay " + name + " needs " + std::to_string (kEntryCount) + " parameters",
                          __FILE__, __LINE__);
    SetUsingOpenGL (true);
    RegisterSlot (sSlot_Update, std::function<void()> ([this]
                                                       { GetSurfaceData(); }));
    AddImage (sTagAttribute_OpenGLBackgroundImage, backgroundImage, true);
}

ThreeDWaveDisplay::~ThreeDWaveDisplay()
{
    mParamIds.clear();
}

// Searches only the first eight ids and finds a slice by subtraction, which avoids scanning the
// long run of slice ids. The lower bound is tested first because the unsigned difference would
// otherwise wrap. Unknown ids give -1.
int ThreeDWaveDisplay::entryOf (unsigned paramId) const
{
    for (std::size_t n = 0; n < kFirstSliceEntry; ++n)
        if (mParamIds[n] == paramId)
            return static_cast<int> (n);
    const unsigned first = mParamIds[kFirstSliceEntry];
    if (paramId >= first && paramId - first < kPartialCount * kSliceCount)
        return static_cast<int> (kFirstSliceEntry + (paramId - first));
    return -1;
}

void ThreeDWaveDisplay::UpdateAfterChildrenLoading()
{
    // The binding's order matters: the partial (entry 6) is read before the position (entry 7),
    // whose record depends on it. Slice ids fall through without effect.
    for (const unsigned id : mParamIds)
        UpdateViewFromModel (id);
    // Clears whatever the loop above loaded, so rows without valid data start at 0; the call to
    // GetSurfaceData below fills the valid ones again.
    for (auto& row : mSurface)
        row.fill (0.0f);
    {
        // The image manager is not for the render thread: the image is taken here, once.
        juce::Image background;
        if (const juce::Image* image = GetImage (sTagAttribute_OpenGLBackgroundImage))
            background = *image;
        const std::lock_guard<std::mutex> lock (mPublishedLock);
        mPublished.background = background;
    }
    GetSurfaceData();
}

void ThreeDWaveDisplay::UpdateViewFromModel (unsigned paramId)
{
    const int n = entryOf (paramId);
    // A change of slice data alone does not reload the surface; that happens on a new partial, on
    // the Update slot and after loading.
    if (n < 0 || n >= static_cast<int> (kFirstSliceEntry))
        return;
    if (n < kPartialEntry)
    {
        // Maps 0..1 to -1..1, so 0.75 becomes 0.5. Entries 0 to 2 are the eye and 3 to 5 the point
        // it looks at.
        mCamera[static_cast<std::size_t> (n)] = 2.0f * GetParameterController (paramId)->GetValue() - 1.0f;
        publishScene();
    }
    else if (n == kPartialEntry)
    {
        // The parameter counts from 1; a value of 0 becomes -1, which leaves the surface without
        // frames.
        mPartialIndex = GetParameterController (paramId)->GetDiscreteValue() - 1;
        GetSurfaceData();
    }
    else
    {
        readPlayingPosition();
    }
}

void ThreeDWaveDisplay::readPlayingPosition()
{
    const auto block = GetParameterController (mParamIds[kPositionEntry])->GetData();
    // A missing block, one of another size or a partial out of range leaves the last position in
    // place.
    if (block.first == nullptr || block.second != kPositionBlockSize || mPartialIndex < 0
        || mPartialIndex >= kPartialCount)
        return;
    const std::uint8_t* record = block.first + kPositionRecordSize * static_cast<unsigned> (mPartialIndex);
    const float position = wordOf (record, 4);
    const float fraction = wordOf (record, 5);
    // A position that is no number highlights nothing rather than converting garbage to a slice.
    if (std::isfinite (position))
        mPlayingSlice = static_cast<int> (std::clamp (std::trunc (position * kSliceCount), -1.0f,
                                                      static_cast<float> (kSliceCount - 1)));
    else
        mPlayingSlice = -1;
    mPlayingFraction = std::isfinite (fraction) ? fraction : 0.0f;
    publishScene();
    // Only the repaint depends on visibility: the scene is published either way, so a display
    // shown later has the current position.
    if (IsShownInWindow (*this))
        repaint();
}

// Loads slices in order and stops at the first block that is absent, of the wrong size or whose
// first word is not 1, so mLastFrame is the index of the last usable row. Five valid slices give
// 4. Rows beyond it keep older values, which DrawScene does not reach.
void ThreeDWaveDisplay::GetSurfaceData()
{
    mLastFrame = -1;
    if (mPartialIndex >= 0 && mPartialIndex < kPartialCount)
    {
        const unsigned first = mParamIds[kFirstSliceEntry] + static_cast<unsigned> (kSliceCount * mPartialIndex);
        for (int s = 0; s < kSliceCount; ++s)
        {
            const auto block = GetParameterController (first + static_cast<unsigned> (s))->GetData();
            if (block.first == nullptr || block.second != kSliceBlockSize || wordOf (block.first, 0) != 1.0f)
                break;
            ++mLastFrame;
            auto& row = mSurface[static_cast<std::size_t> (s)];
            for (int j = 0; j < kHarmonicCount; ++j)
                row[static_cast<std::size_t> (j)] = wordOf (block.first, static_cast<unsigned> (kFirstHarmonicWord + j));
        }
    }
    publishScene();
}

// Leaves the background untouched, since UpdateAfterChildrenLoading sets it directly in the
// published scene.
void ThreeDWaveDisplay::publishScene()
{
    const std::lock_guard<std::mutex> lock (mPublishedLock);
    mPublished.surface = mSurface;
    mPublished.camera = mCamera;
    mPublished.lastFrame = mLastFrame;
    mPublished.playingSlice = mPlayingSlice;
    mPublished.playingFraction = mPlayingFraction;
}

// Returns a copy, so the lock is held for the copying and not for a whole frame of drawing.
ThreeDWaveDisplay::Scene ThreeDWaveDisplay::GetPublishedScene() const
{
    const std::lock_guard<std::mutex> lock (mPublishedLock);
    return mPublished;
}

void ThreeDWaveDisplay::RenderOpenGLWithinParentContext()
{
    // A single copy serves the whole frame, so a change published meanwhile cannot mix two states
    // in one picture.
    const Scene scene = GetPublishedScene();
    auto& gl = FixedFunctionGL::Get();
    gl.Enable (GLCapability::lighting);
    gl.Enable (GLCapability::light0);
    gl.Enable (GLCapability::depthTest);
    gl.ClearColour (0.0f, 0.0f, 0.0f, 1.0f);
    gl.ClearColourAndDepth();
    drawBackground (gl, scene);
    DrawScene (gl, scene);
}

void ThreeDWaveDisplay::drawBackground (IFixedFunctionGL& gl, const Scene& scene)
{
    const SGLContext* record = GetGLContext();
    if (record == nullptr || record->host == nullptr || record->context == nullptr || ! scene.background.isValid())
        return;
    const juce::Component& host = *record->host;
    // The position is relative to the component that owns the context: a display at screen x 300
    // in a host at 100 starts at 200.
    const juce::Rectangle<int> target (getScreenX() - host.getScreenX(), getScreenY() - host.getScreenY(), getWidth(),
                                       getHeight());
    gl.DrawBackground (*record->context, host.getWidth(), host.getHeight(), scene.background, target);
}

void ThreeDWaveDisplay::DrawScene (IFixedFunctionGL& gl, const Scene& scene)
{
    const auto& c = scene.camera;
    gl.MatrixMode (GLMatrix::projection);
    gl.LoadIdentity();
    // No perspective: the view alone, within the unit clip box.
    gl.LookAt ({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, {0.0f, 1.0f, 0.0f});
    gl.MatrixMode (GLMatrix::modelView);
    gl.LoadIdentity();
    // OpenGL transforms a light's position by the model-view matrix in force at the call, so it is
    // set after the identity is loaded. With the view held in the projection matrix, the light
    // stays at (1, 1, 1) in the scene as the camera moves.
    gl.LightPosition (1.0f, 1.0f, 1.0f, 1.0f);

    gl.LineWidth (2.0f);
    gl.Material (GLMaterialColour::diffuse, 1.0f, 1.0f, 1.0f, 1.0f);
    gl.Begin (GLPrimitive::lines);
    for (const auto& axis : {std::array<float, 3>{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}})
    {
        gl.Vertex (0.0f, 0.0f, 0.0f);
        gl.Vertex (axis[0], axis[1], axis[2]);
    }
    gl.End();

    constexpr float lastHarmonic = static_cast<float> (kHarmonicCount - 1);
    gl.LineWidth (0.5f);
    gl.Begin (GLPrimitive::lines);
    for (int j = 0; j < kHarmonicCount; ++j)
    {
        // Dividing by the count less one puts the first harmonic at 0 and the last at exactly 1,
        // the end of the axis. The surface below uses the same x, so the ticks line up with it.
        const float x = static_cast<float> (j) / lastHarmonic;
        gl.Vertex (x, 0.0f, 0.0f);
        gl.Vertex (x, 0.0f, -0.02f);
    }
    gl.End();

    const int n = scene.lastFrame;
    // A strip joins two neighbouring rows, so a single frame draws none; this also keeps the
    // divisions below from dividing by zero.
    if (n < 1)
        return;
    for (int r = 0; r < n; ++r)
    {
        // The frames are stretched over the whole axis however many there are: a last frame of 4
        // gives four strips, each 0.25 deep.
        const float z0 = static_cast<float> (r) / static_cast<float> (n);
        const float z1 = static_cast<float> (r + 1) / static_cast<float> (n);
        float green = 1.0f;
        // The playing strip brightens as it is crossed: fraction 0 gives green 0.5, 0.5 gives
        // 0.75, and 1 equals the other strips. Slice 0 at fraction 0, the very start, is not
        // highlighted.
        if (r == scene.playingSlice && ! (r == 0 && scene.playingFraction == 0.0f))
            green = 0.5f + 0.5f * scene.playingFraction;
        gl.Material (GLMaterialColour::diffuse, 0.0f, green, 0.0f, 0.5f);
        gl.Material (GLMaterialColour::ambient, 0.0f, 0.0f, 0.9f, 1.0f);
        gl.Material (GLMaterialColour::specular, 0.0f, 0.0f, 0.5f, 0.5f);
        gl.MaterialShininess (120.0f);
        const auto& near = scene.surface[static_cast<std::size_t> (r)];
        const auto& far = scene.surface[static_cast<std::size_t> (r + 1)];
        gl.Begin (GLPrimitive::quadStrip);
        for (int j = 0; j < kHarmonicCount; ++j)
        {
            const float x = static_cast<float> (j) / lastHarmonic;
            // Each harmonic adds a far and a near vertex, and two successive pairs close one quad.
            // Both rows must keep this order, as swapping them would reverse the winding of the
            // faces.
            gl.Vertex (x, far[static_cast<std::size_t> (j)], z1);
            gl.Vertex (x, near[static_cast<std::size_t> (j)], z0);
        }
        gl.End();
    }
}

} // namespace Harmonelle
} // namespace Quorvel
