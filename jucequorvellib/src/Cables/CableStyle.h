#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "Cables/CableNode.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Paints one patch cable: a poly-line through its nodes, stroked from wide
    and dark to narrow and bright so that it reads as a lit tube. It sizes
    itself to the area the cable covers so that only that area repaints, and it
    never takes mouse clicks. Message thread only. */
class CableStyle : public DeclarativeUI::SmartComponent
{
public:
    CableStyle (const std::string& name, int width, int nodeCount);

    /** Rebuilds the shade table from the cable's colour. */
    void setColor (juce::Colour colour);
    /** Whether the nodes moved enough since the last updateView to be worth redrawing. */
    bool hasChanged (const std::vector<CableNode>& nodes) const;
    /** Takes the node positions, moves around them, rebuilds the path and repaints. */
    void updateView (const std::vector<CableNode>& nodes);

    void cpaint (juce::Graphics& g) const override;
    /** The stroke width; the element keeps its size. */
    void SetWidth (int width) override { mWidth = width; }
    int GetCableWidth() const { return mWidth; }
    /** The element's opacity as the hover fade steps it: kept as a float of
        its own, since the toolkit stores opacity in 8 bits. */
    void SetOpacity (float opacity)
    {
        mOpacity = opacity;
        setAlpha (opacity);
    }
    float GetOpacity() const { return mOpacity; }

    /** c2 moved towards c1 by t / 255, channel by channel, with c2's alpha. */
    static juce::Colour GetGradientCColor (juce::Colour c1, juce::Colour c2, std::uint8_t t);
    /** Whether (px, py) lies on the segment within 4 pixels. */
    static bool over (double px, double py, double x1, double y1, double x2, double y2);

    /** The area the stored points cover, with 5 pixels of margin; false when there are none. */
    bool getRange (juce::Rectangle<int>& range) const;
    /** Whether the rectangle meets a segment of the cable within 5 pixels. */
    bool intersects (juce::Rectangle<int> area) const;

    const juce::Colour& GetShade (int index) const { return mShades[static_cast<std::size_t> (index)]; }
    const std::vector<std::pair<int, int>>& GetStoredPoints() const { return mPoints; }
    const juce::Path& GetPath() const { return mPath; }

private:
    /** The boxes of the segments between the stored points, relative to origin. */
    juce::Rectangle<int> segmentsArea (juce::Point<int> origin) const;

    std::array<juce::Colour, 256> mShades;
    int mWidth;
    int mNodeCount;
    float mOpacity = 1.0f;
    std::vector<std::pair<int, int>> mPoints;
    juce::Path mPath;

    JUCE_DECLARE_NON_COPYABLE (CableStyle)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
