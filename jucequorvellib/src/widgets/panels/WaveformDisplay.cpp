/*
 * Draws one period of a waveform across the component's width, with its shape and phase taken from
 * parameters. Each bound parameter id has a role name in mRoles, and UpdateViewFromModel uses it
 * to decide whether a value sets mShape or mPhase. cpaint then asks Samples for one value per
 * pixel column and turns these into a stroked and filled path. mCentered moves each shape by half
 * a period and adds a vertical axis.
 */
#include "widgets/panels/WaveformDisplay.h"

#include "ALookAndFeel.h"
#include "AColour.h"
#include "CSingleton.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/panels/PanelWidgetVocabulary.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string WaveformDisplay::sTagNode = Vocabulary::WaveformDisplay::sTagNode;
const std::string WaveformDisplay::sTagAttribute_AxisColor = Vocabulary::WaveformDisplay::sTagAttribute_AxisColor;
const std::string WaveformDisplay::sTagAttribute_WaveColor = Vocabulary::WaveformDisplay::sTagAttribute_WaveColor;
const std::string WaveformDisplay::sTagAttribute_Centerd = Vocabulary::WaveformDisplay::sTagAttribute_Centerd;
const std::string WaveformDisplay::sWaveForm = Vocabulary::WaveformDisplay::sWaveForm;
const std::string WaveformDisplay::sPhase = Vocabulary::WaveformDisplay::sPhase;

namespace
{
constexpr float kTwoPi = 6.2831855f;

// Returns its argument so that the check can run inside the base initialiser, before the
// constructor body indexes both lists with the same k.
const std::vector<unsigned>& checkedLists (const std::vector<unsigned>& ids, const std::vector<std::string>& names)
{
    if (ids.size() != names.size())
        throw std::runtime_error ("The lists of param id and param name must have the same size");
    return ids;
}
} // namespace

WaveformDisplay* WaveformDisplay::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto parameters = GetParameterAttribute (node, title, shared);
    std::vector<unsigned> ids (parameters.ids.begin(), parameters.ids.end());
    // A single parameter becomes a list of one, so it needs exactly one name. With no parameter at
    // all the names must be empty too, or the constructor throws.
    if (ids.empty() && parameters.id >= 0)
        ids.push_back (static_cast<unsigned> (parameters.id));
    auto display = std::make_unique<WaveformDisplay> (title, shared.mParamControllerGenerator, ids, parameters.names);
    if (const auto* colour = element->first_attribute (sTagAttribute_WaveColor.c_str()))
        display->SetWaveColor (ElementAttributes (element, title, shared).Colour (colour));
    if (const auto* centered = element->first_attribute (sTagAttribute_Centerd.c_str()))
        display->SetCentered (ElementAttributes (element, title, shared).Bool (centered));
    if (const auto* colour = element->first_attribute (sTagAttribute_AxisColor.c_str()))
        display->SetAxisColor (ElementAttributes (element, title, shared).Colour (colour));
    return display.release();
}

WaveformDisplay::WaveformDisplay (const std::string& name, const IParameterControllerGenerator* generator,
                                  const std::vector<unsigned>& paramIds, const std::vector<std::string>& names)
    : SmartComponent (name)
    , IViewControlled (generator, checkedLists (paramIds, names), this)
{
    // If an id is listed twice, the later name wins.
    for (std::size_t k = 0; k < paramIds.size(); ++k)
        mRoles[paramIds[k]] = names[k];
}

WaveformDisplay::~WaveformDisplay() = default;

void WaveformDisplay::UpdateAfterChildrenLoading()
{
    // The height at which strokes have their normal size; GetStrokeScale compares later heights
    // with it.
    mReferenceHeight = getHeight();
    SmartComponent::BoundsChanged();
}

void WaveformDisplay::UpdateViewFromModel (unsigned paramId)
{
    // Throws std::out_of_range for an id that was not bound in the constructor.
    const std::string& role = mRoles.at (paramId);
    const float value = DeclarativeUI::ClampUnit (GetParameterController (paramId)->GetValue());
    // The cast truncates, so 0.25 gives shape 1, 0.74 still gives 2, and shape 4 needs a value of
    // 1.
    if (role == sWaveForm)
        mShape = static_cast<int> (value * 4.0f);
    else if (role == sPhase)
        mPhase = value;
    repaint();
}

float WaveformDisplay::GetStrokeScale() const
{
    // Before the first layout (or after one at no height) there is nothing to scale against.
    if (mReferenceHeight <= 0)
        return 1.0f;
    return static_cast<float> (getHeight()) / static_cast<float> (mReferenceHeight);
}

float WaveformDisplay::offsetPosition (int i, int n, float offset) const
{
    const float u = static_cast<float> (i) / static_cast<float> (n);
    // Wraps the position into one period: column 30 of 40 at phase 0.5 gives 1.25, which becomes
    // 0.25. The phase and the offsets used here are not negative, so neither is the result.
    return std::fmod (u + mPhase + offset, 1.0f);
}

