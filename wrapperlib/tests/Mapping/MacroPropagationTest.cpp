/*
 * Checks how a macro's value reaches its destinations, both through the stored parameter values
 * and through the list computed for the audio thread. A destination is its base plus macro * (2 *
 * amount - 1) for each macro mapped to it, limited to 0..1. Direct edits are turned back into a
 * base by taking the macro's share off, and a mirrored knob shows that base. The remaining tests
 * cover family names, amount ownership, remapping and loops stored in a preset.
 */
#include "Mapping/MappingFixture.h"

#include "TestSupport/LogCapture.h"

#include <algorithm>

namespace Quorvel
{
namespace MappingTests
{
namespace
{
using TestSupport::LogCapture;

class MacroPropagationTest : public MappingFixture
{
protected:
    void SetUp() override { StartManager(); }

    /** Macro 1 -> Cutoff through mapping 0, with Cutoff's base set first. */
    void MapMacro1ToCutoff (float base)
    {
        Set ("Cutoff", base);
        mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Cutoff"), 0);
    }

    /** The audio thread's view of a macro's destinations. */
    ParamMappingMgr::BaseValueList AudioDestinations (const std::string& macro, float value)
    {
        ParamMappingMgr::BaseValueList destinations, bases;
        ParamMappingMgr::MappableAmountList scratch;
        // The evaluation works from base values handed in by the caller, so they are copied first.
        // The macro's value is an argument too, and callers here pass the one they have just set.
        mManager->CopyBaseValueList (bases);
        mManager->GetAllDestinationsParamIdsAndValueForMappable (Id (macro), ParamValue (value), destinations, bases,
                                                                 scratch);
        return destinations;
    }

    float AudioValueOf (const ParamMappingMgr::BaseValueList& list, const std::string& name)
    {
        const auto found = std::find_if (list.begin(), list.end(),
                                         [this, &name] (const auto& entry)
                                         { return entry.first == Id (name); });
        // -1 lies outside the 0..1 range of the values, so a missing entry fails the comparison
        // instead of passing as a zero.
        return found != list.end() ? found->second : -1.0f;
    }
};

TEST (MappingNamesTest, FamilyIsTheNameWithoutTrailingDigits)
{
    // Only digits at the end are cut: "A1b2" keeps its inner 1. A name made of digits alone stays
    // whole rather than becoming empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Macro12", "Macro"},
        {"Cutoff", "Cutoff"},
        {"123", "123"},
        {"", ""},
        {"A1b2", "A1b"},
    };
    for (const auto& [name, family] : cases)
    {
        EXPECT_EQ (family, ParamMappingMgr::GetMappingFamily (name)) << name;
        EXPECT_EQ (family, ParamMappingMgr::RemoveIdx (name)) << name;
    }

