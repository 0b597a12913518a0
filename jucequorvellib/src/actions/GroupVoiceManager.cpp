/*
 * Tracks which voice group is being edited and lets the user move voices between groups. Each
 * voice pairs a combobox, whose displayed index is the voice's group, with an edit button. Clicks,
 * the watched parameter and the slot all set mEditedGroup and then go through GroupChanged(),
 * which refreshes the buttons and emits the signal. Group indices are zero-based and below
 * mNbVoices, so there can be as many groups as voices.
 */
#include "actions/GroupVoiceManager.h"

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "PresetManager/IPresetManager.h"
#include "widgets/controls/Button.h"
#include "widgets/controls/Combobox.h"
#include "widgets/containers/PopupMenuRunner.h"

#include "CException.h"
#include "CLog.h"
#include "xml/xml_tools.h"

#include <map>
#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string GroupVoiceManager::sTagNode = "groupvoicemanager";
const std::string GroupVoiceManager::sTagAttribute_NbVoices = "nb-voices";
const std::string GroupVoiceManager::sTagAttribute_GroupPrefix = "group-prefix";
const std::string GroupVoiceManager::sSignal_CurrentEditedGroupChanged = "CurrentEditedGroupChanged";
// Despite its argument-free form, this slot selects whatever group the first voice is in, through
// onAllGUILoaded().
const std::string GroupVoiceManager::sSlot_EditGroup1 = "EditGroup1";

namespace
{
using Node = rapidxml::xml_node<char>;

// Looks up the component named by a required attribute, after replacing constants in the name. The
// name is written to the last argument before the search, so the caller can quote it when the type
// turns out wrong.
SmartComponent* findVoiceComponent (const Node* child, const char* attribute,
                                    const std::map<std::string, std::string>& constants, const SShared& shared,
                                    const std::string& title, std::string& name)
{
    const auto* text = child->first_attribute (attribute);
    check_required_attribute (text, __FILE__, __LINE__, attribute, std::string());
    name = SubstituteText (AttributeText (text), constants);
    auto* found = shared.mRootComponent != nullptr ? shared.mRootComponent->GetChild (name, true, 0) : nullptr;
    if (found == nullptr)
        QUORVEL_THROW ("Child component " + name + " not found for GroupVoiceManager " + title);
    return found;
}
} // namespace

// Gives -1 for a voice without a combobox, which never equals a valid group.
int GroupVoiceManager::SVoiceInfo::GetGroupIdx() const
{
    return groupCombobox != nullptr ? groupCombobox->GetParamIdxDisplayed() : -1;
}

GroupVoiceManager* GroupVoiceManager::Create (const Node* node, const std::string& title,
                                              IPresetManager& presetManager, const SShared& shared)
{
    const int nbVoices = ElementAttributes (node, title, shared).IntExpression (sTagAttribute_NbVoices);

    const auto attributes = GetParameterAttribute (node, title, shared);
    // A single id comes first, then the first of a list; with neither, parameter 0 is watched.
    unsigned paramId = attributes.id != -1 ? static_cast<unsigned> (attributes.id) : 0u;
    if (attributes.id == -1 && ! attributes.ids.empty())
        paramId = attributes.ids.front();

    // Owned here until the end, so a throw while adding voices also unregisters the listeners
    // added so far.
    auto manager = std::make_unique<GroupVoiceManager> (title, nbVoices, presetManager,
                                                        shared.mParamControllerGenerator, paramId);
    if (const auto* prefix = node->first_attribute (sTagAttribute_GroupPrefix.c_str()))
        manager->SetGroupPrefix (AttributeText (prefix));

    // A local copy, extended with the aliases of each expanded node before that node's component
    // names are resolved.
    std::map<std::string, std::string> constants = shared.mStringConstants;
    for (const auto& [aliases, copy] : ReplaceNodeGetListOfAliasMap (node, shared))
    {
        UpdateAliasMap (aliases, constants);
        for (const auto* child = copy->first_node ("children"); child != nullptr;
             child = child->next_sibling ("children"))
        {
            std::string name;
            auto* combobox = dynamic_cast<Combobox*> (
                findVoiceComponent (child, "group_component", constants, shared, title, name));
            if (combobox == nullptr)
                QUORVEL_THROW ("Child component " + name + " should be a combobox for GroupVoiceManager " + title);
            auto* button =
                dynamic_cast<Button*> (findVoiceComponent (child, "edit_component", constants, shared, title, name));
            if (button == nullptr)
                QUORVEL_THROW ("Child component " + name + " should be a button for GroupVoiceManager " + title);
            manager->AddVoiceInfo (combobox, button);
        }
    }
    return manager.release();
}

