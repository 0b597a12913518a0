/*
 * Runs the toolbar's menu of MIDI configurations on top of a manager that holds the configurations
 * themselves. A click on the menu button builds the menu, shows it through a replaceable function
 * and passes the chosen id, with the names that were listed, to RunMenuChoice. That method acts on
 * the manager directly or opens a dialog whose callbacks do so. Paths that alter the
 * configurations or the current one end in notifyAssignmentsChanged, after the manager has been
 * updated. The buttons are found in UpdateAfterChildrenLoading, so the menu cannot open before
 * that call.
 */
#include "widgets/containers/QuorvelToolbarMidiConfig.h"

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "MidiLearn/IMidiAssignmentEditor.h"
#include "widgets/controls/Button.h"
#include "widgets/controls/ButtonControlled.h"
#include "dialogs/OkCancelDialog.h"
#include "dialogs/UITexts.h"

#include "CLog.h"

#include <cstring>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

const std::string QuorvelToolbarMidiConfig::sTagNode = "toolbar_midiconfig";
const std::string QuorvelToolbarMidiConfig::sTagAttribute_Extension = "extension";
const std::string QuorvelToolbarMidiConfig::sMidiMenuButtonName = "Toolbar_MidiConfig_MidiMenu";
const std::string QuorvelToolbarMidiConfig::sAssignOnButtonName = "Toolbar_MidiConfig_AssignOn";
const std::string QuorvelToolbarMidiConfig::sConfigNameEntry = "midiconfig";

namespace
{
/** The longest configuration name the save dialog accepts. */
constexpr int kConfigNameMaxLength = 32;

int showToolkitMenu (juce::PopupMenu& menu, juce::Component& button, int itemHeight)
{
#if JUCE_MODAL_LOOPS_PERMITTED
    return menu.showMenu (juce::PopupMenu::Options().withTargetComponent (&button).withStandardItemHeight (itemHeight));
#else
    // With no modal loop there is no answer to wait for, so this reports 0, the same as a
    // dismissed menu.
    juce::ignoreUnused (menu, button, itemHeight);
    return 0;
#endif
}

// A cancelled chooser gives an empty juce::File, the value RunMenuChoice compares with to drop the
// action.
juce::File askToolkitFile (bool forSaving, const juce::String& title, const juce::String& pattern)
{
#if JUCE_MODAL_LOOPS_PERMITTED
    if (forSaving)
    {
        // Saving starts in the user's home directory and asks before an existing file is chosen;
        // opening passes an empty File and leaves the starting place to the toolkit.
        juce::FileChooser chooser (title, juce::File (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName() + juce::File::getSeparatorString()),
                                   pattern, true);
        return chooser.browseForFileToSave (true) ? chooser.getResult() : juce::File();
    }
    juce::FileChooser chooser (title, juce::File(), pattern, true);
    return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
#else
    juce::ignoreUnused (forSaving, title, pattern);
    return {};
#endif
}
} // namespace

// The manager is kept by reference and not owned, so it must outlive this component. Both toolkit
// functions are installed as defaults that SetMenuShower and SetFileAsker can replace.
QuorvelToolbarMidiConfig::QuorvelToolbarMidiConfig (const std::string& name, IMidiAssignmentEditor& manager,
                                                    const std::string& extension,
                                                    const DeclarativeUI::IParameterControllerGenerator* generator,
                                                    int paramId)
    : SmartComponent (name)
    , IViewControlled (generator, static_cast<unsigned> (paramId), this)
    , ISmartComponentListener (name + "_Listener")
    , mExtension (extension)
    , mMidiAssignMgr (manager)
    , mShowMenu (showToolkitMenu)
    , mAskFile (askToolkitFile)
{
}

// The button holds a pointer to this listener, which has to be withdrawn before the listener is
// gone.
QuorvelToolbarMidiConfig::~QuorvelToolbarMidiConfig()
{
    if (mMidiMenuButton != nullptr)
        mMidiMenuButton->RemoveListener (this);
}

// The bound parameter comes from the manager, not from the element. The extension attribute is
// optional: without it the string stays empty and the file choosers list everything.
SmartComponent* QuorvelToolbarMidiConfig::Create (const void* node, const std::string& name, IMidiAssignmentEditor& manager,
                                                  const DeclarativeUI::SShared& shared)
{
    const auto* element = AsXmlNode (node);
    std::string extension;
    if (const auto* attribute = element->first_attribute (sTagAttribute_Extension.c_str()))
        extension = SubstituteText (AttributeText (attribute), shared);
    return new QuorvelToolbarMidiConfig (name, manager, extension, shared.mParamControllerGenerator,
                                         static_cast<int> (manager.GetParamIdMIDIAssignmentChanged()));
}

