#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** An element with a toggle state: the controls of tabbed groups. */
class Button : public DeclarativeUI::SmartComponent
{
public:
    explicit Button (const std::string& name)
        : SmartComponent (name)
    {
    }

    virtual void SetToggleState (bool on)
    {
        mToggleState = on;
        repaint();
    }
    bool GetToggleState() const { return mToggleState; }

protected:
    bool mToggleState = false;

    JUCE_DECLARE_NON_COPYABLE (Button)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
