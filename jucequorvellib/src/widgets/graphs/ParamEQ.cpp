/*
 * Shows a four-band equaliser as a response curve with one draggable pin per switched-on band.
 * UpdateViewFromModel reads the bound parameters, redesigns the filters and rebuilds two pixel
 * paths, which cpaint later strokes and fills. A mouse press picks the nearest pin and opens an
 * edit, drags turn pixels back into values from 0 to 1 and run the same refresh, and the release
 * closes the edit. Bands are numbered from 1, while array slots count from 0. A parameter's
 * meaning comes from its position in the id list, so unbound entries must keep their place there.
 */
#include "widgets/graphs/ParamEQ.h"

#include "ALookAndFeel.h"
#include "AColour.h"
#include "CException.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "QuorvelImageManager.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "widgets/graphs/GraphEditorMouse.h"
#include "widgets/ParameterIds.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string ParamEQ::sTagNode = "param-eq";
const std::string ParamEQ::sTagAttribute_Color = "color";
const std::string ParamEQ::sTagAttribute_PointSize = "point-size";
const std::string ParamEQ::sTagAttribute_FreqMin = "min-freq";
const std::string ParamEQ::sTagAttribute_FreqMax = "max-freq";
const std::string ParamEQ::sTagAttribute_GriddB = "dB-lines";
const std::string ParamEQ::sTagAttribute_GridFreq = "freq-lines";
const std::string ParamEQ::sTagAttribute_DrawGrid = "draw-grid";
const std::string ParamEQ::sTagAttribute_DrawGlow = "draw-glow";
const std::string ParamEQ::sTagAttribute_PinImage = "pin-image";
const std::string ParamEQ::sTagAttribute_Min1 = "min1";
const std::string ParamEQ::sTagAttribute_Min2 = "min2";
const std::string ParamEQ::sTagAttribute_Min3 = "min3";
const std::string ParamEQ::sTagAttribute_Min4 = "min4";
const std::string ParamEQ::sTagAttribute_Max1 = "max1";
const std::string ParamEQ::sTagAttribute_Max2 = "max2";
const std::string ParamEQ::sTagAttribute_Max3 = "max3";
const std::string ParamEQ::sTagAttribute_Max4 = "max4";

namespace
{
// Room in pixels for the level labels on the left and the frequency labels below; used when the
// grid is drawn.
constexpr int kGridLeft = 35;
constexpr int kGridBottom = 14;
constexpr float kGridFontHeight = 8.0f;
// Compared with a squared distance, so it stands for about 316 pixels.
constexpr float kPickLimit = 100000.0f;
constexpr const char* kPinImageKey = "pin-image";

double squared (double value)
{
    return value * value;
}
} // namespace

