#pragma once

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** What the animations read of a toggle button: the button widget implements
    it, and an animation of type "on" or "off" requires a component that does. */
class IButtonState
{
public:
    virtual ~IButtonState() = default;
    /** The value the button's toggle state was last set to. */
    virtual bool GetToggleState() const = 0;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
