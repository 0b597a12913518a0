// The UI builder's "sharedcomponents" section (the rest of UIBuilder is in UIBuilder.cpp).
#include "UIBuilder/UIBuilder.h"

#include "DeclarativeUI/MultiModulationsCache.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "MidiLearn/IMidiAssignmentEditor.h"
#include "widgets/controls/ColorSelector.h"
#include "dialogs/ParamMidiAssignDialog.h"
#include "widgets/containers/SharedComponentsFactory.h"

#include "CException.h"
#include "CLog.h"
#include "CTiming.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
// Key of the message manager in mComponents; building and releasing must use the same one, or the
// entry would outlive its component.
const std::string kMessageManagerTitle = "Message Manager";
}

// Never null. The fallback is a function static, created on the first call and common to all
// builders, so callers must not delete what they get.
ISharedComponentsFactory* UIBuilder::sharedFactory() const
{
    // The editor may install its own; otherwise the widget library's.
    static SharedComponentsFactory widgets;
    return mSharedFactory != nullptr ? mSharedFactory : &widgets;
}

// Undoes an earlier build so the section can be built again. Raw pointers published in mShared are
// cleared along with their owners, and the tooltip managers go before the message manager because
// they may have been created on top of it.
void UIBuilder::releaseSharedObjects()
{
    mColorSelector.reset();
    // The root holds the dialog as a plain child, so it is detached while both still exist.
    if (mMidiAssignDialog != nullptr && mRoot != nullptr)
        mRoot->removeChildComponent (mMidiAssignDialog.get());
    mMidiAssignDialog.reset();
    mShared.mModulationsCache = nullptr;
    mModulationsCache.reset();
    mTextTooltipManager.reset();
    mShared.mParamTooltipManager = nullptr;
    mParamTooltipManager.reset();
    if (mMessageManager != nullptr)
    {
        // The title may belong to another component, since building leaves an existing entry
        // alone. Only an entry that really points at this message manager is erased.
        const auto found = mComponents.find (kMessageManagerTitle);
        if (found != mComponents.end() && found->second == mMessageManager.get())
            mComponents.erase (found);
        // The parent is either the root or the component named in the XML, so the message manager
        // itself is asked for it.
        if (auto* parent = mMessageManager->getParentComponent())
            parent->removeChildComponent (mMessageManager.get());
    }
    mShared.mMessageManagerComponent = nullptr;
    mMessageManager.reset();
    mMessageManagerParent.clear();
}

