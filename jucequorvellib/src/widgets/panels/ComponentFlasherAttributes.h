#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The settings and the running state of one flash: the colour, the largest
    share of it in the blend, and how many timer steps fade in and out. */
struct ComponentFlasherAttributes
{
    /** Step counts from durations in milliseconds at refreshRate steps per
        second; fading out always takes at least one step. */
    ComponentFlasherAttributes (std::uint32_t refreshRate, std::uint32_t fadeIn, std::uint32_t fadeOut)
        : mFadeInSteps (refreshRate * fadeIn / 1000u)
        , mFadeOutSteps (refreshRate * fadeOut < 1000u ? 1u : refreshRate * fadeOut / 1000u)
        , mRefreshRate (refreshRate)
    {
    }

    juce::Colour mFlashColour = juce::Colours::white;
    float mFlashAlpha = 1.0f;
    std::uint32_t mFadeInSteps;
    std::uint32_t mFadeOutSteps;
    std::uint32_t mRefreshRate;
    std::uint32_t mCurrentStep = 0;
    bool mFadingIn = true;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