// Reads the element's attributes, falling back to its style, and throws on a frequency axis or pin
// image that cannot be used. Later code divides by the logarithm of max / min and relies on the
// check made here.
ParamEQ::SParamEQAttribute ParamEQ::GetParamEQAttribute (const rapidxml::xml_node<char>* node, const SShared& shared)
{
    SParamEQAttribute attributes;
    const auto* style = GetElementStyle (node, shared);
    const ElementAttributes read (node, shared, style);
    // Hands the field's present value in as the fallback, so an absent attribute leaves the
    // default in place.
    const auto integer = [&] (const std::string& name, int& out)
    { out = read.Int (name, out); };
    if (const auto* a = GetFirstAttribute (sTagAttribute_Color, node, style))
        attributes.colour = read.Colour (a);
    integer (sTagAttribute_PointSize, attributes.pointSize);

    const auto* minimum = GetFirstAttribute (sTagAttribute_FreqMin, node, style);
    const auto* maximum = GetFirstAttribute (sTagAttribute_FreqMax, node, style);
    // Both ends or neither: a single one would be paired with the default of the other end.
    if ((minimum == nullptr) != (maximum == nullptr))
        QUORVEL_THROW ("One of the attributes (freq-min or freq-max) is not defined");
    integer (sTagAttribute_FreqMin, attributes.freqMin);
    integer (sTagAttribute_FreqMax, attributes.freqMax);
    // The axis is logarithmic: its ends must be positive and in order.
    if (attributes.freqMin <= 0 || attributes.freqMax <= attributes.freqMin)
        QUORVEL_THROW ("The frequency axis of " + sTagNode + " must rise from a positive min-freq, got "
                       + std::to_string (attributes.freqMin) + " to " + std::to_string (attributes.freqMax));

    integer (sTagAttribute_GriddB, attributes.dBLines);
    integer (sTagAttribute_GridFreq, attributes.freqLines);
    // On for the leading integer 1 only; any other text, a word too, is off.
    if (read.Has (sTagAttribute_DrawGrid))
        attributes.drawGrid = read.Leniently().Int (sTagAttribute_DrawGrid) == 1;
    if (read.Has (sTagAttribute_DrawGlow))
        attributes.drawGlow = read.Leniently().Int (sTagAttribute_DrawGlow) == 1;

    // Per-band frequency limits; slot 0 belongs to band 1.
    const std::array<const std::string*, kBandCount> mins{
        {&sTagAttribute_Min1, &sTagAttribute_Min2, &sTagAttribute_Min3, &sTagAttribute_Min4}};
    const std::array<const std::string*, kBandCount> maxs{
        {&sTagAttribute_Max1, &sTagAttribute_Max2, &sTagAttribute_Max3, &sTagAttribute_Max4}};
    for (std::size_t b = 0; b < kBandCount; ++b)
    {
        integer (*mins[b], attributes.bandMin[b]);
        integer (*maxs[b], attributes.bandMax[b]);
    }

    if (const auto* a = GetFirstAttribute (sTagAttribute_PinImage, node, style))
    {
        const auto path = SubstituteText (AttributeText (a), shared);
        std::string absolute;
        // The lookup serves as an existence check: the absolute path is dropped and the path as
        // written, after substitution, is what gets stored.
        if (! QuorvelImageManager::GetInstance()->ConvertToAbsolutePath (path, absolute, false, true))
            QUORVEL_THROW ("Can't find image " + path + " for param-eq ");
        attributes.pinImage = path;
    }
    return attributes;
}

// The caller owns the returned element. Until release() the unique_ptr holds it, so an exception
// while the tooltip is recorded does not leak it.
ParamEQ* ParamEQ::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto parameters = GetParameterAttribute (node, title, shared);
    auto eq = std::make_unique<ParamEQ> (title, GetParamEQAttribute (element, shared), shared.mParamControllerGenerator,
                                         ParameterIds (parameters));
    RecordParamTooltip (shared, parameters, *eq, *eq);
    return eq.release();
}

namespace
{
ParamEQFilters::SAxis axisOf (const ParamEQ::SParamEQAttribute& attributes)
{
    return {attributes.freqMin, attributes.freqMax, attributes.bandMin, attributes.bandMax};
}

/** The parameters behind the list's positions: an unbound position (-1) gets no controller, so nothing
    ever reads, edits or listens to a parameter that does not exist. */
std::vector<unsigned> boundIds (const std::vector<unsigned>& ids, const std::string& title)
{
    // Every band reads its positions of the list: a shorter one is a mistake in the description.
    DeclarativeUI::RequireParameterCount (ids.size(), ParamEQ::kParamCount, ParamEQ::sTagNode + " " + title,
                                          std::to_string (ParamEQ::kParamCount) + " parameters (four bands)");
    // The result is packed and its indices no longer match the positions; use it for creating
    // controllers, and mIds for looking up by position.
    std::vector<unsigned> bound;
    for (const auto id : ids)
        if (id != IViewControlled::kInvalidParamId)
            bound.push_back (id);
    return bound;
}
} // namespace

