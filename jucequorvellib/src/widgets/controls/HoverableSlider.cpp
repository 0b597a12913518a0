/*
 * Builds and draws a knob with two film strips, a normal one and a hover one, and limits the mouse
 * to a disc around its centre. Entering and leaving switch mCurrentImageKey, which decides both
 * the strip that is painted and the rectangle it fills. Both strips are registered with the same
 * frame count, so the slider's current frame picks matching images in either.
 */
#include "widgets/controls/HoverableSlider.h"

#include "CException.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "MidiAssignments/IMidiAssignmentLookup.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "widgets/panels/PanelWidgetVocabulary.h"
#include "xml/xml_tools.h"

#include <cmath>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string HoverableSlider::sTagNode = Vocabulary::HoverableSlider::sTagNode;
// Besides naming the XML attribute, this string is the key under which the hover strip is
// registered and looked up.
const std::string HoverableSlider::sTagAttribute_HoverImg = Vocabulary::HoverableSlider::sTagAttribute_HoverImg;
const std::string HoverableSlider::sTagAttribute_HitRadius = Vocabulary::HoverableSlider::sTagAttribute_HitRadius;

HoverableSlider* HoverableSlider::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                          IMidiAssignmentLookup& midi, const SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto attributes = GetSliderAttribute (node, shared);
    // The knob stays in a unique_ptr until the end, so an exception from a later step destroys it;
    // release() then hands it to the caller.
    auto knob = std::make_unique<HoverableSlider> (title, attributes, shared.mParamControllerGenerator,
                                                   static_cast<unsigned> (parameters.id));
    // The count is tested before the cast to unsigned, where a negative value would become a huge
    // number of frames.
    if (attributes.frameCount < 1
        || ! knob->AddImageStrip (sImageKey, attributes.imagePath, static_cast<unsigned> (attributes.frameCount)))
        QUORVEL_THROW ("Can't find image strip " + attributes.imagePath + " for slider " + title);

    SetViewControlledAttributes (node, title, shared, parameters, knob.get());
    knob->InitMidiAssignable (midi, knob.get());

    const auto* style = GetElementStyle (node, shared);
    const auto* hover = GetFirstAttribute (sTagAttribute_HoverImg, node, style);
    check_required_attribute (hover, __FILE__, __LINE__, sTagAttribute_HoverImg, "");
    // A hover strip that cannot be found leaves the knob drawing its normal strip.
    knob->AddImageStrip (sTagAttribute_HoverImg, SubstituteText (hover->value(), shared),
                         static_cast<unsigned> (attributes.frameCount));

    if (const auto* radius = GetFirstAttribute (sTagAttribute_HitRadius, node, style))
    {
        char* end = nullptr;
        const float value = std::strtof (radius->value(), &end);
        // When no number could be read, end still points at the start of the text and the default
        // radius stays. Trailing text is tolerated, so "0.5abc" gives 0.5; SetHitRadius also drops
        // zero and negative values.
        if (end != radius->value() && std::isfinite (value))
            knob->SetHitRadius (value);
    }

    // The wider strip sets the knob's size, so that a halo is not squeezed. On equal widths the
    // hover strip is taken; a null hover image has width 0 and leaves the choice to the normal
    // strip.
    const auto normal = knob->GetImageFromStrip (sImageKey, 1);
    const auto hovered = knob->GetImageFromStrip (sTagAttribute_HoverImg, 1);
    knob->InitBoundsFromImage (hovered.getWidth() < normal.getWidth() ? sImageKey : sTagAttribute_HoverImg);
    RecordParamTooltip (shared, parameters, *knob, *knob);
    return knob.release();
}

HoverableSlider::HoverableSlider (const std::string& name, const SSliderAttribute& attributes,
                                  const IParameterControllerGenerator* generator, unsigned paramId)
    : Slider (name, attributes, generator, paramId)
{
}

HoverableSlider::~HoverableSlider() = default;

void HoverableSlider::SetHitRadius (float radius)
{
    if (radius > 0.0f && std::isfinite (radius))
        mHitRadius = radius;
}

bool HoverableSlider::hitTest (int x, int y)
{
    const float cx = static_cast<float> (getWidth()) * 0.5f;
    const float cy = static_cast<float> (getHeight()) * 0.5f;
    const float dx = static_cast<float> (x) - cx;
    const float dy = static_cast<float> (y) - cy;
    // The factor multiplies the squared half width: a knob 100 wide accepts points closer than 50
    // at factor 1, and closer than 25 at factor 0.25. The comparison is strict, so a point exactly
    // on the circle is outside and a knob of zero width is never hit.
    if (cx * cx * mHitRadius > dx * dx + dy * dy)
        return Slider::hitTest (x, y);
    return false;
}

void HoverableSlider::mouseEnter (const juce::MouseEvent&)
{
    // JUCE consults hitTest to find the component under the mouse, so the hover strip appears only
    // inside the disc.
    mCurrentImageKey = sTagAttribute_HoverImg;
}

void HoverableSlider::mouseExit (const juce::MouseEvent&)
{
    mCurrentImageKey = sImageKey;
}

juce::Rectangle<int> HoverableSlider::GetFrameDestination() const
{
    const juce::Rectangle<int> whole (0, 0, getWidth(), getHeight());
    if (mCurrentImageKey != sImageKey)
        return whole;
    const auto normal = frameImage (sImageKey, mCurrentFrame);
    const auto hover = frameImage (sTagAttribute_HoverImg, mCurrentFrame);
    // Without a hover strip there is nothing to line up with: the normal strip fills the knob.
    if (! normal.isValid() || ! hover.isValid() || hover.getWidth() <= 0)
        return whole;
    // The ratio of the strip widths is applied to both axes. With a normal frame 60 wide, a hover
    // frame 80 wide and a knob of 80 by 80, r is 0.75 and the normal frame is drawn 60 by 60 at
    // (10, 10).
    const float r = static_cast<float> (normal.getWidth()) / static_cast<float> (hover.getWidth());
    const float width = static_cast<float> (getWidth());
    const float height = static_cast<float> (getHeight());
    return {static_cast<int> (width * (1.0f - r) * 0.5f), static_cast<int> ((1.0f - r) * height * 0.5f),
            static_cast<int> (width * r), static_cast<int> (r * height)};
}

void HoverableSlider::cpaint (juce::Graphics& g) const
{
    auto frame = frameImage (mCurrentImageKey, mCurrentFrame);
    // While hovered without a hover frame, the normal one is drawn instead; GetFrameDestination
    // gives the whole knob in that case too.
    if (! frame.isValid() && mCurrentImageKey != sImageKey)
        frame = frameImage (sImageKey, mCurrentFrame);
    if (! frame.isValid())
        return;
    const auto to = GetFrameDestination();
    const auto drawFrame = [&] (bool fillAlpha)
    {
        // With fillAlpha set, JUCE uses the frame only as a mask and fills its shape with the
        // current colour of g. The second pass therefore takes whatever colour is set after
        // paintMidiOverlay, and the last one tints the shape with the foreground colour.
        g.drawImage (frame, to.getX(), to.getY(), to.getWidth(), to.getHeight(), 0, 0, frame.getWidth(),
                     frame.getHeight(), fillAlpha);
    };
    drawFrame (false);
    if (paintMidiOverlay (g))
        drawFrame (true);
    g.setColour (GetForegroundColour());
    drawFrame (true);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
