#include "widgets/panels/TimeRuler.h"

#include "CException.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/panels/PanelWidgetVocabulary.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string TimeRuler::sTagNode = Vocabulary::TimeRuler::sTagNode;
const std::string TimeRuler::sTagAttribute_MaxTime = Vocabulary::TimeRuler::sTagAttribute_MaxTime;
const std::string TimeRuler::sTagAttribute_RulerHeight = Vocabulary::TimeRuler::sTagAttribute_RulerHeight;
const std::string TimeRuler::sTagAttribute_ZoomReset = Vocabulary::TimeRuler::sTagAttribute_ZoomReset;
const std::string TimeRuler::sTagAttribute_DefaultZoom = Vocabulary::TimeRuler::sTagAttribute_DefaultZoom;
const std::string TimeRuler::sTagAttribute_MaxZoomFactor = Vocabulary::TimeRuler::sTagAttribute_MaxZoomFactor;

namespace
{
constexpr int kMaxTicks = 100000;
constexpr std::array<double, 8> kSteps{0.125, 0.25, 0.5, 1.0, 5.0, 10.0, 20.0, 100.0};

} // namespace

TimeRuler* TimeRuler::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto* maxTime = element->first_attribute (sTagAttribute_MaxTime.c_str());
    if (maxTime == nullptr)
        QUORVEL_THROW ("Time Ruler - undefined max time value");
    const auto* rulerHeight = element->first_attribute (sTagAttribute_RulerHeight.c_str());
    if (rulerHeight == nullptr)
        QUORVEL_THROW ("Time Ruler - undefined ruler height");

    const ElementAttributes read (element, title, shared);
    const float time = read.Leniently().FloatAtStart (maxTime);
    const int height = read.IntExpression (rulerHeight);
    float defaultZoom = 1.0f;
    if (const auto* zoom = element->first_attribute (sTagAttribute_DefaultZoom.c_str()))
    {
        defaultZoom = static_cast<float> (EvaluateExpression (zoom->value(), shared.mDoubleConstants));
        if (! std::isfinite (defaultZoom))
            QUORVEL_THROW ("Time Ruler - default zoom is not finite: " + std::string (zoom->value()));
    }
    auto ruler = std::make_unique<TimeRuler> (title, time, height, defaultZoom);
    if (const auto* reset = read.Find (sTagAttribute_ZoomReset))
        ruler->SetResettable (read.Bool (reset));
    if (const auto* factor = read.Find (sTagAttribute_MaxZoomFactor))
        ruler->SetMaxZoomFactor (read.IntExpression (factor));
    return ruler.release();
}

TimeRuler::TimeRuler (const std::string& name, float maxTime, int rulerHeight, float defaultZoom)
    : SmartComponent (name)
    , mMaxTime (maxTime)
    , mRulerHeight (rulerHeight)
    , mDefaultZoom (std::max (defaultZoom, 1.0f))
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

TimeRuler::~TimeRuler() = default;

void TimeRuler::applyZoom (float candidate)
{
    if (! std::isfinite (candidate) || candidate > static_cast<float> (mMaxZoomFactor))
        return;
    mZoom = std::max (candidate, 1.0f);
    const int width = static_cast<int> (static_cast<float> (mBaseWidth) * mZoom);
    int x = -static_cast<int> (static_cast<float> (width) * mAnchorRatio - static_cast<float> (mAnchorX));
    x = std::min (x, 0);
    x = std::max (mBaseWidth - width, x);
    SetWidth (width);
    setTopLeftPosition (x, getY());
}

void TimeRuler::ZoomX (float factor)
{
    applyZoom (mZoom * factor);
}

void TimeRuler::ScrollX (int dx)
{
    const int x = std::max (mBaseWidth - getWidth(), std::min (getX() + dx, 0));
    setTopLeftPosition (x, getY());
    mAnchorX += dx;
}

void TimeRuler::Reset()
{
    mZoom = 1.0f;
    applyZoom (mDefaultZoom);
    setTopLeftPosition (0, getY());
    mAnchorRatio = 0.0f;
    mAnchorX = 0;
}

void TimeRuler::UpdateAfterChildrenLoading()
{
    // A ruler laid out with no height keeps its strip at the full height: the
    // ratio must stay finite for every later layout.
    mRulerRatio = getHeight() > 0 ? static_cast<float> (mRulerHeight) / static_cast<float> (getHeight()) : 1.0f;
    mBaseWidth = getWidth();
    mLastHeight = getHeight();
    Reset();
}

