/*
 * Drives the timed movement of components between rectangles scaled from a root component's size.
 * Create reads the steps from XML into one list per component; Animate then starts, reverses or
 * directly places each listed component and runs the first tick itself. From there a timer tick
 * advances each entry of the running map, applies its interpolated bounds and moves on to the
 * neighbouring step once the time is used up. Entries stay in that map until no component moves,
 * which is how a second Animate during a run knows to turn round instead of starting over.
 */
#include "DeclarativeUI/MultipleStepComponentAnimator.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include "CException.h"
#include "math/ArithmeticExpression.h"
#include "stlutils.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

const std::string MultipleStepComponentAnimator::sTagNode = "ms-component-animator";
// Carries 1 for each entry on each tick and 0 once when the run ends, so a follower must accept
// repeated 1s, and a 1 just before the final 0.
const std::string MultipleStepComponentAnimator::sSignal_IsRunning = "mscompanim_isrunning";
const std::string MultipleStepComponentAnimator::sSignal_Direction = "mscompanim_direction";
const std::string MultipleStepComponentAnimator::sSlot_Animate = "animate";

namespace
{
// An absent attribute counts as 0, so a step that leaves out its final width shrinks to nothing
// rather than keeping its size.
float expressionOr (const XmlNode& node, const char* name, const std::map<std::string, double>& constants)
{
    const auto* attribute = node.first_attribute (name);
    if (attribute == nullptr)
        return 0.0f;
    return static_cast<float> (ArithmeticExpression (attribute->value()).evaluate (constants));
}

/** About eleven days, far beyond any animation. */
constexpr float kLongestStepMs = 1.0e9f;

// Drops the fraction towards zero: 12.9 becomes 12 and -0.5 becomes 0. The value must fit an int.
int truncated (float value)
{
    return static_cast<int> (value);
}
} // namespace

//==============================================================================
void MultipleStepComponentAnimator::AnimInfo::reset()
{
    // The step index, direction and last tick keep their old values; only the cleared running flag
    // tells that the entry is finished.
    startX = startY = startW = startH = -1;
    endX = endY = endW = endH = -1;
    duration = 0;
    easing = Easing::Linear;
    elapsed = 0;
    running = false;
}

int MultipleStepComponentAnimator::AnimInfo::computeVal (int durationMs, int start, int end,
                                                         Easing::EasingType type) const
{
    // A step of no length is at its end at once, instead of dividing by zero.
    const float t = durationMs <= 0 ? 1.0f : static_cast<float> (elapsed) / static_cast<float> (durationMs);
    // With start 100, end 200 and a curve value of 0.25 this gives 125. The tick that ends a step
    // usually comes late, so t can exceed 1 and the result is bounded afterwards.
    const float v = static_cast<float> (start) + static_cast<float> (end - start) * Easing::ApplyEasing (type, t);
    return checkVal (start, end, static_cast<int> (v));
}

int MultipleStepComponentAnimator::AnimInfo::computeX (int d, Easing::EasingType type) const
{
    return computeVal (d, truncated (startX), truncated (endX), type);
}
int MultipleStepComponentAnimator::AnimInfo::computeY (int d, Easing::EasingType type) const
{
    return computeVal (d, truncated (startY), truncated (endY), type);
}
int MultipleStepComponentAnimator::AnimInfo::computeW (int d, Easing::EasingType type) const
{
    return computeVal (d, truncated (startW), truncated (endW), type);
}
int MultipleStepComponentAnimator::AnimInfo::computeH (int d, Easing::EasingType type) const
{
    return computeVal (d, truncated (startH), truncated (endH), type);
}

// The comparison depends on the direction of travel: from 100 to 200 a value of 210 becomes 200,
// from 200 to 100 a value of 90 becomes 100. Only the end is bounded; a curve that dips behind the
// start passes through.
int MultipleStepComponentAnimator::AnimInfo::checkVal (int start, int end, int value)
{
    return end >= start ? std::min (value, end) : std::max (value, end);
}

