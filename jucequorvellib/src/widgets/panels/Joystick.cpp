/*
 * Shows two parameters as one picture taken from a square grid of frames, and turns mouse drags
 * into changes of both. A press records the two values, each drag step sends the press value plus
 * a scaled distance through the canvas, and the release ends the gesture. Model changes come back
 * through UpdateViewFromModel, which picks a frame number; painting then fetches that frame
 * through a one-image cache. With rotation on, the frame choice and the drag use opposite turns,
 * so that the picture follows the mouse.
 */
#include "widgets/panels/Joystick.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/RequiredParameters.h"
#include "widgets/ParameterIds.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "widgets/controls/MappedValueText.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string Joystick::sTagNode = "joystick";
const std::string Joystick::sImageKey = "image";
// The angle is a little short of a quarter turn, as the frame grids were rendered.
const float Joystick::kRotationFactors[4] = {-0.785379f, 0.5f, 0.5f, 0.70710677f};
// Laid out like the factors above: angle, centre x, centre y, scale. The opposite angle and the
// reciprocal scale undo the other turn, so the two tables must be changed together.
const float Joystick::kRotationInvFactors[4] = {0.785379f, 0.5f, 0.5f, 1.4142135f};

namespace
{
using Node = rapidxml::xml_node<char>;

/** The count a frame file's name carries after its last "_" (leading digits), or -1. */
int frameCountFromPath (const std::string& path)
{
    std::string stem = path;
    const auto dot = stem.rfind ('.');
    const auto slash = stem.rfind ('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        stem.erase (dot);
    const auto underscore = stem.rfind ('_');
    if (underscore == std::string::npos)
        return -1;
    const char* digits = stem.c_str() + underscore + 1;
    if (*digits < '0' || *digits > '9')
        return -1;
    errno = 0;
    char* end = nullptr;
    const long count = std::strtol (digits, &end, 10);
    // strtol reports its own overflow through errno; the second test matters where long is wider
    // than 32 bits. A name such as stick_100px.png gives 100.
    if (errno != 0 || count > std::numeric_limits<std::int32_t>::max())
        return -1;
    return static_cast<int> (count);
}

} // namespace

Joystick::SJoystickAttribute Joystick::GetJoystickAttribute (const Node* node, const SShared& shared)
{
    SJoystickAttribute attributes;
    const auto* style = GetElementStyle (node, shared);
    const ElementAttributes read (node, shared, style);
    const auto attribute = [&] (const char* name)
    { return read.Find (name); };

    if (const auto* a = attribute ("image"))
        attributes.imagePath = SubstituteText (AttributeText (a), shared);
    // A count in the file name wins over image-nb, which is required just for an image whose name
    // has none. A count of 0 from the name passes here and is refused in Create.
    const int fromPath = attributes.imagePath.empty() ? -1 : frameCountFromPath (attributes.imagePath);
    if (fromPath >= 0)
        attributes.frameCount = fromPath;
    else
    {
        const auto* count = attribute ("image-nb");
        if (! attributes.imagePath.empty())
            check_required_attribute (count, __FILE__, __LINE__, "image-nb", {});
        if (count != nullptr)
            attributes.frameCount = read.Int (count);
    }

    if (const auto mapping = read.OwnMapping())
    {
        attributes.mappingX = *mapping;
        attributes.mappingY = *mapping;
        attributes.mappingGiven = true;
    }
    attributes.precision = read.Int ("mapping-precision", attributes.precision);
    attributes.rotate = read.Bool ("rotate", attributes.rotate);
    return attributes;
}

Joystick* Joystick::Create (const void* handle, const std::string& title, IMidiAssignmentLookup& midi,
                            const SShared& shared)
{
    const auto* node = AsXmlNode (handle);
    const auto parameters = GetParameterAttribute (handle, title, shared);
    const auto attributes = GetJoystickAttribute (node, shared);
    const auto ids = ParameterIds (parameters, SingleParameter::kWhenNonNegative);

    // Held by unique_ptr so that the throw below frees it. The strip has to be added before the
    // bounds are taken from one of its frames.
    auto joystick = std::make_unique<Joystick> (title, attributes, shared.mParamControllerGenerator, ids);
    if (! attributes.imagePath.empty()
        && (attributes.frameCount <= 0
            || ! joystick->AddImageStrip (sImageKey, attributes.imagePath, static_cast<unsigned> (attributes.frameCount))))
        QUORVEL_THROW ("Can't find image " + attributes.imagePath + " for joystick " + title);
    joystick->InitBoundsFromImage (sImageKey);
    joystick->InitMidiAssignable (midi, joystick.get());
    RecordParamTooltip (shared, parameters, *joystick, *joystick);
    return joystick.release();
}

// The parameters' mappings are read first and then overridden by the element's own. The first
// frame number is chosen here, before a strip exists, so that Create can size the element from
// that frame.
Joystick::Joystick (const std::string& title, const SJoystickAttribute& attributes,
                    const IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds)
    : SmartComponent (title)
    , IViewControlled (generator, RequiredParameters (paramIds, 2, "Joystick " + title, "two parameters (X and Y)"), this)
    , mFrameCount (attributes.frameCount)
    , mParamIds (paramIds)
    , mRotate (attributes.rotate)
{
    SetTriggerOnMouseDown (true);
    mMappingX = GetParameterController (xId())->GetMapping();
    mMappingY = GetParameterController (yId())->GetMapping();
    mXAtPress = valueOf (xId());
    mYAtPress = valueOf (yId());
    UpdateViewFromModel (0);
    if (attributes.mappingGiven)
    {
        mMappingX = attributes.mappingX;
        mMappingY = attributes.mappingY;
    }
    // A precision of -1 means not given. A given one applies to either source of mapping and also
    // sets the fine-tune precision to 1.
    if (attributes.precision != -1)
    {
        mMappingX.mPrecision = mMappingY.mPrecision = attributes.precision;
        mMappingX.mFineTunePrecision = mMappingY.mFineTunePrecision = 1;
    }
}

float Joystick::valueOf (unsigned id) const
{
    return GetParameterController (id)->GetValue();
}

// Maps the two values to a frame number counted from 1, row by row, in an n by n grid, n being the
// whole part of the square root of the frame count. With 100 frames n is 10, and both values at
// 0.5 give column 5, row 5 and frame 56. Without rotation the arguments are ignored and the
// parameters read directly.
int Joystick::GetDiscreteImageValue (float x, float y) const
{
    const auto n = static_cast<int> (std::sqrt (static_cast<double> (std::max (mFrameCount, 0))));
    if (! mRotate)
    {
        const float vx = ClampUnit (valueOf (xId()));
        const float vy = ClampUnit (valueOf (yId()));
        // A value of 1 would give column n, one past the grid, hence the cap. Y is flipped because
        // row 0 holds the frames for the highest Y.
        const int col = n < 1 ? 0 : std::min (n - 1, static_cast<int> (static_cast<float> (n) * vx));
        const int row = n < 1 ? 0 : std::min (n - 1, static_cast<int> (static_cast<float> (n) * (1.0f - vy)));
        return col + n * row + 1;
    }
    const float a = kRotationFactors[0];
    const float cx = kRotationFactors[1];
    const float cy = kRotationFactors[2];
    const float s = kRotationFactors[3];
    // The turn and the shrink fit the tilted unit square inside the grid, its corners meeting the
    // middles of the edges. X and Y both at 1 give rx near 1 and ry just above 0.5: with n at 10
    // that is column 9, row 5, frame 60.
    const float rx = s * (std::cos (a) * (x - cx) - std::sin (a) * (y - cy)) + cx;
    const float ry = s * (std::sin (a) * (x - cx) + std::cos (a) * (y - cy)) + cy;
    // Has to come before the clamps, whose behaviour is undefined when the upper bound is below
    // the lower.
    if (n < 1)
        return 1;
    // A value a hair outside the diamond still picks an edge frame.
    const int col = std::clamp (static_cast<int> (static_cast<float> (n) * rx), 0, n - 1);
    const int row = std::clamp (static_cast<int> (static_cast<float> (n) * ry), 0, n - 1);
    return col + n * row + 1;
}

// The id is ignored, as either axis can change the frame. A change too small to reach another
// frame causes no repaint.
void Joystick::UpdateViewFromModel (unsigned)
{
    const int frame = GetDiscreteImageValue (ClampUnit (valueOf (xId())), ClampUnit (valueOf (yId())));
    if (frame >= 1 && frame != mCurrentFrame)
    {
        mCurrentFrame = frame;
        repaint();
    }
}

std::string Joystick::GetMappedValue (unsigned index) const
{
    if (index == 0)
        return MappedValueText (mMappingX.ScaleNormalized (ClampUnit (valueOf (xId()))), mMappingX.mPrecision);
    if (index == 1)
        return MappedValueText (mMappingY.ScaleNormalized (ClampUnit (valueOf (yId()))), mMappingY.mPrecision);
    return MappedValueText (0.0, mMappingX.mPrecision);
}

void Joystick::SetValue (const float& x, const float& y)
{
    NotifyControllerThatOneParameterChange (xId(), x, true);
    NotifyControllerThatOneParameterChange (yId(), y, true);
}

// Keeps the last frame fetched, so repeated paints ask the strip again only after the frame number
// changes or while the held image is invalid.
juce::Image Joystick::currentFrameImage() const
{
    if (mFrameCacheIndex != mCurrentFrame || ! mFrameCache.isValid())
    {
        mFrameCache = GetImageFromStrip (sImageKey, static_cast<unsigned> (mCurrentFrame));
        mFrameCacheIndex = mCurrentFrame;
    }
    return mFrameCache;
}

int Joystick::GetHeightOneImage() const
{
    // The strip is kept as one file per frame: a frame is already one picture high.
    const auto frame = currentFrameImage();
    return frame.isValid() && mFrameCount > 0 ? frame.getHeight() : 0;
}

void Joystick::InitBoundsFromImage (const std::string& key)
{
    const auto frame = currentFrameImage();
    if (key != sImageKey || ! frame.isValid())
        return;
    // A dimension already set is kept: width 80 and height 0 with a 64 by 64 frame give 80 by 64.
    setSize (getWidth() > 0 ? getWidth() : frame.getWidth(), getHeight() > 0 ? getHeight() : GetHeightOneImage());
}

void Joystick::DrawImageInStrip (juce::Graphics& g) const
{
    const auto frame = currentFrameImage();
    if (! frame.isValid() || mFrameCount <= 0)
        return;
    const auto bounds = getLocalBounds().toFloat();
    const auto placement = juce::RectanglePlacement::stretchToFit;
    g.drawImage (frame, bounds, placement);
    // With the last argument true, JUCE uses the frame as a mask filled with the current colour,
    // so the tint follows the picture's shape. The X parameter alone is asked about MIDI
    // assignment.
    if (GetMidiAssignable (xId()).PaintMidiAssignement (g))
        g.drawImage (frame, bounds, placement, true);
    if (isEnabled() && isMouseOver (true) && ! mHoverColour.isTransparent())
    {
        g.setColour (mHoverColour);
        g.drawImage (frame, bounds, placement, true);
    }
}

void Joystick::cpaint (juce::Graphics& g) const
{
    DrawImageInStrip (g);
}

// Turns a mouse distance, in pixels with y pointing down, into distances along X and Y. Without
// rotation, flipping y makes an upward drag raise Y. With it, the results are about dx - dy and dx
// + dy: 100 pixels to the right raise both by 100, while 100 upward raise X and lower Y, which
// leads to the frames of the top rows.
void Joystick::RotationValues (float* x, float* y) const
{
    if (! mRotate)
    {
        *y = -*y;
        return;
    }
    const float a = kRotationInvFactors[0];
    const float s = kRotationInvFactors[3];
    const float dx = *x;
    const float dy = *y;
    *x = s * (std::cos (a) * dx - std::sin (a) * dy);
    *y = s * (std::sin (a) * dx + std::cos (a) * dy);
}

void Joystick::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    auto* x = GetParameterController (xId());
    auto* y = GetParameterController (yId());
    // Comes before the assign-mode return, so that the release in mouseUp has a matching press in
    // that mode too.
    mCanvas.Press (-1, std::vector<IParameterController*>{x, y});
    (e.mods.isShiftDown() ? y : x)->SelectController (e.mods.isRightButtonDown());
    if (GetMidiAssignable (xId()).IsAnyAssignModeOn())
        return;
    mXAtPress = valueOf (xId());
    mYAtPress = valueOf (yId());
    SmartComponent::mouseDown (e);
}

