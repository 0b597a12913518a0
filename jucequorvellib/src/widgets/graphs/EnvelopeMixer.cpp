/*
 * Draws a path of five draggable points and turns pointer moves into parameter values. The arrays
 * mX and mY hold the points in unit-square coordinates and are filled from the parameter
 * controllers. A press picks a point and remembers where it stood, a drag sends new values through
 * SetValue and then reads the controllers back with GetChangedValues, and painting works from the
 * arrays. One rotation takes model coordinates to the screen and its inverse brings the pointer
 * back. Parameters are found by position in mParamIds: X and Y pairs first, then four optional
 * corner weights.
 */
#include "widgets/graphs/EnvelopeMixer.h"

#include "AColour.h"
#include "CException.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "xml/xml_tools.h"

#include <cmath>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::IViewControlled;

const std::string EnvelopeMixer::sTagNode = "envelopemixer";
// Besides naming the XML attribute, this text is the prefix of the keys under which Create stores
// the images and DrawNode looks them up, so both must build keys the same way.
const std::string EnvelopeMixer::sTagAttribute_ImgPath = "img-path";
const std::string EnvelopeMixer::sTagAttribute_MousePrecision = "mouse-precision";
const std::string EnvelopeMixer::sTagAttribute_MouseFinePrecision = "mouse-precision-finetune";
const std::string EnvelopeMixer::sTagAttribute_ComputeCoeff = "compute-coeff";
const std::string EnvelopeMixer::sTagAttribute_Color = "line-color";
const std::string EnvelopeMixer::sTagAttribute_HLColor = "hl-line-color";
// Entry k belongs to segment k + 1. The constructor registers this table and the next one with the
// same index, so their orders must stay in step.
const std::array<std::string, 4> EnvelopeMixer::sSlot_SegmentHighlight = {"segment-1-hl", "segment-2-hl",
                                                                          "segment-3-hl", "segment-4-hl"};
const std::array<std::string, 4> EnvelopeMixer::sSlot_SegmentNoHighlight = {"segment-1-no-hl", "segment-2-no-hl",
                                                                            "segment-3-no-hl", "segment-4-no-hl"};

namespace
{
// Reach of a press, in model units rather than pixels, so it grows and shrinks with the component.
constexpr float kHitDistance = 0.013f;

/** {angle, centre x, centre y, scale}: the two turns use the same angle, so they cancel. */
constexpr float kRealToScreenRotation[4] = {-0.785379f, 0.5f, 0.5f, 0.70710677f};
constexpr float kScreenToRealRotation[4] = {0.785379f, 0.5f, 0.5f, 1.4142135f};

// Moves the point so the table's centre is the origin, rotates it, scales it and moves it back.
// With the real-to-screen table (0, 0) lands at (0, 0.5), the left corner; (1, 0) lands at (0.5,
// 0), the top; (1, 1) at the right and (0, 1) at the bottom. The scale of 0.707 is what makes the
// square's diagonal of 1.414 fit into a width of 1.
void turn (const float (&table)[4], float x, float y, float& outX, float& outY)
{
    const double c = std::cos (static_cast<double> (table[0]));
    const double s = std::sin (static_cast<double> (table[0]));
    const double dx = static_cast<double> (x - table[1]);
    const double dy = static_cast<double> (y - table[2]);
    outX = static_cast<float> (table[3] * static_cast<float> (c * dx - s * dy)) + table[1];
    outY = static_cast<float> (table[3] * static_cast<float> (s * dx + c * dy)) + table[2];
}

// Names for the error text, indexed by parameter position. They count points from 0 while the
// methods count from 1, so position 7, "Y3", is the Y of point 4.
const char* const kCoordinateNames[EnvelopeMixer::kPointParamCount] = {"X0", "Y0", "X1", "Y1", "X2",
                                                                       "Y2", "X3", "Y3", "X4", "Y4"};
} // namespace

