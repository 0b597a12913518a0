#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"

#include <functional>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;
class ButtonControlled;
class IMidiAssignmentEditor;
class QuorvelDialog;

/** The MIDI part of the editor's toolbar ("toolbar_midiconfig"): it holds the
    MIDI-learn switch (child "Toolbar_MidiConfig_AssignOn") and the button
    (child "Toolbar_MidiConfig_MidiMenu") that opens the menu of MIDI controller
    configurations: choose one, save the current one under a new name, delete
    it, import configurations from a file, export the current one. After each
    change of the configurations it tells the plug-in through the assignment
    parameter, so every widget's MIDI label follows. Message thread only; the
    menu, the dialogs and the file choosers are synchronous. */
class QuorvelToolbarMidiConfig : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
    , public DeclarativeUI::ISmartComponentListener
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_Extension;
    static const std::string sMidiMenuButtonName;
    static const std::string sAssignOnButtonName;
    /** The name of the save dialog's text entry. */
    static const std::string sConfigNameEntry;

    /** Menu ids; a configuration of the list is kMenuFirstConfig + its index. */
    enum MenuId
    {
        kMenuSaveAs = 1,
        kMenuDelete = 2,
        kMenuImport = 3,
        kMenuExport = 4,
        kMenuFirstConfig = 5
    };

    /** Shows the menu attached to the button and answers the chosen id (0: dismissed). */
    using MenuShower = std::function<int (juce::PopupMenu& menu, juce::Component& button, int itemHeight)>;
    /** Asks for a file (to read, or to write with an overwrite warning); a file that does not exist when cancelled. */
    using FileAsker = std::function<juce::File (bool forSaving, const juce::String& title, const juce::String& pattern)>;

    QuorvelToolbarMidiConfig (const std::string& name, IMidiAssignmentEditor& manager, const std::string& extension,
                              const DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~QuorvelToolbarMidiConfig() override;

    /** The factory of "toolbar_midiconfig"; throws CException. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& name, IMidiAssignmentEditor& manager,
                                                  const DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override;
    void UpdateViewFromModel (unsigned) override {}

    /** Builds the menu of the configurations, shows it and runs the choice;
        answers as RunMenuChoice. */
    int onMidiConfigsButtonClicked();
    /** The menu as it stands now, with the configuration names it lists. */
    juce::PopupMenu BuildMenu (std::vector<std::string>& names) const;
    /** Runs a menu choice against the names the menu listed; answers the
        result of the dialog it showed (save as, delete), else 0. */
    int RunMenuChoice (int id, const std::vector<std::string>& names);

    bool onCreateCopyConfigWithCheck (QuorvelDialog* dialog);
    bool onCreateCopyConfigForced (QuorvelDialog* dialog);
    bool onDeleteConfig (QuorvelDialog* dialog);

    /** The file pattern of the choosers: "*." + the extension, or "*". */
    juce::String GetFilePattern() const;

    /** Seams for the toolkit's synchronous menu and file choosers (tests and designers). */
    void SetMenuShower (MenuShower shower) { mShowMenu = std::move (shower); }
    void SetFileAsker (FileAsker asker) { mAskFile = std::move (asker); }

    ButtonControlled* GetAssignOnButton() const { return mAssignOnButton; }
    Button* GetMidiMenuButton() const { return mMidiMenuButton; }

private:
    /** Sends the "all parameters" record through the assignment parameter's data form. */
    void notifyAssignmentsChanged();

    std::string mExtension;
    IMidiAssignmentEditor& mMidiAssignMgr;
    ButtonControlled* mAssignOnButton = nullptr;
    Button* mMidiMenuButton = nullptr;
    MenuShower mShowMenu;
    FileAsker mAskFile;

    JUCE_DECLARE_NON_COPYABLE (QuorvelToolbarMidiConfig)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
