/*
 * Plays a run of frames or an alpha fade on one component, driven by a timer. Create checks the
 * XML and builds the object, whose constructor adds itself as a listener to the component and
 * registers the frame images. A visibility or toggle change then resets mCurrentStep and calls
 * tick, which draws one step and restarts the timer until the steps run out. A hide is refused at
 * first and carried out by the last tick, so that the component stays on screen while it plays.
 */
#include "DeclarativeUI/Animation.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "DeclarativeUI/IToggleState.h"
#include "DeclarativeUI/KnobMover.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "QuorvelImageManager.h"

#include "CException.h"
#include "CLog.h"
#include "stlutils.h"
#include "xml/xml_tools.h"

#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string Animation::sTagNode = "animation";
const std::string Animation::sSignal_AnimationStarted = "AnimationStarted";
const std::string Animation::sSignal_AnimationEnded = "AnimationEnded";

Animation::SAnimationAttributes Animation::GetAnimationAttributes (const rapidxml::xml_node<char>* node,
                                                                   const SShared& shared)
{
    SAnimationAttributes attributes;
    const ElementAttributes read (node, shared);
    const auto* type = node->first_attribute ("type");
    check_required_attribute (type, __FILE__, __LINE__, "type", "");
    const auto lenient = read.Leniently();
    attributes.time = lenient.Int ("time-ms");
    attributes.steps = lenient.Int ("nb-step");
    attributes.type = type->value();
    // The fade fraction and the timer period divide by steps - 1.
    if (attributes.steps < 2)
        QUORVEL_THROW ("Invalid nb-step for animation: " + read.Text ("nb-step") + " (at least 2)");
    if (const auto* path = node->first_attribute ("img-path"))
    {
        attributes.imagePath = ReplaceAll (std::string (path->value()), shared.mStringConstants);
        // Frame files count from 1: the path "led" with 3 steps needs led1.png, led2.png and
        // led3.png. Checking them here makes a missing frame fail at load time instead of during a
        // run.
        for (int i = 1; i <= attributes.steps; ++i)
        {
            const std::string file = attributes.imagePath + std::to_string (i) + ".png";
            std::string absolute;
            if (! QuorvelImageManager::GetInstance()->ConvertToAbsolutePath (file, absolute, false, true))
                QUORVEL_THROW ("Can't find image " + file + " for animation. ");
        }
    }
    attributes.reverse = read.Bool ("reverse", attributes.reverse);
    attributes.alphaFading = read.Bool ("alpha-fading", attributes.alphaFading);
    attributes.drawAsImage = read.Bool ("draw-as-image", attributes.drawAsImage);
    // "alpha-fading" only sets the defaults, 0 to 1 for "show" and 1 to 0 for the other types;
    // explicit "alpha-begin" and "alpha-end" values replace them. Without either, both stay at -1,
    // which tick reads as no fade.
    if (attributes.alphaFading)
    {
        const bool show = attributes.type == "show";
        attributes.alphaBegin = show ? 0.0f : 1.0f;
        attributes.alphaEnd = show ? 1.0f : 0.0f;
    }
    attributes.alphaBegin = lenient.Float ("alpha-begin", attributes.alphaBegin);
    attributes.alphaEnd = lenient.Float ("alpha-end", attributes.alphaEnd);
    if (const auto* easing = node->first_attribute ("easing"))
        attributes.easing = Easing::GetEasingType (easing->value());
    return attributes;
}