// The list is checked while the base class is initialised, so a list of the wrong length throws
// before any member is built. The base gets the packed ids, whereas mIds keeps the full list with
// its unbound entries.
ParamEQ::ParamEQ (const std::string& title, const SParamEQAttribute& attributes,
                  const IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds)
    : SmartComponent (title)
    , IViewControlled (generator, boundIds (paramIds, title), this)
    , mColour (attributes.colour)
    , mHalfColour (attributes.colour.withAlpha (0.5f))
    , mAttributes (attributes)
    , mFilters (axisOf (attributes))
    , mIds (paramIds)
{
    // The right and top margins leave space for a pin that sits on the plot's edge: a point size
    // of 10 gives 10 pixels on the right and 5 above.
    if (mAttributes.drawGrid)
    {
        mLeft = kGridLeft;
        mBottom = kGridBottom;
        mRight = mAttributes.pointSize;
        mTop = mAttributes.pointSize / 2;
    }
    SetTriggerOnMouseDown (true);
    if (! mAttributes.pinImage.empty())
        AddImage (kPinImageKey, mAttributes.pinImage, true);
    // Unbound positions keep the defaults above; the bound ones are read now.
    UpdateViewFromModel (0);
}

//==============================================================================
int ParamEQ::frequencyPosition (int band)
{
    // The list runs frequency, gain, on for bands 1 and 4, and frequency, gain, width, on for
    // bands 2 and 3. Band 2 thus takes positions 3 to 6 and band 4 takes 11 to 13. The table in
    // onPosition must change together with this one.
    static constexpr std::array<int, kBandCount> positions{{0, 3, 7, 11}};
    return positions[index (band)];
}

int ParamEQ::gainPosition (int band)
{
    return frequencyPosition (band) + 1;
}

// Bands 1 and 4 have no width and give -1, which isBound rejects and callers test for before
// touching mWidth.
int ParamEQ::widthPosition (int band)
{
    return band == 2 || band == 3 ? frequencyPosition (band) + 2 : -1;
}

int ParamEQ::onPosition (int band)
{
    static constexpr std::array<int, kBandCount> positions{{2, 6, 10, 13}};
    return positions[index (band)];
}

bool ParamEQ::isBound (int position) const
{
    // The sign test comes first because -1 would turn into a huge index after the cast.
    return position >= 0 && mIds[static_cast<std::size_t> (position)] != kInvalidParamId;
}

float ParamEQ::readValue (int position, float fallback) const
{
    // An unbound position has no parameter behind it: it keeps what it had.
    if (! isBound (position))
        return fallback;
    // Clamped because pin positions and filter design take the value as a share from 0 to 1.
    return GraphEditorMouse::ClampUnit (GetParameterController (mIds[static_cast<std::size_t> (position)])->GetValue());
}

// Silently does nothing for an unbound position, so callers need not test for it.
void ParamEQ::notifyValue (int position, float value)
{
    if (isBound (position))
        NotifyControllerThatOneParameterChange (mIds[static_cast<std::size_t> (position)],
                                                GraphEditorMouse::ClampUnit (value), true);
}

// Opens the edit on frequency, gain and width together, whichever button is down. Needs mSelected
// to be set already; mouseUp ends all of them through mEdit.
void ParamEQ::beginSelectedEdit()
{
    if (mSelected < 1)
        return;
    for (const int position : {frequencyPosition (mSelected), gainPosition (mSelected), widthPosition (mSelected)})
        if (isBound (position))
            mEdit.Begin (mIds[static_cast<std::size_t> (position)]);
}

//==============================================================================
void ParamEQ::UpdateAfterChildrenLoading()
{
    // The height at loading is the yardstick for later scaling: stroke width, pin image and pick
    // radius grow with the current height divided by this one.
    mReferenceHeight = getHeight();
    const auto* image = GetImage (kPinImageKey);
    mPinImageHeight = image != nullptr ? image->getHeight() : 0;
}

// The stored paths are in pixels, so a new size makes them stale and they are built again.
void ParamEQ::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    UpdateViewFromModel (0);
}

// Ignores which parameter changed and reads them all, which also lets the constructor, resizing
// and dragging use it as a plain refresh. The values must be read before drawResponse, which works
// from the members.
void ParamEQ::UpdateViewFromModel (unsigned)
{
    for (int band = 1; band <= kBandCount; ++band)
        GetChangedValues (band);
    drawResponse();
    repaint();
}

