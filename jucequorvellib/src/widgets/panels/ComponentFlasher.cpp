/*
 * Blends one colour of each registered element towards a flash colour and back, driven by a timer.
 * Create reads the settings and targets from the node; FlashComponents saves the present colours
 * and starts the timer, and timerCallback moves mCurrentStep up while fading in, then down while
 * fading out. An entry's currentColour is the last colour written to its element, which is how a
 * change from outside is noticed. The flasher listens to its elements so that a deleted one leaves
 * mFlashed before it can be used again.
 */
#include "widgets/panels/ComponentFlasher.h"

#include "AColour.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CException.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string ComponentFlasher::sTagNode = "component-flasher";
const std::string ComponentFlasher::sSlot_FlashComponents = "FlashComponents";

namespace
{
/** An optional whole number of the node; a negative count or duration means none. */
std::uint32_t countAttribute (const rapidxml::xml_node<char>* node, const char* name, std::uint32_t fallback,
                              const SShared& shared)
{
    // Clamped while still signed: -5 becomes 0, where a direct cast would give a huge count.
    const auto value = ElementAttributes (node, shared).IntExpression (name, static_cast<std::int32_t> (fallback));
    return static_cast<std::uint32_t> (std::max (0, value));
}
} // namespace

ComponentFlasher* ComponentFlasher::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    ComponentFlasherAttributes attributes (countAttribute (element, "refresh-rate", 20, shared),
                                           countAttribute (element, "fade-in", 0, shared),
                                           countAttribute (element, "fade-out", 1000, shared));
    if (const auto* colour = element->first_attribute ("flash-color"))
    {
        // The alpha is split off as the peak share of the blend: a half-transparent red becomes
        // opaque red mixed in by at most about one half.
        const auto flash = ElementAttributes (element, title, shared).Colour (colour);
        attributes.mFlashAlpha = flash.getFloatAlpha();
        attributes.mFlashColour = flash.withAlpha (1.0f);
    }

    // Owned here until the end, so a throw for a bad child destroys the flasher, and its
    // destructor takes it off the elements already registered.
    auto flasher = std::make_unique<ComponentFlasher> (title, attributes);
    for (const auto* child = element->first_node ("smartcomponent"); child != nullptr;
         child = child->next_sibling ("smartcomponent"))
    {
        const auto* nameAttribute = child->first_attribute ("title");
        check_required_attribute (nameAttribute, __FILE__, __LINE__, "title", std::string());
        const std::string name = SubstituteText (AttributeText (nameAttribute), shared);
        auto* target = shared.mRootComponent != nullptr ? shared.mRootComponent->GetChild (name, true, 0) : nullptr;
        if (target == nullptr)
            throw CException ("[ComponentFlasher] Unknown component " + name, "Create", 0);

        const auto* typeAttribute = child->first_attribute ("flash-type");
        check_required_attribute (typeAttribute, __FILE__, __LINE__, "flash-type", std::string());
        const std::string typeText = AttributeText (typeAttribute);
        FlashType type = kBackground;
        if (typeText == "fg-color")
            type = kForeground;
        else if (typeText == "text-color")
            type = kText;
        else if (typeText != "bg-color")
            QUORVEL_THROW ("Unknown flash-type in component-flasher " + title + ": " + typeText);

        const auto* colour = child->first_attribute ("flash-color");
        // Transparent white stands for "no colour given" and makes AddComponent fall back to the
        // action's own colour.
        flasher->AddComponent (target, type,
                               colour != nullptr ? ElementAttributes (child, shared).Colour (colour)
                                                 : juce::Colours::transparentWhite);
    }
    return flasher.release();
}

ComponentFlasher::ComponentFlasher (const std::string& name, const ComponentFlasherAttributes& attributes)
    : ISmartComponentListener (name)
    , ComponentFlasherAttributes (attributes)
{
    RegisterSlot (sSlot_FlashComponents, std::function<void()> ([this]
                                                                { FlashComponents(); }));
}

// Deleted elements have already left mFlashed, so the pointers still in it can be used to
// unregister.
ComponentFlasher::~ComponentFlasher()
{
    stopTimer();
    for (auto& entry : mFlashed)
        entry.first->RemoveListener (this);
}

void ComponentFlasher::AddComponent (SmartComponent* element, FlashType type, juce::Colour colour)
{
    if (element == nullptr)
        return;
    FlashedCompInfo info;
    info.type = type;
    if (colour == juce::Colours::transparentWhite)
    {
        info.flashColour = mFlashColour;
        info.flashAlpha = mFlashAlpha;
    }
    else
    {
        info.flashColour = colour.withAlpha (1.0f);
        info.flashAlpha = colour.getFloatAlpha();
    }
    info.savedColour = info.currentColour = GetColor (type, *element);
    // Keyed by element: registering one again replaces its entry, so an element flashes one colour
    // at a time.
    mFlashed[element] = info;
    element->AddListener (this);
}

