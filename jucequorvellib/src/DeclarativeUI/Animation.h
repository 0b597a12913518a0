#pragma once

#include "DeclarativeUI/Easing.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Signals.h"
#include "DeclarativeUI/Slots.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class KnobMover;
class SmartComponent;
struct SShared;

/** Plays a short transition on one component when it is shown or hidden, or
    when a button is switched on or off: numbered PNG frames painted into its
    draw buffer, a fade of its alpha along an easing curve, or both. "show" and
    "hide" may chain a knob mover's sweep. Message thread only. */
class Animation : public ISmartComponentListener
    , public Slots
    , public Signals
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sSignal_AnimationStarted;
    static const std::string sSignal_AnimationEnded;

    /** What the element configures. */
    struct SAnimationAttributes
    {
        int time = 0;
        int steps = 0;
        std::string type;
        std::string imagePath;
        bool reverse = false;
        bool alphaFading = false;
        bool drawAsImage = false;
        float alphaBegin = -1.0f;
        float alphaEnd = -1.0f;
        Easing::EasingType easing = Easing::Linear;
    };

    /** Throws CException for a missing attribute, "nb-step" below 2 and a missing frame file. */
    static SAnimationAttributes GetAnimationAttributes (const rapidxml::xml_node<char>* node, const SShared& shared);
    static Animation* Create (const rapidxml::xml_node<char>* node, const std::string& name, SmartComponent* component,
                              const SShared& shared);

    Animation (const std::string& name, SmartComponent* component, int time, int steps, const std::string& type,
               const std::string& imagePath, bool reverse, float alphaBegin, float alphaEnd,
               Easing::EasingType easing);
    ~Animation() override;

    std::string GetImageName (unsigned index) const;
    void SetEnabled (bool enabled);
    void SetDrawAsImage (bool on) { mDrawAsImage = on; }
    void SetKnobMover (KnobMover* mover) { mKnobMover = mover; }

    bool onSmartComponentSetVisible (SmartComponent* component, bool visible) override;
    void onSmartComponentChanged (SmartComponent* component) override;
    void onSmartComponentDeleted (SmartComponent* component) override;
    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}
    void timerCallback() override;

    int GetCurrentStep() const { return mCurrentStep; }
    SmartComponent* GetComponent() const { return mComponent; }

private:
    void tick();

    bool mEnabled = true;
    SmartComponent* mComponent;
    int mTime;
    int mSteps;
    Easing::EasingType mEasing;
    bool mReverse;
    bool mDrawAsImage = true;
    std::string mType;
    std::string mImagePath;
    float mAlphaBegin;
    float mAlphaEnd;
    bool mInitialised = false;
    /** Visible until told otherwise, so that an on/off animation never hides its button. */
    bool mLastVisibility = true;
    int mCurrentStep = -1;
    KnobMover* mKnobMover = nullptr;
    bool mRestartPending = false;
    SignalOf<void()> mAnimationStarted;
    SignalOf<void()> mAnimationEnded;

    JUCE_DECLARE_NON_COPYABLE (Animation)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
