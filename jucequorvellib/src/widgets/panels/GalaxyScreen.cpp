/*
 * Draws two parameter values as a dot in a square plot, with a pair of axes turned by a cosine and
 * a sine parameter and a trail that fades behind the dot. A model change reads the controllers in
 * UpdateValues, adds to the trail and starts a timer, whose ticks shorten the trail until it has
 * collapsed onto the dot. The trail is stored in pixels, so updateGeometry has to run before the
 * first values are read. cpaint reads no controllers and works from the stored state alone.
 */
#include "widgets/panels/GalaxyScreen.h"

#include "AColour.h"
#include "CException.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/RequiredParameters.h"
#include "widgets/ParameterIds.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/containers/ParamTooltipManager.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string GalaxyScreen::sTagNode = "galaxy-screen";

GalaxyScreen::SGalaxyScreenAttribute GalaxyScreen::GetGalaxyScreenAttribute (const rapidxml::xml_node<char>* node,
                                                                             const SShared& shared)
{
    SGalaxyScreenAttribute attributes;
    const auto* style = GetElementStyle (node, shared);
    // A colour that is not given keeps the value the struct starts with.
    if (const auto* a = GetFirstAttribute ("background-color", node, style))
        attributes.background = ElementAttributes (node, shared).Colour (a);
    if (const auto* a = GetFirstAttribute ("axis-color", node, style))
        attributes.axis = ElementAttributes (node, shared).Colour (a);
    return attributes;
}

GalaxyScreen* GalaxyScreen::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto ids = ParameterIds (parameters, SingleParameter::kWhenNonNegative);
    // Held by a unique_ptr so that an exception while the tooltip is recorded does not leak the
    // screen; the caller takes over the released pointer.
    auto screen = std::make_unique<GalaxyScreen> (title, GetGalaxyScreenAttribute (element, shared),
                                                  shared.mParamControllerGenerator, ids);
    RecordParamTooltip (shared, parameters, *screen, *screen);
    return screen.release();
}

GalaxyScreen::GalaxyScreen (const std::string& title, const SGalaxyScreenAttribute& attributes,
                            const IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds)
    : SmartComponent (title)
    // The screen reads four parameters; a shorter list is a mistake in the UI description.
    , IViewControlled (generator, RequiredParameters (paramIds, 4, "Galaxy screen " + title, "four parameters (two LFOs, cosine and sine)"), this)
    , mColours (attributes)
    , mTrailX (kTrailLength, 0.0f)
    , mTrailY (kTrailLength, 0.0f)
{
    SetTriggerOnMouseDown (true);
    // Mouse movement changes nothing that is drawn; repaints are requested by model changes and
    // timer ticks.
    setRepaintsOnMouseActivity (false);
}

GalaxyScreen::~GalaxyScreen()
{
    // Stopped while the trail still exists, so that no tick can reach destroyed members.
    stopTimer();
}

void GalaxyScreen::updateGeometry()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    mDotSize = 0.01f * height;
    // A square plot, centred across, inside a margin of 4 % of the height above and below.
    const float plot = (0.04f * height) * -2.0f + height;
    // At 300 x 200 the plot is 184 wide, with its left edge at 58 and its top at 8, so its centre
    // is the component's centre, around which cpaint turns the axes.
    mCanvas.SetArea ({(width - plot) * 0.5f, 0.04f * height, plot, plot});
}

void GalaxyScreen::UpdateAfterChildrenLoading()
{
    updateGeometry();
    UpdateViewFromModel (0);
}

void GalaxyScreen::BoundsChanged()
{
    // Points already in the trail keep their pixels: the trail catches up as it ages.
    updateGeometry();
}

// The id is ignored, since any change reads the parameters again.
void GalaxyScreen::UpdateViewFromModel (unsigned)
{
    UpdateValues();
    repaint();
}

void GalaxyScreen::shiftTrail()
{
    // Points a b c d become b c d a, and the copy below turns that into b c d d. A trail needs at
    // least two points for this.
    std::rotate (mTrailX.begin(), mTrailX.begin() + 1, mTrailX.end());
    std::rotate (mTrailY.begin(), mTrailY.begin() + 1, mTrailY.end());
    // The newest point stays where it was, so the tail converges on it.
    mTrailX[kTrailLength - 1] = mTrailX[kTrailLength - 2];
    mTrailY[kTrailLength - 1] = mTrailY[kTrailLength - 2];
}

void GalaxyScreen::UpdateValues()
{
    stopTimer();
    const float x = DeclarativeUI::ClampUnit (GetParameterController (GetParamIdFromIdx (0))->GetValue());
    // mY holds the inverted value and is inverted back for the pixel: a parameter at 0.25 is
    // stored as 0.75 and passed to PixelY as 0.25.
    const float y = DeclarativeUI::ClampUnit (1.0f - GetParameterController (GetParamIdFromIdx (1))->GetValue());
    if (x != mX && y != mY)
    {
        mX = x;
        mY = y;
        mCos = GetParameterController (GetParamIdFromIdx (2))->GetValue();
        mSin = GetParameterController (GetParamIdFromIdx (3))->GetValue();
        shiftTrail();
        // Overwrites the copy that shiftTrail left in the last place, so the previous point stays
        // just behind the new one.
        mTrailX[kTrailLength - 1] = mCanvas.PixelX (mX);
        mTrailY[kTrailLength - 1] = mCanvas.PixelY (1.0f - mY);
    }
    // Each update restarts the full countdown, which keeps the trail moving while values keep
    // coming.
    mFadeCountdown = kTrailLength;
    startTimer (kTimerPeriodMs);
}

