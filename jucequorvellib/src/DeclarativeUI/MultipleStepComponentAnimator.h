#pragma once

#include "DeclarativeUI/AnimationClock.h"
#include "DeclarativeUI/Easing.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/Signals.h"
#include "DeclarativeUI/Slots.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

/** Moves and resizes components through lists of timed steps, each a
    transition between two rectangles given as fractions of a root component's
    size, along an easing curve. "animate" runs the lists forwards (1) or
    backwards (0); while the bound parameter is on, "animate" places the
    components at their ends at once. Message thread only. */
class MultipleStepComponentAnimator : public DeclarativeUI::ISmartComponentListener
    , public DeclarativeUI::Slots
    , public DeclarativeUI::Signals
    , public DeclarativeUI::IViewControlled
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sSignal_IsRunning;
    static const std::string sSignal_Direction;
    static const std::string sSlot_Animate;

    /** One configured step; rectangles in fractions of the root's size, time in ms. */
    struct StepInfo
    {
        float initialX = 0, initialY = 0, initialW = 0, initialH = 0;
        float finalX = 0, finalY = 0, finalW = 0, finalH = 0;
        float time = 0;
        Easing::EasingType easing = Easing::Linear;
        bool drawAsImage = true;
        bool toFront = false;
    };

    /** The running state of one component; rectangles in pixels of its parent. */
    struct AnimInfo
    {
        int stepIndex = 0;
        int direction = 1;
        float startX = -1, startY = -1, startW = -1, startH = -1;
        float endX = -1, endY = -1, endW = -1, endH = -1;
        float duration = 0;
        Easing::EasingType easing = Easing::Linear;
        DeclarativeUI::AnimationClock::TimePoint lastTick{};
        double elapsed = 0;
        bool running = false;

        void reset();
        /** start + (end - start) * curve(elapsed / duration), truncated and kept from passing end. */
        int computeVal (int durationMs, int start, int end, Easing::EasingType type) const;
        int computeX (int durationMs, Easing::EasingType type) const;
        int computeY (int durationMs, Easing::EasingType type) const;
        int computeW (int durationMs, Easing::EasingType type) const;
        int computeH (int durationMs, Easing::EasingType type) const;
        static int checkVal (int start, int end, int value);
    };

    /** Reads the element: its root ("component"), its parameter and its steps;
        throws CException. */
    static MultipleStepComponentAnimator* Create (const void* node, const std::string& name,
                                                  const DeclarativeUI::SShared& shared);

    MultipleStepComponentAnimator (const std::string& name, DeclarativeUI::SmartComponent* root,
                                   const DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId);
    ~MultipleStepComponentAnimator() override;

    /** Reads the "smartcomponent"/"step" children of the element into the step
        lists; throws CException for an unknown child or component. */
    void ReadSteps (const rapidxml::xml_node<char>& node, const DeclarativeUI::SShared& shared);

    void AddStepInfo (DeclarativeUI::SmartComponent* component, StepInfo step);
    void Animate (int direction);
    void StartAnimate (DeclarativeUI::SmartComponent* component, int direction);
    void SetNextStepAnimInfo (DeclarativeUI::SmartComponent* component, int direction, int index);

    void timerCallback() override;
    void timerAction (DeclarativeUI::SmartComponent* component, AnimInfo& state, const DeclarativeUI::AnimationClock::TimePoint& now);
    void UpdateViewFromModel (unsigned index) override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    /** A deleted component leaves the steps and the running set. */
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* component) override;

    bool IsParameterOn() const { return mParameterOn; }
    DeclarativeUI::AnimationClock& GetClock() { return mClock; }
    const std::map<DeclarativeUI::SmartComponent*, AnimInfo>& GetRunning() const { return mRunning; }

private:
    void applyBounds (DeclarativeUI::SmartComponent* component, int x, int y, int w, int h);

    DeclarativeUI::SmartComponent* mRoot;
    bool mParameterOn = false;
    std::map<DeclarativeUI::SmartComponent*, AnimInfo> mRunning;
    std::map<DeclarativeUI::SmartComponent*, std::vector<StepInfo>> mSteps;
    DeclarativeUI::SignalOf<void (int)> mIsRunning;
    DeclarativeUI::SignalOf<void (int)> mDirection;
    DeclarativeUI::AnimationClock mClock;

    JUCE_DECLARE_NON_COPYABLE (MultipleStepComponentAnimator)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
