// The toolbar's saving, its settings menu, import and export.

#include "widgets/PresetBrowser/BrowserToolbarPreset.h"

#include "CException.h"
#include "CLog.h"
#include "PresetExchange/PresetExchangeResult.h"
#include "PresetExchange/PresetManagerExchange.h"
#include "QuorvelImageManager.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "widgets/controls/Button.h"
#include "dialogs/FileChooserRunner.h"
#include "widgets/containers/PopupMenuRunner.h"
#include "widgets/PresetBrowser/PresetBrowser.h"

#include <ctime>
#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// Decodes as UTF-8, because juce::String built straight from a char pointer expects plain ASCII
// and would garble accented pack or preset names.
juce::String textOf (const std::string& text)
{
    return juce::String::fromUTF8 (text.c_str());
}

// Menu entries own their image, so each one gets its own copy and the drawables behind the icon
// members stay intact. A null icon gives an entry without an image.
std::unique_ptr<juce::Drawable> copyOf (const juce::Drawable* icon)
{
    return icon == nullptr ? nullptr : icon->createCopy();
}

// Local time to the minute, year first so that file names sort by age; the last part reads like
// 14h05. The text takes 14 characters, well within the 32-byte buffer. Two exports in the same
// minute are offered the same time text.
std::string timeText()
{
    char text[32] = {};
    const std::time_t now = std::time (nullptr);
    std::tm local{};
    localtime_r (&now, &local);
    std::strftime (text, sizeof (text), "%Y%m%d_%Hh%M", &local);
    return text;
}
} // namespace

// Works in three passes: resolve each path, check them all, then fill the members. A missing image
// therefore throws before any icon member has changed.
void BrowserToolbarPreset::loadMenuIcons()
{
    struct Icon
    {
        const char* image;
        const char* missing;
        juce::Drawable** target;
    };
    const Icon icons[] = {
        {"bitmap/predefined/Save.svg", "save_icon_path is undefined", &mSaveIcon},
        {"bitmap/predefined/Save.svg", "save_as_icon_path is undefined", &mSaveAsIcon},
        {"bitmap/predefined/Export.svg", "export_icon_path is undefined", &mExportIcon},
        {"bitmap/predefined/Import.svg", "import_icon_path is undefined", &mImportIcon},
        {"bitmap/predefined/Infos.svg", "info_icon_path is undefined", &mInfoIcon},
        {"bitmap/predefined/Zoom.svg", "zoom_icon_path is undefined", &mZoomIcon},
        {"bitmap/predefined/Settings.svg", "settings_icon_path is undefined", &mSettingsIcon},
    };
    auto* images = QuorvelImageManager::GetInstance();
    std::string paths[std::size (icons)];
    for (std::size_t i = 0; i < std::size (icons); ++i)
        paths[i] = images->GetImagePath (icons[i].image);
    for (std::size_t i = 0; i < std::size (icons); ++i)
        if (paths[i].empty())
            throw CException (icons[i].missing, __FILE__, __LINE__);
    for (std::size_t i = 0; i < std::size (icons); ++i)
        *icons[i].target = images->GetDrawable (paths[i]);
}

//==============================================================================
PresetDataId BrowserToolbarPreset::PrepareToSave (const PresetData& data, unsigned& slot) const
{
    // Only a kInstrumentToneField preset is saved through its children. For any other instrument
    // the slot is forced to 0, which PostSave and the manager take as the preset itself.
    if (data.id.instrument != kInstrumentToneField)
    {
        slot = 0;
        return data.id;
    }
    // A single works on its first child whatever slot was asked for. Otherwise slot 0 means the
    // whole preset, and slot 2 of a preset with two children gives children[1].
    if (data.id.mode == PresetDataId::Single)
        slot = 1;
    else if (slot == 0)
        return data.id;
    if (slot >= 1 && data.children.size() >= slot)
        return data.children[slot - 1];
    return data.id;
}