// Elements that are not registered are ignored. During a flash the new colour shows from the next
// timer step. Unlike in AddComponent, transparent white has no special meaning here and gives a
// share of 0.
void ComponentFlasher::SetFlashColor (SmartComponent* element, juce::Colour colour)
{
    const auto found = mFlashed.find (element);
    if (found == mFlashed.end())
        return;
    found->second.flashAlpha = colour.getFloatAlpha();
    found->second.flashColour = colour.withAlpha (1.0f);
}

juce::Colour ComponentFlasher::GetColor (FlashType type, const SmartComponent& element)
{
    switch (type)
    {
        case kBackground:
            return element.GetBackgroundColor();
        case kForeground:
            return element.GetForegroundColour();
        case kText:
            return element.GetTextColour();
    }
    return juce::Colours::transparentWhite;
}

void ComponentFlasher::SetColor (FlashType type, SmartComponent& element, juce::Colour colour)
{
    switch (type)
    {
        case kBackground:
            element.SetBackgroundColor (colour);
            break;
        case kForeground:
            element.SetForegroundColour (colour);
            break;
        case kText:
            element.SetTextColour (colour);
            break;
        default:
            return;
    }
    element.repaint();
}

// The part of the flash colour in the blend: step 5 of 20 with an alpha of 0.8 gives 0.2. Without
// steps it is the full alpha, which avoids a division by zero.
float ComponentFlasher::share (std::uint32_t step, float alpha, std::uint32_t steps)
{
    return steps == 0 ? alpha : static_cast<float> (step) * alpha / static_cast<float> (steps);
}

// Entries that are no longer flashing are skipped: they have either faded back fully or hold a
// colour set from outside, which must stay.
void ComponentFlasher::FinishFlash()
{
    stopTimer();
    mCurrentStep = 0;
    for (auto& [element, info] : mFlashed)
        if (info.flashing)
        {
            info.flashing = false;
            info.currentColour = info.savedColour;
            SetColor (info.type, *element, info.savedColour);
        }
}

void ComponentFlasher::FlashComponents()
{
    // A running flash is undone first; otherwise the half-blended colour would be saved below as
    // the element's own.
    FinishFlash();
    mFadingIn = mFadeInSteps != 0;
    // Without a fade-in the flash starts at its peak: step and steps are equal, so the share is
    // the full alpha at once.
    mCurrentStep = mFadingIn ? 0 : mFadeOutSteps;
    const auto steps = mFadingIn ? mFadeInSteps : mFadeOutSteps;
    for (auto& [element, info] : mFlashed)
    {
        info.savedColour = GetColor (info.type, *element);
        info.currentColour = info.savedColour.interpolatedWith (info.flashColour, share (mCurrentStep, info.flashAlpha, steps));
        info.flashing = true;
        SetColor (info.type, *element, info.currentColour);
    }
    // A rate of 0 would give no period at all: it is taken as one step a second.
    const float rate = static_cast<float> (std::max<std::uint32_t> (mRefreshRate, 1u));
    // A rate of 20 gives a period of 50 ms. Rates above 1000 would truncate to 0 and are held at 1
    // ms.
    startTimer (std::max (1, static_cast<int> (1000.0f / rate)));
}

// Takes one step and repaints. With 2 steps in and 3 out, the shares of the alpha are 1/2, 2/2,
// 2/3, 1/3 and 0, one per tick, and one more tick stops the timer.
void ComponentFlasher::timerCallback()
{
    std::uint32_t steps = mFadeOutSteps;
    if (mFadingIn)
    {
        if (mCurrentStep < mFadeInSteps)
        {
            ++mCurrentStep;
            steps = mFadeInSteps;
        }
        else
        {
            mFadingIn = false;
            if (mFadeOutSteps == 0)
            {
                stopTimer();
                return;
            }
            // Starts one below the top because the previous tick has already shown the peak.
            mCurrentStep = mFadeOutSteps - 1;
        }
    }
    else
    {
        if (mCurrentStep == 0)
        {
            stopTimer();
            return;
        }
        --mCurrentStep;
    }

    for (auto& [element, info] : mFlashed)
    {
        if (! info.flashing)
            continue;
        // This relies on the element's getter returning exactly the colour last set; any
        // difference ends the flash for that element until the next FlashComponents.
        if (GetColor (info.type, *element) != info.currentColour)
        {
            // Someone else set this colour meanwhile: theirs wins.
            info.flashing = false;
            continue;
        }
        info.currentColour = info.savedColour.interpolatedWith (info.flashColour, share (mCurrentStep, info.flashAlpha, steps));
        SetColor (info.type, *element, info.currentColour);
        // Share 0 has just put the saved colour back, so FinishFlash has nothing left to restore
        // for this entry.
        if (! mFadingIn && mCurrentStep == 0)
            info.flashing = false;
    }
}

// Drops the pointer without touching the element, so neither the timer nor the destructor reaches
// it later.
void ComponentFlasher::onSmartComponentDeleted (SmartComponent* element)
{
    mFlashed.erase (element);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
