#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/Slots.h"
#include "widgets/panels/ComponentFlasherAttributes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class SmartComponent;
}

/** The "component-flasher" action: blends one colour of each registered
    element towards a flash colour and back, to draw the eye to it. Its slot
    "FlashComponents" starts (or restarts) one flash. An element whose colour
    someone else changes during a flash keeps that colour. Message thread only. */
class ComponentFlasher : public DeclarativeUI::ISmartComponentListener
    , public DeclarativeUI::Slots
    , public juce::Timer
    , public ComponentFlasherAttributes
{
public:
    static const std::string sTagNode;
    static const std::string sSlot_FlashComponents;

    /** Which colour of an element flashes; other values flash nothing. */
    enum FlashType : std::int32_t
    {
        kBackground = 0,
        kForeground = 1,
        kText = 2
    };

    struct FlashedCompInfo
    {
        FlashType type = kBackground;
        juce::Colour flashColour;
        float flashAlpha = 1.0f;
        juce::Colour savedColour;
        juce::Colour currentColour;
        bool flashing = false;
    };

    /** Throws CException for an unknown element or flash type and a missing title or flash type. */
    static ComponentFlasher* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    ComponentFlasher (const std::string& name, const ComponentFlasherAttributes& attributes);
    ~ComponentFlasher() override;

    /** Registers an element; transparent white means "use the action's flash colour". Null is ignored. */
    void AddComponent (DeclarativeUI::SmartComponent* element, FlashType type, juce::Colour colour);
    void FlashComponents();
    /** Stops at once and gives every flashing element its saved colour back. */
    void FinishFlash();

    static juce::Colour GetColor (FlashType type, const DeclarativeUI::SmartComponent& element);
    static void SetColor (FlashType type, DeclarativeUI::SmartComponent& element, juce::Colour colour);
    void SetFlashColor (DeclarativeUI::SmartComponent* element, juce::Colour colour);

    const std::map<DeclarativeUI::SmartComponent*, FlashedCompInfo>& GetFlashed() const { return mFlashed; }

    void onSmartComponentClicked (DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* element) override;
    void timerCallback() override;

private:
    static float share (std::uint32_t step, float alpha, std::uint32_t steps);

    std::map<DeclarativeUI::SmartComponent*, FlashedCompInfo> mFlashed;

    JUCE_DECLARE_NON_COPYABLE (ComponentFlasher)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
