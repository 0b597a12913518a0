/*
 * Answers display questions by asking JUCE's Desktop afresh at each call and keeping nothing, so a
 * changed monitor or scale shows in the next answer.
 */
#include "DeclarativeUI/DisplayInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
float DesktopDisplayInfo::GetMainDisplayScale() const
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return display != nullptr ? static_cast<float> (display->scale) : 1.0f;
}

juce::Rectangle<int> DesktopDisplayInfo::GetMainDisplayArea() const
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    // Without a primary display the area is empty, so a caller that divides by its size must check
    // first.
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

std::vector<juce::Rectangle<int>> DesktopDisplayInfo::GetUserAreas() const
{
    std::vector<juce::Rectangle<int>> areas;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        areas.push_back (display.userArea);
    return areas;
}

std::pair<juce::Rectangle<int>, float> DesktopDisplayInfo::GetDisplayAt (juce::Point<int> position) const
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (position);
    // When JUCE finds no display for the point, the main display's pair stands in, down to an
    // empty area at scale 1.
    if (display == nullptr)
        return {GetMainDisplayArea(), GetMainDisplayScale()};
    return {display->userArea, static_cast<float> (display->scale)};
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
