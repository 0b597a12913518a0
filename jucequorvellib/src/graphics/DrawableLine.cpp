/*
 * Keeps the end points as fractions of the parent and turns them back into pixels at each paint,
 * so the line follows a resize.
 */
#include "graphics/DrawableLine.h"

#include "CException.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
void DrawableLine::SetRelPoints (int x1, int x2, int y1, int y2)
{
    const float W = static_cast<float> (mParentBounds.getWidth());
    const float H = static_cast<float> (mParentBounds.getHeight());
    if (W == 0.0f || H == 0.0f)
        QUORVEL_THROW ("Parent Bounds should be defined before parsing the line");
    // With a parent 200 wide, x1 = 50 is kept as 0.25; once the parent is 400 wide,
    // GetAbsoluteLine gives 100.
    mX1 = static_cast<float> (x1) / W;
    mX2 = static_cast<float> (x2) / W;
    mY1 = static_cast<float> (y1) / H;
    mY2 = static_cast<float> (y2) / H;
}

void DrawableLine::SetArrow (bool arrow, float width, float length)
{
    mArrow = arrow;
    mArrowWidth = width;
    mArrowLength = length;
}

juce::Line<float> DrawableLine::GetAbsoluteLine() const
{
    const float W = static_cast<float> (mParentBounds.getWidth());
    const float H = static_cast<float> (mParentBounds.getHeight());
    return {mX1 * W, mY1 * H, mX2 * W, mY2 * H};
}

void DrawableLine::drawLine (juce::Graphics& g) const
{
    juce::Graphics::ScopedSaveState state (g);
    g.setColour (mColour);
    const auto line = GetAbsoluteLine();
    // The arrow head is scaled with the parent, while the thickness stays in pixels for both
    // shapes.
    if (mArrow)
        g.drawArrow (line, mThickness, mArrowWidth * static_cast<float> (mParentBounds.getWidth()),
                     mArrowLength * static_cast<float> (mParentBounds.getHeight()));
    else
        g.drawLine (line, mThickness);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
