#pragma once

#include "widgets/controls/Slider.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A film-strip knob that reacts only inside a disc and shows a second strip
    while the mouse is over it. The hover strip is usually larger (a halo), so
    the normal strip is drawn scaled down and centred to line up with it.
    Values, dragging, mapping and MIDI learn are the slider's. */
class HoverableSlider : public Slider
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_HoverImg;
    static const std::string sTagAttribute_HitRadius;

    /** Throws CException when the normal strip cannot be registered or "hover-image" is missing. */
    static HoverableSlider* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                    IMidiAssignmentLookup& midi, const DeclarativeUI::SShared& shared);

    HoverableSlider (const std::string& name, const SSliderAttribute& attributes,
                     const DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId);
    ~HoverableSlider() override;

    /** Takes the radius factor only when it is above 0. */
    void SetHitRadius (float radius);
    float GetHitRadius() const { return mHitRadius; }
    /** "image" normally, "hover-image" while hovered. */
    const std::string& GetCurrentImageKey() const { return mCurrentImageKey; }
    /** Where the current strip's frame is drawn. */
    juce::Rectangle<int> GetFrameDestination() const;

    bool hitTest (int x, int y) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void cpaint (juce::Graphics& g) const override;

private:
    std::string mCurrentImageKey = sImageKey;
    float mHitRadius = 1.0f;

    JUCE_DECLARE_NON_COPYABLE (HoverableSlider)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