//==============================================================================
MultipleStepComponentAnimator::MultipleStepComponentAnimator (
    const std::string& name, SmartComponent* root, const DeclarativeUI::IParameterControllerGenerator* generator,
    unsigned paramId)
    : DeclarativeUI::ISmartComponentListener (name)
    , DeclarativeUI::IViewControlled (generator, paramId, nullptr)
    , mRoot (root)
{
    RegisterSignal (sSignal_IsRunning, DeclarativeUI::e_void_int, &mIsRunning);
    RegisterSignal (sSignal_Direction, DeclarativeUI::e_void_int, &mDirection);
    // The slot's argument is the direction, 1 for forwards and 0 for backwards.
    RegisterSlot (sSlot_Animate, std::function<void (int)> ([this] (int direction)
                                                            { Animate (direction); }));
}

MultipleStepComponentAnimator* MultipleStepComponentAnimator::Create (const void* nodePointer, const std::string& name,
                                                                      const DeclarativeUI::SShared& shared)
{
    const auto* node = static_cast<const XmlNode*> (nodePointer);
    // This root only supplies the size that fractions are multiplied by. The components to move
    // are looked up from the shared root, even when "component" names another one here.
    SmartComponent* root = shared.mRootComponent;
    if (const auto* component = node->first_attribute ("component"))
    {
        root = shared.mRootComponent != nullptr ? shared.mRootComponent->GetChild (component->value(), true, 0)
                                                : nullptr;
        if (root == nullptr)
            QUORVEL_THROW ("The Animator root component " + std::string (component->value()) + " has not been found.");
    }
    const auto parameter = GetParameterAttribute (node, name, shared);
    if (parameter.id < 0)
        QUORVEL_THROW ("[MultipleStepComponentAnimator] " + name + " needs a parameter");
    // Held by a unique_ptr while the steps are read, because ReadSteps can throw; the caller owns
    // the pointer only after release.
    auto animator = std::make_unique<MultipleStepComponentAnimator> (name, root, shared.mParamControllerGenerator,
                                                                     static_cast<unsigned> (parameter.id));
    animator->ReadSteps (*node, shared);
    return animator.release();
}

MultipleStepComponentAnimator::~MultipleStepComponentAnimator()
{
    stopTimer();
    // Deleted components have already left the map, so each key here still points to a live
    // component that holds this listener.
    for (auto& [component, steps] : mSteps)
        component->RemoveListener (this);
}

void MultipleStepComponentAnimator::onSmartComponentDeleted (SmartComponent* component)
{
    // Both maps are keyed by the raw pointer, so both must forget it: a later tick or the
    // destructor would otherwise use a dead component.
    mSteps.erase (component);
    mRunning.erase (component);
}

void MultipleStepComponentAnimator::ReadSteps (const XmlNode& node, const DeclarativeUI::SShared& shared)
{
    for (auto* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        // XML comments and text between the elements are passed over; an element of another name
        // is an error.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string childName = child->name();
        if (childName != "smartcomponent")
            QUORVEL_THROW ("[MultipleStepComponentAnimator] Unknown node " + childName);
        const auto* title = child->first_attribute ("title");
        for (auto* stepNode = child->first_node ("step"); stepNode != nullptr; stepNode = stepNode->next_sibling ("step"))
        {
            // The defaults of StepInfo stand in for missing attributes: linear easing, drawn as an
            // image, not brought to the front.
            StepInfo step;
            const ElementAttributes read (stepNode, AttributeText (title), shared);
            const auto* time = stepNode->first_attribute ("time-ms");
            // Held below the int range: each tick counts the step in whole milliseconds.
            step.time = std::clamp (read.Leniently().Float ("time-ms", step.time), -kLongestStepMs, kLongestStepMs);
            if (const auto* easing = stepNode->first_attribute ("easing"))
                step.easing = Easing::GetEasingType (easing->value());
            const auto& constants = shared.mDoubleConstants;
            step.initialX = expressionOr (*stepNode, "initial-pos-x", constants);
            step.initialY = expressionOr (*stepNode, "initial-pos-y", constants);
            step.initialW = expressionOr (*stepNode, "initial-width", constants);
            step.initialH = expressionOr (*stepNode, "initial-height", constants);
            step.finalX = expressionOr (*stepNode, "final-pos-x", constants);
            step.finalY = expressionOr (*stepNode, "final-pos-y", constants);
            step.finalW = expressionOr (*stepNode, "final-width", constants);
            step.finalH = expressionOr (*stepNode, "final-height", constants);
            step.toFront = read.Bool ("to-front", step.toFront);
            step.drawAsImage = read.Bool ("draw-as-image", step.drawAsImage);
            // A step without "time-ms", or under an element without "title", is read and then
            // dropped without an error.
            if (title == nullptr || time == nullptr)
                continue;
            // String constants are replaced in the title before the lookup, so one layout text can
            // address differently named components.
            const std::string name = ReplaceAll (std::string (title->value()), shared.mStringConstants);
            auto* component = shared.mRootComponent != nullptr ? shared.mRootComponent->GetChild (name, true, 0)
                                                               : nullptr;
            if (component == nullptr)
                QUORVEL_THROW ("[MultipleStepComponentAnimator] Unknown component " + name);
            AddStepInfo (component, step);
        }
    }
}

