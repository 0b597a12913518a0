/*
 * Animates painted copies of knobs and components over a panel while the real ones stay untouched.
 * Create reads the XML, builds the mover and lets GetComponents find the real components and add a
 * copy of each to the hidden overlay root. LaunchAnimator sets start and target values, shows the
 * overlay and starts the timer; timerCallback then moves values and alphas step by step and hides
 * the overlay at the end. The copies hold plain pointers to the real components, so the mover
 * listens to these and drops every copy when one is deleted.
 */
#include "DeclarativeUI/KnobMover.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "DeclarativeUI/SShared.h"

#include "CException.h"
#include "stlutils.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string KnobMover::sTagNode = "knob-mover";
const std::string KnobMover::sSlot_StartAnimation = "StartAnimation";

namespace
{
const std::string kImageKey = "image";

const ISliderState* sliderStateOf (const SmartComponent* component)
{
    return dynamic_cast<const ISliderState*> (component);
}
} // namespace

//==============================================================================
FakeSlider::FakeSlider (SmartComponent* slider)
    : SmartComponent ("Fake " + slider->getName().toStdString())
    , mSlider (slider)
{
}

FakeSlider::~FakeSlider() = default;

// With the fallback both ends of the sweep are 0.5, so such a copy stays still.
float FakeSlider::GetValue() const
{
    const auto* state = sliderStateOf (mSlider);
    return state != nullptr ? state->GetValue (0) : 0.5f;
}

// getBounds is relative to the parent, so the copy covers the real slider only where the overlay
// root and the slider's parent share the same origin.
void FakeSlider::SetBoundsFromSlider()
{
    if (mSlider != nullptr)
        setBounds (mSlider->getBounds());
}

void FakeSlider::UpdateBoundsIfNeeded()
{
    if (mSlider != nullptr && mSlider->getBounds() != getBounds())
        setBounds (mSlider->getBounds());
}

// Splits the range 0 to 1 into equal parts, one per frame. With 128 frames, 0.5 gives min(127, 64)
// + 1 = 65, and the min keeps 1.0 at frame 128 instead of 129. Without frames the answer is 1, so
// a knob still asks for a first image.
int FakeSlider::FrameFor (int frames, float value)
{
    if (frames <= 0)
        return 1;
    return std::min (frames - 1, static_cast<int> (static_cast<float> (frames) * value)) + 1;
}

void FakeSlider::cpaint (juce::Graphics& g) const
{
    const auto* state = sliderStateOf (mSlider);
    if (state == nullptr)
        return;
    const int style = state->GetStyle();
    const int frames = state->GetNbFrames();
    const bool fader = style == ISliderState::kVerticalFader || style == ISliderState::kHorizontalFader;
    if (style == ISliderState::kRotaryKnob || (fader && frames > 0))
    {
        const auto frame = mSlider->GetImageFromStrip (kImageKey, static_cast<unsigned> (FrameFor (frames, mCurrentValue)));
        if (frame.isValid())
            g.drawImage (frame, getLocalBounds().toFloat());
        return;
    }
    if (! fader)
        return;
    const juce::Image* image = mSlider->GetImage (kImageKey);
    if (image == nullptr || ! image->isValid())
        return;
    const int w = getWidth(), h = getHeight();
    if (style == ISliderState::kVerticalFader)
    {
        const int cursorHeight = static_cast<int> (static_cast<float> (image->getHeight()) * static_cast<float> (w)
                                                   / static_cast<float> (image->getWidth()));
        // Value 1 is at the top. The travel leaves out the cursor's own height, so the cursor
        // stays inside for values from 0 to 1: with h 100, a cursor of 20 and a value of 0.25, y
        // is 80 * 0.75 = 60.
        const int y = static_cast<int> (static_cast<float> (h - cursorHeight) * (1.0f - mCurrentValue));
        g.drawImage (*image, 0, y, w, cursorHeight, 0, 0, image->getWidth(), image->getHeight());
    }
    else
    {
        const int cursorWidth = static_cast<int> (static_cast<float> (image->getWidth()) * static_cast<float> (h)
                                                  / static_cast<float> (image->getHeight()));
        const int x = static_cast<int> (static_cast<float> (w - cursorWidth) * mCurrentValue);
        g.drawImage (*image, x, 0, cursorWidth, h, 0, 0, image->getWidth(), image->getHeight());
    }
}

FakeComponent::FakeComponent (SmartComponent* component)
    : SmartComponent ("Fake " + component->getName().toStdString())
    , mComponent (component)
{
}

FakeComponent::~FakeComponent() = default;

void FakeComponent::SetBoundsFromComponent()
{
    if (mComponent != nullptr)
        setBounds (mComponent->getBounds());
}

void FakeComponent::UpdateBoundsIfNeeded()
{
    if (mComponent != nullptr && mComponent->getBounds() != getBounds())
        setBounds (mComponent->getBounds());
}

// Runs the real component's own painting in the copy's graphics, so the drawing fits only while
// both have the same size.
void FakeComponent::cpaint (juce::Graphics& g) const
{
    if (mComponent != nullptr)
        mComponent->cpaint (g);
}

//==============================================================================
std::pair<int, int> KnobMover::GetAttributes (const rapidxml::xml_node<char>* node, const SShared& shared)
{
    const ElementAttributes read (node, shared);
    const int time = read.Leniently().Int ("time-ms");
    const int stepCount = read.Leniently().Int ("nb-step");
    // The timer period is time / steps: a count below one has no meaning.
    if (stepCount < 1)
        QUORVEL_THROW ("Invalid nb-step for knob mover: " + read.Text ("nb-step") + " (at least 1)");
    return {time, stepCount};
}

