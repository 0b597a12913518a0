/*
 * Checks the conversions between a preset of one engine and a product preset with two slots:
 * wrapping, extracting, removing a slot and moving values between children. Two builders supply
 * the inputs, and the tests compare identity, children, child groups and the prefixed keys of both
 * value maps after a call. Slots count from 1 while the children vector counts from 0, so slot 2
 * is children[1]. The sink inherited from the base fixture collects log lines, which lets the
 * refusal test tell one false result from another.
 */
#include "jucequorvellib/src/Preset/PresetData.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PresetTestSupport;

namespace
{
class PresetConversionsTest : public LoggingFixture
{
protected:
    // The keys carry no slot prefix, so wrapping into slot 2 has to turn Cutoff into
    // _Slot2_Cutoff. The variation is set to 1, a value other than the default -1, so that losing
    // it on the way would show.
    static PresetData makeSingle()
    {
        PresetData single;
        single.id = PresetDataId ("Leads", "Bright", "Lead", "Ann", PresetDataId::Single);
        single.id.instrument = kInstrumentLumarch;
        single.id.variation = 1;
        single.children = {PresetDataId ("Inner", "Part", "Keys", "", PresetDataId::Single)};
        single.childGroups = {{}}; // as long as children, as the preset manager keeps them
        single.floatValues = {{"Cutoff", 0.25f}};
        single.dataValues = {{"Patch", "A1"}};
        return single;
    }

    // Slot 2 has a group of one and slot 1 an empty group, so mixing up the groups shows. Master
    // and Global have no prefix and belong to neither slot: extraction drops them, removal keeps
    // them. The name stays empty, which is why the refusal texts for this preset stop after "p :
    // ".
    static PresetData makeProduct (PresetDataId::Mode mode)
    {
        PresetData product;
        product.id.instrument = kInstrumentToneField;
        product.id.mode = mode;
        product.children = {PresetDataId ("P1", "One", "Pad", "", PresetDataId::Single),
                            PresetDataId ("P2", "Two", "Bass", "", PresetDataId::Single)};
        product.childGroups = {{}, {PresetDataId ("G", "Grouped", "Keys", "", PresetDataId::Single)}};
        product.floatValues = {{"_Slot1_Cutoff", 0.1f}, {"_Slot2_Cutoff", 0.2f}, {"Master", 0.9f}};
        product.dataValues = {{"_Slot1_Patch", "A"}, {"_Slot2_Patch", "B"}, {"Global", "G"}};
        return product;
    }
};
} // namespace

// Slot 2 is the telling choice, because slot 1 then has to be filled with a default identity and
// an empty group to keep the positions right.
TEST_F (PresetConversionsTest, ASingleWrappedIntoSlotTwoComesBackOutEqual)
{
    const PresetData single = makeSingle();
    PresetData product = single;
    ASSERT_TRUE (PresetData::ConvertPresetToTonefieldSlot (product, 2, PresetDataId::Multi));

    EXPECT_EQ (product.id.instrument, kInstrumentToneField);
    EXPECT_EQ (product.id.mode, PresetDataId::Multi);
    EXPECT_EQ (product.id.name, "Bright") << "the wrapped preset's other identity fields stay";
    ASSERT_EQ (product.children.size(), 2u);
    EXPECT_EQ (product.children[0], PresetDataId());
    // The former identity moves whole into the child, and the single's own children become that
    // slot's group. Both are needed to get the single back, since the product's identity has taken
    // another instrument and mode.
    EXPECT_EQ (product.children[1], single.id);
    ASSERT_EQ (product.childGroups.size(), 2u);
    EXPECT_TRUE (product.childGroups[0].empty());
    EXPECT_EQ (product.childGroups[1], single.children);
    EXPECT_EQ (product.floatValues, (std::map<std::string, float>{{"_Slot2_Cutoff", 0.25f}}));
    EXPECT_EQ (product.dataValues, (std::map<std::string, std::string>{{"_Slot2_Patch", "A1"}}));

    // Through a file's text and back, as a saved product preset would go.
    std::stringstream text;
    text << product;
    // Starts from a default preset, so what the extraction works on comes from the text alone.
    PresetData stored;
    stored << text;

    ASSERT_TRUE (PresetData::ConvertTonefieldSlotToPluginSingle (stored, 2));
    EXPECT_EQ (stored, single);
    // Equality ignores the variation, so the comparison above would pass with a wrong one.
    EXPECT_EQ (stored.id.variation, 1);
    EXPECT_EQ (stored.childGroups.size(), stored.children.size());
}

