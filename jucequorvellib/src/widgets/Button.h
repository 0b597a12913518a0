#pragma once

#include "DeclarativeUI/IToggleState.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** An element with a toggle state: the controls of tabbed groups. */
class Button : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IToggleState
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
    bool GetToggleState() const override { return mToggleState; }

protected:
    bool mToggleState = false;

    JUCE_DECLARE_NON_COPYABLE (Button)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
