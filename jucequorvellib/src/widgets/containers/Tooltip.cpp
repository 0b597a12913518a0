/*
 * Draws a text bubble on the desktop and fades it out by polling: Hide stores a due time, and a
 * repeating timer compares the clock with it. Show lays the text out first, since both the size
 * and the painting come from that layout. A due time of 0 means that no hide is pending.
 */
#include "widgets/containers/Tooltip.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string Tooltip::sTagNode = "text_tooltip";

Tooltip::Tooltip()
{
    setAlwaysOnTop (true);
    setComponentEffect (nullptr);
}

Tooltip::~Tooltip()
{
    stopTimer();
}

void Tooltip::Show (juce::Component* target, const juce::String& text)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    attributed.append (text, juce::Font (14.0f, juce::Font::plain),
                       findColour (juce::TooltipWindow::textColourId));
    // The layout must exist before setPosition, which asks getContentSize for the bubble's
    // dimensions.
    mLayout.createLayout (attributed, kMaxTextWidth);
    if (target != nullptr)
        setPosition (target);
    toFront (false);
    if (! isOnDesktop())
        addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
    // An earlier fade takes the alpha down, so it is restored before showing.
    setAlpha (1.0f);
    setVisible (true);
    repaint();
}

void Tooltip::Hide (int delayMs)
{
    mHideTime = delayMs > 0 ? juce::Time::getMillisecondCounter() + static_cast<std::uint32_t> (delayMs) : 0u;
    if (! isTimerRunning())
        startTimer (kCheckMs);
}

void Tooltip::getContentSize (int& width, int& height)
{
    width = static_cast<int> (mLayout.getWidth() + 16.0f);
    height = static_cast<int> (mLayout.getHeight() + 16.0f);
}

void Tooltip::paintContent (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::TooltipWindow::textColourId));
    mLayout.draw (g, juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height)));
}

void Tooltip::timerCallback()
{
    // With a due time of 1050, a check at 1050 still waits and the next one starts the fade.
    if (mHideTime == 0 || juce::Time::getMillisecondCounter() <= mHideTime)
        return;
    stopTimer();
    mHideTime = 0;
    juce::Desktop::getInstance().getAnimator().fadeOut (this, kFadeMs);
}

void Tooltip::mouseDown (const juce::MouseEvent&)
{
    mHideTime = 0;
    if (! isTimerRunning())
        startTimer (kCheckMs);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
