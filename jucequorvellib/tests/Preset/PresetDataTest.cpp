/*
 * Pins down how presets and their identities behave as values: default state, text form, equality,
 * order, the instruments of slots, merging of values and the variation index worked out from a
 * parameter. Preset equality builds on identity equality and adds the float and data values, the
 * children and their groups. Float values compare with a tolerance and a difference is logged, so
 * some tests read the log sink as well as the result. Several tests run tables of cases, where a
 * new rule means a new row.
 */
#include "jucequorvellib/src/Preset/PresetData.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PresetTestSupport;

namespace
{
// Adds nothing to the base fixture; it gives these tests a suite of their own with access to the
// log sink.
class PresetDataTest : public LoggingFixture
{
};

// Pack, type, sound designer and mode are fixed and the instrument stays unset, so two results
// differ just where a test makes them differ.
PresetDataId makeId (const std::string& name, bool factory = false)
{
    PresetDataId id ("Pack", name, "Pad", "Sam", PresetDataId::Single);
    id.factory = factory;
    return id;
}
} // namespace

TEST_F (PresetDataTest, DefaultsAndTheirText)
{
    const PresetData preset;
    EXPECT_EQ (preset, PresetData());
    EXPECT_EQ (preset.id.type, "Unknown");
    EXPECT_EQ (preset.id.variation, PresetDataId::kUndefinedVariation);
    EXPECT_EQ (preset.id.mode, PresetDataId::Single);
    // Empty fields still leave their label and blanks in the text, and an undefined variation
    // prints as -1, so the double spaces belong to the expected string.
    EXPECT_EQ (preset.id.ToString(), "p :  sd :  pk :  i :  -1 t : Unknown m : Single c : [] (User)");

    const PresetDataId constructed ("MyPack", "MyName", "Bass", "Ann", PresetDataId::Multi);
    EXPECT_EQ (constructed.pack, "MyPack");
    EXPECT_EQ (constructed.name, "MyName");
    // The constructor takes neither instrument nor variation; code that needs them has to set both
    // afterwards.
    EXPECT_EQ (constructed.instrument, kInstrumentNone);
    EXPECT_EQ (constructed.variation, -1);

    PresetDataId full = constructed;
    full.instrument = kInstrumentLumarch;
    full.variation = 2;
    full.characteristics = {"Dark", "Wide"};
    full.factory = true;
    EXPECT_EQ (full.ToString(), "p : MyName sd : Ann pk : MyPack i : Lumarch 2 t : Bass m : Multi c : [Dark, Wide] (Factory)");

    // An id without a name must leave an empty text between the label and the variation, as in "i
    // :  2", and the rest of the line has to follow as usual.
    full.instrument = static_cast<InstrumentId> (27);
    EXPECT_NE (full.ToString().find (" pk : MyPack i :  2 t : "), std::string::npos) << full.ToString();
}

TEST_F (PresetDataTest, GeneratedTimestampIsTheCurrentSecond)
{
    // Read before the call, so it is the lower bound. The extra second in the upper bound allows
    // for the clock ticking over between the two readings.
    const auto now = static_cast<std::uint64_t> (
        std::chrono::duration_cast<std::chrono::seconds> (std::chrono::system_clock::now().time_since_epoch()).count());
    const auto stamp = PresetDataId::GenerateTimestamp();
    EXPECT_LE (now, stamp);
    EXPECT_LE (stamp, now + 1);
}