Animation* Animation::Create (const rapidxml::xml_node<char>* node, const std::string& name,
                              SmartComponent* component, const SShared& shared)
{
    const auto attributes = GetAnimationAttributes (node, shared);
    if (attributes.type == "on" || attributes.type == "off")
    {
        if (dynamic_cast<IToggleState*> (component) == nullptr)
            QUORVEL_THROW (name + " should be a button to have access to type on or off");
    }
    else if (attributes.type != "show" && attributes.type != "hide")
        QUORVEL_THROW ("Type not known for animation " + name + ". Enabled are show or hide");
    if (component == nullptr)
        QUORVEL_THROW ("Animation " + name + " has no component");
    auto animation = std::make_unique<Animation> (name, component, attributes.time, attributes.steps, attributes.type,
                                                  attributes.imagePath, attributes.reverse, attributes.alphaBegin,
                                                  attributes.alphaEnd, attributes.easing);
    // This call is needed even for the default: the attribute starts as false, but the member
    // starts as true.
    animation->SetDrawAsImage (attributes.drawAsImage);
    if (const auto* mover = node->first_attribute ("knob-mover"))
    {
        // The mover must already be among the shared listeners, so it has to be created before
        // this animation. A listener of another class casts to null, which the later checks treat
        // as having no mover.
        const auto found = shared.mListeners.find (mover->value());
        if (found == shared.mListeners.end())
            QUORVEL_THROW ("Knob mover " + std::string (mover->value()) + " not found.");
        animation->SetKnobMover (dynamic_cast<KnobMover*> (found->second));
    }
    return animation.release();
}

Animation::Animation (const std::string& name, SmartComponent* component, int time, int steps,
                      const std::string& type, const std::string& imagePath, bool reverse, float alphaBegin,
                      float alphaEnd, Easing::EasingType easing)
    : ISmartComponentListener (name)
    , mComponent (component)
    , mTime (time)
    , mSteps (steps)
    , mEasing (easing)
    , mReverse (reverse)
    , mType (type)
    , mImagePath (imagePath)
    , mAlphaBegin (alphaBegin)
    , mAlphaEnd (alphaEnd)
{
    mComponent->AddListener (this);
    for (int i = 1; i <= mSteps && ! mImagePath.empty(); ++i)
    {
        // In reverse the files swap but the keys do not: with 5 steps, key 0 holds file 5 and key
        // 4 holds file 1. tick can therefore count upwards in both directions.
        const int number = mReverse ? mSteps + 1 - i : i;
        const std::string key = GetImageName (static_cast<unsigned> (i - 1));
        mComponent->AddImage (key, mImagePath + std::to_string (number) + ".png", true);
        mComponent->GetImage (key);
    }
    RegisterSignal (sSignal_AnimationStarted, e_void_void, &mAnimationStarted);
    RegisterSignal (sSignal_AnimationEnded, e_void_void, &mAnimationEnded);
}

Animation::~Animation()
{
    stopTimer();
    // The pointer is null once the component has been deleted, and then there is no listener list
    // left to leave.
    if (mComponent != nullptr)
        mComponent->RemoveListener (this);
}

// The listener name is part of the key, so animations with different names can keep their frames
// on the same component.
std::string Animation::GetImageName (unsigned index) const
{
    return mListenerName + "img-path" + std::to_string (index);
}

// Passes the state on to the knob mover as well. A run already in progress is not stopped.
void Animation::SetEnabled (bool enabled)
{
    mEnabled = enabled;
    if (mKnobMover != nullptr)
        mKnobMover->SetEnabled (enabled);
}

bool Animation::onSmartComponentSetVisible (SmartComponent* component, bool visible)
{
    if (! mEnabled)
        return true;
    // The first notification only records the starting state and lets it take effect without a
    // transition.
    if (! mInitialised)
    {
        mInitialised = true;
        mLastVisibility = visible;
        return true;
    }
    // A repeated request is refused, so it neither restarts the run nor cuts short a hide that is
    // still playing.
    if (visible == mLastVisibility)
        return false;
    mAnimationStarted();
    mLastVisibility = visible;
    logger().buildLog ("gui", 2, "I'm visible ", visible, " :", component->getName().toStdString(), " for animation ",
                       mListenerName);
    mCurrentStep = 0;
    // A run in the other direction may still be active; its timer must not go on ticking into the
    // new one.
    stopTimer();
    if (visible)
    {
        // The component has to be on screen before the first frame. The qualified call runs JUCE's
        // own setVisible and bypasses an override in the component's class.
        component->juce::Component::setVisible (true);
        if (mType == "show")
        {
            if (mDrawAsImage)
                component->DrawAsImage (true);
            tick();
            return false;
        }
        return mType == "hide";
    }
    if (mType != "hide")
        return true;
    if (mDrawAsImage)
        component->DrawAsImage (true);
    // The knob sweep comes before the hide frames. The timer serves here as a single delay as long
    // as the sweep, and mRestartPending tells tick that this delay has ended.
    if (mKnobMover != nullptr && mKnobMover->IsEnabled())
    {
        mKnobMover->SetType ("hide");
        mKnobMover->LaunchAnimator();
        startTimer (std::max (1, mKnobMover->GetTimeMs()));
        mRestartPending = true;
        return false;
    }
    tick();
    return false;
}