void ParamEQ::GetChangedValues (int band)
{
    mFrequency[index (band)] = readValue (frequencyPosition (band), mFrequency[index (band)]);
    mGain[index (band)] = readValue (gainPosition (band), mGain[index (band)]);
    // mWidth has slots just for the two bands with a width, hence the extra step down: band 2 uses
    // slot 0 and band 3 slot 1.
    if (widthPosition (band) >= 0)
        mWidth[index (band) - 1] = readValue (widthPosition (band), mWidth[index (band) - 1]);
    // Rounding up makes anything above 0 count as on: 0.01 becomes 1, and 0 stays 0. The flags of
    // all bands are refreshed whichever band was asked for.
    for (int b = 1; b <= kBandCount; ++b)
        mOn[index (b)] = static_cast<int> (std::ceil (readValue (onPosition (b), static_cast<float> (mOn[index (b)]))));
    CalculateParams();
}

//==============================================================================
float ParamEQ::GainOfValue (float value)
{
    return ParamEQFilters::GainOfValue (value);
}

float ParamEQ::QOfValue (float value) const
{
    return mFilters.QOfValue (value);
}

float ParamEQ::FrequencyOfValue (float value, int bandIndex) const
{
    return mFilters.FrequencyOfValue (value, bandIndex);
}

int ParamEQ::plotWidth() const
{
    // A plot narrower than a pixel still divides by one.
    return std::max (1, getWidth() - mLeft - mRight);
}

float ParamEQ::plotHeight() const
{
    // Can be zero or negative when the element is lower than its margins; code that divides by it
    // or clamps with it has to guard against that.
    return static_cast<float> (getHeight() - mBottom - mTop);
}

float ParamEQ::heightRatio() const
{
    // Stays at 1 until the reference height is known, which also avoids a division by zero.
    return mReferenceHeight > 0 ? static_cast<float> (getHeight()) / static_cast<float> (mReferenceHeight) : 1.0f;
}

// Maps a pixel to Hz on the logarithmic axis: with 20 to 20000 Hz, the middle of the plot gives 20
// * sqrt(1000), about 632 Hz. The inverse is locationForFrequencyValue.
float ParamEQ::freqValueForLocation (float x) const
{
    const float ratio = static_cast<float> (mAttributes.freqMax) / static_cast<float> (mAttributes.freqMin);
    return static_cast<float> (mAttributes.freqMin)
        * std::pow (ratio, (x - static_cast<float> (mLeft)) / static_cast<float> (plotWidth()));
}

float ParamEQ::valueAtGridIndex (float offset) const
{
    return freqValueForLocation (static_cast<float> (mLeft) + offset);
}

int ParamEQ::locationForFrequencyValue (float f) const
{
    const double ratio = static_cast<double> (mAttributes.freqMax) / static_cast<double> (mAttributes.freqMin);
    // The share of the axis as a ratio of logarithms. For 100 Hz on 20 to 20000 Hz it is about
    // 0.233, so a plot 300 pixels wide starting at 35 puts it at pixel 104.
    const double share = std::log (static_cast<double> (f) / static_cast<double> (mAttributes.freqMin)) / std::log (ratio);
    // A band limited down to 0 Hz lies infinitely far left: it stays a few widths off the plot.
    const double x = std::floor (mLeft + plotWidth() * share);
    // Converting an infinite or very large double to int is undefined, so the result is held
    // within a million pixels either way.
    return std::isfinite (x) ? static_cast<int> (std::clamp (x, -1.0e6, 1.0e6)) : (x > 0.0 ? 1000000 : -1000000);
}

float ParamEQ::locationForDBValue (float level) const
{
    // Puts +kLevelRange at mTop, 0 dB halfway down the plot and -kLevelRange at its bottom.
    return static_cast<float> (getHeight() - mBottom) - (kLevelRange + level) * plotHeight() / (2.0f * kLevelRange);
}

