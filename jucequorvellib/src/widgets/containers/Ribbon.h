#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A spring-loaded ribbon controller bound to one parameter ("ribbon"): the
    press point stands for 0.5, dragging sideways moves the value by one half
    per drag range, and releasing sends it back to 0.5. The thumb image shows
    the value for one second after each change. A thumb as wide as the ribbon
    leaves no drag range, and drags are then ignored. Message thread only. */
class Ribbon : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_Img;
    /** How long the thumb stays after the last change, in milliseconds. */
    static constexpr int kThumbMs = 1000;

    /** Throws CException without "image" or for a thumb image that cannot be found. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  const DeclarativeUI::SShared& shared);

    Ribbon (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId);
    ~Ribbon() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    void UpdateViewFromModel (unsigned paramId) override;
    /** Hides the thumb and forgets the press point. */
    void timerCallback() override;
    void cpaint (juce::Graphics& g) const override;

    bool IsThumbVisible() const { return mThumbVisible; }
    int GetPressX() const { return mPressX; }
    /** Where the thumb is drawn for the current value, or -1 when it is not. */
    int GetThumbX() const;

private:
    int thumbWidth() const;
    int range() const;
    int anchor() const;

    bool mThumbVisible = false;
    int mPressX = -1;

    JUCE_DECLARE_NON_COPYABLE (Ribbon)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
