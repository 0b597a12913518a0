#pragma once

#include "DeclarativeUI/PlatformSeam.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** Display geometry and scale, as the user interface needs them. */
class IDisplayInfo
{
public:
    virtual ~IDisplayInfo() = default;
    /** The scale factor of the main display (1 when there is none). */
    virtual float GetMainDisplayScale() const = 0;
    /** The user area of the main display, in logical pixels. */
    virtual juce::Rectangle<int> GetMainDisplayArea() const = 0;
    /** The user areas of all displays, in logical pixels. */
    virtual std::vector<juce::Rectangle<int>> GetUserAreas() const { return {GetMainDisplayArea()}; }
    /** The user area and scale of the display that holds a screen position. */
    virtual std::pair<juce::Rectangle<int>, float> GetDisplayAt (juce::Point<int>) const
    {
        return {GetMainDisplayArea(), GetMainDisplayScale()};
    }
};

/** The answers of JUCE's Desktop. */
class DesktopDisplayInfo : public IDisplayInfo
{
public:
    float GetMainDisplayScale() const override;
    juce::Rectangle<int> GetMainDisplayArea() const override;
    std::vector<juce::Rectangle<int>> GetUserAreas() const override;
    std::pair<juce::Rectangle<int>, float> GetDisplayAt (juce::Point<int> position) const override;
};

using DisplayInfo = PlatformSeam<IDisplayInfo, DesktopDisplayInfo>;

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