void GalaxyScreen::timerCallback()
{
    // The tick that finds zero still does its shift and repaint; the countdown is set again by the
    // next update.
    if (mFadeCountdown == 0)
        stopTimer();
    --mFadeCountdown;
    shiftTrail();
    repaint();
}

void GalaxyScreen::drawTextAsPath (juce::Graphics& g, const std::string& text, const juce::AffineTransform& transform)
{
    if (text.empty())
        return;
    juce::GlyphArrangement glyphs;
    // Laid out at the origin, so the transform alone decides the place. Font and colour are those
    // set on g beforehand.
    glyphs.addLineOfText (g.getCurrentFont(), juce::String::fromUTF8 (text.c_str()), 0.0f, 0.0f);
    glyphs.draw (g, transform);
}

void GalaxyScreen::cpaint (juce::Graphics& g) const
{
    const int w = getWidth();
    const int h = getHeight();
    const float cx = static_cast<float> (w) * 0.5f;
    const float cy = static_cast<float> (h) * 0.5f;
    const float p = mCanvas.GetArea().getWidth();

    g.setColour (mColours.background);
    // At a width of 200 the left part ends at pixel 98 and the right one starts at 101, which
    // leaves pixels 99 and 100 for the cross. The right and lower parts are given the full size
    // and run past the edge, where they are clipped.
    g.fillRect (0, 0, w / 2 - 1, h / 2 - 1);
    g.fillRect (w / 2 + 1, 0, w, h / 2 - 1);
    g.fillRect (w / 2 + 1, h / 2 + 1, w, h);
    g.fillRect (0, h / 2 + 1, w / 2 - 1, h);

    g.setColour (mColours.axis);
    // A value that is not finite falls back to cosine 1 and sine 0, the axes without rotation.
    const float c = std::isfinite (mCos) ? mCos : 1.0f;
    const float s = std::isfinite (mSin) ? mSin : 0.0f;
    const float half = p / 2.0f;
    // The sine is subtracted because y grows downwards: cosine 0 and sine 1 put the positive end
    // at the top.
    g.drawLine (std::floor (cx + half * c), std::floor (cy - half * s), std::floor (cx - half * c),
                std::floor (cy + half * s), 2.0f);
    g.drawLine (std::floor (cx - half * s), std::floor (cy - half * c), std::floor (cx + half * s),
                std::floor (cy + half * c), 2.0f);

    // The lower bound keeps the font height positive when the plot has no size.
    g.setFont (GetFont().withHeight (std::max (0.07f * p, 0.01f)));
    // A cosine outside [-1, 1] is clamped, so the labels keep an angle.
    float angle = std::acos (std::clamp (c, -1.0f, 1.0f));
    // acos covers only half a turn, so the sign of the sine picks the other half. Cosine 0 and
    // sine 1 give three quarters of a turn, which in clockwise screen rotation points up, like the
    // line drawn above.
    if (s > 0.0f)
        angle = juce::MathConstants<float>::twoPi - angle;
    const float r = std::trunc (0.2f * p);
    const auto label = [&] (const char* text, float t, float rotation)
    {
        // The shift along the axis must precede the rotation, which turns about the origin; the
        // move to the centre comes last.
        drawTextAsPath (g, text,
                        juce::AffineTransform::translation (t, -2.0f).rotated (rotation).translated (cx, cy + 2.0f));
    };
    const float quarter = juce::MathConstants<float>::halfPi;
    label ("lfo 1 +", p * 0.5f - r, angle);
    label ("lfo 2 +", p * 0.5f - r, angle - quarter);
    label ("-", -0.5f * p, angle);
    label ("-", -0.5f * p, angle - quarter);

    const float d = mDotSize;
    // Drawn before the loop, while the colour is still the plain axis colour.
    g.fillEllipse (mTrailX.back() - d / 2.0f, mTrailY.back() - d / 2.0f, d, d);

    for (int i = kTrailLength - 2; i >= 0; --i)
    {
        const auto k = static_cast<std::size_t> (i);
        // Alpha and thickness both shrink with age: in a trail of five points the newest segment
        // gets 0.75 and the oldest 0, which makes it invisible. withAlpha replaces the axis
        // colour's own alpha.
        const float share = static_cast<float> (i) / static_cast<float> (kTrailLength - 1);
        g.setColour (mColours.axis.withAlpha (share));
        g.drawLine (mTrailX[k + 1], mTrailY[k + 1], mTrailX[k], mTrailY[k], share * d);
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