void QuorvelToolbarMidiConfig::UpdateAfterChildrenLoading()
{
    mAssignOnButton = dynamic_cast<ButtonControlled*> (GetChild (sAssignOnButtonName, false, 0));
    // Withdrawing from the earlier button first keeps a repeated call from registering this
    // listener twice.
    if (mMidiMenuButton != nullptr)
        mMidiMenuButton->RemoveListener (this);
    // A child of another class gives null from the cast; the toolbar then works without a menu,
    // and onMidiConfigsButtonClicked returns 0.
    mMidiMenuButton = dynamic_cast<Button*> (GetChild (sMidiMenuButtonName, false, 0));
    if (mMidiMenuButton != nullptr)
        mMidiMenuButton->AddListener (this);
}

void QuorvelToolbarMidiConfig::onSmartComponentClicked (SmartComponent* component, const juce::MouseEvent&)
{
    // The null test matters when no menu button was found: a null component would otherwise
    // compare equal to it.
    if (component != nullptr && component == mMidiMenuButton)
        onMidiConfigsButtonClicked();
    else
        logger().buildLog ("gui", eLogError, "assert fail  => ", "false", "\n", QUORVEL_HERE, "No widgets contains the event");
}

//==============================================================================
juce::PopupMenu QuorvelToolbarMidiConfig::BuildMenu (std::vector<std::string>& names) const
{
    // Delete and export need an existing configuration, so they are greyed out when there is none;
    // save as and import stay available.
    const bool any = mMidiAssignMgr.GetMidiConfigNb() > 0;
    juce::PopupMenu menu;
    menu.addSectionHeader (MidiTexts::kMidiControllerConfigs);
    menu.addItem (kMenuSaveAs, ConfigTexts::kCopyConfig, true);
    menu.addItem (kMenuDelete, ConfigTexts::kDeleteConfig, any);
    menu.addSeparator();
    menu.addItem (kMenuImport, ConfigTexts::kImportConfig, true);
    menu.addItem (kMenuExport, ConfigTexts::kExportConfig, any);
    menu.addSeparator();
    // The list goes back to the caller so that the chosen id is later resolved against the names
    // the user saw, not against a fresh list from the manager.
    names = mMidiAssignMgr.GetMidiConfigNameList();
    // The entry whose name equals the current one is ticked.
    const auto current = mMidiAssignMgr.GetCurrentMidiConfigName();
    for (std::size_t i = 0; i < names.size(); ++i)
        menu.addItem (kMenuFirstConfig + static_cast<int> (i), juce::String::fromUTF8 (names[i].c_str()), true,
                      names[i] == current);
    return menu;
}

int QuorvelToolbarMidiConfig::onMidiConfigsButtonClicked()
{
    if (mMidiMenuButton == nullptr)
        return 0;
    std::vector<std::string> names;
    auto menu = BuildMenu (names);
    // A menu row is half as high as the toolbar: a height of 60 gives rows of 30. An empty
    // function counts as a dismissed menu.
    const int chosen = mShowMenu ? mShowMenu (menu, *mMidiMenuButton, getHeight() / 2) : 0;
    return RunMenuChoice (chosen, names);
}

juce::String QuorvelToolbarMidiConfig::GetFilePattern() const
{
    // The extension is expected without its dot: "abc" gives "*.abc", while ".abc" would give
    // "*..abc".
    return mExtension.empty() ? juce::String ("*") : "*." + juce::String::fromUTF8 (mExtension.c_str());
}

