#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
class RuzavBaseView;

/** The root of the editor's component tree, into which the UI builder builds
    the UI XML. It keeps the editor view and the host's window at its own size
    whenever its bounds change, keeps the editor within the screen for hosts
    that ask for it, offers the editor-level signals and slots to the UI XML and
    is the drag-and-drop container of the tree.

    While the view is in the host's window the root owns the editor's OpenGL
    context and the tree paints through it; a context whose version is below 2,
    or that names no version, is dropped again and the tree paints in software.
    On this platform the toolkit makes the context on its render thread, so the
    version is read there and the verdict comes back to the message thread.

    Message thread only, but for the OpenGL renderer callbacks (render thread). */
class RuzavViewComp : public JuceQuorvelLib::DeclarativeUI::SmartComponent
    , public juce::DragAndDropContainer
    , public juce::OpenGLRenderer
{
public:
    static const std::string kName; ///< "RUZAV_VIEW_COMP"
    static const std::string kSignalSlotBuildGuiFailed; ///< "SlotBuildGuiFailed"
    static const std::string kSignalSetAudioSettingsEnabled; ///< "SetAudioSettingsEnabled"
    /** The OpenGL context's image cache: 30 MiB. */
    static constexpr std::size_t kImageCacheSize = 31457280;

    explicit RuzavViewComp (const std::string& name = kName);
    ~RuzavViewComp() override;

    /** Attaches the root to the editor view (null: detaches it). */
    void SetBaseView (RuzavBaseView* view);
    RuzavBaseView* GetBaseView() const noexcept { return mBaseView; }

    void SignalBuildGuiFailed (int slot) { mSignalBuildGuiFailed (slot); }
    void SetAudioSettingsEnabled (bool enabled) { mSignalSetAudioSettingsEnabled (enabled ? 1 : 0); }
    void OpenAudioSettings();
    void OpenAbout();
    void SwitchInstrumentInStudioView (int value);

    /** Whether the tree may draw through an OpenGL context ("SetOpenGLRendering"). */
    bool IsRenderingChildrenWithOpenGL() const noexcept { return mRenderChildrenWithOpenGL.load (std::memory_order_relaxed); }

    //==============================================================================
    // OpenGL

    /** Makes the editor's OpenGL context and asks for its version check; the
        view calls it once it is in the host's window, and after a rebuild. */
    void InitQuorvelContext() override;
    /** A new context attached to the root (replacing an earlier one). */
    void AttachOpenGLContext();
    /** The context goes, if there is one; the tree paints in software. */
    void DetachOpenGLContext();
    juce::OpenGLContext* GetOpenGLContext() const noexcept { return mOpenGLContext.get(); }
    /** True once the version of the current context was checked and kept it. */
    bool IsOpenGLContextChecked() const noexcept { return mOpenGLContext != nullptr && mCheckedGeneration == mContextGeneration; }

    /** The verdict on a context's version text (null: none was read): below 2
        drops the context. Stale verdicts (the context was replaced) change nothing. */
    void ApplyOpenGLVersion (const char* version, std::uint32_t generation);
    /** The major version a version text begins with, 0 when it begins with no digit. */
    static int MajorVersionOf (const char* version) noexcept;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    void BoundsChanged() override;
    void SetResolution (const std::string& name, const std::string& path) override;
    int GetMaxHeight() override;
    const std::string& GetResolutionName() const noexcept { return mResolutionName; }

    /** The frame and view sizes again, without moving the view's component. */
    void resizeHostWindow();

    /** The editor's highest height for a screen whose lowest usable edge is at
        maxBottom, with the editor's top at screenY. */
    static int MaxHeightFor (int maxBottom, int screenY) noexcept { return maxBottom - 13 - screenY; }
    /** The height an editor is shrunk to for that maximum: 90 % of it, at least 500. */
    static int NksHeightLimit (int maxHeight) noexcept;

    /** Shrinks the root to keep it on screen while a host that speaks NKS shows it. */
    class NKSSizeUpdaterTimer : public juce::Timer
    {
    public:
        explicit NKSSizeUpdaterTimer (RuzavViewComp& root)
            : mViewComp (root)
        {
        }
        void timerCallback() override;

    private:
        RuzavViewComp& mViewComp;
        int mLastHeightLimit = 2147483647;
    };

private:
    /** Carries a version text from the render thread to the message thread. */
    class OpenGLVersionCheck : private juce::AsyncUpdater
    {
    public:
        explicit OpenGLVersionCheck (RuzavViewComp& root)
            : mRoot (root)
        {
        }
        ~OpenGLVersionCheck() override { cancelPendingUpdate(); }
        /** Any thread: the version the context of that generation answered. */
        void Post (const char* version, std::uint32_t generation);
        void Cancel() { cancelPendingUpdate(); }

    private:
        void handleAsyncUpdate() override;

        RuzavViewComp& mRoot;
        std::mutex mLock;
        bool mPresent = false;
        std::string mVersion;
        std::uint32_t mGeneration = 0;
    };

    std::string mResolutionName;
    std::unique_ptr<juce::OpenGLContext> mOpenGLContext;
    std::atomic<bool> mRenderChildrenWithOpenGL{true};
    /** Counts the contexts made, so that a late verdict never drops a newer one. */
    std::atomic<std::uint32_t> mContextGeneration{0};
    std::uint32_t mCheckedGeneration = 0;
    /** The record every element of the tree copies; made with the root so that
        the elements built before the first context copy it too. */
    JuceQuorvelLib::DeclarativeUI::SGLContext mGLRecord;
    OpenGLVersionCheck mVersionCheck{*this};
    std::unique_ptr<NKSSizeUpdaterTimer> mNksSizeUpdater;
    RuzavBaseView* mBaseView = nullptr;
    bool mInBoundsChanged = false;
    JuceQuorvelLib::DeclarativeUI::SignalOf<void (int)> mSignalBuildGuiFailed;
    JuceQuorvelLib::DeclarativeUI::SignalOf<void (int)> mSignalSetAudioSettingsEnabled;

    JUCE_DECLARE_NON_COPYABLE (RuzavViewComp)
};

} // namespace WrapperLib
} // namespace Quorvel