// Runs calls that must return false, leave the preset as it was and log the given text. The
// lambdas capture nothing, as they have to convert to the plain function pointer in Case, so the
// slot numbers are written into their bodies.
TEST_F (PresetConversionsTest, RefusalsChangeNothing)
{
    struct Case
    {
        const char* what;
        PresetData preset;
        bool (*convert) (PresetData&);
        const char* log;
    };
    PresetData product = makeProduct (PresetDataId::Single);
    // Used for extracting slot 3, so that the number of children and not the Single mode is the
    // reason to refuse.
    PresetData multiProduct = makeProduct (PresetDataId::Multi);
    // Its instrument is Lumarch, so the operations meant for Tone Field turn it down, and it has
    // no child prefix to move values between.
    PresetData engine = makeSingle();
    const Case cases[] = {
        {"wrap into slot 0", makeSingle(), [] (PresetData& p)
         { return PresetData::ConvertPresetToTonefieldSlot (p, 0, PresetDataId::Single); },
         "Cannot load a preset on slot 0 p : Bright"},
        {"wrap into slot 3", makeSingle(), [] (PresetData& p)
         { return PresetData::ConvertPresetToTonefieldSlot (p, 3, PresetDataId::Single); },
         "[ ConvertPresetToTonefieldSlot ] Cannot convert on slot bigger than 2 (tone field slots nb)p : Bright"},
        {"extract slot 0", product, [] (PresetData& p)
         { return PresetData::ConvertTonefieldSlotToPluginSingle (p, 0); },
         "Cannot convert slot 0 (Not supported) - p : "},
        {"extract from an engine preset", engine, [] (PresetData& p)
         { return PresetData::ConvertTonefieldSlotToPluginSingle (p, 1); },
         "Can convert ONLY tonefield - p : Bright"},
        {"extract slot 2 of a single", product, [] (PresetData& p)
         { return PresetData::ConvertTonefieldSlotToPluginSingle (p, 2); },
         "Cannot convert slot 2 as the current slot is a Single - p : "},
        {"extract slot 3", multiProduct, [] (PresetData& p)
         { return PresetData::ConvertTonefieldSlotToPluginSingle (p, 3); },
         "Trying to extract slot 3 to single when preset only has 2 children - p : "},
        {"remove slot 0", product, [] (PresetData& p)
         { return PresetData::RemoveSlot (p, 0); },
         "This preset is a Single - cannot remove slot - p : "},
        {"remove from an engine preset", engine, [] (PresetData& p)
         { return PresetData::RemoveSlot (p, 1); },
         "Can remove slot ONLY on tonefield - p : Bright"},
        {"remove slot 3", product, [] (PresetData& p)
         { return PresetData::RemoveSlot (p, 3); },
         "Trying to remove slot 3 when preset only has 2 children - p : "},
        {"child to itself", product, [] (PresetData& p)
         { return PresetData::ConvertPresetChildXToChildY (p, 1, 1); },
         "Do not convert when src and dest are identical"},
        {"child move without prefix", engine, [] (PresetData& p)
         { return PresetData::ConvertPresetChildXToChildY (p, 0, 1); },
         "Cannot convert slot when no instrument specified - p : Bright"},
    };

    for (const auto& c : cases)
    {
        // Without this, a line logged by an earlier case could satisfy the check of a later one.
        mSink.Clear();
        PresetData preset = c.preset;
        EXPECT_FALSE (c.convert (preset)) << c.what;
        EXPECT_EQ (preset, c.preset) << c.what;
        EXPECT_EQ (preset.childGroups, c.preset.childGroups) << c.what;
        // The emptiness test comes first because back() on an empty container is undefined.
        EXPECT_TRUE (mSink.Contains (c.log)) << c.what << ": " << (mSink.GetLines().empty() ? "" : mSink.GetLines().back());
    }
}

// In Single mode slot 1 can be extracted, while slot 2 is refused in the table above. children[0]
// becomes the identity, _Slot1_Cutoff becomes Cutoff with 0.1, and the keys of slot 2 go along
// with the unprefixed ones.
TEST_F (PresetConversionsTest, ExtractingSlotOneOfASingleProduct)
{
    PresetData product = makeProduct (PresetDataId::Single);
    ASSERT_TRUE (PresetData::ConvertTonefieldSlotToPluginSingle (product, 1));
    EXPECT_EQ (product.id.name, "One");
    EXPECT_TRUE (product.children.empty());
    EXPECT_TRUE (product.childGroups.empty()) << "groups follow the new number of children";
    EXPECT_EQ (product.floatValues, (std::map<std::string, float>{{"Cutoff", 0.1f}}));
    EXPECT_EQ (product.dataValues, (std::map<std::string, std::string>{{"Patch", "A"}}));
}

