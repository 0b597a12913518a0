// Frames of the animations, taken from synthetic time: a component animator's
// 500 ms slide and a multiple-step animator's eased move and resize.

#include "Gallery.h"

#include "DeclarativeUI/ComponentAnimator.h"
#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/MultipleStepComponentAnimator.h"
#include "DeclarativeUI/SmartComponent.h"

#include <chrono>

namespace Quorvel
{
namespace Gallery
{
namespace
{
using JuceQuorvelLib::MultipleStepComponentAnimator;
using JuceQuorvelLib::DeclarativeUI::AnimationClock;
using JuceQuorvelLib::DeclarativeUI::ComponentAnimator;
using JuceQuorvelLib::DeclarativeUI::Layout;
using JuceQuorvelLib::DeclarativeUI::SmartComponent;

// Hands the moving element back through mover as a plain pointer. It is registered with the stage
// both as a JUCE child and in the child map, and callers use it only while they hold the returned
// stage.
std::unique_ptr<SmartComponent> stage (int w, int h, SmartComponent*& mover)
{
    auto root = std::make_unique<SmartComponent> ("stage");
    root->setSize (w, h);
    root->SetBackgroundColor (juce::Colour (0xFF202830));
    mover = new SmartComponent ("mover");
    mover->SetBackgroundColor (juce::Colour (0xFFE0A030));
    mover->SetRoundedCornersSize (6.0f);
    root->addAndMakeVisible (mover);
    root->AddChildInMap (mover);
    return root;
}

/** The slide of a component animator from the left edge to the right half, at t ms. */
std::unique_ptr<juce::Component> slideAt (int w, int h, int t)
{
    SmartComponent* mover = nullptr;
    auto root = stage (w, h, mover);
    mover->setBounds (0, 22, 60, 40);
    Layout::LayoutAttribute attribute;
    attribute.mLayoutComponent = root.get();
    attribute.mHorizontal = true;
    // The 60 repeats the mover's width set above; the end position in SetSlideInfo counts on the
    // same 60.
    attribute.mItems.push_back ({mover, false, false, 0, 60.0f});
    ComponentAnimator animator ("slide", attribute);
    // Positions are given as fractions of the stage: with h = 88, y is 0.25, which is pixel 22
    // again. Start and end share it, so the slide is purely horizontal.
    const float y = 22.0f / static_cast<float> (h);
    // The end position puts the mover's right edge on the stage's: with w = 240 it is 180 / 240 =
    // 0.75, so the mover covers 180 to 240.
    animator.SetSlideInfo ("mover", 500, 10, 0.0f, y, (w - 60) / static_cast<float> (w), y);
    AnimationClock::TimePoint now{};
    now += std::chrono::hours (1);
    // The clock reads now by reference, so adding to now moves the animator's time without any
    // waiting. It is installed before the animation starts, so that start and frame are measured
    // on the same clock.
    animator.GetClock().Set ([&now]
                             { return now; });
    animator.AnimateLayout (nullptr);
    // The first callback runs at the start time and the second t ms later, so even the 0 ms frame
    // has passed through the animator.
    animator.timerCallback();
    now += std::chrono::milliseconds (t);
    animator.timerCallback();
    // Stops real timer ticks, so nothing moves the element after the wanted frame. The animator
    // ends with this function while the stage keeps the position it reached.
    animator.stopTimer();
    return root;
}

/** An eased step that moves and grows the component, at t ms of 400. */
std::unique_ptr<juce::Component> easedAt (int w, int h, int t)
{
    SmartComponent* mover = nullptr;
    auto root = stage (w, h, mover);
    // Model and generator are declared before the animator so that they outlive it.
    JuceQuorvelLib::DeclarativeUI::FakeParameterModel model;
    JuceQuorvelLib::DeclarativeUI::FakeGenerator generator (model);
    MultipleStepComponentAnimator animator ("eased", root.get(), &generator, 1u);
    MultipleStepComponentAnimator::StepInfo step;
    step.initialX = 0.05f;
    step.initialY = 0.3f;
    step.initialW = 0.2f;
    step.initialH = 0.4f;
    step.finalX = 0.45f;
    step.finalY = 0.1f;
    step.finalW = 0.5f;
    step.finalH = 0.8f;
    step.time = 400.0f;
    // An ease-out cubic follows 1 - (1 - p)^3. At 200 of 400 ms p is 0.5 and the eased part 0.875,
    // so x is 0.05 + 0.4 * 0.875 = 0.4.
    step.easing = Easing::EaseOutCubic;
    step.drawAsImage = false;
    animator.AddStepInfo (mover, step);
    AnimationClock::TimePoint now{};
    now += std::chrono::hours (1);
    animator.GetClock().Set ([&now]
                             { return now; });
    // Called once the step and the clock are in place; the single callback below then produces the
    // frame.
    animator.Animate (1);
    now += std::chrono::milliseconds (t);
    animator.timerCallback();
    animator.stopTimer();
    return root;
}

// The slide's last frame is taken at 501 ms, just past its 500 ms duration, to show the finished
// state.
const Registrar animations ({
    {"Animation timelines", "slide at 0 ms", [] (int w, int h)
     { return slideAt (w, h, 0); }},
    {"Animation timelines", "slide at 125 ms", [] (int w, int h)
     { return slideAt (w, h, 125); }},
    {"Animation timelines", "slide at 250 ms", [] (int w, int h)
     { return slideAt (w, h, 250); }},
    {"Animation timelines", "slide at 375 ms", [] (int w, int h)
     { return slideAt (w, h, 375); }},
    {"Animation timelines", "slide at 501 ms", [] (int w, int h)
     { return slideAt (w, h, 501); }},
    {"Animation timelines", "OutCubic at 0 ms", [] (int w, int h)
     { return easedAt (w, h, 0); }},
    {"Animation timelines", "OutCubic at 100 ms", [] (int w, int h)
     { return easedAt (w, h, 100); }},
    {"Animation timelines", "OutCubic at 200 ms", [] (int w, int h)
     { return easedAt (w, h, 200); }},
    {"Animation timelines", "OutCubic at 300 ms", [] (int w, int h)
     { return easedAt (w, h, 300); }},
    {"Animation timelines", "OutCubic at 400 ms", [] (int w, int h)
     { return easedAt (w, h, 400); }},
});

} // namespace
} // namespace Gallery
} // namespace Quorvel