void BrowserToolbarPreset::Save (bool askUser, unsigned slot)
{
    // PrepareToSave rewrites slot through its reference, so the caller's value is kept for the
    // popup. For a kInstrumentToneField single saved with slot 0, the popup receives 0 while
    // mSavingSlot becomes 1.
    const unsigned requested = slot;
    PresetDataId id = PrepareToSave (mPresetManager.GetCurrentPreset(), slot);
    mSavingSlot = slot;

    // The popup is forced in three cases even when the caller did not ask: the name kNewMulti, a
    // factory preset outside sound design mode, and an id lacking its name, pack or type. Each
    // later test is skipped once one has matched, so at most one notice is logged.
    bool needsPopup = askUser || id.name == kNewMulti;
    if (! needsPopup && id.factory && ! mPresetManager.IsSoundDesignModeActive())
    {
        logger().buildLog ("preset", eLogNotice, "can t save factory preset, use save as instead");
        needsPopup = true;
    }
    if (! needsPopup && (id.name.empty() || id.pack.empty() || id.type.empty()))
    {
        logger().buildLog ("preset", eLogNotice,
                           "can t save preset with no name or bank or type, use save as instead p b t ", id.ToString());
        needsPopup = true;
    }
    // Done before the two routes part, so that the popup and the direct save both start from the
    // current instrument version.
    id.instrumentVersion = mPresetManager.GetInstrumentVersion (id.instrument);

    if (needsPopup)
    {
        if (mSavePopup == nullptr)
            return;
        // The toolbar passes itself as listener and the save resumes in PopupSaveOk. mSavingSlot
        // carries the target slot across that gap, which is why it is set before the popup opens.
        mSavePopup->Init (id, this, requested);
        mSavePopup->Open ({});
        return;
    }
    // The direct route stamps the id itself and then joins the popup route, so both write through
    // the same code.
    id.timestamp = PresetDataId::GenerateTimestamp();
    PopupSaveOk (id);
}

// Builds the preset to write without touching the current one. Slot 0 replaces the preset's own
// id; slot N replaces child N, stored at index N - 1, and leaves the other children as they were.
PresetData BrowserToolbarPreset::PostSave (const PresetDataId& id, const PresetData& data, unsigned slot) const
{
    PresetData result;
    result.id = data.id;
    result.children = data.children;
    result.childGroups = data.childGroups;
    if (slot == 0)
    {
        result.id = id;
        return result;
    }
    // A single and its child are saved under the same name and pack, so the parent takes the new
    // id too. That id carries the child's instrument, hence the instrument and mode are put back
    // to those of the parent.
    if (data.id.mode == PresetDataId::Single)
    {
        result.id = id;
        result.id.instrument = kInstrumentToneField;
        result.id.mode = PresetDataId::Single;
    }
    // A slot beyond the children grows the list rather than write past it.
    if (result.children.size() < slot)
        result.children.resize (slot);
    // With slot 2 and one child, the list has just grown to two and the id lands at index 1.
    result.children[slot - 1] = id;
    return result;
}

void BrowserToolbarPreset::PopupSaveOk (const PresetDataId& id)
{
    // Merges the confirmed id into the preset that is current now, not the one that was current
    // when the popup opened.
    PresetData data = PostSave (id, mPresetManager.GetCurrentPreset(), mSavingSlot);
    // The whole preset is written, so the versions of children and group members that were not
    // edited are refreshed as well.
    for (auto& child : data.children)
        child.instrumentVersion = mPresetManager.GetInstrumentVersion (child.instrument);
    for (auto& group : data.childGroups)
        for (auto& member : group)
            member.instrumentVersion = mPresetManager.GetInstrumentVersion (member.instrument);
    // This tests the id of the preset as a whole, which differs from the id passed in when a child
    // of a multi is saved. Without a name or a pack nothing is written.
    if (data.id.name.empty() || data.id.pack.empty())
        return;

    // On failure the browser keeps its list and selection, since selectSavedPreset is not reached.
    if (! mPresetManager.Save (data, mSavingSlot))
    {
        logger().buildLog ("preset", eLogError, "could not save preset ... ", data.id.ToString());
        return;
    }
    selectSavedPreset();
}

void BrowserToolbarPreset::selectSavedPreset()
{
    auto& catalogue = controller();
    catalogue.SetPlaylistMode (false);
    // For slot 0 the selection is the preset's own id with the instrument the manager's data gives
    // for that slot. For slot N the id of child N replaces it whole, provided that child exists.
    PresetDataId saved = mPresetManager.GetCurrentPreset().id;
    saved.instrument = mPresetManager.GetCurrentPreset().GetInstrumentId (mSavingSlot);
    if (mSavingSlot >= 1 && mPresetManager.GetCurrentPreset().children.size() >= mSavingSlot)
        saved = mPresetManager.GetCurrentPreset().children[mSavingSlot - 1];
    const std::string path = catalogue.getPresetPath (saved);
    catalogue.UpdateSmartFilledComponents();
    if (mBrowser != nullptr)
    {
        // The list is filtered again before the selection is set, so that a newly saved preset can
        // already be in it.
        mBrowser->filterResultList (true);
        mBrowser->setSelectedPreset (saved, path);
    }
}

