#pragma once

#include "DeclarativeUI/PlatformSeam.h"

#include <juce_graphics/juce_graphics.h>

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
};

/** The answers of JUCE's Desktop. */
class DesktopDisplayInfo : public IDisplayInfo
{
public:
    float GetMainDisplayScale() const override;
    juce::Rectangle<int> GetMainDisplayArea() const override;
};

using DisplayInfo = PlatformSeam<IDisplayInfo, DesktopDisplayInfo>;

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
