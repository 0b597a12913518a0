// The edit controller's editor: the main UI built once and shown in every view
// the host asks for, and the instrument panels of slots 1 and 2.

#include "CException.h"
#include "CLog.h"
#include "GUI/Editor/RuzavBaseView.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "GUI/Editor/RuzavViewComp.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "Preset/PresetManager.h"
#include "Resources.h"
#include "Controller/BaseController.h"
#include "VST3/linux/HostRunLoopAttachment.h"
#include "VST3/linux/PluginMessageThread.h"
#include "actions/SamplesManager.h"

#include <utility>

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;
using JuceQuorvelLib::DeclarativeUI::SmartComponent;

namespace
{
// The suffix brings its own leading space, so slot 1 with " View" gives "Slot 1 View". These
// strings are the keys by which components are looked up, so their spelling has to match the names
// used in the UI description.
std::string slotName (std::uint32_t slot, const char* suffix)
{
    return "Slot " + std::to_string (slot) + suffix;
}

/** Moves the named part of a panel's toolbar into the holder the main UI keeps for it. */
void graftToolbarPart (SmartComponent* toolbar, SmartComponent* background, SmartComponent* target,
                       const std::string& partName, int widthAdjust)
{
    // With any of the three missing, nothing is moved and the toolbar is left open.
    if (toolbar == nullptr || background == nullptr || target == nullptr)
        return;
    if (auto* part = background->ReleaseChildInMap (partName))
    {
        // The holder takes its width from the part, plus the adjustment: a part 300 wide with -1
        // gives a holder of 299. The part then moves to the holder's left edge but keeps its
        // vertical position.
        target->SetWidth (part->getWidth() + widthAdjust);
        part->setTopLeftPosition (0, part->getY());
        target->addAndMakeVisible (part);
        // Registering the part in the holder's map is what lets DeleteSlotUI find it by name later
        // and hand it back to its toolbar.
        target->AddChildInMap (part);
    }
    // The toolbar is closed even when the named part was not found in the background.
    toolbar->Close ("");
}
} // namespace

//==============================================================================
IPlugView* PLUGIN_API BaseController::createView (FIDString)
{
    // Gives the host a view on the component tree kept by the controller. The tree outlives the
    // views: closing one only detaches it, so reopening the editor normally skips the build and
    // just wraps mViewComp again.
    logger().buildLog ("init", eLogDebug, "In : ", QUORVEL_HERE, "createView");
    const PluginMessageThread::ScopedAccess access;
    try
    {
        // A build is needed only when the tree or the main builder is missing; otherwise the
        // existing UI counts as built.
        const bool built = mViewComp == nullptr || mSlots[0].mUIBuilder == nullptr ? BuildUI (false) : true;
        ViewRect rect (0, 0, mViewComp->getWidth(), mViewComp->getHeight());
        auto* view = new RuzavBaseView (this, *this, &rect, mSlots[0].mUIBuilder.get(), mViewComp.get(), built);
        mPlugView = view;
        mViewComp->SetBaseView (view);
        // The controls are refreshed only once the view is connected to the tree, because a reused
        // tree may show values from before the editor was closed.
        NotifyAllParameters (0);
        if (mPreferences.GetPrefValues().empty() && mSlots[0].mUIBuilder != nullptr)
            mSlots[0].mUIBuilder->FitResolutionToScreen();
        startNKSColorRefresh();
    }
    catch (const std::exception& e)
    {
        logger().buildLog ("internal", eLogError, "exception caught when creating view :", e.what());
    }
    catch (...)
    {
        logger().buildLog ("internal", eLogError, "non std exception caught when creating view");
    }

    // This point is also reached after a caught exception. The exceptions stop above so that none
    // crosses the plug-in interface into the host; without a view the host gets a null pointer.
    if (mPlugView == nullptr)
    {
        logger().buildLog ("gui", eLogError, "gui not loaded");
        return nullptr;
    }
    logger().buildLog ("init", eLogDebug, "Out : ", QUORVEL_HERE, "createView");
    return mPlugView;
}

void BaseController::editorAttached (Vst::EditorView*)
{
    logger().buildLog ("init", eLogDebug, "In : ", QUORVEL_HERE, "editorAttached");
}