void WaveformDisplay::SineWave (std::vector<float>& samples, int n) const
{
    // Changing the sign of the angle equals a shift by half a period, which matches the 0.5 offset
    // in the other shapes. The phase needs no wrapping because the sine repeats.
    const float direction = mCentered ? kTwoPi : -kTwoPi;
    for (int i = 0; i < n; ++i)
        samples.push_back (std::sin (direction * (static_cast<float> (i) / static_cast<float> (n) + mPhase)));
}

void WaveformDisplay::TriangleWave (std::vector<float>& samples, int n) const
{
    for (int i = 0; i < n; ++i)
    {
        const float a = offsetPosition (i, n, mCentered ? 0.0f : 0.5f);
        // Rises from -1 to 1 over the first half and falls back over the second; both formulas
        // give 1 at 0.5, so there is no jump.
        samples.push_back (a < 0.5f ? 4.0f * a - 1.0f : 3.0f - 4.0f * a);
    }
}

void WaveformDisplay::SawWave (std::vector<float>& samples, int n) const
{
    // The jump from 1 to -1 comes where the position wraps. At phase 0 that is the middle of the
    // width when centred and the left edge otherwise.
    for (int i = 0; i < n; ++i)
        samples.push_back (2.0f * offsetPosition (i, n, mCentered ? 0.5f : 0.0f) - 1.0f);
}

void WaveformDisplay::RampWave (std::vector<float>& samples, int n) const
{
    // The saw with its sign changed, so the jump stays in the same place but goes from -1 to 1.
    for (int i = 0; i < n; ++i)
        samples.push_back (1.0f - 2.0f * offsetPosition (i, n, mCentered ? 0.5f : 0.0f));
}

void WaveformDisplay::SquareWave (std::vector<float>& samples, int n) const
{
    // Not centred, at phase 0, four samples are -1, -1, 1, 1; centred they are 1, 1, -1, -1.
    for (int i = 0; i < n; ++i)
        samples.push_back (offsetPosition (i, n, mCentered ? 0.0f : 0.5f) < 0.5f ? 1.0f : -1.0f);
}

std::vector<float> WaveformDisplay::Samples (int n) const
{
    std::vector<float> samples;
    if (n <= 0)
        return samples;
    samples.reserve (static_cast<std::size_t> (n));
    switch (mShape)
    {
        case kSine:
            SineWave (samples, n);
            break;
        case kTriangle:
            TriangleWave (samples, n);
            break;
        case kSaw:
            SawWave (samples, n);
            break;
        case kRamp:
            RampWave (samples, n);
            break;
        case kSquare:
            SquareWave (samples, n);
            break;
        // An unknown shape leaves the list empty, and cpaint then draws just the axes.
        default:
            break;
    }
    return samples;
}

int WaveformDisplay::ComputeY (float value, float max, int height)
{
    // Maps -max to 0 and max to the full height, so larger values lie lower on the screen: 0.5 of
    // 1 at height 200 gives 150.
    return static_cast<int> (value / max * (static_cast<float> (height) * 0.5f) + static_cast<float> (height) * 0.5f);
}

void WaveformDisplay::cpaint (juce::Graphics& g) const
{
    SmartComponent::cpaint (g);
    juce::Graphics::ScopedSaveState state (g);

    const int width = getWidth(), height = getHeight();
    g.setColour (mAxisColour);
    g.drawLine (0.0f, static_cast<float> (height / 2), static_cast<float> (width), static_cast<float> (height / 2));
    if (mCentered)
        g.drawLine (static_cast<float> (width / 2), 0.0f, static_cast<float> (width / 2), static_cast<float> (height));

    g.setColour (mWaveColour);
    const auto samples = Samples (width);
    // No width or an unknown shape gives no samples, and both front() and the largest element
    // below need at least one.
    if (samples.empty())
        return;

    const auto largest = std::max_element (samples.begin(), samples.end(), [] (float a, float b)
                                           { return std::abs (a) < std::abs (b); });
    // The lower limit of 1 keeps a small wave from being stretched to full height and rules out a
    // division by zero.
    const float d = std::max (1.0f, std::abs (*largest));
    const float scale = GetStrokeScale();
    // Leaves 5 pixels free above and below. At height 110, half is 50, so a sample of -1 lands on
    // 5 and a sample of 1 on 105.
    const float half = static_cast<float> (height - 10) * 0.5f;
    const auto yOf = [d, half] (float v)
    { return std::trunc (v / d * half + half) + 5.0f; };

    juce::Path path;
    // The path starts left of the visible area, so the line leading up to the first sample stays
    // outside the component.
    path.startNewSubPath (-100.0f, static_cast<float> (height));
    path.lineTo (-50.0f, yOf (samples.front()));
    for (std::size_t i = 0; i < samples.size(); ++i)
        path.lineTo (static_cast<float> (i), yOf (samples[i]));
    // Stroked before the closing corner is added, so no line is drawn down the right edge. Both
    // sizes follow the height: at 1.5 times the reference height they are 9 and 48.
    CSingleton<ALookAndFeel>::getInstance()->StrokePathWithGlow (g, path, 6.0f * scale, 32.0f * scale, mWaveColour);
    // Takes the path to the bottom right corner. Filling closes it along the bottom edge to its
    // start, which tints the area below the curve.
    path.lineTo (static_cast<float> (width), static_cast<float> (height));
    g.setColour (mWaveColour.withAlpha (0.15f));
    g.fillPath (path);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