// With the groups cleared there are two children but no group at index 1. The extraction has to
// take that as an empty group instead of indexing past the end.
TEST_F (PresetConversionsTest, ExtractingASlotWithoutItsGroupGivesNoChildren)
{
    // Presets stored before groups existed carry none.
    PresetData product = makeProduct (PresetDataId::Multi);
    product.childGroups.clear();
    ASSERT_TRUE (PresetData::ConvertTonefieldSlotToPluginSingle (product, 2));
    EXPECT_EQ (product.id.name, "Two");
    EXPECT_TRUE (product.children.empty());
    EXPECT_TRUE (product.childGroups.empty());
    EXPECT_EQ (product.floatValues, (std::map<std::string, float>{{"Cutoff", 0.2f}}));
}

// Removal blanks the slot in place and does not shrink the vectors, so slot 2 keeps its index 1
// and its _Slot2_ prefix.
TEST_F (PresetConversionsTest, RemovingSlotOneKeepsTheRest)
{
    PresetData product = makeProduct (PresetDataId::Multi);
    // The builder leaves this group empty, so it is filled here; otherwise finding it empty after
    // the removal would prove nothing.
    product.childGroups[0] = {PresetDataId()};
    ASSERT_TRUE (PresetData::RemoveSlot (product, 1));
    ASSERT_EQ (product.children.size(), 2u);
    EXPECT_EQ (product.children[0], PresetDataId());
    EXPECT_EQ (product.children[0].type, "Unknown");
    EXPECT_EQ (product.children[1].name, "Two");
    EXPECT_TRUE (product.childGroups[0].empty());
    EXPECT_EQ (product.childGroups[1].size(), 1u);
    EXPECT_EQ (product.floatValues, (std::map<std::string, float>{{"Master", 0.9f}, {"_Slot2_Cutoff", 0.2f}}));
    EXPECT_EQ (product.dataValues, (std::map<std::string, std::string>{{"Global", "G"}, {"_Slot2_Patch", "B"}}));
}

// Children count from 0 and the Voice prefixes from 1, so moving child 0 to child 2 renames
// Voice1_ to Voice3_. The moved values are what remains: Voice2_Level, the old Voice3_Level of
// 0.4, Global and Other are gone.
TEST_F (PresetConversionsTest, MovingValuesBetweenChildren)
{
    PresetData preset;
    preset.id.instrument = kInstrumentGredle7;
    preset.floatValues = {{"Voice1_Level", 0.1f}, {"Voice1_Pan", 0.2f}, {"Voice2_Level", 0.3f}, {"Voice3_Level", 0.4f}, {"Global", 0.5f}};
    preset.dataValues = {{"Voice1_Name", "a"}, {"Other", "b"}};
    const PresetDataId identity = preset.id;

    ASSERT_TRUE (PresetData::ConvertPresetChildXToChildY (preset, 0, 2));
    EXPECT_EQ (preset.floatValues, (std::map<std::string, float>{{"Voice3_Level", 0.1f}, {"Voice3_Pan", 0.2f}}));
    EXPECT_EQ (preset.dataValues, (std::map<std::string, std::string>{{"Voice3_Name", "a"}}));
    EXPECT_EQ (preset.id, identity);
}

// The prefix uses the index as given while a numbered label counts one up: index 11 of Gredle7
// gives Voice11_ and Voice 12. Corvasse gives two empty texts.
TEST (PresetMultiPrefixTest, PrefixesAndLabels)
{
    struct Case
    {
        std::uint32_t index;
        InstrumentId instrument;
        const char* prefix;
        const char* label;
    };
    const Case cases[] = {
        {0, kInstrumentKelvo6, "PROG0_", "Upper"},
        {3, kInstrumentKelvo6, "PROG3_", "Lower"},
        {1, kInstrumentCorvasse, "", ""},
        {1, kInstrumentToneField, "_Slot1_", "Slot 2"},
        {0, kInstrumentOrvik44, "Patch0_", "Patch 1"},
        {11, kInstrumentGredle7, "Voice11_", "Voice 12"},
    };
    for (const auto& c : cases)
    {
        const auto [prefix, label] = GetMultiPrefix (c.index, c.instrument);
        EXPECT_EQ (prefix, c.prefix);
        EXPECT_EQ (label, c.label);
    }
    // Both helpers must agree on an index, or keys written with one prefix would not be found with
    // the other.
    EXPECT_EQ (GetMultiPrefix (2, kInstrumentToneField).first, GetSlotPrefix (2));
}
