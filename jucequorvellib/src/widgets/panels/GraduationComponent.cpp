/*
 * Turns a mapping, a value step and a length in pixels into a list of ticks, and draws them with
 * numeric labels. Create reads the XML into a mapping and layout settings; updateGraduations then
 * computes positions and values, and the setters, the end of loading and size changes each rebuild
 * the list from scratch. Painting just reads that list. The size found at the end of loading
 * becomes the reference against which later sizes scale the padding, the tick length and the font.
 */
#include "widgets/panels/GraduationComponent.h"

#include "CException.h"
#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/IParameterControllerGenerator.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/controls/MappedValueText.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string GraduationComponent::sTagNode = "graduation";

namespace
{
using Node = rapidxml::xml_node<char>;

/** More candidate ticks than this means the step is far too fine for any
    scale: no intermediate tick is drawn rather than looping for ages. */
constexpr double kMostCandidates = 100000.0;
} // namespace

// The caller owns the result. The mapping is settled in layers: linear 0 to 1 by default, then the
// parameter's or the one written in the XML, and last the precision override, which applies to
// whichever won.
GraduationComponent* GraduationComponent::Create (const void* handle, const std::string& title, const SShared& shared)
{
    const auto* node = AsXmlNode (handle);
    const ElementAttributes read (node, title, shared);
    const int padding = read.IntExpression ("padding", 0);
    MappingTools::Mapping mapping (0.0f, 1.0f, "linear", -1);

    const auto* param = node->first_attribute ("param");
    if (param != nullptr)
    {
        bool internal = read.Int ("internal", 0) > 0;
        unsigned id = static_cast<unsigned> (-1);
        if (shared.mConvertParamStringToId)
            id = shared.mConvertParamStringToId (title, SubstituteText (AttributeText (param), shared), internal);
        if (shared.mParamControllerGenerator != nullptr)
        {
            // The controller lives just long enough to hand over its mapping, so the scale does
            // not follow later changes of the parameter's range.
            std::unique_ptr<IParameterController> controller (
                shared.mParamControllerGenerator->CreateParameterController (id, nullptr, nullptr));
            if (controller != nullptr)
                mapping = controller->GetMapping();
        }
    }

    const auto* type = node->first_attribute ("mapping-type");
    const auto* min = node->first_attribute ("mapping-min");
    const auto* max = node->first_attribute ("mapping-max");
    // One of the three attributes is enough; the others fall back to linear, 0 and 1. A
    // mapping-max of 10 alone gives a linear 0 to 10.
    if (type != nullptr || min != nullptr || max != nullptr)
    {
        if (param != nullptr)
            QUORVEL_THROW ("Graduation component " + title
                           + ": can't define mapping-type, mapping-min or mapping-max if param is defined.");
        mapping = MappingTools::Mapping (static_cast<float> (read.Expression ("mapping-min", 0.0)),
                                         static_cast<float> (read.Expression ("mapping-max", 1.0)),
                                         type != nullptr ? AttributeText (type) : "linear", -1);
    }
    if (node->first_attribute ("mapping-precision") != nullptr)
    {
        mapping.mPrecision = read.IntExpression ("mapping-precision", -1);
        mapping.mFineTunePrecision = mapping.mPrecision;
    }

    const auto step = static_cast<float> (read.Expression ("graduation-step", 0.1));
    const int minDistance = read.IntExpression ("min-distance", 15);
    const auto factor = static_cast<float> (read.Expression ("factor", 1.0));
    Style style = kBottomToTop;
    if (const auto* a = node->first_attribute ("style"))
    {
        const auto name = AttributeText (a);
        if (name == "bottom-to-top")
            style = kBottomToTop;
        else if (name == "top-to-bottom")
            style = kTopToBottom;
        else if (name == "left-to-right")
            style = kLeftToRight;
        else if (name == "right-to-left")
            style = kRightToLeft;
        else
            QUORVEL_THROW ("Graduation component " + title + ": unknown style '" + name + "'.");
    }
    return new GraduationComponent (title, padding, mapping, step, style, factor, minDistance);
}

GraduationComponent::GraduationComponent (const std::string& title, int padding, const MappingTools::Mapping& mapping,
                                          float step, Style style, float factor, int minDistance)
    : SmartComponent (title)
    , mPadding (padding)
    , mMapping (mapping)
    , mStep (step)
    , mStyle (style)
    , mFactor (factor)
    , mMinDistance (minDistance)
{
}

void GraduationComponent::SetPadding (int padding)
{
    mPadding = padding;
    updateGraduations();
}

// Copies four fields into the existing mapping instead of replacing it whole, so its other fields,
// such as the fine-tune precision, keep their values from creation.
void GraduationComponent::SetMapping (const MappingTools::Mapping& mapping)
{
    mMapping.mMin = mapping.mMin;
    mMapping.mMax = mapping.mMax;
    mMapping.mPrecision = mapping.mPrecision;
    mMapping.mPotardMapping = mapping.mPotardMapping;
    updateGraduations();
}

void GraduationComponent::SetGraduationStep (float step)
{
    mStep = step;
    updateGraduations();
}

void GraduationComponent::SetStyle (Style style)
{
    mStyle = style;
    updateGraduations();
}

void GraduationComponent::UpdateAfterChildrenLoading()
{
    // The list is first built while the reference size is still 0, hence at scale 1; the size
    // recorded next makes later rebuilds relative to this one.
    updateGraduations();
    mReferenceHeight = getHeight();
    mReferenceWidth = getWidth();
}