int ParamEQ::positionForParameterFreq (float value, int bandIndex) const
{
    return locationForFrequencyValue (FrequencyOfValue (value, bandIndex));
}

float ParamEQ::parameterFreqForPosition (float x, int bandIndex) const
{
    // Drops the fraction of the pixel first, so a drag moves the frequency in whole-pixel steps.
    return mFilters.ValueOfFrequency (freqValueForLocation (std::trunc (x)), bandIndex);
}

//==============================================================================
void ParamEQ::CalculateParams()
{
    // The responses come from this design, so it has to run after the value members change and
    // before drawResponse samples the curve.
    mFilters.Design (mFrequency, mGain, mWidth);
}

double ParamEQ::GetFilterFrequencyResponse (int band, double f) const
{
    return mFilters.BandResponse (band, f);
}

double ParamEQ::GetFinalFrequencyResponse (double f) const
{
    return mFilters.Response (mOn, f);
}

//==============================================================================
void ParamEQ::drawResponse()
{
    mResponse.clear();
    mArea.clear();
    const float height = static_cast<float> (getHeight());
    const float top = static_cast<float> (mTop);
    const float bottom = height - static_cast<float> (mBottom);
    const float p = plotHeight();
    const auto yOfLevel = [&] (double magnitude)
    {
        // A band that cuts to nothing would give minus infinity: it is the plot's bottom.
        const float level = magnitude > 0.0 ? static_cast<float> (20.0 * std::log10 (magnitude)) : -1000.0f;
        // std::clamp needs its lower bound not to exceed the upper one; the inner max keeps that
        // true when the element is too low for its margins.
        return std::clamp (locationForDBValue (level), top, std::max (top, bottom));
    };

    mResponse.startNewSubPath (static_cast<float> (mLeft),
                               yOfLevel (GetFinalFrequencyResponse (mAttributes.freqMin)));
    // The fill's outline starts and ends on the horizontal y = p / 2 and spans the whole element,
    // margins included, unlike the stroked curve.
    mArea.startNewSubPath (0.0f, p / 2.0f);

    const float xmax = static_cast<float> (getWidth() - mRight);
    std::vector<float> xs;
    std::vector<float> ys;
    // With the gains in the middle, or the bands 2 to 4 in question off, the curve is a level
    // line: one sample is computed and repeated across the plot, and smoothing is skipped.
    bool flat = mGain[0] == 0.5f;
    for (int band = 2; band <= kBandCount; ++band)
        flat = flat && (mOn[index (band)] == 0 || mGain[index (band)] == 0.5f);
    // Samples one point per pixel and stops a pixel short of the right margin: with xmax at 290
    // the last x is 289.
    for (int x = mLeft + 1; static_cast<float> (x) < xmax - 0.5f; ++x)
    {
        xs.push_back (static_cast<float> (x));
        if (flat && ! ys.empty())
            ys.push_back (ys.front());
        else
            ys.push_back (yOfLevel (GetFinalFrequencyResponse (freqValueForLocation (static_cast<float> (x)))));
    }

    std::vector<float> smooth (ys);
    if (! flat)
    {
        const int n = static_cast<int> (ys.size());
        for (int k = 0; k < n; ++k)
        {
            // A centred average whose reach shrinks near the ends, so it never reads outside the
            // samples. With 10 samples, k = 0 keeps its own value, k = 1 averages 0 to 2 and k = 5
            // averages 3 to 7. The sums read ys, not smooth, so averaged values do not feed into
            // later ones.
            const int h = std::min ({k, n - 1 - k, 2});
            float sum = 0.0f;
            for (int j = k - h; j <= k + h; ++j)
                sum += ys[static_cast<std::size_t> (j)];
            smooth[static_cast<std::size_t> (k)] = sum / static_cast<float> (2 * h + 1);
        }
    }

    // Carries the first height out to the left edge; the last height is carried to the right edge
    // in the same way below.
    if (! smooth.empty())
        mArea.lineTo (0.0f, smooth.front());
    for (std::size_t k = 0; k < smooth.size(); ++k)
    {
        mArea.lineTo (xs[k], smooth[k]);
        mResponse.lineTo (xs[k], smooth[k]);
    }
    const float w = static_cast<float> (getWidth());
    // A plot with no samples leaves the outline on its base line.
    mArea.lineTo (w, smooth.empty() ? p / 2.0f : smooth.back());
    mArea.lineTo (w, p / 2.0f);
    mArea.closeSubPath();
}