int QuorvelToolbarMidiConfig::RunMenuChoice (int id, const std::vector<std::string>& names)
{
    // Dialogs and choosers run their own message loop, during which this component can be deleted.
    // The pointer then becomes null, and the callbacks and the steps after a chooser test it
    // before touching any member.
    SafePointer<QuorvelToolbarMidiConfig> self (this);
    if (id == kMenuSaveAs)
    {
        OkCancelDialog dialog (ConfigTexts::kCopyConfig, MidiTexts::kSaveConfigAsName,
                               [self] (QuorvelDialog* d)
                               { return self != nullptr && self->onCreateCopyConfigWithCheck (d); },
                               {}, {});
        dialog.mComponentToCentreAround = getTopLevelComponent();
        dialog.setSize (300, 130);
        dialog.SetLabelDescription (MidiTexts::kSaveConfigAsName, 50);
        dialog.mPaddingWidth = 20;
        // The entry is registered under sConfigNameEntry, the key with which both save callbacks
        // read the typed name back.
        dialog.AddTextEntry (sConfigNameEntry, "", mMidiAssignMgr.GetCurrentMidiConfigName(), 25, kConfigNameMaxLength,
                             QuorvelDialog::DoNothing, false);
        return dialog.ShowDialogModalAndClose();
    }
    else if (id == kMenuDelete)
    {
        if (mMidiAssignMgr.GetMidiConfigNb() < 1)
            logger().buildLog ("gui", eLogError, "assert fail  => ", "mMidiAssignMgr.GetMidiConfigNb() > 0", "\n",
                               QUORVEL_HERE, "\n[LOG] ## ", "mMidiAssignMgr.GetMidiConfigNb()", " = ",
                               mMidiAssignMgr.GetMidiConfigNb());
        OkCancelDialog dialog (ConfigTexts::kDeleteConfig, ConfigTexts::kAreUSure2DeleteConfig,
                               [self] (QuorvelDialog* d)
                               { return self != nullptr && self->onDeleteConfig (d); },
                               {}, {});
        dialog.mComponentToCentreAround = getTopLevelComponent();
        dialog.setSize (300, 80);
        dialog.SetLabelDescription (ConfigTexts::kAreUSure2DeleteConfig, 25);
        dialog.mPaddingWidth = 20;
        return dialog.ShowDialogModalAndClose();
    }
    else if (id == kMenuImport)
    {
        const auto file = mAskFile ? mAskFile (false, MidiTexts::kMidiConfigImportDialog, GetFilePattern()) : juce::File();
        // What was read may be the current configuration: the widgets' labels follow it.
        if (self != nullptr && file != juce::File() && mMidiAssignMgr.LoadMIDIConfigs (file.getFullPathName().toStdString()))
            notifyAssignmentsChanged();
    }
    else if (id == kMenuExport)
    {
        const auto file = mAskFile ? mAskFile (true, MidiTexts::kMidiConfigExportDialog, GetFilePattern()) : juce::File();
        // No delete first: the manager replaces the file only once the new one is complete,
        // so a failed export keeps what the user had.
        if (self != nullptr && file != juce::File())
            mMidiAssignMgr.SaveMIDIConfigs (file.getFullPathName().toStdString(), mMidiAssignMgr.GetCurrentMidiConfigName());
    }
    else if (id >= kMenuFirstConfig && static_cast<std::size_t> (id - kMenuFirstConfig) < names.size())
    {
        // Ids map back by subtracting kMenuFirstConfig: with three names, id 7 gives index 2, the
        // last one, while id 8 gives 3, fails the size test and does nothing. A dismissed menu, id
        // 0, matches no branch either.
        mMidiAssignMgr.SetCurrentMidiConfigName (names[static_cast<std::size_t> (id - kMenuFirstConfig)]);
        notifyAssignmentsChanged();
    }
    return 0;
}

// A new name is copied at once. For a name already in use nothing is changed yet: the dialog gets
// a message and an overwrite button, and the copy is made only if that button is pressed.
bool QuorvelToolbarMidiConfig::onCreateCopyConfigWithCheck (QuorvelDialog* dialog)
{
    const auto name = dialog->GetAttributeValue (sConfigNameEntry);
    if (! mMidiAssignMgr.IsMidiConfigExistWithName (name))
        return onCreateCopyConfigForced (dialog);
    dialog->ShowErrorMessage (EditorTexts::kNameAlreadyExistsOverwrite, false);
    // The button's callback runs after this method has returned, so it captures a pointer that can
    // be tested rather than a bare this.
    SafePointer<QuorvelToolbarMidiConfig> self (this);
    dialog->AddTextButton (MessagesTexts::kOverwrite,
                           [self] (QuorvelDialog* d)
                           { return self != nullptr && self->onCreateCopyConfigForced (d); });
    return false;
}

bool QuorvelToolbarMidiConfig::onCreateCopyConfigForced (QuorvelDialog* dialog)
{
    const auto name = dialog->GetAttributeValue (sConfigNameEntry);
    // The copy must come before the switch, because it takes the current configuration as its
    // source; switching first would make the new name the source.
    mMidiAssignMgr.CopyCurrentMidiConfigAs (name);
    mMidiAssignMgr.SetCurrentMidiConfigName (name);
    notifyAssignmentsChanged();
    return true;
}

bool QuorvelToolbarMidiConfig::onDeleteConfig (QuorvelDialog*)
{
    // The name is asked for when the user confirms, so the configuration current at that moment is
    // deleted. No successor is chosen here; that is left to the manager.
    mMidiAssignMgr.DeleteMidiConfigWithName (mMidiAssignMgr.GetCurrentMidiConfigName());
    notifyAssignmentsChanged();
    return true;
}

void QuorvelToolbarMidiConfig::notifyAssignmentsChanged()
{
    // The record every widget reads as "all parameters": id 0xFFFFFFFF, controller
    // and channel -1, range 0..1, absolute; 24 bytes, the parameter's data size.
    std::uint8_t record[24] = {};
    const std::uint32_t allParameters = 0xFFFFFFFFu;
    const std::int32_t none = -1;
    const float min = 0.0f, max = 1.0f;
    // Each value is copied as four bytes to a fixed offset, in the machine's own byte order, so
    // the layout does not depend on struct padding. Bytes 20 to 23 are not written and keep the
    // zero of the initialiser.
    std::memcpy (record + 0, &allParameters, 4);
    std::memcpy (record + 4, &none, 4);
    std::memcpy (record + 8, &none, 4);
    std::memcpy (record + 12, &min, 4);
    std::memcpy (record + 16, &max, 4);
    NotifyController (IParameterController::Data (record, static_cast<unsigned> (sizeof (record))), false);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