void TimeRuler::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    if (getHeight() == mLastHeight)
        return;
    mLastHeight = getHeight();
    mBaseWidth = getWidth();
    const float previous = mZoom;
    mZoom = 1.0f;
    applyZoom (previous);
}

int TimeRuler::stripHeight() const
{
    return static_cast<int> (static_cast<float> (getHeight()) * mRulerRatio);
}

void TimeRuler::mouseDown (const juce::MouseEvent& e)
{
    const int px = e.x, py = e.y;
    if (py >= stripHeight() || getWidth() <= 0)
        return;
    mDragging = true;
    mAnchorRatio = static_cast<float> (px) / static_cast<float> (getWidth());
    mAnchorX = px + getX();
    mLastScreenX = e.getScreenX();
    mLastY = py;
}

void TimeRuler::mouseDrag (const juce::MouseEvent& e)
{
    if (! mDragging)
        return;
    const int screenX = e.getScreenX();
    const int dx = screenX - mLastScreenX;
    mLastScreenX = screenX;
    ScrollX (dx);
    // Scrolling moves the ruler sideways only, so the event's y stays comparable.
    const int y = e.y;
    const int dy = y - mLastY;
    mLastY = y;
    applyZoom (mZoom * (static_cast<float> (dy) / 100.0f + 1.0f));
}

void TimeRuler::mouseUp (const juce::MouseEvent&)
{
    mDragging = false;
}

void TimeRuler::mouseDoubleClick (const juce::MouseEvent&)
{
    if (mResettable)
        Reset();
}

TimeRuler::SSteps TimeRuler::ChooseSteps (float labelWidth, int width)
{
    const double needed = static_cast<double> (labelWidth) / static_cast<double> (width);
    for (std::size_t i = 0; i < kSteps.size(); ++i)
        if (kSteps[i] / 100.0 > needed)
            // The last step has no larger one after it: it labels itself.
            return {kSteps[i], kSteps[std::min (i + 1, kSteps.size() - 1)]};
    return {};
}

std::string TimeRuler::FormatTime (double t)
{
    char text[16];
    if (std::fmod (t, 1.0) == 0.0)
        std::snprintf (text, sizeof (text), "%.f", t);
    else if (std::fmod (t, 0.25) == 0.0)
        std::snprintf (text, sizeof (text), "%.2f", t);
    else
        std::snprintf (text, sizeof (text), "%.3f", t);
    return text;
}

void TimeRuler::cpaint (juce::Graphics& g) const
{
    const int width = getWidth();
    const int h = stripHeight();
    g.setColour (GetBackgroundColor());
    g.fillRect (0, 0, width, h);
    g.setColour (GetForegroundColour());
    const juce::Font font = GetFont();
    g.setFont (font);

    // Nothing to mark on a ruler that spans no time (or no pixels): a max time
    // of 0 would put every tick at an infinite position.
    if (! (mMaxTime > 0.0f) || width <= 0)
        return;

    char widest[64];
    std::snprintf (widest, sizeof (widest), "%f", static_cast<double> (mMaxTime + 0.5f));
    const float labelWidth = font.getStringWidthFloat (widest);
    const int textHeight = static_cast<int> (font.getHeight() * 1.5f);
    const float pixelsPerUnit = static_cast<float> (width) / mMaxTime;
    const int quarter = h / 4;
    const auto steps = ChooseSteps (labelWidth, width);
    const float tickStep = static_cast<float> (steps.tick);
    const bool sparseLabels = labelWidth > pixelsPerUnit * tickStep;
    const int halfLabel = static_cast<int> (labelWidth) / 2;

    // A float time stops advancing once the step is below its precision; the
    // tick count is bounded too, as a huge max time would otherwise mean
    // millions of overlapping lines.
    int ticks = 0;
    for (float t = 0.0f; t <= mMaxTime && ticks < kMaxTicks; t += tickStep, ++ticks)
    {
        if (ticks > 0 && t + tickStep == t)
            break;
        const int x = static_cast<int> (pixelsPerUnit * t);
        const bool labelled = ! sparseLabels || std::fmod (static_cast<double> (t), steps.label) == 0.0;
        const int lineEnd = labelled ? quarter : static_cast<int> (static_cast<float> (quarter) * 0.6f);
        if (labelled)
            g.drawFittedText (FormatTime (static_cast<double> (t)), x - halfLabel, quarter, static_cast<int> (labelWidth),
                              textHeight, juce::Justification::centred, 1, 0.0f);
        g.drawVerticalLine (x, 0.0f, static_cast<float> (lineEnd));
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
