#pragma once

#include "../CatalogueTestSupport.h"
#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/TestUIBuilder.h"
#include "PresetManager/FakePresetParamWrapper.h"
#include "widgets/controls/Button.h"
#include "widgets/containers/PopupMenuRunner.h"
#include "widgets/PresetBrowser/PresetSavePopup.h"
#include "widgets/controls/TextBox.h"

#include "../BrowserViewPictures.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/JuceGui.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace BrowserToolsTesting
{
using namespace CatalogueTestSupport;
using Names = std::vector<std::string>;

using BrowserViewPictures::kPanel;
const juce::Colour kText (0xffd8dde6);
const juce::Colour kField (0xff2b3038);
const juce::Colour kAccent (0xffe89a3c);

/** A preset manager that owns the catalogue and answers the sound-design switch;
    it records the loads of whole slots ("slot:name of the slot's preset") and
    of single parts, and its engines are ready at once unless told otherwise. */
class ToolsPresetManager : public IPresetManager
{
public:
    bool IsSoundDesignModeActive() const override { return soundDesign; }
    bool soundDesign = false;

    bool PreLoad (const PresetData&, std::uint32_t) override { return enginesReady; }

    bool Load (const PresetData& data, std::uint32_t slot) override
    {
        const bool inSlot = slot > 0 && slot <= data.children.size();
        slotLoads.push_back (std::to_string (slot) + ":" + (inSlot ? data.children[slot - 1].name : data.id.name));
        return IPresetManager::Load (data, slot);
    }

    bool LoadSingleFromFileIntoModel (const PresetDataId& id, std::uint32_t from, std::uint32_t to) override
    {
        ++partLoads;
        return IPresetManager::LoadSingleFromFileIntoModel (id, from, to);
    }

    bool enginesReady = true;
    std::vector<std::string> slotLoads;
    int partLoads = 0;

    /** Gives the manager a parameter model of a few floats (made once), for the
        operations that move values between presets and parameters. */
    FakePresetParamWrapper& parameters()
    {
        if (wrapper == nullptr)
        {
            auto owned = std::make_unique<FakePresetParamWrapper> (this);
            wrapper = owned.get();
            mPresetParamWrapper = std::move (owned);
        }
        return *wrapper;
    }

private:
    FakePresetParamWrapper* wrapper = nullptr;
};

/** Answers a menu at once and records it as lines: the submenu path, the
    item's text, its id and "*" when ticked ("--" a separator, "[text]" a
    section header, "(disabled)" after an item that cannot be chosen). */
class MenuRecorder : public IPopupMenuRunner
{
public:
    int Show (juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        ++shown;
        lines.clear();
        record (menu, "");
        return answer;
    }

    /** The id of the item at path, 0 when none. */
    int idOf (const std::string& path) const
    {
        for (const auto& line : lines)
            if (line.rfind (path + "#", 0) == 0)
                return std::stoi (line.substr (path.size() + 1));
        return 0;
    }

    Names lines;
    int answer = 0;
    int shown = 0;

private:
    void record (const juce::PopupMenu& menu, const std::string& path)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            const std::string text = path + item.text.toStdString();
            if (item.isSeparator)
                lines.push_back (path + "--");
            else if (item.isSectionHeader)
                lines.push_back (path + "[" + item.text.toStdString() + "]");
            else if (item.subMenu != nullptr)
            {
                lines.push_back (text + "/" + (item.isTicked ? "*" : ""));
                record (*item.subMenu, text + "/");
            }
            else
                lines.push_back (text + "#" + std::to_string (item.itemID) + (item.isTicked ? "*" : "")
                                 + (item.isEnabled ? "" : " (disabled)"));
        }
    }
};

/** Six presets over two instruments, factory and user packs:

    | name  | instrument | pack    | factory | type |
    | Alpha | Tone Field | Core    | yes     | Lead |
    | Beta  | Tone Field | Core    | yes     | Bass |
    | Gamma | Tone Field | Vintage | yes     | Pad  |
    | Delta | Tone Field | Mine    | no      | Lead |
    | Echo  | Tone Field | Zed     | no      | Pad  |
    | Xabc  | Pellane    | Core    | yes     | Keys |

    filled by the catalogue's own fill and attached to the manager, as the edit
    controller does it. */
