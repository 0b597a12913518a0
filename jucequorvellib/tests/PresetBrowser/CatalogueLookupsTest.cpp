// Catalogue lookups on a filled catalogue: name lists, presets by pack, type,
// mode and instrument, a preset's identity by key, and names with quotes.

#include "FilledCatalogueFixture.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;
using Names = std::vector<std::string>;
using Controller = PresetBrowserController;

class CatalogueLookups : public FilledCatalogue
{
protected:
    // Keeps the order and any repeats of the list, so a caller that compares the result without
    // sorted() checks the order of the query as well.
    static Names namesOf (const std::vector<PresetDataId>& presets)
    {
        Names names;
        for (const auto& id : presets)
            names.push_back (id.name);
        return names;
    }
};

TEST_F (CatalogueLookups, NameLists)
{
    // Passing the result through sorted() makes this a check of content alone; the order GetPacks
    // returns is checked in NamesByModeAndInstrument.
    EXPECT_EQ (sorted (controller->GetPacks (Controller::kFactoryPacks)), (Names{"Core", "Vintage"}));
    EXPECT_EQ (sorted (controller->GetPacks (Controller::kUserPacks)), (Names{"Mine", "Rock'n"}));
    // The union of the two lists above, two factory and two user packs.
    EXPECT_EQ (sorted (controller->GetPacks (Controller::kAllPacks)), (Names{"Core", "Mine", "Rock'n", "Vintage"}));
    EXPECT_EQ (sorted (controller->getPresetTypes()), (Names{"Bass", "Keys", "Lead", "Pad"}));
    EXPECT_EQ (controller->getInstrumentNameFromId (kInstrumentPellane), GetInstrumentName (kInstrumentPellane));
    // An instrument id without a name in this catalogue gives an empty string, not an error.
    EXPECT_EQ (controller->getInstrumentNameFromId (kInstrumentFake5), "");

    // Every characteristic the catalogue holds, the presets' own and two added since the
    // fill; appended, never cleared; sorted without regard to case.
    controller->addCharacteristics (Names{"Zesty", "acid"});
    // An entry present before the calls; it must still be in front afterwards.
    Names characteristics{"kept"};
    controller->getAllCharacteristics (characteristics);
    controller->getAllCharacteristics (characteristics);
    // Plain byte order would put "acid" last, since ASCII has the capitals ahead of the small
    // letters. Its place in front shows that case is ignored.
    const Names all{"acid", "Bright", "Dark", "Hard", "Soft", "Zesty"};
    // One earlier entry plus two calls of six names each: 1 + 2 * 6 = 13. This is an ASSERT
    // because the ranges below step to entry 7 and would run past the end of a shorter vector.
    ASSERT_EQ (characteristics.size(), 1 + 2 * all.size());
    EXPECT_EQ (characteristics[0], "kept");
    // Entries 1 to 6 are the first call's names and 7 to 12 the second's. The cast is there
    // because iterator offsets are signed and size() is not.
    EXPECT_EQ (Names (characteristics.begin() + 1, characteristics.begin() + 1 + static_cast<long> (all.size())), all);
    EXPECT_EQ (Names (characteristics.begin() + 1 + static_cast<long> (all.size()), characteristics.end()), all);
}

TEST_F (CatalogueLookups, NamesByModeAndInstrument)
{
    const auto single = PresetDataId::Single;
    const auto any = Controller::kAnyMode;
    // One pack query with the names expected from it, in the order the query returns them.
    struct Case
    {
        Controller::PacksFilter filter;
        PresetDataId::Mode mode;
        InstrumentId instrument;
        Names packs;
    };
    // In the last row the pack filter and the instrument let everything through, yet the list is
    // empty: packs are found through their presets, and no preset here has mode Multi.
    const Case packCases[] = {
        {Controller::kFactoryPacks, single, kInstrumentToneField, {"Core", "Vintage"}},
        {Controller::kUserPacks, single, kInstrumentPellane, {"Mine"}},
        {Controller::kAllPacks, any, Controller::kAnyInstrument, {"Core", "Mine", "Rock'n", "Vintage"}},
        {Controller::kAllPacks, PresetDataId::Multi, Controller::kAnyInstrument, {}},
    };
    for (const auto& c : packCases)
        EXPECT_EQ (controller->GetPacks (c.filter, c.mode, c.instrument), c.packs)
            << c.filter << " " << c.mode << " " << c.instrument;

    EXPECT_EQ (controller->GetTypes (any, Controller::kAnyInstrument), (Names{"Bass", "Keys", "Lead", "Pad"}));
    EXPECT_EQ (controller->GetTypes (single, kInstrumentPellane), (Names{"Keys", "Lead"}));

    // All four restrictions at once, with a quote inside the pack name.
    EXPECT_EQ (controller->GetTypesByPack (single, "Rock'n", Controller::kUserPacks, kInstrumentToneField),
               (Names{"Pad"}));
    EXPECT_EQ (controller->GetTypesByPack (any, "Core", Controller::kFactoryPacks, Controller::kAnyInstrument),
               (Names{"Bass", "Keys", "Lead"}));
    // An empty pack name leaves the pack unrestricted, so Pellane's types come from factory and
    // user packs alike. The factory packs alone give just "Keys", which is how the check below can
    // tell the two filters apart.
    EXPECT_EQ (controller->GetTypesByPack (any, "", Controller::kAllPacks, kInstrumentPellane), (Names{"Keys", "Lead"}));
    // Any other pack filter stands for the factory packs.
    EXPECT_EQ (controller->GetTypesByPack (any, "", static_cast<Controller::PacksFilter> (7), kInstrumentPellane),
               (Names{"Keys"}));
}