//==============================================================================
std::string BrowserToolbarPreset::instrumentName() const
{
    return GetInstrumentName (mPresetManager.GetCurrentPreset().GetSingleInstrumentId());
}

std::string BrowserToolbarPreset::filePattern() const
{
    // The extension is held without its dot: "abc" gives "*.abc", and an empty one gives "*",
    // which matches every file.
    return mExportExtension.empty() ? std::string ("*") : "*." + mExportExtension;
}

// The menu's bank list and ExportPack both use this filter, so a bank is exported under the same
// rule that listed it.
PresetBrowserController::PacksFilter BrowserToolbarPreset::exportPacksFilter() const
{
    return controller().IsSoundDesignModeActive() ? PresetBrowserController::kAllPacks
                                                  : PresetBrowserController::kUserPacks;
}

InstrumentId BrowserToolbarPreset::exportInstrument() const
{
    // A kInstrumentToneField preset is built from children that have instruments of their own, so
    // no single instrument narrows the banks here.
    const auto instrument = mPresetManager.GetCurrentPreset().id.instrument;
    return instrument == kInstrumentToneField ? PresetBrowserController::kAnyInstrument : instrument;
}

std::vector<std::string> BrowserToolbarPreset::exportablePacks() const
{
    return controller().GetPacks (exportPacksFilter(), PresetBrowserController::kAnyMode, exportInstrument());
}

void BrowserToolbarPreset::OpenSettingsMenu()
{
    // The menu ids are indexes into these two local lists, so the same copies must serve to build
    // the menu and to decode the choice.
    const auto packs = exportablePacks();
    // The resolution callbacks may be unset, and calling an empty std::function throws; the
    // submenu is then just empty.
    const auto resolutions = mResolutions.list ? mResolutions.list() : std::vector<DeclarativeUI::SResolution>();
    const std::string currentResolution = mResolutions.current ? mResolutions.current() : std::string();

    juce::PopupMenu packsMenu;
    for (std::size_t i = 0; i < packs.size(); ++i)
        packsMenu.addItem (kMenuFirstPack + static_cast<int> (i), textOf (packs[i]), true, false);
    // The window sizes stay below the first pack id, so the two never meet.
    const std::size_t maxResolutions = static_cast<std::size_t> (kMenuFirstPack - kMenuFirstResolution);
    juce::PopupMenu sizesMenu;
    // The limit works out at 100001 - 201 = 99800 sizes. The size whose name equals the current
    // one is ticked.
    for (std::size_t i = 0; i < resolutions.size() && i < maxResolutions; ++i)
        sizesMenu.addItem (kMenuFirstResolution + static_cast<int> (i), textOf (resolutions[i].name), true,
                           resolutions[i].name == currentResolution);

    juce::PopupMenu menu;
    const auto item = [&menu] (int id, const std::string& text, const juce::Drawable* icon)
    {
        juce::PopupMenu::Item entry (textOf (text));
        entry.setID (id).setEnabled (true).setImage (copyOf (icon));
        menu.addItem (std::move (entry));
    };
    item (kMenuSave, mPresetManager.IsSoundDesignModeActive() ? "Save (SD)" : "Save", mSaveIcon);
    item (kMenuSaveAs, "Save As...", mSaveAsIcon);
    item (kMenuImport, "Import...", mImportIcon);
    item (kMenuExportPreset, "Export Preset...", mExportIcon);
    menu.addSubMenu ("Export Bank", packsMenu, true, copyOf (mExportIcon));
    menu.addSubMenu ("Resize Window", sizesMenu, true, copyOf (mZoomIcon));
    if (mAudioSettingsEnabled)
        item (kMenuAudioSettings, "Audio Settings", mSettingsIcon);
    item (kMenuAbout, "About", mInfoIcon);

    // Each "with" call returns a changed copy of the options, so the result has to be assigned
    // back.
    auto options = juce::PopupMenu::Options().withStandardItemHeight (popupItemHeight());
    if (mSettingsButton != nullptr)
    {
        options = options.withTargetComponent (mSettingsButton).withMinimumWidth (mSettingsButton->getWidth());
        mSettingsButton->SetToggleState (true);
    }
    // Show returns once the menu has closed, so the button looks pressed exactly while it is open.
    // A dismissed menu gives 0, which matches no case and neither range below.
    const int chosen = PopupMenuSeam::Get().Show (menu, options);
    if (mSettingsButton != nullptr)
        mSettingsButton->SetToggleState (false);

    switch (chosen)
    {
        case kMenuSave: Save (false, 0); return;
        case kMenuSaveAs: Save (true, 0); return;
        case kMenuImport: ImportPresets(); return;
        case kMenuExportPreset: ExportCurrentPreset(); return;
        case kMenuAudioSettings:
            // Checked again because messages still run while the menu is open, and the setting may
            // have been switched off meanwhile.
            if (mAudioSettingsEnabled)
                mSignalOpenAudioSettings();
            return;
        case kMenuAbout: mSignalOpenAbout(); return;
        default: break;
    }
    // Id 100003 picks packs[2] and id 203 picks resolutions[2]. The upper bounds keep any other id
    // from indexing past either list.
    if (chosen >= kMenuFirstPack && chosen < kMenuFirstPack + static_cast<int> (packs.size()))
        ExportPack (packs[static_cast<std::size_t> (chosen - kMenuFirstPack)]);
    else if (chosen >= kMenuFirstResolution && chosen < kMenuFirstPack
             && chosen - kMenuFirstResolution < static_cast<int> (resolutions.size()) && mResolutions.select)
        mResolutions.select (resolutions[static_cast<std::size_t> (chosen - kMenuFirstResolution)].name);
}

