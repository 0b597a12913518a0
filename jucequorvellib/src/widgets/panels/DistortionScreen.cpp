/*
 * Draws a tanh distortion curve whose steepness follows one parameter. UpdateViewFromModel clamps
 * the parameter's value to 0..1 into mValue and asks for a repaint; cpaint then turns that value
 * into a drive through the table and joins the heights CurveY gives for neighbouring columns. The
 * screen only shows the value and never writes it.
 */
#include "widgets/panels/DistortionScreen.h"

#include "AColour.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "widgets/graphs/GraphEditorMouse.h"

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string DistortionScreen::sTagNode = "distortion-screen";
const std::string DistortionScreen::sTagAttribute_BackgroundColor = "background-color";
const std::string DistortionScreen::sTagAttribute_CurveColor = "curve-color";

// Drives at equal distances over the value range 0 to 1, one entry per 0.1; values in between are
// interpolated.
const std::array<float, 11> DistortionScreen::kTableDriveFunctDistortion = {
    {1.0f, 1.2f, 1.5f, 1.8f, 2.1f, 2.6f, 3.0f, 3.7f, 4.5f, 5.45f, 6.0f}};

DistortionScreen::SDistortionScreenAttribute
DistortionScreen::GetDistortionScreenAttribute (const rapidxml::xml_node<char>* node, const SShared& shared)
{
    SDistortionScreenAttribute attributes;
    const auto* style = GetElementStyle (node, shared);
    if (const auto* a = GetFirstAttribute (sTagAttribute_BackgroundColor, node, style))
        attributes.background = ElementAttributes (node, shared).Colour (a);
    if (const auto* a = GetFirstAttribute (sTagAttribute_CurveColor, node, style))
        attributes.curve = ElementAttributes (node, shared).Colour (a);
    return attributes;
}

DistortionScreen* DistortionScreen::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    // The first id of a list wins; the single id counts only when the list is empty.
    const unsigned id = parameters.ids.empty() ? static_cast<unsigned> (parameters.id) : parameters.ids.front();
    auto screen = std::make_unique<DistortionScreen> (title, GetDistortionScreenAttribute (AsXmlNode (node), shared),
                                                      shared.mParamControllerGenerator, id);
    RecordParamTooltip (shared, parameters, *screen, *screen);
    return screen.release();
}

DistortionScreen::DistortionScreen (const std::string& title, const SDistortionScreenAttribute& attributes,
                                    const IParameterControllerGenerator* generator, unsigned paramId)
    : SmartComponent (title)
    , IViewControlled (generator, paramId, this)
    , mParamId (paramId)
    , mColours (attributes)
{
    SetTriggerOnMouseDown (true);
    setRepaintsOnMouseActivity (false);
    // Fetches the starting value, so the first paint does not wait for a parameter change. The
    // argument is ignored.
    UpdateViewFromModel (0);
}

void DistortionScreen::UpdateViewFromModel (unsigned)
{
    // An unbound screen draws its gentlest curve.
    if (mParamId != kInvalidParamId)
        mValue = GraphEditorMouse::ClampUnit (GetParameterController (mParamId)->GetValue());
    repaint();
}

// Reads n equally spaced entries, at least two, at x. For the drive table, 0.25 lands at position
// 2.5, halfway between 1.5 and 1.8, and gives 1.65.
float DistortionScreen::InterpolTable (float x, const float* table, int n)
{
    // Handled before the index is computed, since k + 1 would lie past the last entry at x = 1.
    if (x >= 1.0f)
        return table[n - 1];
    // Written as a negation so that NaN also ends here instead of being converted to an index.
    if (! (x >= 0.0f))
        return table[0];
    const float p = x * static_cast<float> (n - 1);
    const int k = static_cast<int> (p);
    const float f = p - static_cast<float> (k);
    return table[k] * (1.0f - f) + table[k + 1] * f;
}

float DistortionScreen::DriveOf (float value)
{
    return InterpolTable (value, kTableDriveFunctDistortion.data(), static_cast<int> (kTableDriveFunctDistortion.size()));
}

// The height of the curve at column i, growing downwards. The input runs from +drive at the left
// edge to -drive at the right, so the curve climbs from bottom left to top right. For a height of
// 100 and a drive of 1, column 0 gives 88 and the middle column 50; a drive of 6 gives 100 at
// column 0.
int DistortionScreen::CurveY (int i, int width, int height, float drive)
{
    // A screen without columns has no curve, and its share of one would divide by zero.
    if (width < 1)
        return 0;
    const float t = 0.007f * static_cast<float> (height);
    const float a = drive * (1.0f - 2.0f * static_cast<float> (i) / static_cast<float> (width));
    return static_cast<int> ((std::tanh (static_cast<double> (a)) + 1.0)
                                 * static_cast<double> (height - static_cast<int> (t)) * 0.5
                             + static_cast<double> (t));
}

void DistortionScreen::cpaint (juce::Graphics& g) const
{
    const int w = getWidth();
    const int h = getHeight();
    // Four rectangles leave a two-pixel cross unpainted, which shows as the axes: at a width of
    // 200 they cover columns 0 to 98 and 101 to 199.
    g.setColour (mColours.background);
    g.fillRect (0, 0, w / 2 - 1, h / 2 - 1);
    g.fillRect (w / 2 + 1, 0, w / 2 - 1, h / 2 - 1);
    g.fillRect (w / 2 + 1, h / 2 + 1, w / 2 - 1, h / 2 - 1);
    g.fillRect (0, h / 2 + 1, w / 2 - 1, h / 2 - 1);

    if (w < 1)
        return;
    g.setColour (mColours.curve);
    const float t = 0.007f * static_cast<float> (h);
    // Each segment starts where the last one ended, so steep parts stay connected; a single column
    // draws nothing.
    int previous = CurveY (0, w, h, DriveOf (mValue));
    for (int i = 1; i < w; ++i)
    {
        const int y = CurveY (i, w, h, DriveOf (mValue));
        g.drawLine (static_cast<float> (i - 1), static_cast<float> (previous), static_cast<float> (i),
                    static_cast<float> (y), t);
        previous = y;
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