void BaseController::editorRemoved (Vst::EditorView*)
{
    logger().buildLog ("exit", eLogDebug, "In : ", QUORVEL_HERE, "editorRemoved");
}

// Detaches the destroyed view from the controller and the tree. The tree and its builders stay
// alive for the next createView.
void BaseController::editorDestroyed (Vst::EditorView* view)
{
    const PluginMessageThread::ScopedAccess access;
    logger().buildLog ("exit", eLogDebug, "In : ", QUORVEL_HERE, "editorDestroyed");
    // A null view is logged but does not end the call: the view currently held is still forgotten
    // below.
    if (view == nullptr)
        logger().buildLog ("gui", eLogError, "inView is null", QUORVEL_HERE);
    if (mPlugView == nullptr)
    {
        logger().buildLog ("gui", eLogError, "mPlugView already destroyed and null", QUORVEL_HERE);
        return;
    }
    // Only the view the controller holds is forgotten: an older one may go later.
    if (view != nullptr && view != mPlugView)
        return;
    mPlugView = nullptr;
    // The tree stays behind, so its pointer to the view has to be cleared along with mPlugView.
    if (mViewComp != nullptr)
        mViewComp->SetBaseView (nullptr);
    logger().buildLog ("exit", eLogDebug, "Out : ", QUORVEL_HERE, "editorDestroyed");
}

void BaseController::AttachEditorRunLoop (FUnknown* frame)
{
    // The old attachment is released before a new one is made, so two never exist together. A null
    // frame therefore just detaches.
    mEditorRunLoop.reset();
    if (frame != nullptr)
        mEditorRunLoop = std::make_unique<HostRunLoopAttachment> (frame);
}

void BaseController::RunWithMessageThreadAccess (const std::function<void()>& body)
{
    // The access is scoped to this function, so it covers the whole body and ends on return or
    // when the body throws.
    const PluginMessageThread::ScopedAccess access;
    body();
}

//==============================================================================
void BaseController::InitViewComp()
{
    // Without this reset, the assignment below would construct the new component while the old one
    // still existed.
    mViewComp.reset();
    mViewComp = std::make_unique<RuzavViewComp> (RuzavViewComp::kName);
}

// Creates the builder for one slot with the given root, which must outlive it. The string argument
// is not used.
void BaseController::InitUIBuilder (std::uint32_t slot, const std::string&, SmartComponent* root)
{
    // Throwing here, before anything is installed, leaves the slot's current builder in place.
    if (mPresetManager == nullptr)
        QUORVEL_THROW ("a UI builder needs the preset manager, made by initialize");
    auto builder = std::make_unique<RuzavUIBuilder> (*mPresetManager, *this, root, slot, *this,
                                                     GetInstrumentParamDescProxy(), &mParamMappingMgr);
    InstallUIBuilder (slot, std::move (builder));
}

// Takes ownership of the builder for the slot. A slot out of range makes at() throw, and the
// builder passed in is then freed with the argument.
void BaseController::InstallUIBuilder (std::uint32_t slot, std::unique_ptr<RuzavUIBuilder> builder)
{
    auto& record = mSlots.at (slot).mUIBuilder;
    // The record already holds the new builder when the previous one is destroyed, so code called
    // from that destructor never finds a half-destroyed builder through the slot.
    std::unique_ptr<RuzavUIBuilder> previous = std::exchange (record, std::move (builder));
    previous.reset();
}

RuzavUIBuilder* BaseController::GetMainUIBuilder() const
{
    // The slot record keeps ownership. The pointer is null before the first build and stale after
    // BuildUI replaces the builder, so callers should not store it.
    return mSlots[0].mUIBuilder.get();
}

RuzavUIBuilder* BaseController::GetSlotUIBuilder (std::uint32_t slot) const
{
    // An out-of-range slot gives null, the same answer as a slot without a panel.
    return slot < mSlots.size() ? mSlots[slot].mUIBuilder.get() : nullptr;
}