// The unique_ptr matters because GetComponents can throw: the half-built mover is then destroyed,
// and its destructor removes the listeners already added. On success the caller owns the result.
KnobMover* KnobMover::Create (const rapidxml::xml_node<char>* node, const std::string& name, SmartComponent* root,
                              const SShared& shared)
{
    const auto [time, steps] = GetAttributes (node, shared);
    auto mover = std::make_unique<KnobMover> (name, root, time, steps);
    mover->GetComponents (node, shared);
    return mover.release();
}

// Steps are raised to at least 1 because LaunchAnimator and timerCallback divide by them, and this
// constructor can be called without GetAttributes.
KnobMover::KnobMover (const std::string& name, SmartComponent* root, int timeMs, int steps)
    : ISmartComponentListener (name)
    , mRoot (root)
    , mTime (timeMs)
    , mSteps (std::max (1, steps))
{
    RegisterSlot (sSlot_StartAnimation, std::function<void()> ([this]
                                                               { LaunchAnimator(); }));
    if (mRoot != nullptr)
    {
        mRoot->AddListener (this);
        mWatched.push_back (mRoot);
    }
}

KnobMover::~KnobMover()
{
    stopTimer();
    for (auto* watched : mWatched)
        watched->RemoveListener (this);
    mFakeSliders.clear();
    mFakeComponents.clear();
}

void KnobMover::GetComponents (const rapidxml::xml_node<char>* node, const SShared& shared)
{
    for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string childName = child->name();
        if (childName != "knob" && childName != "smartcomponent")
            QUORVEL_THROW ("[Fake Animator] Unknown node " + childName);
        const auto* title = child->first_attribute ("title");
        check_required_attribute (title, __FILE__, __LINE__, "title", "");
        const std::string name = ReplaceAll (std::string (title->value()), shared.mStringConstants);
        // Names are looked up from the shared root component, not from the overlay root. A knob
        // must also be an ISliderState, or its value and style could not be read.
        auto* component = shared.mRootComponent != nullptr ? shared.mRootComponent->GetChild (name, true, 0) : nullptr;
        if (component == nullptr || (childName == "knob" && sliderStateOf (component) == nullptr))
            QUORVEL_THROW ("The child component " + name + " has not been found.");
        if (childName == "knob")
            mFakeSliders.push_back (std::make_unique<FakeSlider> (component));
        else
            mFakeComponents.push_back (std::make_unique<FakeComponent> (component));
        component->AddListener (this);
        mWatched.push_back (component);
    }
    if (mRoot == nullptr)
        return;
    for (auto& fake : mFakeSliders)
    {
        fake->SetBoundsFromSlider();
        mRoot->addChildComponent (fake.get());
        fake->setVisible (false);
    }
    for (auto& fake : mFakeComponents)
    {
        fake->SetBoundsFromComponent();
        mRoot->addChildComponent (fake.get());
        fake->setVisible (false);
    }
    mRoot->setVisible (false);
}

void KnobMover::SetType (const std::string& type)
{
    if (type != "show" && type != "hide")
        QUORVEL_THROW ("Type not known for knob mover. Enabled are show or hide");
    mType = type;
}

void KnobMover::LaunchAnimator()
{
    if (! mEnabled || mRoot == nullptr)
        return;
    mRoot->setVisible (true);
    const bool show = mType == "show";
    if (! show && mType != "hide")
        return;
    for (auto& fake : mFakeSliders)
    {
        // Read at launch, so the sweep uses the slider's present value. For a knob at 0.8, show
        // runs from 0.5 to 0.8 and hide from 0.8 to 0.5.
        const float value = fake->GetValue();
        fake->mStartValue = fake->mCurrentValue = show ? 0.5f : value;
        fake->mTargetValue = show ? value : 0.5f;
    }
    for (auto& fake : mFakeSliders)
    {
        fake->UpdateBoundsIfNeeded();
        fake->setVisible (true);
    }
    for (auto& fake : mFakeComponents)
    {
        fake->UpdateBoundsIfNeeded();
        fake->setVisible (true);
        fake->setAlpha (show ? 0.0f : 1.0f);
    }
    // The period is in whole milliseconds: 500 ms in 30 steps gives 16. A time shorter than the
    // step count would give 0 and is raised to 1.
    startTimer (std::max (1, mTime / mSteps));
}

void KnobMover::timerCallback()
{
    const int n = mSteps;
    // The tick that finds the counter at n - 1 only ends the sweep: with 10 steps, nine ticks move
    // the copies and the tenth hides the overlay. The counter goes back to 0 for the next launch.
    if (mCounter >= n - 1)
    {
        mCounter = 0;
        stopTimer();
        if (mRoot != nullptr)
            mRoot->setVisible (false);
        return;
    }
    // The increment comes from the fixed start and target, so the speed is constant. From 0.5 to
    // 1.0 in 10 steps each tick adds 0.05, and the last painted value is 0.95.
    for (auto& fake : mFakeSliders)
        fake->mCurrentValue += (fake->mTargetValue - fake->mStartValue) / static_cast<float> (n);
    const float fraction = static_cast<float> (mCounter) / static_cast<float> (n);
    for (auto& fake : mFakeComponents)
        fake->setAlpha (mType == "show" ? fraction : 1.0f - fraction);
    if (mRoot != nullptr)
        mRoot->repaint();
    ++mCounter;
}

void KnobMover::onSmartComponentDeleted (SmartComponent*)
{
    forgetEverything();
}

// Leaves the mover alive but inert: the null root makes later launches return at once, and the
// empty mWatched keeps the destructor from calling a deleted component.
void KnobMover::forgetEverything()
{
    stopTimer();
    for (auto* watched : mWatched)
        watched->RemoveListener (this);
    mWatched.clear();
    mFakeSliders.clear();
    mFakeComponents.clear();
    mRoot = nullptr;
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
