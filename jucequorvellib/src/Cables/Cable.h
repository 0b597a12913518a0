#pragma once

#include "Cables/CableNode.h"
#include "Cables/CableStyle.h"
#include "Cables/Physics.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** One simulated patch cable: a chain of point masses between two pinned ends,
    stepped by elapsed time, with the element that paints it. The cable is not
    an element itself; its owner adds GetStyle() to the panel. Its nodes point
    at each other, so a cable never moves or copies. Message thread only. */
class Cable
{
public:
    static constexpr int kNodeCount = 40;

    Cable (const std::string& name, double x0, double y0, double x1, double y1, const Physics& physics);

    /** Lays the nodes out afresh on a straight line, at rest; gravity then makes it sag. */
    void Init (double x0, double y0, double x1, double y1);
    /** Moves the start node alone. */
    void setStartPos (int x, int y);
    /** Moves the end node there; the inner nodes follow in proportion and keep swinging. */
    void setEndPos (int x, int y);
    /** Shifts the inner nodes, most in the middle; the ends stay. */
    void move (double dx, double dy);
    void setColor (juce::Colour colour) { mStyle.setColor (colour); }
    /** Redraws when the nodes moved enough; the rectangle is not used. */
    void updateView (juce::Rectangle<int> area);
    void SetDragging (bool dragging) { mDragging = dragging; }
    /** Advances the simulation to now (milliseconds): one step per 10 ms, 1 to 100 steps. */
    void idle (std::int32_t now);

    bool getRange (juce::Rectangle<int>& range) const { return mStyle.getRange (range); }
    bool intersects (juce::Rectangle<int> area) const { return mStyle.intersects (area); }
    /** The straight distance between the two ends. */
    double updateCableDist() const;

    CableStyle& GetStyle() { return mStyle; }
    const CableStyle& GetStyle() const { return mStyle; }
    const std::vector<CableNode>& GetNodes() const { return mNodes; }
    double GetTension() const { return mTension; }
    bool IsDragging() const { return mDragging; }

private:
    void hoverFade (std::int64_t now);

    int mNodeCount = kNodeCount;
    CableStyle mStyle;
    std::vector<CableNode> mNodes;
    const Physics& mPhysics;
    bool mDragging = false;
    std::int64_t mLastIdle = 0;
    std::int64_t mHoverStart = 0;
    double mTension = 0.9;

    JUCE_DECLARE_NON_COPYABLE (Cable)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