using GraphEditorMouse::ClampUnit;
using GraphEditorMouse::ReadPrecision;

EnvelopeMixer::SEnvelopeMixerAttribute EnvelopeMixer::GetEnvelopeMixerAttribute (const rapidxml::xml_node<char>* node,
                                                                                 const DeclarativeUI::SShared& shared)
{
    const auto* style = GetElementStyle (node, shared);
    ElementAttributes read (node, shared, style);
    read.NameBooleanNodeAs (sTagNode);
    SEnvelopeMixerAttribute attributes;
    // Without a path the list stays empty, Create loads nothing and the nodes have no picture to
    // draw.
    if (const auto* path = GetFirstAttribute (sTagAttribute_ImgPath, node, style))
    {
        const auto start = SubstituteText (AttributeText (path), shared);
        // Two pictures per point, Off before On, because DrawNode computes the index as 2 * point
        // + state. A path of "knob" gives "knob0Off.png" at 0, "knob0On.png" at 1 and
        // "knob2On.png" at 5.
        for (int k = 0; k < 5; ++k)
            for (const char* state : {"Off.png", "On.png"})
                attributes.imagePaths.push_back (start + std::to_string (k) + state);
    }
    // The fallbacks match the defaults in SEnvelopeMixerAttribute and those given to mDrag. A
    // negative precision makes the point follow the pointer, since the drag subtracts the divided
    // move.
    attributes.mousePrecision = ReadPrecision (read, sTagAttribute_MousePrecision, -1);
    attributes.finePrecision = ReadPrecision (read, sTagAttribute_MouseFinePrecision, -5);
    attributes.computeCoeff = read.Bool (sTagAttribute_ComputeCoeff, attributes.computeCoeff);
    // A colour that is not given stays a default juce::Colour, which is fully transparent.
    if (const auto* colour = GetFirstAttribute (sTagAttribute_Color, node, style))
        attributes.lineColour = read.Colour (colour);
    if (const auto* colour = GetFirstAttribute (sTagAttribute_HLColor, node, style))
        attributes.highlightColour = read.Colour (colour);
    return attributes;
}

EnvelopeMixer* EnvelopeMixer::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                      IMidiAssignmentLookup&, const DeclarativeUI::SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto attributes = GetEnvelopeMixerAttribute (node, shared);
    const std::vector<unsigned> ids (parameters.ids.begin(), parameters.ids.end());
    // Held by a unique_ptr until the end so that a throw for a missing image destroys the
    // half-prepared mixer. The final release hands ownership to the caller.
    auto mixer = std::make_unique<EnvelopeMixer> (title, attributes, shared.mParamControllerGenerator, ids);
    for (std::size_t i = 0; i < attributes.imagePaths.size(); ++i)
        if (! mixer->AddImage (sTagAttribute_ImgPath + std::to_string (i), attributes.imagePaths[i], true))
            QUORVEL_THROW ("Can't find image " + attributes.imagePaths[i] + " for envelopemixer " + title);
    RecordParamTooltip (shared, parameters, *mixer, *mixer);
    return mixer.release();
}

std::array<float, 4> EnvelopeMixer::CornerWeights (float x, float y)
{
    // Bilinear weights, which add up to 1 for any point. At (0.25, 0.5) they are 0.375, 0.125,
    // 0.125 and 0.375. The order is that of parameter positions 10 to 13.
    return {(1.0f - x) * (1.0f - y), x * (1.0f - y), x * y, (1.0f - x) * y};
}