TEST_F (CatalogueLookups, NameQueryStatements)
{
    const auto any = Controller::kAnyMode;
    // The text is compared character by character, double spaces included. With any mode and any
    // instrument there is neither a WHERE nor a join to Instruments.
    EXPECT_EQ (Controller::BuildDataFromTableByModeQuery ("Types", any, Controller::kAnyInstrument, "type", "", ""),
               "SELECT DISTINCT(t.name) FROM Types t  INNER JOIN Preset_Id pi ON pi.type = t.key_id  ORDER BY "
               "LOWER(t.name) ASC");
    // Here Single is spelled as 0 and the instrument as 5. The join to Instruments appears along
    // with the instrument condition, and the fixed condition goes on the named table, as t.factory
    // = 1.
    EXPECT_EQ (Controller::BuildDataFromTableByModeQuery ("Packs", PresetDataId::Single, kInstrumentKestrin3100, "pack",
                                                          "factory", "1"),
               "SELECT DISTINCT(t.name) FROM Packs t  INNER JOIN Preset_Id pi ON pi.pack = t.key_id  INNER JOIN "
               "Instruments i ON i.key_id = pi.instrument_key  WHERE  pi.mode =0 AND  pi.instrument_key =5 AND "
               "t.factory = 1 ORDER BY LOWER(t.name) ASC");

    // Only the schema's identifiers and a number for the fixed condition.
    const char* refused[][4] = {
        {"Packs t; DROP TABLE Packs; --", "pack", "", ""},
        {"Packs", "pack = 1 OR 1", "", ""},
        {"Packs", "pack", "factory", "1 OR 1=1"},
        {"Packs", "pack", "nothere", "1"},
    };
    // Each row spoils one argument and keeps the others valid: the table, the preset column, the
    // fixed value, the fixed column. An empty string therefore shows that this one argument was
    // checked.
    for (const auto& r : refused)
        EXPECT_EQ (Controller::BuildDataFromTableByModeQuery (r[0], any, Controller::kAnyInstrument, r[1], r[2], r[3]), "")
            << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
    // A refused statement ends as an empty list with a line in the log; the caller sees no
    // failure.
    EXPECT_TRUE (controller->GetDataFromTableByMode ("Packs", any, Controller::kAnyInstrument, "pack", "factory",
                                                     "1 OR 1=1")
                     .empty());
    EXPECT_TRUE (mSink.Contains ("database", "error", "Refused name lookup"));
}

TEST_F (CatalogueLookups, PresetLists)
{
    const auto any = Controller::kAnyMode;
    // Ordered without regard to case: "abC" comes before "Alpha" because b precedes l.
    EXPECT_EQ (namesOf (controller->GetPresets (any, Controller::kAnyInstrument)),
               (Names{"abC", "Alpha", "Beta", "Delta", "Gamma", "O'Neil", "Xabc"}));
    EXPECT_EQ (namesOf (controller->GetPresets (PresetDataId::Single, kInstrumentPellane)), (Names{"abC", "Xabc"}));
    EXPECT_TRUE (controller->GetPresets (PresetDataId::Multi, Controller::kAnyInstrument).empty());

    // sorted() compares bytes, hence "Delta" ahead of "abC", the reverse of the catalogue's own
    // order.
    EXPECT_EQ (sorted (namesOf (controller->GetPresetsByTypesAndPacks (any, "Mine", Controller::kUserPacks, "Lead",
                                                                       Controller::kAnyInstrument))),
               (Names{"Delta", "abC"}));
    // An empty type leaves the type unrestricted. The order counts here, and it is not by name
    // alone, as Beta precedes Alpha.
    EXPECT_EQ (namesOf (controller->GetPresetsByTypesAndPacks (any, "Core", Controller::kFactoryPacks, "",
                                                               kInstrumentToneField)),
               (Names{"Beta", "Alpha"}));

    const auto quoted = controller->GetPresetsByTypesAndPacks (PresetDataId::Single, "Rock'n", Controller::kAllPacks,
                                                               "Pad", kInstrumentToneField);
    // Stops the test before quoted[0] is read from an empty list.
    ASSERT_EQ (quoted.size(), 1u);
    EXPECT_EQ (quoted[0].name, "O'Neil");
    EXPECT_EQ (quoted[0].pack, "Rock'n");
    EXPECT_EQ (quoted[0].type, "Pad");
    EXPECT_EQ (quoted[0].soundDesigner, "Ann");
    EXPECT_EQ (quoted[0].instrument, kInstrumentToneField);
    EXPECT_FALSE (quoted[0].factory);
    // Lists come without characteristics even for a preset that has some: O'Neil carries "Soft",
    // as PresetIdentityByKey reads it.
    EXPECT_TRUE (quoted[0].characteristics.empty());

    // Inner joins: a preset whose pack row is gone is in no list.
    controller->getDatabase().execute ("DELETE FROM Packs WHERE name = 'Vintage'");
    // Gamma alone has dropped out. Its row in Preset_Id was not deleted; the join simply finds no
    // pack for it.
    EXPECT_EQ (namesOf (controller->GetPresets (PresetDataId::Single, kInstrumentToneField)),
               (Names{"Alpha", "Beta", "Delta", "O'Neil"}));
}