void GraduationComponent::BoundsChanged()
{
    updateGraduations();
}

// A current size of 0 also gives 1, so a collapsed component does not scale its font and padding
// to nothing. Loaded at 200 and now 300 gives 1.5.
float GraduationComponent::ratio (int current, int reference)
{
    if (reference == 0)
        return 1.0f;
    const float r = static_cast<float> (current) / static_cast<float> (reference);
    return r == 0.0f ? 1.0f : r;
}

void GraduationComponent::updateGraduations()
{
    mGraduations.clear();
    float scale = 1.0f;
    if (mReferenceHeight != 0 && mReferenceWidth != 0)
        scale = isVertical() ? ratio (getHeight(), mReferenceHeight) : ratio (getWidth(), mReferenceWidth);

    const int length = isVertical() ? getHeight() : getWidth();
    const auto p = static_cast<int> (static_cast<float> (mPadding) * scale);
    const int usable = length - static_cast<int> (2.0f * static_cast<float> (mPadding) * scale);
    // The start is where the mapping's normalized 0 lies, which is the far edge for styles growing
    // against the pixel axis. Height 200, padding 10 and scale 1 give p 10 and usable 180, so
    // bottom-to-top starts at 190 and ends at 10.
    const int start = growsAlongAxis() ? p : usable + p;
    const int end = growsAlongAxis() ? usable + p : p;

    const float vStart = mMapping.ScaleNormalized (0.0f);
    const float vEnd = mMapping.ScaleNormalized (1.0f);
    const float lo = std::min (vStart, vEnd);
    const float hi = std::max (vStart, vEnd);
    mGraduations.push_back ({start, mFactor * vStart});

    // A step that is not a positive finite number, or one so fine that the
    // candidates would not end, draws the two ends only.
    const bool usableStep = std::isfinite (mStep) && mStep > 0.0f && std::isfinite (lo) && std::isfinite (hi)
        && static_cast<double> (hi - lo) / static_cast<double> (mStep) <= kMostCandidates;
    if (usableStep)
    {
        const float d = vStart <= vEnd ? mStep : -mStep;
        // Ticks fall on multiples of the step, not at offsets from the start. From 0.25 to 1 with
        // step 0.1, trunc yields 2 and t is 0.2, before the start, so the first tick is 0.3. From
        // 1 down to 0 with step 0.25, d is -0.25 and t lands on the start itself, so it moves on
        // to 0.75.
        float t = std::trunc (vStart / d) * d;
        if (mMapping.NormalizeFloat (t) <= 0.0f)
            t = t + d;
        while (lo < t && t < hi)
        {
            const float n = mMapping.NormalizeFloat (t);
            const auto offset = static_cast<int> (n * static_cast<float> (usable));
            const int position = growsAlongAxis() ? start + offset : start - offset;
            // Distance is measured from the last tick kept, not the last candidate. With usable
            // 180, range 0 to 1, step 0.25 and minimum 50, the offsets are 45, 90 and 135: 45 is
            // too near the start, 90 is kept, 135 is too near 90.
            if (std::abs (position - mGraduations.back().position) > mMinDistance)
                mGraduations.push_back ({position, mFactor * t});
            const float next = t + d;
            if (next == t)
                break; // the step no longer moves t at this magnitude
            t = next;
        }
    }

    // The end label wins over an intermediate one that crowds it. The size check protects the
    // start entry, and one removal is enough because the entry before it lies more than the
    // minimum distance further away.
    if (mGraduations.size() >= 2 && std::abs (mGraduations.back().position - end) < mMinDistance)
        mGraduations.pop_back();
    mGraduations.push_back ({end, mFactor * vEnd});
}

std::string GraduationComponent::GetLabel (const SGraduation& graduation) const
{
    return MappedValueText (static_cast<double> (graduation.value), mMapping.mPrecision);
}

void GraduationComponent::cpaint (juce::Graphics& g) const
{
    SmartComponent::cpaint (g);
    g.setColour (GetTextColour());
    const juce::Font baseFont = GetFont();
    const float fontHeight = baseFont.getHeight();

    if (isVertical())
    {
        // Tick length, gap and font follow the height. With 200 at load and 300 now, r is 1.5, the
        // tick 12 and the gap 6, so left-justified labels begin at 18.
        const float r = ratio (getHeight(), mReferenceHeight);
        g.setFont (baseFont.withHeight (fontHeight * r));
        const auto tick = static_cast<int> (8.0f * r);
        const int halfTick = tick / 2;
        const bool left = (mJustification.getFlags() & juce::Justification::left) != 0;
        for (const auto& graduation : mGraduations)
        {
            g.drawRect (left ? 0 : getWidth() - tick, graduation.position, tick, 1, 1);
            const int y = graduation.position - static_cast<int> (fontHeight * r * 0.5f);
            g.drawText (juce::String (GetLabel (graduation)), left ? tick + halfTick : 0, y,
                        getWidth() - tick - halfTick, static_cast<int> (fontHeight * r), mJustification, false);
        }
        return;
    }

    g.setFont (baseFont.withHeight (fontHeight * ratio (getWidth(), mReferenceWidth)));
    for (const auto& graduation : mGraduations)
    {
        g.drawRect (graduation.position, 0, 1, 2, 1);
        const juce::String label (GetLabel (graduation));
        const int w = baseFont.getStringWidth (label);
        g.drawText (label, graduation.position - w / 2, 0, w, getHeight(), mJustification, false);
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