GroupVoiceManager::GroupVoiceManager (const std::string& title, int nbVoices, IPresetManager& presetManager,
                                      const IParameterControllerGenerator* generator, unsigned paramId)
    : ISmartComponentListener (title + "_Listener")
    , IViewControlled (generator, paramId, nullptr)
    , mPresetManager (presetManager)
    , mNbVoices (nbVoices)
{
    RegisterSignal<void (int)> (sSignal_CurrentEditedGroupChanged, e_void_int, &mCurrentEditedGroupChanged);
    RegisterSlot (sSlot_EditGroup1, std::function<void()> ([this]
                                                           { onAllGUILoaded(); }));
}

// Goes through mRegistered and not mVoices, because the voices are cleared as soon as one
// component is deleted.
GroupVoiceManager::~GroupVoiceManager()
{
    for (auto* component : mRegistered)
        component->RemoveListener (this);
}

// The order of calls gives the voice index. Either pointer may be null. The limit is checked after
// adding, so with two voices allowed the third call throws.
void GroupVoiceManager::AddVoiceInfo (Combobox* combobox, Button* button)
{
    if (button != nullptr)
    {
        button->AddListener (this);
        mRegistered.insert (button);
    }
    if (combobox != nullptr)
    {
        combobox->AddListener (this);
        mRegistered.insert (combobox);
    }
    mVoices.push_back ({static_cast<int> (mVoices.size()), button, combobox});
    if (static_cast<int> (mVoices.size()) > mNbVoices)
        QUORVEL_THROW ("Too many children [" + std::to_string (mVoices.size()) + "] for component " + mListenerName
                       + "[Max=" + std::to_string (mNbVoices) + "]");
}

// Falls back to group 0, with an error logged, for a bad voice index or a combobox showing no
// valid group. Callers therefore always get a usable index.
int GroupVoiceManager::GetVoiceGroupIdx (int voice) const
{
    // Fewer voices may have been added than mNbVoices allows, so both limits are tested.
    if (voice < 0 || voice >= mNbVoices || static_cast<std::size_t> (voice) >= mVoices.size())
    {
        logger().buildLog ("parameters", eLogError, QUORVEL_HERE_AS ("GetVoiceGroupIdx"),
                           "GroupVoiceManager : Invalid Voice Idx : ", voice);
        return 0;
    }
    const auto& info = mVoices[static_cast<std::size_t> (voice)];
    const int group = info.GetGroupIdx();
    if (group >= 0 && group < mNbVoices)
        return group;
    const std::string name = info.groupCombobox != nullptr ? info.groupCombobox->getName().toStdString() : "";
    logger().buildLog ("parameters", eLogError, QUORVEL_HERE_AS ("GetVoiceGroupIdx"),
                       "GroupVoiceManager : Invalid Value for GroupID recorded for combobox ", name, " : ", group);
    return 0;
}

// Groups in use, ascending and without duplicates: voices in groups 2, 0 and 2 give 0 and 2.
std::set<int> GroupVoiceManager::GetGroupIdxs() const
{
    std::set<int> groups;
    for (std::size_t i = 0; i < mVoices.size(); ++i)
        groups.insert (GetVoiceGroupIdx (static_cast<int> (i)));
    return groups;
}

// Lowest unused group: with 4 voices and groups 0 and 2 in use it returns 1. It returns -1 when
// all are taken.
int GroupVoiceManager::GetNextAvailableGroupIdx (const std::set<int>& used) const
{
    for (int group = 0; group < mNbVoices; ++group)
        if (used.count (group) == 0)
            return group;
    return -1;
}