// Replaces the whole main UI and then the instrument panels. The return value speaks for the main
// UI alone; a panel that fails is reported by LoadGuiOnSlot. The new tree and builder are
// installed even when the result is false.
bool BaseController::BuildUI (bool recordUsedComponents)
{
    if (mPresetManager == nullptr)
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "the editor cannot be built before initialize");
        return false;
    }

    // The panels and the builders point into the old tree: they go before it.
    for (std::uint32_t slot = 1; slot < mSlots.size(); ++slot)
        DeleteSlotUI (slot);
    // The open view asks its builder about the host while the new root attaches:
    // it must never see the one about to go.
    if (mPlugView != nullptr)
        mPlugView->SetBuilder (nullptr);
    // The builder was given the old root component, so it is destroyed before InitViewComp
    // replaces that root.
    mSlots[0].mUIBuilder.reset();
    InitViewComp();
    InitUIBuilder (0, "", mViewComp.get());
    auto& builder = *mSlots[0].mUIBuilder;
    if (hostSpeaksNKS())
        builder.HasNksHost (true);

    // An empty description is logged but does not stop the setup: the new root and builder are
    // still put in place, and the build step below is skipped, giving false.
    std::string path = mGUIXML;
    if (path.empty())
        logger().buildLog ("description", eLogError, "[XML] File not found ", "tonefield2_gui.xml");

    // The value is 2 without recording and 6 with it (2 + 4 * 1).
    const std::uint64_t options = 2u + 4u * (recordUsedComponents ? 1u : 0u);
    builder.SetOptions (options);
    builder.SetStrictParamIds (true);
    builder.SetRecordUsedComponents (recordUsedComponents);
    builder.LoadActionsManager (mSlots[0].mSamplesManager.get());

    const bool built = ! path.empty() && builder.BuildUI (path, "", true);

    // An open view survives the rebuild. It gets its builder back only now that the description
    // has been processed, and the parameters are sent again because the new controls have not
    // received them yet.
    if (mPlugView != nullptr)
    {
        mPlugView->SetBuilder (&builder);
        mViewComp->SetBaseView (mPlugView);
        NotifyAllParameters (0);
        mViewComp->setTopLeftPosition (0, 0);
    }
    // A new tree shows the panels of the instruments the slots hold now.
    for (std::uint32_t slot = 1; slot < mSlots.size(); ++slot)
        LoadGuiOnSlot (slot);
    return built;
}

//==============================================================================
void BaseController::LoadGuiOnSlot (std::uint32_t slot)
{
    // Slot 0 is the main UI, built by BuildUI, so only the two instrument slots are handled here.
    if (slot != 1 && slot != 2)
        return;
    // When createView triggers a build, it already holds an access at this point, so ScopedAccess
    // has to allow nesting.
    const PluginMessageThread::ScopedAccess access;
    auto* manager = dynamic_cast<PresetManager*> (mPresetManager.get());
    // A null result covers both a missing manager and one of another type.
    if (manager == nullptr)
        return;
    // During a load, the preset being loaded decides which panel is shown, not the one it
    // replaces. Children count from 0 and slots from 1, so slot 2 needs at least two children.
    const auto& preset = manager->IsLoadingPreset() ? manager->GetPresetToLoad() : manager->GetCurrentPreset();
    if (slot - 1 >= preset.children.size())
        return;

    const auto folder = JuceQuorvelLib::GetStandardFolderName (preset.GetInstrumentId (slot));
    auto& data = mSlots[slot];
    // The same instrument folder keeps its panel. DeleteSlotUI clears the recorded name, which is
    // why BuildUI can call this after a rebuild and get fresh panels.
    if (mViewComp == nullptr || folder == data.mGuiInstrumentFolderName)
        return;

    DeleteSlotUI (slot);
    // With no instrument in the slot, the old panel is already gone and the slot stays empty.
    if (GetInstrumentParamDescProxy().GetInstrumentIndexForSlot (slot) == -1)
        return;
    if (BuildSlotUI (slot, folder))
    {
        // The name is recorded only after success, so a failed panel is tried again on the next
        // call.
        data.mGuiInstrumentFolderName = folder;
        return;
    }
    logger().buildLog ("gui", eLogError, "Building gui failed for ", folder);
    // BuildSlotUI attaches its panel even when the build fails, so the partial panel is removed
    // here.
    DeleteSlotUI (slot);
    if (mViewComp != nullptr)
    {
        logger().buildLog ("gui", eLogError, "Building gui failed : send signal");
        // The signal counts instruments from 0: slot 2 is sent as 1.
        mViewComp->SignalBuildGuiFailed (static_cast<int> (slot) - 1);
    }
}