class BrowserToolsFixture : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        // Dialog windows need the program's one GUI start, not only this test's.
        TestSupport::EnsureJuceGui();
        CatalogueFixture::SetUp();
        writePreset (kInstrumentToneField, "Core", "Alpha", true, "Lead", "Ann");
        writePreset (kInstrumentToneField, "Core", "Beta", true, "Bass", "Ann");
        writePreset (kInstrumentToneField, "Vintage", "Gamma", true, "Pad", "Bob");
        writePreset (kInstrumentToneField, "Mine", "Delta", false, "Lead", "Bob", {"Bright", "Hard"});
        writePreset (kInstrumentToneField, "Zed", "Echo", false, "Pad", "Ann", {"Soft"});
        writePreset (kInstrumentPellane, "Core", "Xabc", true, "Keys", "Cy");
        auto made = fillNow (&manager);
        catalogue = made.get();
        manager.AttachPresetBrowserController (std::move (made));
        manager.SetPresetsRoot (root + "/");
    }

    void TearDown() override
    {
        // The elements hold the catalogue: they go before it.
        ui.RemoveChildren();
        builder.reset();
        manager.ResetDB();
        catalogue = nullptr;
        CatalogueFixture::TearDown();
    }

    /** The identity of a catalogued preset of the table. */
    PresetDataId idOf (const std::string& name) const
    {
        const auto key = cell (catalogue->getDatabase(), "SELECT key_id FROM Preset_Id WHERE name = ?", {SqlValue (name)});
        return catalogue->getPresetDataIdFromRow (static_cast<std::uint32_t> (std::stoul (key)));
    }

    /** Builds components (with their actions) from a UI description into ui, the
        earlier build's elements gone first; false, with the builder's log, when the
        build failed. uiSlot: the slot of the tree being built. */
    bool buildUi (const std::string& components, unsigned uiSlot = 0, const std::string& actions = {})
    {
        ui.RemoveChildren();
        builder.reset();
        uiFolder.write ("main.xml", "<rootnode><sharedcomponents/><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" + components + "</components><actions>" + actions + "</actions></rootnode>");
        builder = std::make_unique<DeclarativeUI::TestUIBuilder> (manager, midi, &ui, model, uiSlot);
        return builder->BuildUI (uiFolder.file ("main.xml"), {}, false);
    }

    template <class T>
    T* find (const std::string& name) const
    {
        return dynamic_cast<T*> (ui.GetChild (name, true, 0));
    }

    ToolsPresetManager manager;
    PresetBrowserController* catalogue = nullptr;

    TestSupport::TemporaryFolder uiFolder;
    DeclarativeUI::FakeAssignments midi;
    DeclarativeUI::FakeParameterModel model;
    DeclarativeUI::SmartComponent ui{"Editor"};
    std::unique_ptr<DeclarativeUI::TestUIBuilder> builder;
};

/** The save pop-up with its ten parts, at (x, y) of its parent, hidden. */
inline std::string savePopupElement (int x, int y)
{
    const auto field = [] (const std::string& kind, const std::string& title, int left, int top, int width, int height)
    {
        return "<" + kind + " title=\"" + title + "\" x=\"" + std::to_string (left) + "\" y=\"" + std::to_string (top)
            + "\" w=\"" + std::to_string (width) + "\" h=\"" + std::to_string (height) + "\""
            + (kind == "textbox" ? " editable=\"1\"" : "") + "/>";
    };
    const auto combo = [&field] (const std::string& title, const std::string& items, int left)
    {
        return "<browsercombobox title=\"" + title + "\" item-type=\"" + items + "\" x=\"" + std::to_string (left)
            + "\" y=\"60\" w=\"150\" h=\"20\">" + field ("textbox", title + " text", 0, 0, 130, 20)
            + field ("button", title + " button", 130, 0, 20, 20) + "</browsercombobox>";
    };
    return "<preset-save-popup title=\"" + PresetSavePopup::sComponentMandatoryName + "\" x=\"" + std::to_string (x)
        + "\" y=\"" + std::to_string (y) + "\" w=\"320\" h=\"250\" hide=\"1\">"
        + field ("button", PresetSavePopup::sTitle, 10, 6, 300, 20)
        + field ("textbox", PresetSavePopup::sPresetNameEditor, 10, 32, 150, 20)
        + field ("textbox", PresetSavePopup::sAuthorNameEditor, 170, 32, 150, 20)
        + combo (PresetSavePopup::sPackSelector, "Packs", 10) + combo (PresetSavePopup::sTypeSelector, "Types", 170)
        + field ("textbox", PresetSavePopup::sCommentEditor, 10, 88, 300, 36)
        + "<editablesmartfilledcomponent title=\"" + PresetSavePopup::sCharacteristics
        + "\" table=\"Characteristics\" x=\"10\" y=\"130\" w=\"300\" h=\"80\" item-h=\"18\" padding=\"2\"/>"
        + field ("button", PresetSavePopup::sButtonCancel, 160, 220, 70, 22)
        + field ("button", PresetSavePopup::sButtonOk, 240, 220, 70, 22) + "<okcanceldialog title=\""
        + PresetSavePopup::sInformationDialog + "\" window-title=\"Save\" x=\"0\" y=\"0\" w=\"300\" h=\"120\" hide=\"1\"/></preset-save-popup>";
}

/** An editable text box drawn as the browser's fields are. */
inline std::unique_ptr<TextBox> fieldBox (const std::string& name, juce::Rectangle<int> bounds)
{
    TextBox::STextBoxAttribute attributes;
    attributes.editable = true;
    auto box = std::make_unique<TextBox> (name, attributes);
    box->SetBackgroundColor (kField);
    box->SetTextColour (kText);
    box->setBounds (bounds);
    return box;
}

/** A push button showing text. */
inline std::unique_ptr<Button> textButton (const std::string& name, const std::string& text, juce::Rectangle<int> bounds)
{
    auto button = std::make_unique<Button> (name, false);
    button->SetText (text);
    button->SetTextColour (kText);
    button->SetBackgroundColor (kField.brighter (0.2f));
    button->setBounds (bounds);
    return button;
}

/** Makes child an element child of parent, visible, as the UI build does. */
template <class C>
C* adopt (DeclarativeUI::SmartComponent& parent, std::unique_ptr<C> child)
{
    C* raw = child.get();
    parent.addAndMakeVisible (raw);
    parent.AddChildInMap (child.release());
    return raw;
}

/** Renders component over the panel colour and compares it with the reference PNG of that name. */
inline TestSupport::ImageCompare::Result looksLike (juce::Component& component, const std::string& name)
{
    return BrowserViewPictures::looksLike (component, "views_tools", name);
}

} // namespace BrowserToolsTesting
} // namespace JuceQuorvelLib
} // namespace Quorvel