//==============================================================================
std::string ParamEQ::stringForValue (float value)
{
    const bool thousands = value >= 1000.0f;
    const double shown = thousands ? static_cast<double> (value) / 1000.0 : static_cast<double> (value);
    // Cuts down to a tenth instead of rounding, and shows no decimal when the tenth is 0: 1250
    // gives "1.2K", 2000 gives "2K" and -7.5 gives "-7.5".
    const double tenths = std::floor (shown * 10.0);
    char text[48];
    if (std::fmod (tenths, 10.0) != 0.0)
        std::snprintf (text, sizeof (text), "%.1f", tenths / 10.0);
    else
        std::snprintf (text, sizeof (text), "%.0f", tenths / 10.0);
    return std::string (text) + (thousands ? "K" : "");
}

std::vector<ParamEQ::ScaleMark> ParamEQ::LevelScale() const
{
    std::vector<ScaleMark> marks;
    const int m = mAttributes.dBLines;
    if (m <= 0)
        return marks;
    // Gives 2 * m + 1 evenly spaced marks from bottom to top; m = 2 yields the two ends, the two
    // halves and 0. The middle mark is exactly 0, which drawScale relies on when it compares.
    for (int j = -m; j <= m; ++j)
    {
        const float level = kLevelRange * static_cast<float> (j) / static_cast<float> (m);
        marks.push_back ({level, static_cast<int> (std::floor (locationForDBValue (level))), stringForValue (level) + " db"});
    }
    return marks;
}

juce::Point<int> ParamEQ::PinPosition (int band) const
{
    const auto b = index (band);
    // Gain 1 is at the top of the plot and gain 0 at the bottom. pickPoint computes the same place
    // without cutting to whole pixels, so change the two together.
    return {positionForParameterFreq (mFrequency[b], static_cast<int> (b)),
            static_cast<int> ((1.0f - mGain[b]) * plotHeight()) + mTop};
}

void ParamEQ::drawGrid (juce::Graphics& g) const
{
    const int n = mAttributes.freqLines;
    if (n < 0)
        return;
    g.setFont (juce::Font (kGridFontHeight, juce::Font::plain));
    const int lw = mLeft - 2;
    const int labelY = static_cast<int> (static_cast<float> (getHeight()) - kGridFontHeight);
    const float ratio = static_cast<float> (mAttributes.freqMax) / static_cast<float> (mAttributes.freqMin);
    for (int i = 0; i <= n; ++i)
    {
        // With n = 0 there is a single label at the low end, and the test avoids dividing by zero.
        const float share = n > 0 ? static_cast<float> (i) / static_cast<float> (n) : 0.0f;
        const float f = static_cast<float> (mAttributes.freqMin) * std::pow (ratio, share);
        const float x = static_cast<float> (locationForFrequencyValue (f));
        g.setColour (mColour);
        // The first and last steps get a label but no line, and the unit is written on the first
        // label alone.
        if (i == 0)
            g.drawText (stringForValue (f) + "Hz", static_cast<int> (x - static_cast<float> (lw / 2)), labelY, lw, 8,
                        juce::Justification::centred, false);
        else if (i < n)
        {
            g.setColour (mHalfColour);
            g.drawLine (x, static_cast<float> (mTop), x, static_cast<float> (getHeight() - mBottom));
            g.setColour (mColour);
            g.drawText (stringForValue (f), static_cast<int> (x - 3.0f - static_cast<float> (lw / 2)), labelY, lw, 8,
                        juce::Justification::centred, false);
        }
        else
            g.drawText (stringForValue (static_cast<float> (mAttributes.freqMax)),
                        static_cast<int> (x) - 12 - lw / 2, labelY, mRight + lw, 8, juce::Justification::centred,
                        false);
    }
}

