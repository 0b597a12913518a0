/*
 * Embeds a JUCE component in the X11 window a plug-in host supplies, and keeps its size, OpenGL
 * context and run loop in step with that host. The host's calls enter through the view, which does
 * its component work inside RunWithMessageThreadAccess, while attaching or detaching the run loop
 * stays outside. A click on a rebuild button starts a timer, whose callback has the host build the
 * UI again; the build result then decides between the OpenGL context and the red layer with its
 * button. The root and the builder are plain pointers owned elsewhere, so they are tested for null
 * before use.
 */
#include "GUI/Editor/RuzavBaseView.h"

#include "CLog.h"
#include "GUI/Editor/IEditorHost.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "GUI/Editor/RuzavViewComp.h"
#include "widgets/containers/DebugToolbar.h"
#include "dialogs/ParamMidiAssignDialog.h"

#include <pluginterfaces/gui/iplugview.h>

#include <cstring>

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

const std::string RuzavBaseView::kComponentName = "JUCE_BASE_VIEW";
const std::string RuzavBaseView::kRebuildButtonName = "Rebuild_Button";

//==============================================================================
RuzavBaseView::ViewComponent::ViewComponent (RuzavBaseView& owner)
    : SmartComponent (kComponentName)
    , ISmartComponentListener (kComponentName)
    , mOwner (owner)
    , mRebuildButton ("Rebuild")
{
    mRebuildButton.setName (kRebuildButtonName);
    // The click starts the timer instead of rebuilding, because the build replaces the root and
    // the builder and should not do so while a click is still being handled.
    mRebuildButton.onClick = [this]
    { StartRebuildTimer(); };
    // Added without being made visible; ShowRebuildButton decides that once the build result is
    // known.
    addChildComponent (mRebuildButton);
}

RuzavBaseView::ViewComponent::~ViewComponent()
{
    // The callback uses mOwner and this object's own override, so the timer must be stopped before
    // either is torn down.
    stopTimer();
}

void RuzavBaseView::ViewComponent::cpaintOverChildren (juce::Graphics& g) const
{
    // Drawn after the children, so the tint lies over whatever part of the tree did get built.
    // Alpha 92 of 255 is about 36 percent, which leaves it readable underneath.
    if (! mOwner.mIsGuiBuilt)
        g.fillAll (juce::Colour::fromRGBA (255, 0, 0, 92));
}

void RuzavBaseView::ViewComponent::resized()
{
    SmartComponent::resized();
    // Keeps the button 10 pixels from the right edge: at a width of 800 it spans 710 to 790.
    mRebuildButton.setBounds (getWidth() - 90, 8, 80, 24);
}

void RuzavBaseView::ViewComponent::ShowRebuildButton (bool show)
{
    mRebuildButton.setVisible (show);
    // Raised above the root, which may have been added later; false keeps the keyboard focus where
    // it is.
    if (show)
        mRebuildButton.toFront (false);
}

void RuzavBaseView::ViewComponent::onSmartComponentClicked (JuceQuorvelLib::DeclarativeUI::SmartComponent* element,
                                                            const juce::MouseEvent&)
{
    if (element == nullptr)
        return;
    // The toolbar's buttons are told apart by component name, so renaming one there without its
    // constant would make its click do nothing here.
    const auto name = element->getName().toStdString();
    if (name == JuceQuorvelLib::DebugToolbar::kRebuildButtonName)
        StartRebuildTimer();
    else if (name == JuceQuorvelLib::DebugToolbar::kSaveButtonName && mOwner.mBuilder != nullptr)
        mOwner.mBuilder->SaveComponentPosition();
}

void RuzavBaseView::ViewComponent::timerCallback()
{
    // One rebuild per request, whatever it gives.
    stopTimer();
    mOwner.RebuildUI();
}

//==============================================================================
RuzavBaseView::RuzavBaseView (Vst::EditController* controller, IEditorHost& host, ViewRect* rect,
                              RuzavUIBuilder* builder, RuzavViewComp* root, bool isGuiBuilt)
    : EditorView (controller, rect)
    , mHost (host)
    , mRootComponent (root)
    , mBuilder (builder)
    , mIsGuiBuilt (isGuiBuilt)
    , mComponent (std::make_unique<ViewComponent> (*this))
{
    logger().buildLog ("gui", eLogNotice, "CTOR RuzavBaseView");
    // The toolbar does not exist yet, so the height term adds 0 and the component starts at
    // exactly the root's size.
    if (root != nullptr)
        mComponent->setBounds (0, 0, root->getWidth(), root->getHeight() + GetDebugToolbarHeight());
    mComponent->ShowRebuildButton (! isGuiBuilt);
}

