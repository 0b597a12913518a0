#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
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
    is the drag-and-drop container of the tree. Message thread only. */
class RuzavViewComp : public JuceQuorvelLib::DeclarativeUI::SmartComponent
    , public juce::DragAndDropContainer
{
public:
    static const std::string kName; ///< "RUZAV_VIEW_COMP"
    static const std::string kSignalSlotBuildGuiFailed; ///< "SlotBuildGuiFailed"
    static const std::string kSignalSetAudioSettingsEnabled; ///< "SetAudioSettingsEnabled"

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
    bool IsRenderingChildrenWithOpenGL() const noexcept { return mRenderChildrenWithOpenGL; }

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
    std::string mResolutionName;
    bool mRenderChildrenWithOpenGL = true;
    std::unique_ptr<NKSSizeUpdaterTimer> mNksSizeUpdater;
    RuzavBaseView* mBaseView = nullptr;
    bool mInBoundsChanged = false;
    JuceQuorvelLib::DeclarativeUI::SignalOf<void (int)> mSignalBuildGuiFailed;
    JuceQuorvelLib::DeclarativeUI::SignalOf<void (int)> mSignalSetAudioSettingsEnabled;

    JUCE_DECLARE_NON_COPYABLE (RuzavViewComp)
};

} // namespace WrapperLib
} // namespace Quorvel
