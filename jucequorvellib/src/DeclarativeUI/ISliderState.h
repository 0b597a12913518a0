#pragma once

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** What the knob mover reads of a slider to paint a copy of it: the slider
    widget implements it, and a "knob" of the knob mover requires a component
    that does. The slider's image is registered on itself under "image". */
class ISliderState
{
public:
    /** The slider styles. */
    enum Style
    {
        kRotaryKnob = 0,
        kVerticalFader,
        kVerticalBar,
        kVerticalFaderAndBar,
        kHorizontalFader,
        kHorizontalBar,
        kHorizontalFaderAndBar,
        kDraggableText,
        kDraggableIcon
    };

    virtual ~ISliderState() = default;
    virtual int GetStyle() const = 0;
    /** Frames of its film strip; 0 or less for a single image. */
    virtual int GetNbFrames() const = 0;
    /** The normalised value of its parameter of that index (reversed styles included). */
    virtual float GetValue (unsigned index) const = 0;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
