/*
 * Draws one menu entry and turns a press near its right end into a delete request. mouseDown only
 * raises a flag in the popup; the menu still ends with this entry's id, and ShowPopup then takes
 * that choice as a deletion.
 */
#include "widgets/graphs/VelocityCurvePopupItem.h"

#include "widgets/graphs/VelocityCurvePopup.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
VelocityCurvePopupItem::VelocityCurvePopupItem (const std::string& name, bool deletable)
    : SmartComponent (name)
    , mDeletable (deletable)
{
}

// The menu keeps the highlight in the wrapper it puts around a custom entry, so the parent is
// asked; outside a menu the answer is false.
bool VelocityCurvePopupItem::isHighlighted() const
{
    if (const auto* wrapper = dynamic_cast<const juce::PopupMenu::CustomComponent*> (getParentComponent()))
        return wrapper->isItemHighlighted();
    return false;
}

void VelocityCurvePopupItem::mouseDown (const juce::MouseEvent& e)
{
    // In an entry 200 wide, only a press beyond x = 186 counts as one on the mark.
    if (mDeletable && mPopup != nullptr
        && e.position.x > kDeleteMarkStart * static_cast<float> (getWidth()))
        mPopup->RequestDelete();
}

void VelocityCurvePopupItem::cpaint (juce::Graphics& g) const
{
    const int w = getWidth();
    const int h = getHeight();
    const bool highlighted = isHighlighted();
    g.setColour (highlighted ? mHoverColour : mBackgroundColour);
    g.fillRect (getLocalBounds());

    g.setFont (mFont.withHeight (0.55f * static_cast<float> (h)));
    g.setColour (highlighted || mCurrent ? mCurrentTextColour : mTextColour);
    g.drawText (getName(), static_cast<int> (0.09f * static_cast<float> (w)), 0, static_cast<int> (0.9f * static_cast<float> (w)),
                h, juce::Justification::centredLeft, true);
    if (mDeletable)
    {
        // The mark is drawn, not taken from the icon font: without that font
        // installed the glyph would be an empty box.
        const auto mark = juce::Rectangle<float> (0.9f * static_cast<float> (w), 0.0f, 0.1f * static_cast<float> (w),
                                                  static_cast<float> (h))
                              .withSizeKeepingCentre (0.28f * static_cast<float> (h), 0.28f * static_cast<float> (h));
        // Up to a height of 25 the floor of 1.5 applies; above it the strokes grow with the entry.
        const float thickness = std::max (1.5f, 0.06f * static_cast<float> (h));
        g.drawLine (juce::Line<float> (mark.getTopLeft(), mark.getBottomRight()), thickness);
        g.drawLine (juce::Line<float> (mark.getBottomLeft(), mark.getTopRight()), thickness);
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
