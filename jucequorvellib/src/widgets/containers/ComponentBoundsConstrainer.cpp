/*
 * Clamps proposed bounds to the size limits and then, if a ratio is set, derives one dimension
 * from the other. The position is left as proposed.
 */
#include "widgets/containers/ComponentBoundsConstrainer.h"

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
void ComponentBoundsConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous) const
{
    int width = clampWidth (bounds.getWidth());
    int height = clampHeight (bounds.getHeight());
    if (width >= 1 && height >= 1 && mFixedAspectRatio > 0.0)
    {
        // A previous height below 1 counts as ratio 0, so the height then follows the width.
        const double previousRatio =
            previous.getHeight() < 1 ? 0.0 : std::abs (static_cast<double> (previous.getWidth()) / previous.getHeight());
        const double newRatio = std::abs (static_cast<double> (width) / height);
        // With ratio 2, going from 200x100 to 300x200 lowers the ratio to 1.5, so the width
        // becomes 400. If the maximum width is 350, the height is derived back as 175.
        if (previousRatio > newRatio)
        {
            width = static_cast<int> (height * mFixedAspectRatio);
            if (width != clampWidth (width))
            {
                width = clampWidth (width);
                height = static_cast<int> (width / mFixedAspectRatio + 0.5);
            }
        }
        else
        {
            height = static_cast<int> (width / mFixedAspectRatio);
            if (height != clampHeight (height))
            {
                height = clampHeight (height);
                width = static_cast<int> (mFixedAspectRatio * height + 0.5);
            }
        }
    }
    bounds.setSize (width, height);
}

void ComponentBoundsConstrainer::setBoundsForComponent (juce::Component& component, juce::Rectangle<int> bounds) const
{
    checkBounds (bounds, component.getBounds());
    component.setBounds (bounds);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