void ParamEQ::drawScale (juce::Graphics& g) const
{
    g.setFont (juce::Font (kGridFontHeight, juce::Font::plain));
    const float right = std::trunc (static_cast<float> (getWidth() - mRight) - 0.5f);
    for (const auto& mark : LevelScale())
    {
        // The outermost levels get a label without a line, as the frame drawn by cpaint runs
        // there.
        const bool edge = mark.level <= -kLevelRange || mark.level >= kLevelRange;
        if (! edge)
        {
            g.setColour (mark.level == 0.0f ? mColour : mHalfColour);
            g.drawLine (static_cast<float> (mLeft), static_cast<float> (mark.y), right, static_cast<float> (mark.y));
        }
        g.setColour (mColour);
        g.drawText (mark.text, 0, mark.y - 4, mLeft - 4, 8, juce::Justification::centred, false);
    }
}

// Paints from back to front: grid and frame, curve, fill, then the pins, which must stay visible
// on top.
void ParamEQ::cpaint (juce::Graphics& g) const
{
    const float height = static_cast<float> (getHeight());
    const float p = plotHeight();
    if (mAttributes.drawGrid)
    {
        drawGrid (g);
        drawScale (g);
        g.setColour (mColour);
        const float xmax = static_cast<float> (getWidth() - mRight);
        g.drawRoundedRectangle (static_cast<float> (mLeft), static_cast<float> (mTop),
                                xmax - static_cast<float> (mLeft) - 1.5f, p - 1.0f, 4.0f, 2.0f);
    }

    const float ratio = heightRatio();
    if (mAttributes.drawGlow)
        ALookAndFeel::getInstance()->StrokePathWithGlow (g, mResponse, 3.0f * ratio, 30.0f * ratio, mColour);
    else
    {
        g.setColour (mColour);
        g.strokePath (mResponse, juce::PathStrokeType (3.0f * ratio));
    }

    const auto fill = GetForegroundColour();
    // The fill is half strength in the upper and lower quarters of the element and fades to
    // nothing at mid-height, so small boosts and cuts are tinted faintly.
    juce::ColourGradient gradient (fill.withMultipliedAlpha (0.5f), 0.0f, 0.75f * height,
                                   fill.withMultipliedAlpha (0.5f), 0.0f, 0.25f * height, false);
    gradient.addColour (0.5, fill.withAlpha (0.0f));
    g.setGradientFill (gradient);
    g.fillPath (mArea);

    const auto* image = GetImage (kPinImageKey);
    const int ps = mAttributes.pointSize;
    for (int band = 1; band <= kBandCount; ++band)
    {
        if (! IsBandOn (band))
            continue;
        const auto pin = PinPosition (band);
        if (image != nullptr && image->isValid())
        {
            // Scales the image with the element's height and draws it square: 40 pixels at a
            // reference height of 200 become 60 at 300.
            const int side = mReferenceHeight > 0 ? getHeight() * mPinImageHeight / mReferenceHeight : mPinImageHeight;
            g.drawImage (*image, pin.x - side / 2, pin.y - side / 2, side, side, 0, 0, image->getWidth(),
                         image->getHeight());
        }
        else
        {
            g.setColour (mColour);
            g.fillEllipse (static_cast<float> (pin.x) - static_cast<float> (ps) / 2.0f,
                           static_cast<float> (pin.y) - static_cast<float> (ps) / 2.0f, static_cast<float> (ps),
                           static_cast<float> (ps));
            g.drawText (std::to_string (band), pin.x - ps / 2, pin.y + ps / 2 + 2, ps, 10,
                        juce::Justification::centred, false);
        }
    }
}

