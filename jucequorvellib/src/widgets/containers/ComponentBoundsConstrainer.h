#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Size limits and an optional fixed aspect ratio applied to proposed bounds:
    the minimum wins when it crosses the maximum, and a ratio is kept by
    adjusting the dimension that changed less. */
class ComponentBoundsConstrainer
{
public:
    static constexpr int kUnlimited = 0x3FFFFFFF;

    void setMinimumWidth (int width) { mMinimumWidth = width; }
    void setMaximumWidth (int width) { mMaximumWidth = width; }
    void setMinimumHeight (int height) { mMinimumHeight = height; }
    void setMaximumHeight (int height) { mMaximumHeight = height; }
    /** Width over height; 0 or less means none. */
    void setFixedAspectRatio (double ratio) { mFixedAspectRatio = ratio > 0.0 ? ratio : 0.0; }

    int getMinimumWidth() const { return mMinimumWidth; }
    int getMaximumWidth() const { return mMaximumWidth; }
    int getMinimumHeight() const { return mMinimumHeight; }
    int getMaximumHeight() const { return mMaximumHeight; }
    double getFixedAspectRatio() const { return mFixedAspectRatio; }

    /** Brings bounds within the limits, comparing with the previous bounds to
        decide which dimension the ratio follows. */
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous) const;
    /** checkBounds against the component's current bounds, then applies them. */
    void setBoundsForComponent (juce::Component& component, juce::Rectangle<int> bounds) const;

private:
    int clampWidth (int width) const { return std::max (std::min (width, mMaximumWidth), mMinimumWidth); }
    int clampHeight (int height) const { return std::max (std::min (height, mMaximumHeight), mMinimumHeight); }

    int mMinimumWidth = 0;
    int mMaximumWidth = kUnlimited;
    int mMinimumHeight = 0;
    int mMaximumHeight = kUnlimited;
    double mFixedAspectRatio = 0.0;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