EnvelopeMixer::EnvelopeMixer (const std::string& title, const SEnvelopeMixerAttribute& attributes,
                              const DeclarativeUI::IParameterControllerGenerator* generator,
                              const std::vector<unsigned>& ids)
    : SmartComponent (title)
    , IViewControlled (generator, ids, this)
    , mImagePaths (attributes.imagePaths)
    , mParamIds (ids)
    , mDrag (attributes.mousePrecision, attributes.finePrecision, -1, -5)
    , mLineColour (attributes.lineColour)
    , mHighlightColour (attributes.highlightColour)
    , mComputeCoeff (attributes.computeCoeff)
{
    // The count is checked before the loop below, which indexes the first ten ids without a bound
    // of its own.
    const std::size_t needed = mComputeCoeff ? kCoeffParamCount : kPointParamCount;
    DeclarativeUI::RequireParameterCount (mParamIds.size(), needed, "EnvelopeMixer " + title,
                                          std::to_string (needed) + " parameters"
                                              + (mComputeCoeff ? " (five points and four corner weights)" : " (five points)"));
    SetTriggerOnMouseDown (true);
    // Only the coordinates must be bound. A corner weight may carry the invalid id, and
    // writePosition then skips it.
    for (std::size_t position = 0; position < kPointParamCount; ++position)
        if (mParamIds[position] == IViewControlled::kInvalidParamId)
            QUORVEL_THROW (std::string ("EnvelopeMixer::Create : unable to find parameter attached to ")
                           + kCoordinateNames[position]);
    for (std::size_t k = 0; k < 4; ++k)
    {
        RegisterSlot (sSlot_SegmentHighlight[k], std::function<void()> ([this, k]
                                                                        { setHighlight (k, true); }));
    }
    for (std::size_t k = 0; k < 4; ++k)
    {
        RegisterSlot (sSlot_SegmentNoHighlight[k], std::function<void()> ([this, k]
                                                                          { setHighlight (k, false); }));
    }
    // Loads the points from the controllers so the first paint shows the current values. The
    // argument is ignored, as all five points are read.
    UpdateViewFromModel (0);
}

void EnvelopeMixer::setHighlight (std::size_t segment, bool on)
{
    // The flags are independent of each other. With segments 2 and 3 both on, segment 2 is the one
    // shown, and switching it off brings up 3.
    mHighlight[segment] = on;
    repaint();
}

int EnvelopeMixer::GetHighlightedSegment() const
{
    for (std::size_t k = 0; k < mHighlight.size(); ++k)
        if (mHighlight[k])
            return static_cast<int> (k) + 1;
    return 0;
}

IParameterController* EnvelopeMixer::controllerAt (std::size_t position) const
{
    // Both a position past the end and an unbound id give null. This lets callers address the
    // weight positions even when just ten parameters were supplied.
    if (position >= mParamIds.size() || mParamIds[position] == IViewControlled::kInvalidParamId)
        return nullptr;
    return GetParameterController (mParamIds[position]);
}

void EnvelopeMixer::writePosition (std::size_t position, float value)
{
    if (controllerAt (position) != nullptr)
        NotifyControllerThatOneParameterChange (mParamIds[position], value, false);
}

juce::Point<float> EnvelopeMixer::GetPoint (int point) const
{
    // Points are numbered from 1, and any other number yields the origin instead of reading
    // outside the arrays.
    if (point < 1 || point > 5)
        return {};
    return {mX[static_cast<std::size_t> (point - 1)], mY[static_cast<std::size_t> (point - 1)]};
}

void EnvelopeMixer::RealToScreen (float x, float y, int* sx, int* sy) const
{
    float tx = 0.0f, ty = 0.0f;
    // After the turn the square fills 0 to 1 on both axes, and the view spans -0.08 to 1.08, which
    // leaves a margin for nodes on the corners. At a width of 117, a turned x of 0 gives pixel 8,
    // 0.5 gives 58 and 1 gives 108. Adding 0.5 before the cast rounds to the nearest pixel.
    turn (kRealToScreenRotation, x, y, tx, ty);
    *sx = static_cast<int> (static_cast<float> (getWidth() - 1) * (tx - mMin) / mSpan + 0.5f);
    *sy = static_cast<int> (static_cast<float> (getHeight() - 1) * (ty - mMin) / mSpan + 0.5f);
}