//==============================================================================
void ParamEQ::pickPoint (float x, float y)
{
    // Cleared first, so a press that hits nothing leaves no band selected and the later drag is
    // ignored.
    mSelected = -1;
    const float p = plotHeight();
    int best = -1;
    double bestDistance = 0.0;
    for (int band = 1; band <= kBandCount; ++band)
    {
        if (! IsBandOn (band))
            continue;
        const auto b = index (band);
        const float pinX = static_cast<float> (positionForParameterFreq (mFrequency[b], static_cast<int> (b)));
        const float pinY = static_cast<float> (mTop) + (1.0f - mGain[b]) * p;
        const double distance = GraphEditorMouse::SquareDistance (x, y, pinX, pinY);
        // The strict comparison gives a tie to the lower band number.
        if (distance < kPickLimit && (best == -1 || distance < bestDistance))
        {
            best = band;
            bestDistance = distance;
        }
    }
    if (best == -1)
        return;
    // The limit is on the squared distance: without a pin image, a point size of 10 allows 30, or
    // about 5.5 pixels. With an image it is the square of half the scaled height, so 40 pixels at
    // scale 1.5 allows 900, a radius of 30.
    double limit = 3.0 * mAttributes.pointSize;
    if (mPinImageHeight > 0)
    {
        const double ratio = mReferenceHeight > 0 ? static_cast<double> (getHeight()) / mReferenceHeight : 1.0;
        limit = std::trunc (squared (ratio * mPinImageHeight * 0.5));
    }
    if (bestDistance > limit)
        return;
    mSelected = best;
    beginSelectedEdit();
    // Width drags are measured from this value, not from the latest one, so repeated drag events
    // do not add up.
    if (widthPosition (best) >= 0)
        mWidthAtPress = mWidth[index (best) - 1];
}

// The second value depends on the button: a gain for the left one, and for the right one the drag
// distance as a share of the plot height. With a width of 0.4 at the press, dragging up a quarter
// of the plot gives 0.4 + 0.25 = 0.65. A right drag on band 1 or 4 changes nothing.
void ParamEQ::setValue (int band, float frequencyValue, float secondValue, bool rightButton)
{
    if (! rightButton)
    {
        notifyValue (frequencyPosition (band), frequencyValue);
        notifyValue (gainPosition (band), secondValue);
    }
    else if (widthPosition (band) >= 0)
        notifyValue (widthPosition (band), std::clamp (mWidthAtPress - secondValue, 0.0f, 1.0f));
}

// Needs a selected band, which both callers check. On a right press that is not yet a drag, the
// second value stays 0 and the width is written back unchanged.
void ParamEQ::moveSelected (const juce::MouseEvent& e, bool dragging)
{
    const bool right = e.mods.isRightButtonDown();
    // At least 1, because the mouse offsets below are divided by it.
    const float p = std::max (1.0f, plotHeight());
    const float frequency = std::clamp (parameterFreqForPosition (e.position.x, mSelected - 1), 0.0f, 1.0f);
    float second = 0.0f;
    if (! right)
        second = std::clamp (1.0f - (e.position.y - static_cast<float> (mTop)) / p, 0.0f, 1.0f);
    else if (dragging)
        // Up is negative: the width grows and the peak narrows.
        second = std::clamp (static_cast<float> (e.getDistanceFromDragStartY()) / p, -1.0f, 1.0f);
    setValue (mSelected, frequency, second, right);
    // Reads the parameters back, so the pin shows what they now hold; one bound to no parameter
    // stays where it was.
    UpdateViewFromModel (0);
}

void ParamEQ::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    pickPoint (e.position.x, e.position.y);
    // A left press moves the pin to the pointer at once, before any drag. pickPoint has already
    // opened the edit, so this first write falls inside it.
    if (mSelected != -1)
        moveSelected (e, false);
    SmartComponent::mouseDown (e);
}

void ParamEQ::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    if (mSelected != -1)
        moveSelected (e, true);
    SmartComponent::mouseDrag (e);
}

void ParamEQ::mouseUp (const juce::MouseEvent& e)
{
    // Ends what the press began even when the element was disabled meanwhile.
    mEdit.End();
    mSelected = -1;
    if (! isEnabled())
        return;
    SmartComponent::mouseUp (e);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
