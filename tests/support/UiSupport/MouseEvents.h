#pragma once

// Mouse gestures and pictures of components, made by hand so that a test
// drives a widget exactly as the toolkit would deliver a gesture.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Quorvel
{
namespace TestSupport
{
/** A mouse event on target at `at`, of a gesture that began at `start`, with these modifiers. */
inline juce::MouseEvent MouseAt (juce::Component& target, juce::Point<float> at, juce::Point<float> start,
                                 juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, start, now, clicks, at != start);
}

inline juce::MouseEvent MouseAt (juce::Component& target, float x, float y)
{
    return MouseAt (target, {x, y}, {x, y});
}

/** Press at start, drag to each point in turn, release at the last. */
inline void DragThrough (juce::Component& target, juce::Point<float> start, const std::vector<juce::Point<float>>& points,
                         juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    target.mouseDown (MouseAt (target, start, start, mods));
    for (const auto& point : points)
        target.mouseDrag (MouseAt (target, point, start, mods));
    const auto end = points.empty() ? start : points.back();
    target.mouseUp (MouseAt (target, end, start, juce::ModifierKeys()));
}

/** Paints the component (and its children) into a fresh image over a plain grey. */
inline juce::Image Render (juce::Component& component, juce::Colour background = juce::Colour (0xFFE8E8E8))
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, true);
    return image;
}

} // namespace TestSupport
} // namespace Quorvel
