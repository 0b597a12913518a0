#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "Standalone/StandaloneHostNotifier.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <public.sdk/source/vst/vsteditcontroller.h>

#include <memory>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class DebugToolbar;
}

namespace WrapperLib
{
class IEditorHost;
class RuzavUIBuilder;
class RuzavViewComp;

/** The plug-in's VST3 editor view. The host embeds it into its X11 window;
    its JUCE component ("JUCE_BASE_VIEW") holds the editor root, whose size is
    the editor's: the host learns it from getSize, cannot change it, and is told
    of every change through the plug frame's resizeView. While attached, the
    plug frame's run loop serves the toolkit's events and timers.

    When building the UI failed, a translucent red layer covers the editor and
    a rebuild button builds the UI again 100 ms after a click; such a tree
    paints in software, since the OpenGL context's window would cover both.

    Reference-counted by the host; every host call runs as the toolkit's
    message thread (see IEditorHost::RunWithMessageThreadAccess). */
class RuzavBaseView : public Steinberg::Vst::EditorView
    , public JuceQuorvelLib::StandaloneHostNotifier
{
public:
    static const std::string kComponentName; ///< "JUCE_BASE_VIEW"
    static const std::string kRebuildButtonName; ///< "Rebuild_Button"
    /** Delay between a click on the rebuild button and the rebuild. */
    static constexpr int kRebuildDelayMs = 100;

    RuzavBaseView (Steinberg::Vst::EditController* controller, IEditorHost& host, Steinberg::ViewRect* rect,
                   RuzavUIBuilder* builder, RuzavViewComp* root, bool isGuiBuilt);
    ~RuzavBaseView() override;

    //==============================================================================
    // IPlugView
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported (Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached (void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API getSize (Steinberg::ViewRect* rect) override;
    Steinberg::tresult PLUGIN_API onSize (Steinberg::ViewRect* rect) override;
    Steinberg::tresult PLUGIN_API setFrame (Steinberg::IPlugFrame* frame) override;
    Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API checkSizeConstraint (Steinberg::ViewRect* rect) override;

    //==============================================================================
    /** The JUCE component that goes into the host's window. */
    JuceQuorvelLib::DeclarativeUI::SmartComponent& GetComponent() noexcept { return *mComponent; }

    /** The root the view shows now; the root calls it from its SetBaseView. */
    void SetRootComponent (RuzavViewComp* root);
    /** The root is going away: the view shows nothing until the next one. */
    void ForgetRootComponent (RuzavViewComp* root);
    RuzavViewComp* GetRootComponent() const noexcept { return mRootComponent; }

    void SetBuilder (RuzavUIBuilder* builder) { mBuilder = builder; }
    RuzavUIBuilder* GetBuilder() const noexcept { return mBuilder; }
    void SetGuiBuilt (bool built);
    bool IsGuiBuilt() const noexcept { return mIsGuiBuilt; }

    /** The developer toolbar's height while it shows above the root, else 0. */
    int GetDebugToolbarHeight() const noexcept;
    /** Shows the developer toolbar above the root (its buttons save the moved
        positions and rebuild the UI) or hides it. */
    void ShowDebugToolbar (bool show);
    JuceQuorvelLib::DebugToolbar* GetDebugToolbar() const noexcept { return mDebugToolbar.get(); }
    bool HasNKSHost() const;

    /** Tells the host frame the new size (exactly once per call). */
    void ResizeHostFrame (int width, int height);
    void SetSlotsResolution (const std::string& resolution);

    /** Asks for a rebuild after kRebuildDelayMs; a second request within that time makes one rebuild. */
    void RequestRebuild();
    /** Rebuilds the UI at once; false without a host or when the build failed. */
    bool RebuildUI();

    void OpenAboutBox();
    void SwitchInstrumentInStudioView (int value);
    void ShowParamMidiConfigDialog (unsigned paramId, juce::Component* component);
    void HideParamMidiConfigDialog();

    /** Edit hooks for product views; nothing here. */
    virtual void BeginGuiReponseForParamEdit (unsigned, void*) {}
    virtual void DoGuiReponseForParamEdit (unsigned, void*) {}
    virtual void EndGuiReponseForParamEdit (unsigned, void*) {}

    void SetHost (JuceQuorvelLib::IStandaloneHost* host) override;

    /** The host's window while attached, null otherwise. */
    void* GetNativeWindow() const noexcept { return mNativeWindow; }

private:
    /** The view's size: the root's, with the debug toolbar above it; false without a root. */
    bool readViewSize (int& width, int& height);
    /** The root's OpenGL context, unless the build failed (software painting shows the red layer). */
    void initRootContext();

    /** The view's component: the root's parent, the red layer and the rebuild
        button; it also acts on the developer toolbar's buttons. */
    class ViewComponent : public JuceQuorvelLib::DeclarativeUI::SmartComponent
        , public JuceQuorvelLib::DeclarativeUI::ISmartComponentListener
        , private juce::Timer
    {
    public:
        explicit ViewComponent (RuzavBaseView& owner);
        void onSmartComponentClicked (JuceQuorvelLib::DeclarativeUI::SmartComponent* element,
                                      const juce::MouseEvent& event) override;
        ~ViewComponent() override;
        void cpaintOverChildren (juce::Graphics& g) const override;
        void resized() override;
        void ShowRebuildButton (bool show);
        void StartRebuildTimer() { startTimer (kRebuildDelayMs); }

    private:
        void timerCallback() override;

        RuzavBaseView& mOwner;
        juce::TextButton mRebuildButton;
    };

    IEditorHost& mHost;
    RuzavViewComp* mRootComponent;
    RuzavUIBuilder* mBuilder;
    void* mNativeWindow = nullptr;
    std::string mPlatformType;
    bool mIsGuiBuilt;
    bool mRunLoopAttached = false;
    std::unique_ptr<ViewComponent> mComponent;
    std::unique_ptr<JuceQuorvelLib::DebugToolbar> mDebugToolbar;
    bool mDebugToolbarShown = false;

    JUCE_DECLARE_NON_COPYABLE (RuzavBaseView)
};

} // namespace WrapperLib
} // namespace Quorvel