void Joystick::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || GetMidiAssignable (xId()).IsAnyAssignModeOn())
        return;
    // The pixels for a full range: 250, or 4000 for fine moves. From a press at 0.4, 50 pixels to
    // the right without rotation give 0.6, or 0.4125 when fine. Counting from the press keeps
    // rounding from adding up over a long drag.
    const float sensitivity = (e.mods.isRightButtonDown() || e.mods.isCtrlDown()) ? 4000.0f : 250.0f;
    auto dx = static_cast<float> (e.getDistanceFromDragStartX());
    auto dy = static_cast<float> (e.getDistanceFromDragStartY());
    RotationValues (&dx, &dy);
    mCanvas.Send (xId(), mXAtPress + dx / sensitivity, true);
    mCanvas.Send (yId(), mYAtPress + dy / sensitivity, true);

    // The distances logged are those after RotationValues, and the parameter value is read after
    // the sends above.
    logger().buildLog ("gui_event", 2, "Joystick::MouseDrag mGuiOldValueNormalizedX=", mXAtPress,
                       " - mParamFloatValue=", valueOf (xId()), "\n[LOG] ## ", "sensitivity", " = ", sensitivity,
                       "\n[LOG] ## ", "mouseDiffX", " = ", dx / sensitivity, "\n[LOG] ## ", "offsetX", " = ", dx);
    logger().buildLog ("gui_event", 2, "Joystick::MouseDrag mGuiOldValueNormalizedY=", mYAtPress,
                       " - mParamFloatValue=", valueOf (yId()), "\n[LOG] ## ", "sensitivity", " = ", sensitivity,
                       "\n[LOG] ## ", "mouseDiffY", " = ", dy / sensitivity, "\n[LOG] ## ", "offsetY", " = ", dy);
    SmartComponent::mouseDrag (e);
}

void Joystick::mouseUp (const juce::MouseEvent& e)
{
    // Ends what the press began even when the element was disabled meanwhile.
    mCanvas.Release();
    if (! isEnabled())
        return;
    SmartComponent::mouseUp (e);
}

void Joystick::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (GetMidiAssignable (xId()).IsAnyAssignModeOn())
        return;
    auto* x = GetParameterController (xId());
    auto* y = GetParameterController (yId());
    // One axis that can't be reset blocks both, so a double click does not reset the stick along
    // one axis alone.
    if (! x->IsResetable() || ! y->IsResetable())
        return;
    if (e.mods.isCtrlDown())
    {
        NotifyControllerThatOneParameterChange (xId(), x->GetValue(), false);
        NotifyControllerThatOneParameterChange (yId(), y->GetValue(), false);
        return;
    }
    // The stick rests at half of each axis's reset value, not at the reset
    // value the other controls go back to.
    NotifyControllerThatOneParameterChange (xId(), ClampUnit (x->GetResetValue() * 0.5f), true);
    NotifyControllerThatOneParameterChange (yId(), ClampUnit (y->GetResetValue() * 0.5f), true);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