RuzavBaseView::~RuzavBaseView()
{
    // Teardown runs with message-thread access because it destroys JUCE components. The OpenGL
    // context goes first, while its window still exists, then the component leaves the desktop.
    mHost.RunWithMessageThreadAccess ([this]
                                      {
        if (mRootComponent != nullptr)
            mRootComponent->DetachOpenGLContext();
        if (mComponent->isOnDesktop())
            mComponent->removeFromDesktop();
        // The root drops its pointer to this view while mComponent is still alive, since
        // SetBaseView may call back into the view.
        if (mRootComponent != nullptr)
            mRootComponent->SetBaseView (nullptr);
        mRootComponent = nullptr;
        // The toolbar's buttons report to the view's component, and the
        // builder moves elements with its mover: both go first.
        if (mDebugToolbar != nullptr && mBuilder != nullptr)
            mBuilder->SetComponentMover (nullptr);
        mDebugToolbar.reset();
        mComponent.reset();
        logger().buildLog ("gui", eLogNotice, "DTOR RuzavBaseView"); });
    // Covers a view released without removed(), which otherwise has already cleared the flag. Like
    // there, it runs outside the access.
    if (mRunLoopAttached)
        mHost.AttachEditorRunLoop (nullptr);
}

//==============================================================================
tresult PLUGIN_API RuzavBaseView::isPlatformTypeSupported (FIDString type)
{
    // The null test comes first because strcmp must not get a null pointer; the conditional covers
    // both tests, so a null type gives kResultFalse.
    return type != nullptr && std::strcmp (type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API RuzavBaseView::attached (void* parent, FIDString type)
{
    if (parent == nullptr || isPlatformTypeSupported (type) != kResultTrue)
        return kResultFalse;

    // First and outside the access: it may stop the plug-in's own message thread.
    if (plugFrame != nullptr && ! mRunLoopAttached)
    {
        mHost.AttachEditorRunLoop (plugFrame);
        // Remembers the attachment, so that it is undone once, by removed() or by the destructor,
        // and a repeated attached() does not attach again.
        mRunLoopAttached = true;
    }

    tresult result = kResultFalse;
    mHost.RunWithMessageThreadAccess ([&]
                                      {
        logger().buildLog ("gui", eLogNotice, "In : ", "RuzavBaseView::attached");
        // A second attached() without removed() in between takes the component out of the former
        // window first.
        if (mComponent->isOnDesktop())
            mComponent->removeFromDesktop();
        mPlatformType = type;
        mComponent->setOpaque (true);
        // Stays hidden while the native window is created and the base class attaches, so no
        // half-prepared editor shows up.
        mComponent->setVisible (false);
        mComponent->addToDesktop (0, parent);
        mNativeWindow = parent;
        // The base class records the parent here, which makes isAttached() true; RebuildUI relies
        // on that to decide whether a new root needs its context at once.
        result = EditorView::attached (parent, type);
        mComponent->setVisible (true);
        if (mRootComponent != nullptr)
        {
            // Comes last, since the context needs a component that is already in a window.
            initRootContext();
            mRootComponent->setVisible (true);
        }
        logger().buildLog ("gui", eLogNotice, "Out : ", "RuzavBaseView::attached"); });
    return result;
}

tresult PLUGIN_API RuzavBaseView::removed()
{
    tresult result = kResultFalse;
    mHost.RunWithMessageThreadAccess ([&]
                                      {
        // The context draws into the host's window: it goes before the window does.
        if (mRootComponent != nullptr)
            mRootComponent->DetachOpenGLContext();
        // Whatever the root is (or none), a component on the host's window leaves it.
        if (mNativeWindow != nullptr || mComponent->isOnDesktop())
        {
            mComponent->removeFromDesktop();
            mNativeWindow = nullptr;
        }
        if (mRootComponent != nullptr)
            mRootComponent->setVisible (false);
        mComponent->setVisible (false);
        result = EditorView::removed(); });

    // Last and outside the access: the plug-in's own thread may start again.
    if (mRunLoopAttached)
    {
        // Cleared before the call so the destructor does not detach a second time.
        mRunLoopAttached = false;
        mHost.AttachEditorRunLoop (nullptr);
    }
    return result;
}

// The width is the root's alone and the height adds the toolbar: a root of 800 by 600 under a
// toolbar 30 high gives 800 by 630. Without a root both outputs keep their former values.
bool RuzavBaseView::readViewSize (int& width, int& height)
{
    bool known = false;
    mHost.RunWithMessageThreadAccess ([&]
                                      {
        // This return leaves just the lambda; known stays false and carries the failure out.
        if (mRootComponent == nullptr)
            return;
        width = mRootComponent->getWidth();
        height = mRootComponent->getHeight() + GetDebugToolbarHeight();
        known = true; });
    return known;
}

tresult PLUGIN_API RuzavBaseView::getSize (ViewRect* rect)
{
    int width = 0, height = 0;
    if (rect == nullptr || ! readViewSize (width, height))
        return kResultFalse;
    *rect = ViewRect (0, 0, width, height);
    return kResultOk;
}

tresult PLUGIN_API RuzavBaseView::onSize (ViewRect* rect)
{
    if (rect == nullptr)
        return kResultFalse;
    // Records the host's rectangle without resizing the root or the component, because the root's
    // size sets the editor's and not the other way round.
    setRect (*rect);
    return kResultOk;
}

tresult PLUGIN_API RuzavBaseView::checkSizeConstraint (ViewRect* rect)
{
    // The view takes exactly the root's size: any other asked for is answered with it.
    int width = 0, height = 0;
    if (rect == nullptr || ! readViewSize (width, height))
        return kResultFalse;
    // The top left corner stays as asked: with a root of 800 by 600 and no toolbar, a rectangle at
    // 10, 20 ends at 810, 620.
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return kResultOk;
}

tresult PLUGIN_API RuzavBaseView::setFrame (IPlugFrame* frame)
{
    // Stored before the lambda runs, as both the lambda and ResizeHostFrame read it. A null frame
    // withdraws the former one, and no size is reported then.
    plugFrame = frame;
    mHost.RunWithMessageThreadAccess ([this]
                                      {
        // A host that attaches before asking learns the size at once.
        if (mRootComponent != nullptr && plugFrame != nullptr)
            mRootComponent->BoundsChanged(); });
    return kResultOk;
}

//==============================================================================
void RuzavBaseView::SetRootComponent (RuzavViewComp* root)
{
    // The builder must be set before this call: its design mode decides about the toolbar below,
    // and without a builder the toolbar is hidden.
    mRootComponent = root;
    mComponent->ShowRebuildButton (! mIsGuiBuilt);
    // A UI description with "debugtoolbar" asks for the developer toolbar.
    ShowDebugToolbar (mBuilder != nullptr && mBuilder->GetShared().mDesignMode);
}

int RuzavBaseView::GetDebugToolbarHeight() const noexcept
{
    // A hidden toolbar is kept for reuse, so its existence alone does not count; the shown flag
    // must be set too, or the size told to the host would include an empty strip.
    return mDebugToolbarShown && mDebugToolbar != nullptr ? mDebugToolbar->getHeight() : 0;
}

void RuzavBaseView::ShowDebugToolbar (bool show)
{
    if (! show)
    {
        if (mDebugToolbar != nullptr)
            mComponent->removeChildComponent (mDebugToolbar.get());
        mDebugToolbarShown = false;
        return;
    }
    if (mDebugToolbar == nullptr)
        mDebugToolbar = std::make_unique<JuceQuorvelLib::DebugToolbar>();
    mDebugToolbar->SetParent (mComponent.get());
    mDebugToolbar->setTopLeftPosition (0, 0);
    mComponent->addAndMakeVisible (mDebugToolbar.get());
    mDebugToolbar->toFront (false);
    // Repeated on each show, because a rebuild brings a new builder that has not been given the
    // mover yet.
    if (mBuilder != nullptr)
        mBuilder->SetComponentMover (&mDebugToolbar->GetComponentMoverRef());
    mDebugToolbarShown = true;
}

void RuzavBaseView::ForgetRootComponent (RuzavViewComp* root)
{
    // After a rebuild an old root may say goodbye when the new one is already in place; the
    // comparison keeps it from clearing its successor.
    if (mRootComponent == root)
        mRootComponent = nullptr;
}

void RuzavBaseView::SetGuiBuilt (bool built)
{
    // Set before the repaint, since cpaintOverChildren reads the flag to decide on the red layer.
    mIsGuiBuilt = built;
    mComponent->ShowRebuildButton (! built);
    mComponent->repaint();
}

bool RuzavBaseView::HasNKSHost() const
{
    return mBuilder != nullptr && mBuilder->GetHasNksHost();
}

void RuzavBaseView::ResizeHostFrame (int width, int height)
{
    ViewRect size (0, 0, width, height);
    // The rectangle is stored before the host is asked, because a host may call onSize or getSize
    // from inside resizeView. Without a frame the size is merely recorded.
    setRect (size);
    if (plugFrame != nullptr)
        plugFrame->resizeView (this, &size);
}

void RuzavBaseView::SetSlotsResolution (const std::string& resolution)
{
    mHost.SetSlotsResolution (resolution);
}

void RuzavBaseView::RequestRebuild()
{
    // Starting a running timer restarts its countdown: requests at 0 and 60 ms lead to one rebuild
    // at 160 ms.
    mComponent->StartRebuildTimer();
}

bool RuzavBaseView::RebuildUI()
{
    // The controller's build replaces the root and the builder and attaches the new root here.
    const bool built = mHost.BuildUI (false);
    // Must precede initRootContext, which reads the flag and would otherwise act on the previous
    // build's result.
    SetGuiBuilt (built);
    // While detached there is no window to draw in, so the context waits for attached().
    if (mRootComponent != nullptr && isAttached())
    {
        // The old root took its context with it: the new tree gets its own at once.
        initRootContext();
        mRootComponent->setVisible (true);
    }
    return built;
}

void RuzavBaseView::initRootContext()
{
    // The context draws in a window of its own over the whole tree, which would
    // hide the red layer and the rebuild button of a failed build.
    if (mRootComponent != nullptr && mIsGuiBuilt)
        mRootComponent->InitQuorvelContext();
}

void RuzavBaseView::OpenAboutBox()
{
    if (mBuilder != nullptr)
        mBuilder->OpenAboutBox();
}

void RuzavBaseView::SwitchInstrumentInStudioView (int value)
{
    // The preset browser's studio view is not part of this editor yet.
    logger().buildLog ("gui", eLogInfo, "SwitchInstrumentInStudioView ", value);
}

void RuzavBaseView::ShowParamMidiConfigDialog (unsigned paramId, juce::Component* component)
{
    if (mBuilder == nullptr || component == nullptr)
        return;
    auto* dialog = mBuilder->GetMidiAssignDialog();
    if (dialog == nullptr)
        return;
    try
    {
        // A disabled control gets no dialog, and one that is already open stays as it is.
        if (! component->isEnabled())
            return;
        if (auto* assign = dynamic_cast<JuceQuorvelLib::ParamMidiAssignDialog*> (dialog))
        {
            // The id goes in before the refresh and the placement, so the dialog already concerns
            // paramId when it opens below.
            assign->SetParamId (paramId);
            assign->Update();
            assign->PlaceNextToComponent (*component);
        }
        else if (auto* parent = dialog->getParentComponent())
        {
            // Another kind of dialog goes to the control's top right corner, in its own parent's
            // coordinates: a control 40 wide at 100, 50 in that parent puts it at 140, 50.
            const auto at = parent->getLocalPoint (component, juce::Point<int> (component->getWidth(), 0));
            dialog->setTopLeftPosition (at);
        }
        // Opened after it has been placed, so it does not flash up at its previous position.
        dialog->Open ("");
        dialog->toFront (true);
    }
    catch (const std::exception& e)
    {
        // The failure is logged and ends here, so a dialog that cannot be shown does not unwind
        // into the caller.
        logger().buildLog ("gui", eLogWarning, "MIDI assign dialog: ", e.what());
    }
}

void RuzavBaseView::HideParamMidiConfigDialog()
{
    if (mBuilder != nullptr)
        if (auto* dialog = mBuilder->GetMidiAssignDialog())
            dialog->Close ("");
}

void RuzavBaseView::SetHost (JuceQuorvelLib::IStandaloneHost* host)
{
    StandaloneHostNotifier::SetHost (host);
    if (mRootComponent != nullptr)
        mRootComponent->SetAudioSettingsEnabled (true);
}

} // namespace WrapperLib
} // namespace Quorvel