void GroupVoiceManager::GroupChanged()
{
    logger().buildLog ("gui", eLogNotice, "GroupVoiceManager : GroupChanged ");
    // Voices sharing the edited group all get their button switched on.
    for (const auto& voice : mVoices)
        if (voice.editButton != nullptr)
            voice.editButton->SetToggleState (voice.GetGroupIdx() == mEditedGroup);
    mCurrentEditedGroupChanged (mEditedGroup);
}

void GroupVoiceManager::UpdateViewFromModel (unsigned)
{
    const int group = GetParameterController (0)->GetDiscreteValue();
    // A report that leaves the group as it was must not emit the signal again.
    if (group == mEditedGroup)
        return;
    mEditedGroup = group;
    GroupChanged();
}

void GroupVoiceManager::onAllGUILoaded()
{
    // Without voices the edited group stays as it is, but the signal is still emitted.
    if (! mVoices.empty())
        mEditedGroup = GetVoiceGroupIdx (0);
    GroupChanged();
}

void GroupVoiceManager::onSmartComponentClicked (SmartComponent* component, const juce::MouseEvent&)
{
    if (component == nullptr)
        return;
    for (std::size_t i = 0; i < mVoices.size(); ++i)
    {
        // Copied, because the menu opened below can see a component deleted, which clears mVoices.
        const auto voice = mVoices[i];
        if (voice.editButton != nullptr && component == voice.editButton)
        {
            mEditedGroup = GetVoiceGroupIdx (static_cast<int> (i));
            GroupChanged();
        }
        else if (voice.groupCombobox != nullptr && component == voice.groupCombobox)
        {
            assignFromMenu (static_cast<int> (i), *voice.groupCombobox);
            // The loop must not go on over a vector the menu may have emptied.
            return;
        }
    }
}

// Offers the groups in use plus a new one, then applies the choice. Menu ids are one above the
// group because a dismissed menu returns 0. With 4 voices and groups 0 and 2 in use, the ids are
// 1, 3 and 5; choosing 5 gives 4, which equals mNbVoices and means a new group, here 1.
void GroupVoiceManager::assignFromMenu (int voice, Combobox& combobox)
{
    const auto groups = GetGroupIdxs();
    juce::PopupMenu menu;
    menu.addSectionHeader ("Assign To");
    for (const int group : groups)
        menu.addItem (group + 1, mGroupPrefix + std::to_string (group + 1));
    // If every group is in use there is none left to create.
    if (static_cast<int> (groups.size()) != mNbVoices)
    {
        menu.addSeparator();
        menu.addItem (mNbVoices + 1, "Create New group");
    }
    // The menu's modal loop may see the box deleted before it answers.
    juce::Component::SafePointer<Combobox> box (&combobox);
    const int chosen =
        PopupMenuSeam::Get().Show (menu, juce::PopupMenu::Options().withTargetComponent (&combobox)) - 1;
    if (chosen < 0)
        return;

    int group = chosen;
    if (chosen == mNbVoices)
    {
        group = GetNextAvailableGroupIdx (groups);
        logger().buildLog ("gui", eLogNotice, "Assign Voice ", voice, " to NEW group ", group);
        // The new group starts as the one being edited, whichever group the voice came from.
        mPresetManager.CopyDataInModelFromOneChildToAnotherChild (mEditedGroup, group);
    }
    else
    {
        logger().buildLog ("gui", eLogNotice, "Assign Voice ", voice, " to group ", group);
    }
    if (group < 0 || box == nullptr)
        return;
    // The combobox is set first, since GroupChanged() reads each voice's group back from its
    // combobox to set the buttons.
    box->SetParamIdxDisplayed (group);
    mEditedGroup = group;
    GroupChanged();
}

void GroupVoiceManager::onSmartComponentDeleted (SmartComponent* component)
{
    // Forgetting the component keeps the destructor from calling into it.
    mRegistered.erase (component);
    // All voices are dropped, not just the affected one, so later clicks match nothing. The
    // surviving components stay in mRegistered and are still unregistered at destruction.
    mVoices.clear();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