// Three ignored fields change at once, and equality must hold. Neither side may order before the
// other, or a sorted container would keep the two as separate entries.
TEST_F (PresetDataTest, IdentityEqualityIgnoresVariationAndProducts)
{
    const PresetDataId base = makeId ("A");

    PresetDataId other = base;
    other.variation = 2;
    other.productIds = {1, 2};
    other.productText = "x";
    EXPECT_EQ (base, other);
    EXPECT_FALSE (base < other);
    EXPECT_FALSE (other < base);

    // Each compared field makes a difference.
    const std::vector<void (*) (PresetDataId&)> changes = {
        [] (PresetDataId& id)
        { id.name += "x"; },
        [] (PresetDataId& id)
        { id.soundDesigner += "x"; },
        [] (PresetDataId& id)
        { id.pack += "x"; },
        [] (PresetDataId& id)
        { id.type += "x"; },
        [] (PresetDataId& id)
        { id.instrument = kInstrumentDuv; },
        [] (PresetDataId& id)
        { id.favorite = true; },
        [] (PresetDataId& id)
        { id.characteristics.push_back ("t"); },
        [] (PresetDataId& id)
        { id.comment = "c"; },
        [] (PresetDataId& id)
        { id.factory = true; },
        [] (PresetDataId& id)
        { id.timestamp = 5; },
        [] (PresetDataId& id)
        { id.instrumentVersion = "1"; },
        [] (PresetDataId& id)
        { id.extraValue1 = 1; },
        [] (PresetDataId& id)
        { id.extraValue2 = 1; },
        [] (PresetDataId& id)
        { id.extraValue3 = 1; },
        [] (PresetDataId& id)
        { id.mode = PresetDataId::Multi; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i)
    {
        // Starts from a fresh copy each time, so one field differs per round and the index in the
        // message points to the field that the comparison missed.
        PresetDataId changed = base;
        changes[i](changed);
        EXPECT_NE (base, changed) << "change " << i;
    }
}

// User presets come before factory presets, and among equals in that respect the instrument
// decides before the pack.
TEST_F (PresetDataTest, IdentityOrder)
{
    // A factory preset never orders before a user preset, whatever its names.
    EXPECT_TRUE (makeId ("Zed") < makeId ("Abc", true));
    EXPECT_FALSE (makeId ("Abc", true) < makeId ("Zed"));

    PresetDataId low = makeId ("A");
    PresetDataId high = makeId ("A");
    high.instrument = kInstrumentCorvasse;
    // By pack alone low would come after high, so this result has to come from the instrument.
    low.pack = "Zzz";
    EXPECT_TRUE (low < high) << "instrument before pack";

    PresetDataId prefix = makeId ("Pad");
    PresetDataId longer = makeId ("Pad 2");
    EXPECT_TRUE (prefix < longer);

    PresetDataId ascii = makeId ("z");
    // Both bytes lie above 0x7f. As signed char they would be negative and sort before 'z', which
    // is 0x7a; as unsigned, 0xc3 is the larger.
    PresetDataId utf8 = makeId ("\xc3\xa9");
    EXPECT_TRUE (ascii < utf8) << "bytes compare as unsigned";

    // With no values on either side, the order of two presets follows their identities.
    PresetData a, b;
    a.id = prefix;
    b.id = longer;
    EXPECT_TRUE (a < b);
}

// Near 0.5 a distance of 0.000009 still counts as equal and 0.00002 does not. The close pair at
// 12345 are neighbouring floats about 0.001 apart, which a fixed limit of that size would call
// different. A NaN is unequal to itself, so a preset holding one does not equal its own copy.
TEST_F (PresetDataTest, FloatValuesCompareWithinTolerance)
{
    struct Case
    {
        float left, right;
        bool equal;
    };
    const Case cases[] = {
        {0.5f, 0.500009f, true},
        {0.5f, 0.50002f, false},
        {0.0f, -0.0f, true},
        {std::nanf (""), std::nanf (""), false},
        {1.0f, std::numeric_limits<float>::infinity(), false},
        // Beyond magnitude 1 the tolerance follows the 8 significant digits the archive keeps.
        {12345.678f, 12345.6787f, true},
        {12345.678f, 12345.9f, false},
    };
    for (const auto& c : cases)
    {
        PresetData a, b;
        a.floatValues["Cutoff"] = c.left;
        b.floatValues["Cutoff"] = c.right;
        EXPECT_EQ (a == b, c.equal) << c.left << " vs " << c.right;
        EXPECT_EQ (a != b, ! c.equal);
    }

    // The count below expects a single line, so what the loop logged has to go first.
    mSink.Clear();
    PresetData a, b;
    a.floatValues = {{"A", 0.1f}, {"Cutoff", 0.5f}};
    b.floatValues = {{"A", 0.1f}, {"Cutoff", 0.50002f}};
    // Compares once, for one log line: A matches and is passed over, then Cutoff is reported with
    // both values.
    EXPECT_FALSE (a == b);
    const auto logs = mSink.GetLinesWith ("Preset are different ");
    ASSERT_EQ (logs.size(), 1u);
    EXPECT_NE (logs[0].find ("Preset are different Cutoff : 0.5 =/= Cutoff : 0.50002"), std::string::npos) << logs[0];
}

TEST_F (PresetDataTest, OtherPartsOfPresetEquality)
{
    PresetData a, b;
    a.floatValues = {{"A", 1.0f}};
    b.floatValues = {{"A", 1.0f}, {"B", 1.0f}};
    EXPECT_NE (a, b) << "sizes differ";

    b = a;
    b.dataValues["T"] = "x";
    EXPECT_NE (a, b);

    // Resetting b from a before the next change keeps the differences to one part at a time.
    b = a;
    b.children = {PresetDataId()};
    EXPECT_NE (a, b);

    b = a;
    // One empty group against no groups is already a difference.
    b.childGroups = {{}};
    EXPECT_NE (a, b);

    // Now both sides have one group of one preset, so the contents have to decide.
    a.childGroups = {{makeId ("x")}};
    b.childGroups = {{makeId ("y")}};
    EXPECT_NE (a, b);
    b.childGroups = a.childGroups;
    EXPECT_EQ (a, b);
}

// GetInstrumentId takes 0 for the preset's own instrument and counts children from 1, so slot 2
// reads children[1]. GetSingleInstrumentId looks into the first child of a Tone Field preset and
// gives a Lumarch preset its own instrument back.
TEST_F (PresetDataTest, InstrumentsOfSlots)
{
    PresetData product;
    product.id.instrument = kInstrumentToneField;
    EXPECT_EQ (product.GetSingleInstrumentId(), kInstrumentNone);
    EXPECT_TRUE (mSink.Contains ("This preset is a Single of Tone Field, it should have children - p : "));
    EXPECT_TRUE (mSink.Contains ("[ GetSingleInstrumentId ] "));

    product.children = {makeId ("a"), makeId ("b")};
    product.children[0].instrument = kInstrumentPellane;
    product.children[1].instrument = kInstrumentDuv;
    EXPECT_EQ (product.GetSingleInstrumentId(), kInstrumentPellane);
    EXPECT_EQ (product.GetInstrumentId (0), kInstrumentToneField);
    EXPECT_EQ (product.GetInstrumentId (2), kInstrumentDuv);

    mSink.Clear();
    // A slot beyond the children yields kInstrumentNone and a log line instead of a read past the
    // end.
    EXPECT_EQ (product.GetInstrumentId (3), kInstrumentNone);
    EXPECT_TRUE (mSink.Contains ("Cannot get instrument on slot 3 - only 2 slots availables"));

    PresetData single;
    single.id.instrument = kInstrumentLumarch;
    EXPECT_EQ (single.GetSingleInstrumentId(), kInstrumentLumarch);

    product.id.instrument = kInstrumentGredle7;
    EXPECT_EQ (product.ToStringVerbose(),
               product.id.ToString() + "\n Single - " + product.children[0].ToString() + "\n Single - "
                   + product.children[1].ToString());
}

// The source wins on shared keys: B goes from 2 to 3, A stays and C is added. The identity takes
// no part in the merge.
TEST_F (PresetDataTest, AddFloatAndDataValuesOverwritesAndKeeps)
{
    PresetData dst, src;
    dst.id.name = "kept";
    dst.floatValues = {{"A", 1.0f}, {"B", 2.0f}};
    dst.dataValues = {{"T", "old"}};
    src.id.name = "ignored";
    src.floatValues = {{"B", 3.0f}, {"C", 4.0f}};
    src.dataValues = {{"T", "new"}, {"U", "u"}};

    EXPECT_TRUE (PresetData::AddFloatAndDataValues (dst, src));
    EXPECT_EQ (dst.floatValues, (std::map<std::string, float>{{"A", 1.0f}, {"B", 3.0f}, {"C", 4.0f}}));
    EXPECT_EQ (dst.dataValues, (std::map<std::string, std::string>{{"T", "new"}, {"U", "u"}}));
    EXPECT_EQ (dst.id.name, "kept");
}

// The rows for three variations fit value times count, cut to a whole number: 0.33 gives 0.99 and
// so 0, a third gives 1, and 1.0 would give 3 but is held at 2. Gredle7 takes the index from the
// mode instead, while MultiMod on Kelvo6 sets both index and mode.
TEST_F (PresetDataTest, VariationFromTheVariationMap)
{
    struct Case
    {
        const char* what;
        InstrumentId instrument;
        PresetDataId::Mode mode;
        const char* param; // nullptr: no value
        float value;
        bool result;
        std::int32_t variation;
        PresetDataId::Mode modeAfter;
    };
    // Converting a NaN or a value like 1e30 straight to an integer is undefined in C++, so the
    // limits have to apply before the cast; the last two rows cover this.
    const float nan = std::nanf ("");
    const Case cases[] = {
        {"MultiMod 0.5", kInstrumentKelvo6, PresetDataId::Single, "MultiMod", 0.5f, true, 1, PresetDataId::Multi},
        {"MultiMod 0 of a multi", kInstrumentKelvo6, PresetDataId::Multi, "MultiMod", 0.0f, true, 0, PresetDataId::Single},
        {"mode of 13, multi", kInstrumentGredle7, PresetDataId::Multi, nullptr, 0.0f, true, 1, PresetDataId::Multi},
        {"mode of 13, single", kInstrumentGredle7, PresetDataId::Single, nullptr, 0.0f, true, 0, PresetDataId::Single},
        {"no SYNTH_MODE", kInstrumentLumarch, PresetDataId::Single, nullptr, 0.0f, false, 0, PresetDataId::Single},
        {"no map entry", kInstrumentCorvasse, PresetDataId::Multi, nullptr, 0.0f, true, 0, PresetDataId::Multi},
        {"1.0 of three", kInstrumentLumarch, PresetDataId::Single, "SYNTH_MODE", 1.0f, true, 2, PresetDataId::Single},
        {"just below a third", kInstrumentLumarch, PresetDataId::Single, "SYNTH_MODE", 0.33f, true, 0, PresetDataId::Single},
        {"a third", kInstrumentLumarch, PresetDataId::Single, "SYNTH_MODE", 1.0f / 3.0f, true, 1, PresetDataId::Single},
        {"huge value", kInstrumentArdentis, PresetDataId::Single, "Mic Setup Type", 1e30f, true, 1, PresetDataId::Single},
        {"NaN value", kInstrumentRhosk51, PresetDataId::Single, "Keyboard Model", nan, true, 0, PresetDataId::Single},
    };

    for (const auto& c : cases)
    {
        PresetData preset;
        preset.id.instrument = c.instrument;
        preset.id.mode = c.mode;
        // No row expects 7, so an index that was left alone shows up, also in the row that returns
        // false and must still reset it to 0.
        preset.id.variation = 7;
        if (c.param != nullptr)
            preset.floatValues[c.param] = c.value;

        EXPECT_EQ (PresetData::SetInstrumentVariationIdx (preset), c.result) << c.what;
        EXPECT_EQ (preset.id.variation, c.variation) << c.what;
        EXPECT_EQ (preset.id.mode, c.modeAfter) << c.what;
    }
}