void MultipleStepComponentAnimator::AddStepInfo (SmartComponent* component, StepInfo step)
{
    // Listened to, so that a tick never reaches a component that is gone.
    if (mSteps.count (component) == 0)
        component->AddListener (this);
    // Steps play in document order, and two elements that name the same component add to one list.
    mSteps[component].push_back (step);
}

void MultipleStepComponentAnimator::Animate (int direction)
{
    // The timer rests while the entries are set up. The direction is signalled before the first
    // running signal, and the direct call to timerCallback shows the first frame without waiting
    // for an interval.
    stopTimer();
    for (auto& [component, steps] : mSteps)
        StartAnimate (component, direction);
    mDirection (direction);
    timerCallback();
}

void MultipleStepComponentAnimator::StartAnimate (SmartComponent* component, int direction)
{
    const auto& steps = mSteps[component];
    if (steps.empty())
        return;
    // With the parameter on, nothing is timed: forwards takes the final rectangle of the last
    // step, backwards the initial rectangle of the first. For a root 800 wide, a final x of 0.25
    // and width of 0.5 give x 200 and width 400.
    if (mParameterOn)
    {
        if (mRoot == nullptr)
            return;
        const auto& step = direction != 0 ? steps.back() : steps.front();
        const float W = static_cast<float> (mRoot->getWidth()), H = static_cast<float> (mRoot->getHeight());
        const bool last = direction != 0;
        const float x = (last ? step.finalX : step.initialX) * W, y = (last ? step.finalY : step.initialY) * H;
        const float w = (last ? step.finalW : step.initialW) * W, h = (last ? step.finalH : step.initialH) * H;
        if (step.toFront)
            component->toFront (false);
        applyBounds (component, truncated (x), truncated (y), truncated (w), truncated (h));
        return;
    }
    const auto found = mRunning.find (component);
    if (found != mRunning.end())
    {
        auto& state = found->second;
        // A component that finished its list while others still move keeps its entry, and stays
        // where it is until the whole run is over.
        if (! state.running)
            return;
        // Turns the current step round in place. The step index is kept, so a component reversed
        // in step 1 of a forward run goes on to step 0.
        state.direction = 1 - state.direction;
        std::swap (state.startX, state.endX);
        std::swap (state.startY, state.endY);
        std::swap (state.startW, state.endW);
        std::swap (state.startH, state.endH);
        // The time already spent becomes the time left: 100 ms into a 400 ms step, the way back
        // starts at 300 and needs another 100.
        state.elapsed = state.duration - state.elapsed;
        return;
    }
    // The first step's flag decides for the whole list and in both directions; SetNextStepAnimInfo
    // reads the same flag to switch the image off at the end.
    if (steps.front().drawAsImage)
        component->DrawAsImage (true);
    // Starts one place outside the list, since SetNextStepAnimInfo moves the index before using
    // it. With three steps, -1 becomes 0 going forwards and 3 becomes 2 going backwards.
    SetNextStepAnimInfo (component, direction, direction == 1 ? -1 : static_cast<int> (steps.size()));
}