    // 0xFFFFFFFF marks an absent id. The pair counts as mirrored when the first id is present and
    // the second is absent.
    EXPECT_TRUE (ParamMappingMgr::IsMirroredMappable ({5u, 0xFFFFFFFFu}));
    EXPECT_FALSE (ParamMappingMgr::IsMirroredMappable ({0xFFFFFFFFu, 0xFFFFFFFFu}));
    EXPECT_FALSE (ParamMappingMgr::IsMirroredMappable ({5u, 7u}));
}

TEST_F (MacroPropagationTest, MappingAndAmountParametersBelongToTheirMacro)
{
    // Macro 2's attributes are MacroDest3 / MacroAmt3 with two mappings.
    const std::pair<const char*, const char*> cases[] = {
        {"MacroAmt1", "Macro 1"},
        {"MacroAmt2", "Macro 1"},
        {"MacroAmt3", "Macro 2"},
        {"MacroAmt4", "Macro 2"},
        {"MacroAmt5", nullptr},
    };
    for (const auto& [amount, macro] : cases)
    {
        std::uint32_t owner = 0;
        const bool found = mManager->GetMappableParamIdFromAmountParam (amount, owner, 0);
        EXPECT_EQ (macro != nullptr, found) << amount;
        // The nullptr row has no macro name to look up, so Id must not be reached for it.
        if (macro != nullptr && found)
        {
            EXPECT_EQ (Id (macro), owner) << amount;
        }
    }

    const auto& mapping = mManager->GetControllerTab (0).mMappings.at ("MacroDest");
    // Owners and amounts are parallel lists, two entries per macro: index 3 is Macro 2's second
    // mapping, hence MacroAmt4.
    const std::vector<std::uint32_t> owners{Id ("Macro 1"), Id ("Macro 1"), Id ("Macro 2"), Id ("Macro 2")};
    EXPECT_EQ (owners, mapping.mMappableParamIds);
    EXPECT_EQ (4u, mapping.mAmountParamIds.size());
    EXPECT_EQ (Id ("MacroAmt4"), mapping.mAmountParamIds[3]);
}

TEST_F (MacroPropagationTest, OneMacroMovesItsDestinationAroundTheBase)
{
    struct Case
    {
        float amount, expected;
    };
    // With base 0.3 and the macro at 0.5, amount 0.75 gives 0.3 + 0.5 * 0.5 = 0.55, 0.5 adds
    // nothing, and 0 gives -0.2, which is limited to 0.
    const Case cases[] = {{1.0f, 0.8f}, {0.0f, 0.0f}, {0.5f, 0.3f}, {0.75f, 0.55f}};

    MapMacro1ToCutoff (0.3f);
    for (const auto& c : cases)
    {
        // At 0 the macro adds nothing whatever the amount, so each case starts from the base. The
        // row after the limited one would fail if limiting had altered that base.
        Set ("Macro 1", 0.0f);
        Set ("MacroAmt1", c.amount);
        Set ("Macro 1", 0.5f);
        EXPECT_NEAR (c.expected, Value ("Cutoff"), 1e-6f) << "amount " << c.amount;
        EXPECT_NEAR (c.expected, AudioValueOf (AudioDestinations ("Macro 1", 0.5f), "Cutoff"), 1e-6f)
            << "audio, amount " << c.amount;
    }
}

TEST_F (MacroPropagationTest, TwoMacrosAddUpAndAreLimited)
{
    Set ("Cutoff", 0.2f);
    mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Cutoff"), 0);
    mManager->SetMappedParameterModel (Id ("Macro 2"), Id ("Cutoff"), 0);
    Set ("MacroAmt1", 1.0f);
    Set ("MacroAmt3", 0.75f);
    Set ("Macro 2", 1.0f);
    Set ("Macro 1", 1.0f);

    // 0.2 + 1.0 + 0.5 = 1.7, limited to 1.
    EXPECT_FLOAT_EQ (1.0f, Value ("Cutoff"));
    EXPECT_FLOAT_EQ (1.0f, AudioValueOf (AudioDestinations ("Macro 1", 1.0f), "Cutoff"));

    // The amount of Macro 2's first mapping (MacroAmt3) moves the destination at once.
    Set ("Macro 1", 0.0f);
    // 0.2 + 0.5: the sum restarts from the base, not from the limited 1.0 shown before.
    EXPECT_NEAR (0.7f, Value ("Cutoff"), 1e-6f);
    Set ("MacroAmt3", 0.5f);
    EXPECT_NEAR (0.2f, Value ("Cutoff"), 1e-6f);
    Set ("MacroAmt1", 0.6f);
    Set ("Macro 1", 0.5f);
    // Amount 0.6 has a factor of 0.2, so Macro 1 at 0.5 adds 0.1, while Macro 2 at amount 0.5 adds
    // nothing.
    EXPECT_NEAR (0.3f, Value ("Cutoff"), 1e-6f);
}

TEST_F (MacroPropagationTest, DirectEditBecomesTheBaseValue)
{
    MapMacro1ToCutoff (0.3f);
    Set ("MacroAmt1", 1.0f);
    Set ("Macro 1", 0.5f);
    ASSERT_NEAR (0.8f, Value ("Cutoff"), 1e-6f);

    // The macro contributes 0.5, so an edit to 0.9 leaves a base of 0.4. An edit to 0.2 would
    // leave -0.3 and is limited to 0.
    const std::pair<float, float> edits[] = {{0.9f, 0.4f}, {0.2f, 0.0f}, {0.6f, 0.1f}};
    for (const auto& [edit, base] : edits)
    {
        Set ("Cutoff", edit);
        const auto& bases = mManager->GetBaseValues();
        const auto found = std::find_if (bases.begin(), bases.end(),
                                         [this] (const auto& entry)
                                         { return entry.first == Id ("Cutoff"); });
        ASSERT_NE (bases.end(), found);
        EXPECT_NEAR (base, found->second, 1e-6f) << "edit " << edit;

        // The audio thread reads the same base.
        ParamMappingMgr::BaseValueList audioBases;
        mManager->CopyBaseValueList (audioBases);
        EXPECT_NEAR (base, AudioValueOf (audioBases, "Cutoff"), 1e-6f) << "edit " << edit;
    }

    // A value the macro set (origin 7) keeps the base.
    mController->SetParamFromX (kControllerIdMacroMapping, Id ("Cutoff"), ParamValue (0.95f));
    // back() is taken to be Cutoff's entry; 0.1 is the base left by the last edit, 0.6 - 0.5.
    EXPECT_NEAR (0.1f, mManager->GetBaseValues().back().second, 1e-6f);
}

TEST_F (MacroPropagationTest, RemappingDropsTheOldDestinationsContribution)
{
    Set ("Reso", 0.2f);
    mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Reso"), 1);
    Set ("MacroAmt2", 1.0f);
    Set ("Macro 1", 0.5f);
    ASSERT_NEAR (0.7f, Value ("Reso"), 1e-6f);

    mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Drive"), 1);
    // Reso returns to its base once Macro 1's 0.5 no longer applies to it.
    EXPECT_NEAR (0.2f, Value ("Reso"), 1e-6f);
    // The stored mapping holds the destination's Index, whereas the manager's calls take its Id;
    // the two must not be mixed.
    EXPECT_EQ (Index ("Drive"), Stored ("MacroDest2"));
    EXPECT_NEAR (1.0f, Value ("Drive"), 1e-6f); // 0.5 + 0.5

    // -1 addresses the only mapping of a knob; on a macro it does nothing.
    mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Cutoff"), -1);
    EXPECT_EQ (Index ("Drive"), Stored ("MacroDest2"));
    EXPECT_EQ (0xFFFFFFFFu, Stored ("MacroDest1"));
}

TEST_F (MacroPropagationTest, MirroredKnobShowsTheBaseOfItsDestination)
{
    // Knob A takes Cutoff by default on tab 0 (multi preset) and mirrors it.
    ASSERT_EQ (Index ("Cutoff"), Stored ("KnobDest1"));
    MapMacro1ToCutoff (0.3f);
    Set ("MacroAmt1", 1.0f);
    Set ("Macro 1", 0.2f);
    ASSERT_NEAR (0.5f, Value ("Cutoff"), 1e-6f);

    // The knob writes the base, so Cutoff becomes 0.7 plus the macro's 0.2.
    Set ("Knob A", 0.7f);
    EXPECT_NEAR (0.9f, Value ("Cutoff"), 1e-6f);

    // The audio thread gives the destination and the knob itself.
    const auto audio = AudioDestinations ("Knob A", 0.7f);
    EXPECT_NEAR (0.9f, AudioValueOf (audio, "Cutoff"), 1e-6f);
    EXPECT_NEAR (0.7f, AudioValueOf (audio, "Knob A"), 1e-6f);

    Set ("Cutoff", 0.4f);
    // The edit to 0.4 includes the macro's 0.2, so the base, and with it the knob, becomes 0.2.
    EXPECT_NEAR (0.2f, Value ("Knob A"), 1e-6f);
}

TEST_F (MacroPropagationTest, CycleInAPresetIsSurvivedAndLogged)
{
    LogCapture log;

    // As a preset would store them: Macro 1 -> Macro 2 -> Macro 1, and Knob A -> itself.
    StoreMapping ("MacroDest1", Index ("Macro 2"));
    StoreMapping ("MacroDest3", Index ("Macro 1"));
    StoreMapping ("MacroDest4", Index ("Macro 2")); // Macro 2 onto itself as well
    StoreMapping ("KnobDest1", Index ("Knob A"));
    Set ("MacroAmt1", 1.0f);
    Set ("MacroAmt3", 1.0f);
    Set ("MacroAmt4", 1.0f);
    mManager->PresetCurrentChanged();

    Set ("Macro 1", 0.4f);
    Set ("Knob A", 0.3f);
    EXPECT_TRUE (log.Contains ("Mapping loop"));

    const auto audio = AudioDestinations ("Macro 1", 0.4f);
    EXPECT_FALSE (audio.empty());
    // The bound shows that the evaluation ends without fixing how many entries a loop yields.
    EXPECT_LT (audio.size(), 16u);

    // Names, assign mode and macro membership follow knob chains with a bound.
    EXPECT_EQ ("Knob A", mManager->GetMappedDisplayName (Id ("Knob A"), false));
    std::uint32_t macro = 0;
    // Knob A leads only to itself, so following its chain finds no macro.
    EXPECT_FALSE (mManager->IsAssignedToAMacro (Id ("Knob A"), macro));
    mController->FindParameter (Id ("Knob A")); // still there
    mManager->UpdateDisplayName (Id ("Knob A"));
    EXPECT_NE (0xFFFFFFFFu, mManager->SetCurrentMappableParamId (Id ("Knob A"), true));
}

} // namespace
} // namespace MappingTests
} // namespace Quorvel