// Builds one instrument panel inside the container the main UI reserves for the slot, then lends
// its toolbar parts and message area to the main UI. DeleteSlotUI undoes this lending.
bool BaseController::BuildSlotUI (std::uint32_t slot, const std::string& instrumentFolder)
{
    // A folder named "Abc" leads to the file "Abc_gui.xml". The lookup comes first, so a missing
    // file returns before the container is emptied.
    const auto file = instrumentFolder + "_gui.xml";
    std::string folder;
    if (! CSingleton<Resources>::getInstance()->GetAbsoluteFolder (file, folder, true))
        return false;
    if (mViewComp == nullptr)
        return false;
    auto* container = mViewComp->GetChild (slotName (slot, " View"), true, 0);
    if (container == nullptr)
    {
        logger().buildLog ("gui", eLogError, "The GUI file does not contain any instrument View");
        return false;
    }

    container->RemoveChildren();
    // A builder that cannot be made must not leave the new panel behind; once
    // one is made, the panel goes to the container, which owns it from then on.
    auto newPanel = std::make_unique<SmartComponent> (slotName (slot, " View Comp"));
    const auto resolution = mViewComp->GetResolutionName();

    auto& data = mSlots[slot];
    data.mUIBuilder.reset();
    InitUIBuilder (slot, instrumentFolder, newPanel.get());
    auto* panel = newPanel.release();
    auto& builder = *data.mUIBuilder;
    // This puts the main view in the panel builder's own component map, which is why DeleteSlotUI
    // has to leave it out when it matches connections.
    builder.AddGlobalViewComponentInMap (mViewComp.get());
    builder.SetHosted (true);
    builder.SetStrictParamIds (true);
    builder.LoadActionsManager (data.mSamplesManager.get());
    // The panel's tooltips show in the player's message area.
    builder.ShowTooltipsThrough (mSlots[0].mUIBuilder.get());

    const bool built = builder.BuildUI (folder + file, instrumentFolder, true);
    if (built)
    {
        if (! resolution.empty())
            builder.SetResolution (resolution);
        // The resolution is applied first, so the container takes the panel's final size. The
        // panel is then placed at the container's origin.
        container->setSize (panel->getWidth(), panel->getHeight());
        panel->setBounds (0, 0, container->getWidth(), container->getHeight());

        auto* main = mSlots[0].mUIBuilder.get();
        if (main != nullptr)
        {
            graftToolbarPart (builder.GetComponent ("toolbarfile"), builder.GetComponent ("Toolbar_BG"),
                              main->GetComponent (slotName (slot, " Toolbar_Specific")), "Toolbar_Specific", 0);
            auto* bottom = builder.GetComponent ("bottomtoolbarfile");
            auto* bottomBackground = builder.GetComponent ("Toolbar_bottom_BG");
            graftToolbarPart (bottom, bottomBackground, main->GetComponent (slotName (slot, " Toolbar_bottom_Specific")),
                              "Toolbar_bottom_Specific", -1);
            auto* messages = builder.GetComponent ("Message Manager");
            auto* messageHolder = main->GetComponent ("Toolbar_bottom_Instruments_" + std::to_string (slot));
            // The message area moves only if the bottom toolbar and its background exist too, the
            // same condition under which the bottom part is grafted.
            if (bottom != nullptr && bottomBackground != nullptr && messages != nullptr && messageHolder != nullptr)
                messageHolder->addAndMakeVisible (messages);
        }
    }

    container->addAndMakeVisible (panel);
    container->AddChildInMap (panel);
    NotifyAllParameters (slot);
    return built;
}

