#pragma once

#include "../CatalogueTestSupport.h"
#include "widgets/Button.h"
#include "widgets/TextBox.h"

#include "../BrowserViewPictures.h"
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

/** A preset manager that owns the catalogue and answers the sound-design switch. */
class ToolsPresetManager : public IPresetManager
{
public:
    bool IsSoundDesignModeActive() const override { return soundDesign; }
    bool soundDesign = false;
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

    ToolsPresetManager manager;
    PresetBrowserController* catalogue = nullptr;
};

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
