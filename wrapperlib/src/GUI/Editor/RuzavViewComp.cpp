#include "GUI/Editor/RuzavViewComp.h"

#include "CLog.h"
#include "DeclarativeUI/FunctionType.h"
#include "GUI/Editor/RuzavBaseView.h"

#include <algorithm>

namespace Quorvel
{
namespace WrapperLib
{
using namespace JuceQuorvelLib::DeclarativeUI;

const std::string RuzavViewComp::kName = "RUZAV_VIEW_COMP";
const std::string RuzavViewComp::kSignalSlotBuildGuiFailed = "SlotBuildGuiFailed";
const std::string RuzavViewComp::kSignalSetAudioSettingsEnabled = "SetAudioSettingsEnabled";

RuzavViewComp::RuzavViewComp (const std::string& name)
    : SmartComponent (name)
{
    RegisterSignal<void (int)> (kSignalSlotBuildGuiFailed, e_void_int, &mSignalBuildGuiFailed);
    RegisterSignal<void (int)> (kSignalSetAudioSettingsEnabled, e_void_int, &mSignalSetAudioSettingsEnabled);
    // Slots run from the UI's own connections; the root outlives them.
    RegisterSlot ("SetOpenGLRendering", e_void_int, std::function<void (int)> ([this] (int value)
                                                                               { mRenderChildrenWithOpenGL = value == 0; }));
    RegisterSlot ("OpenAudioSettings", e_void_void, std::function<void()> ([this]
                                                                           { OpenAudioSettings(); }));
    RegisterSlot ("OpenAbout", e_void_void, std::function<void()> ([this]
                                                                   { OpenAbout(); }));
    RegisterSlot ("SwitchInstrumentInStudioView", e_void_int,
                  std::function<void (int)> ([this] (int value)
                                             { SwitchInstrumentInStudioView (value); }));
}

RuzavViewComp::~RuzavViewComp()
{
    if (mBaseView != nullptr)
        mBaseView->ForgetRootComponent (this);
    mNksSizeUpdater.reset();
    mSignalBuildGuiFailed.disconnect_all_slots();
    mSignalSetAudioSettingsEnabled.disconnect_all_slots();
}

void RuzavViewComp::SetBaseView (RuzavBaseView* view)
{
    if (mBaseView != nullptr && mBaseView != view)
    {
        mBaseView->ForgetRootComponent (this);
        if (auto* parent = getParentComponent())
            parent->removeChildComponent (this);
    }
    mBaseView = view;
    if (view == nullptr)
    {
        mNksSizeUpdater.reset();
        return;
    }

    view->GetComponent().addAndMakeVisible (this);
    view->SetRootComponent (this);
    SmartComponent::setVisible (true);
    const int toolbar = view->GetDebugToolbarHeight();
    view->GetComponent().setBounds (0, 0, getWidth(), getHeight() + toolbar);
    setTopLeftPosition (0, toolbar);

    if (view->HasNKSHost())
    {
        mNksSizeUpdater = std::make_unique<NKSSizeUpdaterTimer> (*this);
        mNksSizeUpdater->startTimer (100);
    }
}

void RuzavViewComp::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    if (mInBoundsChanged)
        return;
    const juce::ScopedValueSetter<bool> guard (mInBoundsChanged, true);
    if (mBaseView == nullptr)
        return;
    const int toolbar = mBaseView->GetDebugToolbarHeight();
    mBaseView->GetComponent().setTopLeftPosition (0, 0);
    mBaseView->GetComponent().setSize (getWidth(), getHeight() + toolbar);
    mBaseView->ResizeHostFrame (getWidth(), getHeight() + toolbar);
}

void RuzavViewComp::resizeHostWindow()
{
    if (mBaseView != nullptr)
        mBaseView->ResizeHostFrame (getWidth(), getHeight() + mBaseView->GetDebugToolbarHeight());
}

void RuzavViewComp::SetResolution (const std::string& name, const std::string& path)
{
    mResolutionName = name;
    SmartComponent::SetResolution (name, path);
    if (mBaseView != nullptr)
        mBaseView->SetSlotsResolution (name);
}

int RuzavViewComp::GetMaxHeight()
{
    int maxBottom = 0;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        maxBottom = std::max (maxBottom, display.userArea.getBottom());
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return 2147483647;
    return MaxHeightFor (maxBottom, parent->getScreenY());
}

int RuzavViewComp::NksHeightLimit (int maxHeight) noexcept
{
    return static_cast<int> (std::max (500.0f, 0.9f * static_cast<float> (maxHeight)));
}

void RuzavViewComp::NKSSizeUpdaterTimer::timerCallback()
{
    const int limit = NksHeightLimit (mViewComp.GetMaxHeight());
    if (limit < mViewComp.getHeight())
        mViewComp.SetHeight (limit);
    if (limit != mLastHeightLimit)
    {
        mLastHeightLimit = limit;
        mViewComp.repaint();
    }
}

void RuzavViewComp::OpenAudioSettings()
{
    if (mBaseView != nullptr)
        mBaseView->NotifyHost (JuceQuorvelLib::IStandaloneHost::kNone, nullptr);
}

void RuzavViewComp::OpenAbout()
{
    if (mBaseView != nullptr)
        mBaseView->OpenAboutBox();
}

void RuzavViewComp::SwitchInstrumentInStudioView (int value)
{
    if (mBaseView != nullptr)
        mBaseView->SwitchInstrumentInStudioView (value);
}

} // namespace WrapperLib
} // namespace Quorvel
