/*
 * Ties the root of the component tree to the editor view, the host window and one OpenGL context.
 * Size changes flow from the root outward to the view and then the host frame, with a flag that
 * stops the resize from feeding back into itself. A new context reports its version on the render
 * thread; the text is copied under a lock and judged on the message thread, where a version that
 * is too low detaches the context. A generation counter pairs each verdict with the context it
 * belongs to. Teardown has to detach the context before the rest of the tree goes.
 */
#include "GUI/Editor/RuzavViewComp.h"

#include "CLog.h"
#include "DeclarativeUI/FunctionType.h"
#include "DeclarativeUI/GLCalls.h"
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
    // The record is registered with a null context pointer, which InitQuorvelContext fills in
    // later.
    mGLRecord.host = this;
    SetGLContext (&mGLRecord);
    RegisterSignal<void (int)> (kSignalSlotBuildGuiFailed, e_void_int, &mSignalBuildGuiFailed);
    RegisterSignal<void (int)> (kSignalSetAudioSettingsEnabled, e_void_int, &mSignalSetAudioSettingsEnabled);
    // Slots run from the UI's own connections; the root outlives them.
    RegisterSlot ("SetOpenGLRendering", e_void_int, std::function<void (int)> ([this] (int value)
                                                                               { mRenderChildrenWithOpenGL.store (value == 0, std::memory_order_relaxed); }));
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
    // The render thread must be done with the tree before any of it goes.
    DetachOpenGLContext();
    // DetachOpenGLContext returns before its own cancel when there is no context, so the check is
    // cancelled here for that case too.
    mVersionCheck.Cancel();
    SetGLContext (nullptr);
    // The view holds a pointer to this root and must drop it before the object is gone.
    if (mBaseView != nullptr)
        mBaseView->ForgetRootComponent (this);
    // The timer refers back to this root, so it is destroyed while the root is still whole.
    mNksSizeUpdater.reset();
    mSignalBuildGuiFailed.disconnect_all_slots();
    mSignalSetAudioSettingsEnabled.disconnect_all_slots();
}

void RuzavViewComp::SetBaseView (RuzavBaseView* view)
{
    // Moving to another view, or to null, first unhooks the root from the old one. Passing the
    // same view again skips this and repeats the layout below.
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
    // The view is made taller than the root by the toolbar, and the root sits beneath it. An 800 x
    // 600 root with a 20 pixel toolbar gives an 800 x 620 view and a root at (0, 20).
    view->GetComponent().setBounds (0, 0, getWidth(), getHeight() + toolbar);
    setTopLeftPosition (0, toolbar);

    if (view->HasNKSHost())
    {
        // Assigning a new timer destroys an earlier one, so at most one runs. It ticks every 100
        // ms.
        mNksSizeUpdater = std::make_unique<NKSSizeUpdaterTimer> (*this);
        mNksSizeUpdater->startTimer (100);
    }
}

void RuzavViewComp::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    // Resizing the view or the host frame can lead back into this method. The nested call still
    // does the base class work but does not resize again, which ends the recursion.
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
    // Takes the lowest usable edge among the displays, not that of the display the editor is on.
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        maxBottom = std::max (maxBottom, display.userArea.getBottom());
    auto* parent = getParentComponent();
    // Without a parent there is no screen position to measure from, so the largest int stands for
    // no limit.
    if (parent == nullptr)
        return 2147483647;
    return MaxHeightFor (maxBottom, parent->getScreenY());
}

int RuzavViewComp::NksHeightLimit (int maxHeight) noexcept
{
    // A maximum of 927 gives 834 (834.3 cut to an int). A maximum of 400 gives 360, which the
    // floor raises to 500, so on a very short screen the limit can exceed the maximum.
    return static_cast<int> (std::max (500.0f, 0.9f * static_cast<float> (maxHeight)));
}

void RuzavViewComp::NKSSizeUpdaterTimer::timerCallback()
{
    const int limit = NksHeightLimit (mViewComp.GetMaxHeight());
    // The height is only ever reduced here; when the limit rises again the editor keeps its
    // smaller size.
    if (limit < mViewComp.getHeight())
        mViewComp.SetHeight (limit);
    // Repaints when the limit moves, not on each tick.
    if (limit != mLastHeightLimit)
    {
        mLastHeightLimit = limit;
        mViewComp.repaint();
    }
}

//==============================================================================
void RuzavViewComp::InitQuorvelContext()
{
    if (! GLContextCalls::Get().ContextsAllowed())
    {
        logger().buildLog ("gui", eLogNotice, "OpenGL is off in this build: the editor paints in software");
        return;
    }
    AttachOpenGLContext();
    // Stored after attaching, because AttachOpenGLContext begins with a detach that clears this
    // pointer.
    mGLRecord.context = mOpenGLContext.get();
}