TEST_F (CatalogueLookups, PresetIdentityByKey)
{
    // Both columns are set as text after the fill, so the values read below must come from the
    // stored row; "1" comes back as true.
    controller->SetColumnForAllPresets ({keyOf ("O'Neil")}, "favorite", "1");
    controller->SetColumnForAllPresets ({keyOf ("O'Neil")}, "comment", "it's warm");

    // Taken ahead of the read, so a timestamp made during the read can't be smaller. Equal is
    // allowed, since both may fall into the same tick.
    const auto before = PresetDataId::GenerateTimestamp();
    const auto id = controller->getPresetDataIdFromRow (static_cast<std::uint32_t> (std::stoul (keyOf ("O'Neil"))));
    EXPECT_EQ (id.name, "O'Neil");
    EXPECT_EQ (id.instrument, kInstrumentToneField);
    EXPECT_EQ (id.instrumentVersion, std::to_string (GetInstrumentMajorVersion (kInstrumentToneField)));
    EXPECT_EQ (id.soundDesigner, "Ann");
    EXPECT_EQ (id.type, "Pad");
    EXPECT_EQ (id.pack, "Rock'n");
    EXPECT_FALSE (id.factory);
    EXPECT_TRUE (id.favorite);
    EXPECT_EQ (id.comment, "it's warm");
    EXPECT_EQ (id.mode, PresetDataId::Single);
    EXPECT_EQ (id.characteristics, (Names{"Soft"}));
    EXPECT_GE (id.timestamp, before);

    // A key without a row gives an id with an empty name and the type "Unknown" instead of a
    // failure, so a caller has to look at the name.
    const auto unknown = controller->getPresetDataIdFromRow (999999);
    EXPECT_EQ (unknown.name, "");
    EXPECT_EQ (unknown.type, "Unknown");
    EXPECT_TRUE (unknown.characteristics.empty());
}

TEST_F (CatalogueLookups, CharacteristicsOfSeveralPresets)
{
    Names names;
    // The keys go in as one comma-separated text and the names come back as a union: "Soft" from
    // O'Neil, "Bright" and "Dark" from Alpha.
    controller->getFilteredCharacteristics (keyOf ("Alpha") + "," + keyOf ("O'Neil"), names);
    EXPECT_EQ (sorted (names), (Names{"Bright", "Dark", "Soft"}));

    // The keys are spelled into the statement: nothing but decimal keys passes.
    Names refused;
    controller->getFilteredCharacteristics ("1) OR (1=1", refused);
    controller->getFilteredCharacteristics ("", refused);
    // Names are appended, so one check after both calls covers both.
    EXPECT_TRUE (refused.empty());
    EXPECT_TRUE (mSink.Contains ("database", "error", "Refused characteristic keys"));
}

TEST_F (CatalogueLookups, NamesWithQuotesAreFound)
{
    EXPECT_TRUE (controller->findPresetName ("O'Neil"));
    // The whole name has to match; a prefix is not enough.
    EXPECT_FALSE (controller->findPresetName ("O'Nei"));
    // Taken as a name, this text matches nothing. As part of the statement its condition would
    // hold for every row.
    EXPECT_FALSE (controller->findPresetName ("' OR '1'='1"));
    EXPECT_TRUE (controller->findPackName ("Rock'n"));
    EXPECT_FALSE (controller->findPackName (""));
    EXPECT_FALSE (controller->findPackName ("' OR name <> '"));

    // The constructor takes pack, name, type, sound designer and mode but no instrument, which
    // therefore has to be set before the lookup.
    PresetDataId id ("Rock'n", "O'Neil", "Pad", "Ann", PresetDataId::Single);
    id.instrument = kInstrumentToneField;
    // The catalogue stores canonical paths, so the fixture's path is resolved before it is
    // compared.
    EXPECT_EQ (controller->getPresetPath (id), std::filesystem::canonical (paths["O'Neil"]).string());
    // The instrument is part of the identity: with everything else equal, another instrument finds
    // no path.
    id.instrument = kInstrumentPellane;
    EXPECT_EQ (controller->getPresetPath (id), "");
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
