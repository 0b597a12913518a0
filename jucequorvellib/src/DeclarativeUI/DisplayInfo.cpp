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
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
