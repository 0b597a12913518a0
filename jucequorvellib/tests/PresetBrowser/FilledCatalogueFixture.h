#pragma once

#include "CatalogueTestSupport.h"
#include "FilterWidgetDoubles.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace CatalogueTestSupport
{
/** Seven presets over two instruments, factory and user packs, types and
    characteristics, with quotes in a pack and a preset name; filled by the
    catalogue's own fill.

    | name   | instrument | pack    | factory | type | characteristics   |
    | Alpha  | Tone Field | Core    | yes     | Lead | Bright Dark       |
    | Beta   | Tone Field | Core    | yes     | Bass | Bright            |
    | Gamma  | Tone Field | Vintage | yes     | Pad  | Dark Soft         |
    | Delta  | Tone Field | Mine    | no      | Lead | Bright Dark Hard  |
    | O'Neil | Tone Field | Rock'n  | no      | Pad  | Soft              |
    | Xabc   | Pellane    | Core    | yes     | Keys | Bright            |
    | abC    | Pellane    | Mine    | no      | Lead | Dark              | */
class FilledCatalogue : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        const auto toneField = kInstrumentToneField;
        const auto pellane = kInstrumentPellane;
        paths["Alpha"] = writePreset (toneField, "Core", "Alpha", true, "Lead", "Ann", {"Bright", "Dark"});
        paths["Beta"] = writePreset (toneField, "Core", "Beta", true, "Bass", "Ann", {"Bright"});
        paths["Gamma"] = writePreset (toneField, "Vintage", "Gamma", true, "Pad", "Bob", {"Dark", "Soft"});
        paths["Delta"] = writePreset (toneField, "Mine", "Delta", false, "Lead", "Bob", {"Bright", "Dark", "Hard"});
        paths["O'Neil"] = writePreset (toneField, "Rock'n", "O'Neil", false, "Pad", "Ann", {"Soft"});
        paths["Xabc"] = writePreset (pellane, "Core", "Xabc", true, "Keys", "Cy", {"Bright"});
        paths["abC"] = writePreset (pellane, "Mine", "abC", false, "Lead", "Cy", {"Dark"});
        controller = fillNow (&manager);
        widgets = std::make_unique<FakeFilterWidgets> (controller->getDatabase());
        widgets->registerWith (*controller);
    }

    void TearDown() override
    {
        widgets.reset();
        controller.reset();
        CatalogueFixture::TearDown();
    }

    /** The catalogue key of a preset of the table, as text. */
    std::string keyOf (const std::string& name) const
    {
        return cell (controller->getDatabase(), "SELECT key_id FROM Preset_Id WHERE name = ?", {SqlValue (name)});
    }

    void queryByName (const std::string& search = "")
    {
        controller->filterPresetList (search, false, kOrderName, false, kOrderNone, false);
    }

    std::map<std::string, std::string> paths;
    CountingPresetManager manager;
    std::unique_ptr<PresetBrowserController> controller;
    std::unique_ptr<FakeFilterWidgets> widgets;
};

} // namespace CatalogueTestSupport
} // namespace JuceQuorvelLib
} // namespace Quorvel