void Animation::onSmartComponentChanged (SmartComponent* component)
{
    const auto* button = dynamic_cast<const IToggleState*> (component);
    if (button == nullptr)
        return;
    const bool on = button->GetToggleState();
    // Only the matching edge plays: an "on" animation ignores switching off, and an "off"
    // animation ignores switching on.
    if ((on && mType == "on") || (! on && mType == "off"))
    {
        mCurrentStep = 0;
        stopTimer();
        tick();
    }
}

// Clearing the pointer keeps tick and the destructor from touching the deleted component.
void Animation::onSmartComponentDeleted (SmartComponent*)
{
    stopTimer();
    mComponent = nullptr;
}

void Animation::timerCallback()
{
    tick();
}

void Animation::tick()
{
    if (mComponent == nullptr)
        return;
    // Ends the delay set up for the knob sweep; the code below then draws step 0 and starts the
    // timer with the frame period.
    if (mRestartPending)
    {
        mRestartPending = false;
        stopTimer();
    }
    if (mCurrentStep >= mSteps)
    {
        mCurrentStep = -1;
        if (mDrawAsImage)
            mComponent->DrawAsImage (false);
        stopTimer();
        // The hide was refused when it was requested, so the component leaves the screen only
        // here, after its last step.
        if (! mLastVisibility)
            mComponent->juce::Component::setVisible (false);
        mComponent->ResetDrawBuffers();
        mComponent->repaint();
        mAnimationEnded();
        // For a show the order is the reverse of a hide: the knob sweep follows the frames.
        if (mLastVisibility && mKnobMover != nullptr && mKnobMover->IsEnabled())
        {
            mKnobMover->SetType ("show");
            mKnobMover->LaunchAnimator();
        }
        return;
    }
    if (mAlphaBegin >= 0.0f && mAlphaEnd >= 0.0f)
    {
        // With 5 steps, a fade from 0 to 1 gives 0, 0.25, 0.5, 0.75 and 1 before easing. The
        // easing is applied to the alpha value itself, not to the progress.
        const float a = mAlphaBegin
            + (mAlphaEnd - mAlphaBegin) * (static_cast<float> (mCurrentStep) / static_cast<float> (mSteps - 1));
        mComponent->setAlpha (Easing::ApplyEasing (mEasing, a));
    }
    if (! mImagePath.empty() && ! mDrawAsImage)
    {
        // A fresh buffer per frame, so a transparent frame does not show the one before.
        if (auto* graphics = mComponent->GetGraphicsForPaint())
            if (const auto* image = mComponent->GetImage (GetImageName (static_cast<unsigned> (mCurrentStep))))
                graphics->drawImage (*image, 0, 0, mComponent->getWidth(), mComponent->getHeight(), 0, 0,
                                     image->getWidth(), image->getHeight());
    }
    mComponent->repaint();
    ++mCurrentStep;
    // 200 ms and 5 steps give a period of 200 / 4 = 50 ms: the last step is drawn about 200 ms
    // after the first, and the tick after it ends the run. The lower limit of 1 covers a time
    // shorter than steps - 1, where the division gives 0.
    startTimer (std::max (1, mTime / (mSteps - 1)));
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