// Handles the child elements in document order, then publishes the styles and settles where
// tooltips come from. A null section still releases the old objects and runs those last steps.
// Failures are thrown, so the result is always true.
bool UIBuilder::BuildSharedComponentsNode (const void* sectionNode)
{
    CTiming timer ("BuildSharedComponentsNode");
    releaseSharedObjects();
    const auto* section = AsXmlNode (sectionNode);
    for (auto* child = section != nullptr ? section->first_node() : nullptr; child != nullptr;
         child = child->next_sibling())
    {
        // Comments and text between the elements are nodes too and would otherwise end in the
        // unknown-name throw.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = NodeName (child);
        recordUsed (name);
        // The MIDI-assign dialog is the widgets' own when the manager can edit assignments.
        const bool ownMidiDialog = name == ParamMidiAssignDialog::sTagNode && GetMidiAssignmentEditor() != nullptr;
        auto* factory = sharedFactory();
        if (name == "text_tooltip")
            mTextTooltipManager = factory->CreateTextTooltip();
        else if (name == "multimodulations")
        {
            // The cache needs nothing of the widgets: a factory may supply its
            // own, else the builder makes it.
            mModulationsCache.reset();
            // Cleared before the factory runs, because the factory receives mShared and must not
            // find a pointer to the cache just destroyed.
            mShared.mModulationsCache = nullptr;
            mModulationsCache = factory->CreateModulationsCache (child, mPresetManager, mShared);
            mShared.mModulationsCache = mModulationsCache.get();
        }
        else if (name == "dialog_midi_assign")
        {
            // A second dialog element replaces the first, which has to leave the root before its
            // owner lets go of it.
            if (mMidiAssignDialog != nullptr)
                mRoot->removeChildComponent (mMidiAssignDialog.get());
            if (ownMidiDialog)
                mMidiAssignDialog.reset (ParamMidiAssignDialog::Create (child, name, *GetMidiAssignmentEditor(), mShared));
            else
                mMidiAssignDialog = factory->CreateMidiAssignDialog (child, mMidiAssignmentManager, mShared);
            if (mMidiAssignDialog != nullptr)
                mRoot->addChildComponent (mMidiAssignDialog.get());
        }
        else if (name == "messagemanager")
        {
            // A message manager brings its own text tooltip further down, which would silently
            // replace the one already built.
            if (mTextTooltipManager != nullptr)
                QUORVEL_THROW ("Can't have both \"text_tooltip\" and \"messagemanager\".");
            mMessageManager = factory->CreateMessageManager (child, mShared);
            if (mMessageManager == nullptr)
                QUORVEL_THROW ("sharedcomponent - messagemanager could not be created");
            mShared.mMessageManagerComponent = mMessageManager.get();
            // A component already registered under this title keeps its entry.
            if (mComponents.count (kMessageManagerTitle) == 0)
                mComponents[kMessageManagerTitle] = mMessageManager.get();
            // A named parent may not have been built yet, so only its name is stored and
            // placeMessageManager() attaches it later. Without the attribute the root takes it at
            // once.
            if (const auto* parent = child->first_attribute ("parent"))
                mMessageManagerParent = AttributeText (parent);
            else
            {
                mRoot->addAndMakeVisible (mMessageManager.get());
                mMessageManager->toFront (false);
            }
            // Both tooltip managers are given the message manager, so they can only be made once
            // it exists.
            mParamTooltipManager = factory->CreateParamTooltipManager (mMessageManager.get());
            mShared.mParamTooltipManager = mParamTooltipManager.get();
            mTextTooltipManager = factory->CreateTextTooltipOn (mMessageManager.get());
        }
        else if (name == "debugtoolbar")
            mShared.mDesignMode = true;
        else if (name == "color_selector")
        {
            mColorSelector = std::make_unique<ColorSelector> (nullptr);
            mColorSelector->mColours = {{juce::Colours::red, "MyColor"}};
            mColorSelector->mCurrentIndex = 0;
            mColorSelector->setVisible (true);
            // The picker is a member of the selector, so the window must not own and delete it.
            mColorSelector->setContentNonOwned (&mColorSelector->mPicker, false);
            mColorSelector->setResizable (true, true);
            mColorSelector->setSize (400, 200);
            // Read from the window after it has its size: 400 by 200 gives a picker of 400 by 400,
            // twice the window's height.
            mColorSelector->mPicker.setSize (mColorSelector->getWidth(), mColorSelector->getHeight() * 2);
            mColorSelector->Update();
        }
        else if (name == "predefined-style")
            AddPredefinedStyle (child);
        else
            QUORVEL_THROW ("sharedcomponent - Node not existing " + name);
    }
    // Done after the loop, when the predefined-style elements have been handled.
    mShared.mPredefinedStyles = mStyleTable;
    // Tooltips are borrowed only when this section produced neither kind; a single one of its own
    // is enough to keep the other tree's out.
    mTooltipsBorrowed = mTooltipSource != nullptr && mTextTooltipManager == nullptr && mParamTooltipManager == nullptr;
    if (mTooltipsBorrowed)
    {
        mTextTooltipManager = mTooltipSource->mTextTooltipManager;
        mParamTooltipManager = mTooltipSource->mParamTooltipManager;
        mShared.mParamTooltipManager = mParamTooltipManager.get();
    }
    return true;
}

// Does nothing unless the last build borrowed, so tooltips made here are left alone. Clearing the
// flag makes a second call harmless.
void UIBuilder::returnBorrowedTooltips()
{
    // The other tree owns them, and their display: this builder keeps no reference.
    if (! mTooltipsBorrowed)
        return;
    mTextTooltipManager.reset();
    mParamTooltipManager.reset();
    mShared.mParamTooltipManager = nullptr;
    mTooltipsBorrowed = false;
}

// An explicitly set editor wins; otherwise the assignment manager is used if it also implements
// the interface. Null means it does not, and the dialog then comes from the factory.
IMidiAssignmentEditor* UIBuilder::GetMidiAssignmentEditor() const
{
    return mMidiAssignmentEditor != nullptr ? mMidiAssignmentEditor
                                            : dynamic_cast<IMidiAssignmentEditor*> (&mMidiAssignmentManager);
}

// Second half of the message manager's setup, to be called once the named parent is in
// mComponents. Without a message manager there is nothing to do and it succeeds; a missing parent
// throws.
bool UIBuilder::placeMessageManager()
{
    if (mMessageManager == nullptr)
        return true;
    // An empty name means the build already attached it to the root.
    if (! mMessageManagerParent.empty())
    {
        const auto found = mComponents.find (mMessageManagerParent);
        if (found == mComponents.end() || found->second == nullptr)
            QUORVEL_THROW ("Couldn't find component " + mMessageManagerParent + " (parent of messagemanager)");
        found->second->addAndMakeVisible (mMessageManager.get());
        mMessageManager->toFront (false);
    }
    // Runs for either kind of parent, after the message manager has been attached.
    mMessageManager->UpdateAfterChildrenLoading();
    return true;
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
