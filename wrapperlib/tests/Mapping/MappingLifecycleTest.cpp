/*
 * Follows a ParamMappingMgr from Init through slot set-up, a change of preset mode and slot
 * termination to its destruction. The tests share the player and instrument of MappingFixture;
 * most call StartManager first, which runs Init and then initialises slots 0 to 2. They act
 * through parameter edits and manager calls, and read the outcome from the controller tabs and the
 * stored parameter values.
 */
#include "Mapping/MappingFixture.h"

#include "TestSupport/LogCapture.h"
#include "Params/MappingManagerRegistry.h"

namespace Quorvel
{
namespace MappingTests
{
namespace
{
using TestSupport::LogCapture;

using MappingLifecycleTest = MappingFixture;

TEST_F (MappingLifecycleTest, InitFindsMappablesMacrosAndNames)
{
    StartManager();

    // The two macros and Knob A are mappable, but the macro list below leaves the knob out.
    EXPECT_EQ (3u, mManager->GetMappables().size());
    EXPECT_EQ ((std::vector<std::uint32_t>{Id ("Macro 1"), Id ("Macro 2")}), mManager->GetMacroParamIds());
    EXPECT_EQ ((std::vector<std::uint32_t>{Id ("MacroName1"), Id ("MacroName2")}), mManager->GetMacroNameParamIds());
    EXPECT_EQ (2u, mManager->GetMacroNames().size());

    // Slot 0 holds both families; slots 1 and 2 the knob's family only.
    EXPECT_EQ (2u, mManager->GetControllerTab (0).mMappings.size());
    // Families are keyed by the parameter name without its number, so KnobDest1 is found under
    // "KnobDest".
    EXPECT_EQ (1u, mManager->GetControllerTab (1).mMappings.count ("KnobDest"));
    EXPECT_EQ (JuceQuorvelLib::kInstrumentToneField, mManager->GetControllerTab (0).mInstrumentId);

    // With a description loaded, slot 3 is refused. Slot 0 accepts the "none" instrument but keeps
    // the one it had, unlike slot 1 below.
    EXPECT_FALSE (mManager->InitializeSlot (3, JuceQuorvelLib::kInstrumentToneField));
    EXPECT_TRUE (mManager->InitializeSlot (0, JuceQuorvelLib::kInstrumentNone));
    EXPECT_EQ (JuceQuorvelLib::kInstrumentToneField, mManager->GetControllerTab (0).mInstrumentId);

    // An empty instrument builds nothing but is recorded.
    EXPECT_TRUE (mManager->InitializeSlot (1, JuceQuorvelLib::kInstrumentNone));
    EXPECT_TRUE (mManager->GetControllerTab (1).mMappings.empty());
    EXPECT_EQ (JuceQuorvelLib::kInstrumentNone, mManager->GetControllerTab (1).mInstrumentId);
}

TEST_F (MappingLifecycleTest, ALiveManagerIsKnownToTheHandOverCheck)
{
    EXPECT_TRUE (MappingManagerRegistry::IsRegistered (mManager.get()));

    // Only the pointer's value is kept. It is looked up after the inner manager is destroyed,
    // which shows that destruction takes the manager off the registry.
    const void* address = nullptr;
    {
        ParamMappingMgr other (*mController, mController->GetInstrumentParamDescProxy());
        address = &other;
        EXPECT_TRUE (MappingManagerRegistry::IsRegistered (&other));
    }
    EXPECT_FALSE (MappingManagerRegistry::IsRegistered (static_cast<const ParamMappingMgr*> (address)));
}

TEST_F (MappingLifecycleTest, WithoutMappingFileNothingIsMapped)
{
    const auto empty = std::filesystem::path (TF_TEST_BINARY_DIR) / "mapping-lifecycle-empty";
    std::filesystem::create_directories (empty);
    // Replaces the fixture's folder for this test only; being a local, it is undone before the
    // fixture is torn down.
    ScopedResourcesFolder resources (empty.string());

    LogCapture log;
    mManager->Init (&mPresets);
    EXPECT_TRUE (mManager->GetMappables().empty());
    EXPECT_TRUE (log.Contains ("Couldn't find parameter MacroDest in the list of mapped parameters."));
    EXPECT_EQ (2u, mManager->GetMacroParamIds().size());
    // Without a description the call answers true even for slot 7, and no tables are built.
    EXPECT_TRUE (mManager->InitializeSlot (7, JuceQuorvelLib::kInstrumentToneField));
    EXPECT_TRUE (mManager->GetControllerTab (0).mMappings.empty());
}

TEST_F (MappingLifecycleTest, SinglePresetReadsSlotOne)
{
    StartManager();
    mPresets.SetMode (JuceQuorvelLib::PresetDataId::Single);
    // The mode has to be set before this call, which picks the slot from it: Single gives slot 1
    // and tab 1.
    mManager->LoadCurrentSlot();

    EXPECT_EQ (1u, mManager->GetCurrentSlot());
    EXPECT_EQ (1, mManager->GetCurrentControllerTab());
    // The knob's default destination on tab 1 is slot 1's first page entry.
    EXPECT_EQ (Index ("Tone", 1), Stored ("KnobDest1", 1));
}

TEST_F (MappingLifecycleTest, TerminateSlotEmptiesItsTables)
{
    StartManager();
    // Gives mapping 0 of Macro 1 a destination, so that there is a live mapping for TerminateSlot
    // to remove.
    mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Cutoff"), 0);
    ASSERT_EQ (Index ("Cutoff"), Stored ("MacroDest1"));

    mManager->TerminateSlot (0);
    EXPECT_TRUE (mManager->GetControllerTab (0).mMappings.empty());
    EXPECT_TRUE (mManager->GetControllerTab (0).mListenedParamIds.empty());
    EXPECT_TRUE (mManager->GetBaseValues().empty());

    // The macro no longer moves anything.
    Set ("Cutoff", 0.3f);
    Set ("MacroAmt1", 1.0f);
    Set ("Macro 1", 0.5f);
    EXPECT_FLOAT_EQ (0.3f, Value ("Cutoff"));
}

TEST_F (MappingLifecycleTest, PresetLoadingKeepsTheTab)
{
    StartManager();
    mPresets.mLoading = true;
    // An edit made during preset loading leaves the tab at 0. Once loading ends, 0.5 selects tab
    // 1.
    Set ("MapControllerTab", 1.0f);
    EXPECT_EQ (0, mManager->GetCurrentControllerTab());
    mPresets.mLoading = false;
    Set ("MapControllerTab", 0.5f);
    EXPECT_EQ (1, mManager->GetCurrentControllerTab());
}

} // namespace
} // namespace MappingTests
} // namespace Quorvel