// Takes a slot's panel down in dependency order: borrowed parts go back, connections into the
// panel are cut, and the builder goes before the components it was built on. Calling it for an
// empty slot is harmless to the other slots.
void BaseController::DeleteSlotUI (std::uint32_t slot)
{
    if (slot >= mSlots.size())
        return;
    auto& data = mSlots[slot];
    // Cleared ahead of the early return, so the slot never claims a panel for a tree that no
    // longer exists.
    data.mGuiInstrumentFolderName.clear();
    if (mViewComp == nullptr)
        return;

    if (data.mUIBuilder != nullptr)
    {
        // The reverse of graftToolbarPart: a part found in the main UI's holder returns to the
        // panel's toolbar, so it is removed with the panel instead of staying in the main UI.
        const auto giveBack = [this, &data] (const char* toolbarName, const std::string& holderName, const char* part)
        {
            auto* toolbar = data.mUIBuilder->GetComponent (toolbarName);
            auto* holder = mViewComp->GetChild (holderName, true, 0);
            if (toolbar == nullptr || holder == nullptr)
                return;
            if (auto* released = holder->ReleaseChildInMap (part))
            {
                toolbar->addAndMakeVisible (released);
                toolbar->AddChildInMap (released);
            }
        };
        giveBack ("toolbarfile", slotName (slot, " Toolbar_Specific"), "Toolbar_Specific");
        giveBack ("bottomtoolbarfile", slotName (slot, " Toolbar_bottom_Specific"), "Toolbar_bottom_Specific");

        // The main UI's connections into the panel end with it.
        const auto& components = data.mUIBuilder->GetComponents();
        for (const auto& key : mViewComp->GetConnections())
        {
            // The third element of a connection key is its receiver. Components are cast to Slots
            // before comparing, so both sides are pointers to the same base type.
            auto* receiver = std::get<2> (key);
            for (const auto& [name, component] : components)
                if (component != mViewComp.get() && static_cast<JuceQuorvelLib::DeclarativeUI::Slots*> (component) == receiver)
                {
                    mViewComp->Disconnect (key);
                    break;
                }
        }
    }

    if (auto* container = mViewComp->GetChild (slotName (slot, " View"), true, 0))
    {
        // A message area the panel lent to the main UI goes back before the panel goes.
        if (data.mUIBuilder != nullptr)
            if (auto* messages = data.mUIBuilder->GetComponent ("Message Manager"))
                if (auto* parent = messages->getParentComponent())
                    parent->removeChildComponent (messages);
        // The builder holds the panel as its root, so it is destroyed while the panel still
        // exists; only then is the container emptied.
        data.mUIBuilder.reset();
        container->RemoveChildren();
    }
}

void BaseController::SetSlotsResolution (const std::string& resolution)
{
    for (std::uint32_t slot = 1; slot <= 2; ++slot)
    {
        auto& data = mSlots[slot];
        // The folder name is set only after a successful build, so slots without a finished panel
        // are skipped.
        if (data.mUIBuilder == nullptr || data.mGuiInstrumentFolderName.empty())
            continue;
        data.mUIBuilder->SetResolution (resolution);
        if (mViewComp == nullptr)
            continue;
        auto* container = mViewComp->GetChild (slotName (slot, " View"), true, 0);
        auto* panel = mViewComp->GetChild (slotName (slot, " View Comp"), true, 0);
        // Here the panel follows the container's current size, whereas BuildSlotUI sizes the
        // container from the panel.
        if (container != nullptr && panel != nullptr)
            panel->setBounds (0, 0, container->getWidth(), container->getHeight());
    }
}

//==============================================================================
void BaseController::DoGuiReponseForParamEdit (std::uint32_t paramId, void* context)
{
    // Like the other forwarding methods below, this does nothing while no view is open.
    if (mPlugView != nullptr)
        mPlugView->DoGuiReponseForParamEdit (paramId, context);
}

void BaseController::BeginGuiReponseForParamEdit (std::uint32_t paramId, void* context)
{
    if (mPlugView != nullptr)
        mPlugView->BeginGuiReponseForParamEdit (paramId, context);
}

void BaseController::EndGuiReponseForParamEdit (std::uint32_t paramId, void* context)
{
    if (mPlugView != nullptr)
        mPlugView->EndGuiReponseForParamEdit (paramId, context);
}

void BaseController::ShowParamMidiConfigDialog (std::uint32_t paramId, void* component)
{
    // The cast from void* adjusts nothing, so callers must pass a pointer that was a
    // juce::Component* before it was converted.
    if (mPlugView != nullptr)
        mPlugView->ShowParamMidiConfigDialog (paramId, static_cast<juce::Component*> (component));
}

void BaseController::HideParamMidiConfigDialog()
{
    if (mPlugView != nullptr)
        mPlugView->HideParamMidiConfigDialog();
}

} // namespace WrapperLib
} // namespace Quorvel
