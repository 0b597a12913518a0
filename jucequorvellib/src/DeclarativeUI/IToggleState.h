#pragma once

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** An element with an on/off state (the toggle buttons): what an "on" or "off"
    animation follows, without the core knowing the widget that has it. */
class IToggleState
{
public:
    virtual ~IToggleState() = default;

    virtual bool GetToggleState() const = 0;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