// Loads the step next to index into the component's entry, or marks the entry finished when the
// list is used up or there is no root to scale by. On a tick the key already exists, so the map
// being walked in timerCallback gains no entry.
void MultipleStepComponentAnimator::SetNextStepAnimInfo (SmartComponent* component, int direction, int index)
{
    const auto& steps = mSteps[component];
    index += direction == 1 ? 1 : -1;
    auto& state = mRunning[component];
    if (index >= 0 && index < static_cast<int> (steps.size()) && mRoot != nullptr)
    {
        const auto& step = steps[static_cast<std::size_t> (index)];
        const float W = static_cast<float> (mRoot->getWidth()), H = static_cast<float> (mRoot->getHeight());
        const bool backwards = direction == 0;
        state.stepIndex = index;
        state.direction = direction;
        // Going backwards swaps the two rectangles of the step, so that it plays from final to
        // initial.
        state.startX = (backwards ? step.finalX : step.initialX) * W;
        state.startY = (backwards ? step.finalY : step.initialY) * H;
        state.startW = (backwards ? step.finalW : step.initialW) * W;
        state.startH = (backwards ? step.finalH : step.initialH) * H;
        state.endX = (backwards ? step.initialX : step.finalX) * W;
        state.endY = (backwards ? step.initialY : step.finalY) * H;
        state.endW = (backwards ? step.initialW : step.finalW) * W;
        state.endH = (backwards ? step.initialH : step.finalH) * H;
        if (step.toFront)
            component->toFront (false);
        state.duration = step.time;
        state.easing = step.easing;
        // An empty time point means "not ticked yet"; the next tick puts its own time here, so the
        // step starts with nothing elapsed.
        state.lastTick = {};
        state.elapsed = 0;
        state.running = true;
        return;
    }
    state.reset();
    if (! steps.empty() && steps.front().drawAsImage)
        component->DrawAsImage (false);
}

void MultipleStepComponentAnimator::timerCallback()
{
    // Also reached when Animate placed the components at once and created no entry; no running
    // signal is sent then.
    if (mRunning.empty())
    {
        // Its components were deleted while they moved.
        stopTimer();
        return;
    }
    const auto now = mClock.Now();
    bool anyRunning = false;
    for (auto& [component, state] : mRunning)
    {
        if (state.lastTick == DeclarativeUI::AnimationClock::TimePoint{})
            state.lastTick = now;
        timerAction (component, state, now);
        // Sets the next tick 40 ms ahead, about 25 frames a second. Progress is measured by the
        // clock, so a late tick makes a bigger move rather than a longer animation.
        startTimer (40);
        mIsRunning (1);
        anyRunning = anyRunning || state.running;
    }
    if (anyRunning)
        return;
    // Cleared only when no entry runs any more. Left in place, finished entries would make the
    // next Animate return early instead of starting afresh.
    mRunning.clear();
    stopTimer();
    mIsRunning (0);
}

void MultipleStepComponentAnimator::timerAction (SmartComponent* component, AnimInfo& state,
                                                 const DeclarativeUI::AnimationClock::TimePoint& now)
{
    if (! state.running)
        return;
    state.elapsed += static_cast<double> (DeclarativeUI::AnimationClock::WholeMs (state.lastTick, now));
    state.lastTick = now;
    const int duration = static_cast<int> (state.duration);
    // The bounds are applied before the step can advance, because SetNextStepAnimInfo overwrites
    // the rectangles and the end position would not be shown.
    if (state.startX != state.endX || state.startY != state.endY)
    {
        applyBounds (component, state.computeX (duration, state.easing), state.computeY (duration, state.easing),
                     state.computeW (duration, state.easing), state.computeH (duration, state.easing));
        component->repaint();
    }
    // A step of no length ends on its first tick.
    if (state.elapsed > state.duration || state.duration <= 0)
        SetNextStepAnimInfo (component, state.direction, state.stepIndex);
}

void MultipleStepComponentAnimator::applyBounds (SmartComponent* component, int x, int y, int w, int h)
{
    component->setBounds (x, y, w, h);
    // The root is given the same pixel bounds, so that its record of the child follows the move.
    if (mRoot != nullptr)
        mRoot->UpdateChildRelBounds (component, x, y, w, h);
}

void MultipleStepComponentAnimator::UpdateViewFromModel (unsigned index)
{
    const float value = juce::jlimit (0.0f, 1.0f, GetParameterController (index)->GetValue());
    // Any value above 0 counts as on. The flag is read when Animate starts; a tick doesn't look at
    // it.
    mParameterOn = value > 0.0f;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
