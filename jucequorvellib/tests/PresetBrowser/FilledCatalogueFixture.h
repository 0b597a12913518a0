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
/** A selection in each facet and a search over the filled catalogue, with the
    presets it gives and the names each facet then matches (each facet leaves
    its own selection out and counts any one selected characteristic). */
struct FacetCase
{
    const char* what;
    std::vector<std::string> characteristics, types, factoryPacks, userPacks, instruments;
    std::string search;
    std::vector<std::string> presets;
    std::vector<std::string> characteristicsFacet, typesFacet, factoryFacet, userFacet, instrumentsFacet;
};

/** The facet cases of FilledCatalogue, for the catalogue and for the filter widgets over it. */
inline std::vector<FacetCase> FilledCatalogueFacetCases()
{
    const std::string toneField = GetInstrumentName (kInstrumentToneField);
    const std::string pellane = GetInstrumentName (kInstrumentPellane);
    // clang-format off
    return {
        {"nothing", {}, {}, {}, {}, {}, "", {"abC", "Alpha", "Beta", "Delta", "Gamma", "O'Neil", "Xabc"}, {"Bright", "Dark", "Hard", "Soft"}, {"Bass", "Keys", "Lead", "Pad"}, {"Core", "Vintage"}, {"Mine", "Rock'n"}, {pellane, toneField}},
        {"two characteristics", {"Bright", "Dark"}, {}, {}, {}, {}, "", {"Alpha", "Delta"}, {"Bright", "Dark", "Hard"}, {"Bass", "Keys", "Lead", "Pad"}, {"Core", "Vintage"}, {"Mine"}, {pellane, toneField}},
        {"two characteristics and a type", {"Bright", "Dark"}, {"Lead"}, {}, {}, {}, "", {"Alpha", "Delta"}, {"Bright", "Dark", "Hard"}, {"Bass", "Keys", "Lead", "Pad"}, {"Core"}, {"Mine"}, {pellane, toneField}},
        {"a type and a factory pack", {}, {"Lead"}, {"Core"}, {}, {}, "", {"Alpha"}, {"Bright", "Dark"}, {"Bass", "Keys", "Lead"}, {"Core"}, {"Mine"}, {toneField}},
        {"both kinds of pack, one with a quote", {}, {}, {"Vintage"}, {"Rock'n"}, {}, "", {"Gamma", "O'Neil"}, {"Dark", "Soft"}, {"Pad"}, {"Core", "Vintage"}, {"Mine", "Rock'n"}, {toneField}},
        {"an instrument", {}, {}, {}, {}, {pellane}, "", {"abC", "Xabc"}, {"Bright", "Dark"}, {"Keys", "Lead"}, {"Core"}, {"Mine"}, {pellane, toneField}},
        {"an underscore matches one character, in any case", {}, {}, {}, {}, {}, "a_c", {"abC", "Xabc"}, {"Bright", "Dark"}, {"Keys", "Lead"}, {"Core"}, {"Mine"}, {pellane}},
        {"a quote in the search", {}, {}, {}, {}, {}, "o'n", {"O'Neil"}, {"Soft"}, {"Pad"}, {}, {"Rock'n"}, {toneField}},
        {"a percent matches any run", {}, {"Pad"}, {}, {}, {}, "%", {"Gamma", "O'Neil"}, {"Dark", "Soft"}, {"Bass", "Keys", "Lead", "Pad"}, {"Vintage"}, {"Rock'n"}, {toneField}},
        {"nothing left", {"Soft"}, {"Lead"}, {}, {}, {}, "", {}, {}, {"Pad"}, {}, {}, {}},
    };
    // clang-format on
}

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