void EnvelopeMixer::ScreenToReal (int sx, int sy, float* x, float* y) const
{
    // At least 1, so a component without a size does not divide by zero.
    const float w = static_cast<float> (std::max (1, getWidth()));
    const float h = static_cast<float> (std::max (1, getHeight()));
    turn (kScreenToRealRotation, static_cast<float> (sx) / w * mSpan + mMin, static_cast<float> (sy) / h * mSpan + mMin,
          *x, *y);
}

void EnvelopeMixer::mouseToModel (const juce::MouseEvent& e, float& x, float& y) const
{
    const float w = static_cast<float> (std::max (1, getWidth()));
    const float h = static_cast<float> (std::max (1, getHeight()));
    // The same mapping as ScreenToReal, but from the event's floating-point position, so fractions
    // of a pixel survive into slow drags.
    turn (kScreenToRealRotation, e.position.x / w * mSpan + mMin, e.position.y / h * mSpan + mMin, x, y);
}

void EnvelopeMixer::GetChangedValues (int point)
{
    if (point < 1 || point > 5)
        return;
    const auto k = static_cast<std::size_t> (point - 1);
    // Point k + 1 owns positions 2k and 2k + 1, so point 3 reads positions 4 and 5. A coordinate
    // without a controller keeps its last value.
    if (const auto* controller = controllerAt (2 * k))
        mX[k] = ClampUnit (controller->GetValue());
    if (const auto* controller = controllerAt (2 * k + 1))
        mY[k] = ClampUnit (controller->GetValue());
}

void EnvelopeMixer::UpdateViewFromModel (unsigned)
{
    for (int point = 1; point <= 5; ++point)
        GetChangedValues (point);
    repaint();
}

void EnvelopeMixer::sendWeights (float x, float y)
{
    const auto weights = CornerWeights (x, y);
    for (std::size_t i = 0; i < weights.size(); ++i)
        writePosition (kPointParamCount + i, ClampUnit (weights[i]));
}

// Sends the clamped position but leaves mX and mY alone. A caller that wants the view to follow
// must call GetChangedValues afterwards, as mouseDrag does.
void EnvelopeMixer::SetValue (int point, const float& x, const float& y)
{
    if (point < 1 || point > 5)
        return;
    const auto k = static_cast<std::size_t> (point - 1);
    const float newX = ClampUnit (x);
    const float newY = ClampUnit (y);
    writePosition (2 * k, newX);
    writePosition (2 * k + 1, newY);
    // The weights of the position just sent: the values read back still hold the previous step.
    if (mComputeCoeff)
        sendWeights (newX, newY);
}

void EnvelopeMixer::SendCoeff (int point)
{
    if (point < 1 || point > 5)
    {
        // Four zeros are not a valid mix, whose weights add up to 1, so they mark that no point is
        // chosen.
        for (std::size_t i = 0; i < 4; ++i)
            writePosition (kPointParamCount + i, 0.0f);
        return;
    }
    const auto p = GetPoint (point);
    sendWeights (p.x, p.y);
}

bool EnvelopeMixer::pickPoint (float x, float y)
{
    // Points 1 to 5 are tried against the pointer in model coordinates. The second callback names
    // the two controllers that belong to a point.
    const int best = mCanvas.PressNearest (
        1, 5, {x, y}, kHitDistance, [this] (int point)
        { return GetPoint (point); },
        [this] (int point)
        {
            const auto k = static_cast<std::size_t> (point - 1);
            return std::vector<IParameterController*>{controllerAt (2 * k), controllerAt (2 * k + 1)};
        });
    if (best == -1)
        return false;
    const auto k = static_cast<std::size_t> (best - 1);
    // The drag is computed from these fixed values and not from the last step, so rounding does
    // not build up and a point pushed past an edge comes back when the pointer does.
    mStartX = mX[k];
    mStartY = mY[k];
    return true;
}

