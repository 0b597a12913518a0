#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/Signals.h"
#include "DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <set>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;
class Combobox;
class IPresetManager;

/** The "groupvoicemanager" action: voices, each shown by a combobox holding
    its group (the item index) and an edit button. A click on a voice's
    combobox offers the groups in use and a new one (which starts as a copy of
    the group being edited); a click on an edit button edits that voice's
    group. The edit buttons of the edited group's voices are lit and the
    edited group is emitted as "CurrentEditedGroupChanged". Clicks never write
    the edited-group parameter; its changes from the model are followed.
    Message thread only. */
class GroupVoiceManager : public DeclarativeUI::ISmartComponentListener
    , public DeclarativeUI::Signals
    , public DeclarativeUI::Slots
    , public DeclarativeUI::IViewControlled
{
public:
    struct SVoiceInfo
    {
        int voiceIdx = 0;
        Button* editButton = nullptr;
        Combobox* groupCombobox = nullptr;

        /** The item the combobox displays, unchecked. */
        int GetGroupIdx() const;
    };

    static const std::string sTagNode;
    static const std::string sTagAttribute_NbVoices;
    static const std::string sTagAttribute_GroupPrefix;
    static const std::string sSignal_CurrentEditedGroupChanged;
    static const std::string sSlot_EditGroup1;

    /** Throws CException for a missing or bad "nb-voices", a voice component
        that is missing or of the wrong kind and more voices than groups; the
        caller owns the result. */
    static GroupVoiceManager* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                      IPresetManager& presetManager, const DeclarativeUI::SShared& shared);

    GroupVoiceManager (const std::string& title, int nbVoices, IPresetManager& presetManager,
                       const DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId);
    ~GroupVoiceManager() override;

    /** Listens to both (each when present) and appends the voice; throws
        CException when there are then more voices than groups. */
    void AddVoiceInfo (Combobox* combobox, Button* button);

    /** The voice's group; an unknown voice or an item outside the groups is logged and taken as group 0. */
    int GetVoiceGroupIdx (int voice) const;
    std::set<int> GetGroupIdxs() const;
    /** The smallest group not in used, -1 when there is none. */
    int GetNextAvailableGroupIdx (const std::set<int>& used) const;
    /** Lights the edit buttons of the edited group's voices and emits the edited group. */
    void GroupChanged();

    void SetGroupPrefix (const std::string& prefix) { mGroupPrefix = prefix; }
    int GetEditedGroup() const { return mEditedGroup; }
    int GetNbVoices() const { return mNbVoices; }
    const std::vector<SVoiceInfo>& GetVoices() const { return mVoices; }

    void UpdateViewFromModel (unsigned paramId) override;
    void onAllGUILoaded() override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* component) override;

private:
    void assignFromMenu (int voice, Combobox& combobox);

    IPresetManager& mPresetManager;
    int mNbVoices;
    std::vector<SVoiceInfo> mVoices;
    /** Every component listened to that still exists: the voice list is
        dropped whole when one of them goes, and the others must still be left
        before the manager goes, or they would call it after its end. */
    std::set<DeclarativeUI::SmartComponent*> mRegistered;
    int mEditedGroup = -1;
    std::string mGroupPrefix = "G";
    DeclarativeUI::SignalOf<void (int)> mCurrentEditedGroupChanged;

    JUCE_DECLARE_NON_COPYABLE (GroupVoiceManager)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
