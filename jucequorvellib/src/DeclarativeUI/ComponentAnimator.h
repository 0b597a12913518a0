#pragma once

#include "DeclarativeUI/SlidingLayout.h"

#include <array>
#include <map>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** Reads the element of a layout but lays nothing out: on "animate" every item
    slides, either to its place in a row or column of the visible items or, for
    an item given initial and final positions, between those two, toggling on
    each call. The sliding is the animated layout's. */
class ComponentAnimator : public SlidingLayout
{
public:
    static const std::string sTagNode;
    static const std::string sSlot_Animate;

    /** Throws CException for element errors, children other than "smartcomponent"
        and malformed position expressions. */
    static ComponentAnimator* Create (const rapidxml::xml_node<char>* node, const std::string& name,
                                      const SShared& shared);

    ComponentAnimator (const std::string& name, const LayoutAttribute& attribute);

    void SetSlideInfo (const std::string& name, int durationMs, int stepCount, float initialX, float initialY,
                       float finalX, float finalY);

    /** The argument is not used. Nothing happens without a layout component. */
    void AnimateLayout (SmartComponent*);
    void StartAnimate (SmartComponent* component, int x, int y, int w, int h);

    bool onSmartComponentSetVisible (SmartComponent* component, bool visible) override;
    void ResizeChildren (bool) override {}
    void ResizeLayout (SmartComponent*) override {}
    int getLayoutTotalHeight() const override;
    int getLayoutTotalWidth() const override;

private:
    std::map<std::string, std::array<float, 4>> mSlidePositions;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