void BrowserToolbarPreset::reportExchange (const PresetExchangeResult& result) const
{
    // Success stays silent; only a failure shows its message.
    if (! result.Succeeded())
        showError (result.message);
}

void BrowserToolbarPreset::ImportPresets()
{
    const std::string path = FileChooserSeam::Get().Choose ("Import Presets", juce::File(), filePattern(), false);
    if (path.empty())
        return;
    const auto result = mPresetManager.ImportPresets (path);
    // The list is refreshed before the result is looked at, so it is up to date behind the error
    // message and also after a failed import. Setting the selection again keeps the chosen preset
    // across the filtering.
    if (mBrowser != nullptr)
    {
        mBrowser->filterResultList (true);
        mBrowser->setSelectedPreset (mBrowser->GetSelectedPreset(), mBrowser->getSelectedPresetPath());
    }
    reportExchange (result);
}

void BrowserToolbarPreset::ExportCurrentPreset()
{
    const auto& current = mPresetManager.GetCurrentPreset();
    const std::string folder = current.id.factory ? kPresetFactoryFolder : kPresetUserFolder;
    const std::string title = "Export Preset " + folder + "/" + current.id.pack + "/" + current.id.name;
    // Only a proposed name in the user's documents folder; the dialog's answer is the path that
    // gets written.
    const auto initial = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                             .getChildFile (textOf (instrumentName() + "_Preset_" + current.id.name + "_" + timeText()));
    const std::string path = FileSaveChooserSeam::Get().ChooseFileToSave (title, initial, filePattern());
    if (path.empty())
        return;
    reportExchange (mPresetManager.ExportPresets (path, {current}));
}

void BrowserToolbarPreset::ExportPack (const std::string& pack)
{
    const auto& current = mPresetManager.GetCurrentPreset();
    const std::string folder = current.id.factory ? kPresetFactoryFolder : kPresetUserFolder;
    const std::string title = "Export Bank " + folder + "/" + pack;
    const auto initial = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                             .getChildFile (textOf (instrumentName() + "_Bank_" + pack + "_" + timeText()));
    const std::string path = FileSaveChooserSeam::Get().ChooseFileToSave (title, initial, filePattern());
    if (path.empty())
        return;
    // The presets are gathered after the dialog has closed, so cancelling costs no search and the
    // export reflects the catalogue at that moment.
    const auto ids = controller().GetPresetsByTypesAndPacks (PresetBrowserController::kAnyMode, pack,
                                                             exportPacksFilter(), {}, exportInstrument());
    reportExchange (ExportBank (mPresetManager, path, ids));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
