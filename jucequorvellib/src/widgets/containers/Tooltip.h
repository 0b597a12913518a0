#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A small bubble (element "text_tooltip") that pops up beside a component
    with a text and fades out when a hide falls due. */
class Tooltip : public juce::BubbleComponent
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static constexpr int kCheckMs = 77;
    static constexpr int kFadeMs = 150;
    static constexpr float kMaxTextWidth = 256.0f;

    Tooltip();
    ~Tooltip() override;

    /** Lays the text out (wrapped at 256 pixels), places the bubble beside
        target and shows it on the desktop. A pending hide stays due. */
    void Show (juce::Component* target, const juce::String& text);
    /** The bubble fades out delayMs from now (0: no hide due, the check still runs). */
    void Hide (int delayMs);

    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics& g, int width, int height) override;
    void timerCallback() override;
    /** A click keeps the bubble until the next hide. */
    void mouseDown (const juce::MouseEvent& event) override;

    std::uint32_t GetHideTime() const { return mHideTime; }
    const juce::TextLayout& GetLayout() const { return mLayout; }

private:
    juce::TextLayout mLayout;
    std::uint32_t mHideTime = 0;

    JUCE_DECLARE_NON_COPYABLE (Tooltip)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