void EnvelopeMixer::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    float x = 0.0f, y = 0.0f;
    mouseToModel (e, x, y);
    if (pickPoint (x, y))
    {
        // Records the pointer's position and chooses the precision for the whole drag. The pick
        // must succeed first, since mStartX and mStartY go with this position.
        mDrag.Press (e.mods, x, y);
        repaint();
    }
    SmartComponent::mouseDown (e);
}

void EnvelopeMixer::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    if (mCanvas.GetPressedZone() != -1)
    {
        float x = 0.0f, y = 0.0f;
        mouseToModel (e, x, y);
        SetValue (mCanvas.GetPressedZone(), mDrag.DragX (mStartX, x), mDrag.DragY (mStartY, y));
        // Refreshes the stored point from the controllers, so the picture follows what they hold
        // and not the raw pointer.
        GetChangedValues (mCanvas.GetPressedZone());
        repaint();
    }
    SmartComponent::mouseDrag (e);
}

void EnvelopeMixer::mouseUp (const juce::MouseEvent& e)
{
    // Ends what the press began even when the element was disabled meanwhile.
    const bool wasSelected = mCanvas.GetPressedZone() != -1;
    // The selection has to be read before this call, which ends it.
    mCanvas.Release();
    if (! isEnabled())
        return;
    mDrag.Release();
    if (wasSelected)
        repaint();
    SmartComponent::mouseUp (e);
}

void EnvelopeMixer::UpdateAfterChildrenLoading()
{
    const auto* image = GetImage (sTagAttribute_ImgPath + "0");
    if (image == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;
    // Node size is kept as a share of the component's size at this moment. A 20-pixel picture in a
    // 400-pixel component gives 0.05, so after growing to 800 pixels it is drawn 40 wide. The
    // first picture sets the size for all ten.
    mImageWidthRatio = static_cast<float> (image->getWidth()) / static_cast<float> (getWidth());
    mImageHeightRatio = static_cast<float> (image->getHeight()) / static_cast<float> (getHeight());
}

void EnvelopeMixer::DrawLines (juce::Graphics& g) const
{
    const int highlighted = GetHighlightedSegment();
    // The line width follows the height: 300 pixels give 2.1.
    const float thickness = 0.007f * static_cast<float> (getHeight());
    for (int segment = 1; segment <= 4; ++segment)
    {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        const auto a = GetPoint (segment);
        const auto b = GetPoint (segment + 1);
        RealToScreen (a.x, a.y, &x1, &y1);
        RealToScreen (b.x, b.y, &x2, &y2);
        g.setColour (segment == highlighted ? mHighlightColour : mLineColour);
        g.drawLine (static_cast<float> (x1), static_cast<float> (y1), static_cast<float> (x2), static_cast<float> (y2),
                    thickness);
    }
}

void EnvelopeMixer::DrawNode (juce::Graphics& g, int index, float x, float y, bool highlighted) const
{
    const auto* image = GetImage (sTagAttribute_ImgPath + std::to_string (2 * index + (highlighted ? 1 : 0)));
    if (image == nullptr)
        return;
    int sx = 0, sy = 0;
    RealToScreen (x, y, &sx, &sy);
    const int w = static_cast<int> (static_cast<float> (getWidth()) * mImageWidthRatio);
    const int h = static_cast<int> (static_cast<float> (getHeight()) * mImageHeightRatio);
    // Shifted by half its size so that the picture's centre, not its corner, sits on the point.
    g.drawImage (*image, sx - w / 2, sy - h / 2, w, h, 0, 0, image->getWidth(), image->getHeight());
}

void EnvelopeMixer::cpaint (juce::Graphics& g) const
{
    g.setColour (mLineColour);
    // Lines go first so that the nodes cover their ends. Where nodes overlap, the higher-numbered
    // one is on top.
    DrawLines (g);
    for (int point = 1; point <= 5; ++point)
    {
        const auto p = GetPoint (point);
        DrawNode (g, point - 1, p.x, p.y, point == mCanvas.GetPressedZone());
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
