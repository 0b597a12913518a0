#pragma once

#include "DeclarativeUI/ISliderState.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Signals.h"
#include "DeclarativeUI/Slots.h"
#include "DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
struct SShared;

/** A painted copy of a slider whose value travels on its own; the real slider
    and its parameter are never touched. */
class FakeSlider : public SmartComponent
{
public:
    /** slider is a component that is an ISliderState. */
    explicit FakeSlider (SmartComponent* slider);
    ~FakeSlider() override;

    /** The real slider's value of its first parameter; 0.5 without one. */
    float GetValue() const;
    void SetBoundsFromSlider();
    void UpdateBoundsIfNeeded();
    void cpaint (juce::Graphics& g) const override;
    /** The 1-based strip frame the current value shows, for f frames. */
    static int FrameFor (int frames, float value);

    float mTargetValue = 0.0f;
    float mStartValue = 1.0f;
    float mCurrentValue = 1.0f;
    SmartComponent* mSlider;
};

/** A painted copy of a component (without its children) whose alpha fades. */
class FakeComponent : public SmartComponent
{
public:
    explicit FakeComponent (SmartComponent* component);
    ~FakeComponent() override;
    void SetBoundsFromComponent();
    void UpdateBoundsIfNeeded();
    void cpaint (juce::Graphics& g) const override;

    SmartComponent* mComponent;
};

/** Plays a short fake knob sweep over a panel: copies of the listed knobs
    travel between the middle and their real values ("show" from the middle,
    "hide" back to it) while copies of the listed components fade, in an overlay
    root that is visible only during the sweep. Message thread only. */
class KnobMover : public ISmartComponentListener
    , public Slots
    , public Signals
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sSlot_StartAnimation;

    /** Throws CException for a missing attribute and for "nb-step" below 1. */
    static std::pair<int, int> GetAttributes (const rapidxml::xml_node<char>* node, const SShared& shared);
    static KnobMover* Create (const rapidxml::xml_node<char>* node, const std::string& name, SmartComponent* root,
                              const SShared& shared);

    KnobMover (const std::string& name, SmartComponent* root, int timeMs, int steps);
    ~KnobMover() override;

    /** Reads the "knob" and "smartcomponent" children and makes their copies. */
    void GetComponents (const rapidxml::xml_node<char>* node, const SShared& shared);
    /** "show" or "hide"; anything else throws CException. */
    void SetType (const std::string& type);
    void LaunchAnimator();
    void timerCallback() override;
    void onSmartComponentDeleted (SmartComponent* component) override;
    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}

    void SetEnabled (bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }
    int GetTimeMs() const { return mTime; }
    int GetCounter() const { return mCounter; }
    SmartComponent* GetRoot() const { return mRoot; }
    const std::vector<std::unique_ptr<FakeSlider>>& GetFakeSliders() const { return mFakeSliders; }
    const std::vector<std::unique_ptr<FakeComponent>>& GetFakeComponents() const { return mFakeComponents; }

private:
    void forgetEverything();

    bool mEnabled = true;
    SmartComponent* mRoot;
    int mTime;
    int mSteps;
    std::string mType = "show";
    std::vector<std::unique_ptr<FakeSlider>> mFakeSliders;
    std::vector<std::unique_ptr<FakeComponent>> mFakeComponents;
    /** The real widgets and the root, listened to so that a deletion drops the copies. */
    std::vector<SmartComponent*> mWatched;
    int mCounter = 0;

    JUCE_DECLARE_NON_COPYABLE (KnobMover)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