void RuzavViewComp::AttachOpenGLContext()
{
    DetachOpenGLContext();
    // Set before the context exists: its render thread reads it with the version.
    mContextGeneration.fetch_add (1, std::memory_order_release);
    mOpenGLContext = std::make_unique<juce::OpenGLContext>();
    mOpenGLContext->setContinuousRepainting (false);
    mOpenGLContext->setImageCacheSize (kImageCacheSize);
    // JUCE requires the renderer to be set before attachTo, which starts the context's life.
    mOpenGLContext->setRenderer (this);
    mOpenGLContext->attachTo (*this);
}

void RuzavViewComp::DetachOpenGLContext()
{
    if (mOpenGLContext == nullptr)
        return;
    // Detaching waits for the render thread, so no callback of this context runs afterwards.
    mOpenGLContext->detach();
    mOpenGLContext.reset();
    mGLRecord.context = nullptr;
    // A verdict still queued for the context just removed has nothing left to judge.
    mVersionCheck.Cancel();
}

int RuzavViewComp::MajorVersionOf (const char* version) noexcept
{
    int major = 0;
    // Reads leading digits: "4.1" gives 4, while null or text starting with a letter gives 0. The
    // bound ends the loop once the value reaches 1000, so a long run of digits stops at four
    // significant digits and cannot overflow.
    for (const char* c = version; c != nullptr && *c >= '0' && *c <= '9' && major < 1000; ++c)
        major = major * 10 + (*c - '0');
    return major;
}

void RuzavViewComp::ApplyOpenGLVersion (const char* version, std::uint32_t generation)
{
    // Drops a verdict that arrives after its context was detached or replaced. If generation 3
    // answers when generation 4 is attached, nothing changes.
    if (mOpenGLContext == nullptr || generation != mContextGeneration.load (std::memory_order_acquire))
        return;
    if (version == nullptr)
    {
        logger().buildLog ("gui", eLogWarning, "glGetString returned nullptr");
        DetachOpenGLContext();
        return;
    }
    const int major = MajorVersionOf (version);
    // "1.4" and text without a leading digit (major 0) lose the context. "2.1" keeps it and
    // records the generation, which makes IsOpenGLContextChecked true until the next attach raises
    // the counter.
    if (major < 2)
        DetachOpenGLContext();
    else
        mCheckedGeneration = generation;
    logger().buildLog ("gui", eLogWarning, "Found OpenGl version : ", major);
}

void RuzavViewComp::newOpenGLContextCreated()
{
    // The context is current on this thread only now: its version is read here.
    mVersionCheck.Post (GLContextCalls::Get().VersionText(), mContextGeneration.load (std::memory_order_acquire));
    NewOpenGLContextCreated();
}

void RuzavViewComp::renderOpenGL()
{
    // Runs on the render thread while the flag is written from a slot, hence the atomic. When it
    // is off, the tree is not drawn through the context.
    if (mRenderChildrenWithOpenGL.load (std::memory_order_relaxed))
        RenderOpenGLWithinParentContext();
}

void RuzavViewComp::openGLContextClosing()
{
    OpenGLContextClosing();
}

void RuzavViewComp::OpenGLVersionCheck::Post (const char* version, std::uint32_t generation)
{
    {
        const std::lock_guard<std::mutex> lock (mLock);
        // A string cannot hold null, so a separate flag keeps "no version read" apart from an
        // empty text. The text is copied because the caller's pointer is not kept.
        mPresent = version != nullptr;
        mVersion = version != nullptr ? version : "";
        mGeneration = generation;
    }
    // Several posts before delivery merge into one update that sees the latest values.
    triggerAsyncUpdate();
}

void RuzavViewComp::OpenGLVersionCheck::handleAsyncUpdate()
{
    bool present = false;
    std::string version;
    std::uint32_t generation = 0;
    {
        // The lock is released before the verdict is applied. Applying it may detach the context,
        // which waits for the render thread, and that thread could itself be waiting for this lock
        // in Post.
        const std::lock_guard<std::mutex> lock (mLock);
        present = mPresent;
        version = mVersion;
        generation = mGeneration;
    }
    mRoot.ApplyOpenGLVersion (present ? version.c_str() : nullptr, generation);
}

//==============================================================================
void RuzavViewComp::OpenAudioSettings()
{
    // Without a view the request is dropped; the two methods below follow the same rule.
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
