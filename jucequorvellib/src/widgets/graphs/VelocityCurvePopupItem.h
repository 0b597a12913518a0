#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class VelocityCurvePopup;

/** One velocity profile in the profiles menu: its name, and for a user
    profile a delete mark (a cross) at the right end. A press on the mark asks the menu
    to delete the profile instead of loading it. */
class VelocityCurvePopupItem : public DeclarativeUI::SmartComponent
{
public:
    /** The share of the width, from the left, that loads rather than deletes. */
    static constexpr float kDeleteMarkStart = 0.93f;

    VelocityCurvePopupItem (const std::string& name, bool deletable);

    void mouseDown (const juce::MouseEvent& e) override;
    void cpaint (juce::Graphics& g) const override;

    void SetPopup (VelocityCurvePopup* popup) { mPopup = popup; }
    void SetCurrent (bool current) { mCurrent = current; }
    bool IsCurrent() const { return mCurrent; }
    bool IsDeletable() const { return mDeletable; }
    void SetCurrentTextColour (const juce::Colour& colour) { mCurrentTextColour = colour; }
    const juce::Colour& GetCurrentTextColour() const { return mCurrentTextColour; }
    const juce::Colour& GetHoverColour() const { return mHoverColour; }

private:
    bool isHighlighted() const;

    bool mDeletable;
    bool mCurrent = false;
    juce::Colour mCurrentTextColour;
    VelocityCurvePopup* mPopup = nullptr;

    JUCE_DECLARE_NON_COPYABLE (VelocityCurvePopupItem)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
