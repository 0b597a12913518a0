#include "Mapping/MappingFixture.h"

#include "TestSupport/LogCapture.h"

namespace Quorvel
{
namespace MappingTests
{
namespace
{
using TestSupport::LogCapture;

class MapAssignTest : public MappingFixture
{
protected:
    void SetUp() override { StartManager(); }

    float TabRead() const { return std::min (2.0f, static_cast<float> (static_cast<int> (Value ("MapControllerTab") * 3.0f))); }

    void StoreText (const std::string& name, const std::string& text)
    {
        ParamValue value;
        value.InitData (16);
        std::memcpy (value.GetMutableData(), text.data(), std::min<std::size_t> (text.size(), 16));
        mController->SetParamFromX (kControllerIdPlugIn, Id (name), value);
    }
};

TEST_F (MapAssignTest, TouchSourceThenDestination)
{
    RecordingSelector selector (-1, true);
    mManager->RecordParamSelector ("Knob A", &selector);
    Set ("MIDI Assign", 1.0f);

    Set ("MapAssignModeOn", 1.0f);
    EXPECT_TRUE (mManager->IsMapAssignModeOn());
    EXPECT_FLOAT_EQ (0.0f, Value ("MIDI Assign"));
    EXPECT_FLOAT_EQ (-1.0f, Value ("CurrentParamIdSelectedForMidiCCAssignment"));

    // The knob holds Cutoff by default; touching it publishes that target.
    EXPECT_EQ (Id ("Knob A"), mManager->SetCurrentMappableParamId (Id ("Knob A"), true));
    EXPECT_FLOAT_EQ (static_cast<float> (Id ("Cutoff")), Value ("CurrentMapAssignTargetParamId"));

    Set ("Drive", 0.35f);
    mManager->SetNewMappedParamId (Id ("Drive"));
    EXPECT_EQ (Index ("Drive"), Stored ("KnobDest1"));
    EXPECT_FLOAT_EQ (0.35f, Value ("Knob A"));
    EXPECT_EQ ("P0:Drive", selector.mText);
    EXPECT_EQ ("P0:Drive", mController->FindParameter (Id ("Knob A"))->GetTitle());
    EXPECT_FLOAT_EQ (static_cast<float> (Id ("Drive")), Value ("CurrentMapAssignTargetParamId"));

    // A destination outside the family's slot is refused but still published.
    LogCapture log;
    mManager->SetNewMappedParamId (Id ("Tone", 1));
    EXPECT_TRUE (log.Contains ("Cannot assign parameter "));
    EXPECT_EQ (Index ("Drive"), Stored ("KnobDest1"));
    EXPECT_FLOAT_EQ (static_cast<float> (Id ("Tone", 1)), Value ("CurrentMapAssignTargetParamId"));

    Set ("MapAssignModeOn", 0.0f);
    EXPECT_FALSE (mManager->IsMapAssignModeOn());
}

TEST_F (MapAssignTest, MacroAssignModeAssignsTheChosenMapping)
{
    Set ("Reso", 0.2f);
    mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Reso"), 1);
    Set ("MacroAmt2", 1.0f);
    Set ("Macro 1", 0.5f);
    ASSERT_NEAR (0.7f, Value ("Reso"), 1e-6f);

    Set ("Macro Edited", 0.5f); // item 1: Macro 1
    Set ("MacroAssignIndex", 1.0f); // item 2: mapping 1
    EXPECT_TRUE (mManager->IsMacroAssignModeOn());
    EXPECT_EQ (Id ("Macro 1"), mManager->GetCurrentMappableParamId());
    EXPECT_FLOAT_EQ (static_cast<float> (Id ("Reso")), Value ("CurrentMapAssignTargetParamId"));

    mManager->SetNewMappedParamId (Id ("Drive"));
    EXPECT_EQ (Index ("Drive"), Stored ("MacroDest2"));
    EXPECT_NEAR (0.2f, Value ("Reso"), 1e-6f);
    EXPECT_NEAR (1.0f, Value ("Drive"), 1e-6f);

    // MIDI learn ends macro-assign mode.
    Set ("MIDI Assign", 1.0f);
    EXPECT_FLOAT_EQ (0.0f, Value ("MacroAssignIndex"));
    EXPECT_FALSE (mManager->IsMacroAssignModeOn());

    // With "MacroAssignIndex" at 0 a macro takes no destination.
    mManager->SetCurrentMappableParamId (Id ("Macro 1"), false);
    mManager->SetNewMappedParamId (Id ("Cutoff"));
    EXPECT_EQ (0xFFFFFFFFu, Stored ("MacroDest1"));

    mManager->SetMacroEdited (2);
    EXPECT_EQ (2, mManager->GetMacroEdited());
}

TEST_F (MapAssignTest, ControllerTabsReadTheSameFromBothScales)
{
    mManager->PresetCurrentChanged();
    EXPECT_EQ (0, mManager->GetCurrentControllerTab());
    EXPECT_FLOAT_EQ (0.0f, Value ("MapControllerTab"));

    mPresets.SetMode (JuceQuorvelLib::PresetDataId::Single);
    mManager->PresetCurrentChanged();
    EXPECT_EQ (1, mManager->GetCurrentControllerTab());
    EXPECT_FLOAT_EQ (1.0f / 3.0f, Value ("MapControllerTab"));
    EXPECT_FLOAT_EQ (1.0f, TabRead());

    mManager->InitializeSlot (2, static_cast<JuceQuorvelLib::InstrumentId> (kInstrumentIndex));
    EXPECT_FLOAT_EQ (0.5f, Value ("MapControllerTab"));
    EXPECT_FLOAT_EQ (1.0f, TabRead());
    EXPECT_EQ (1, mManager->GetCurrentControllerTab());

    // Tab 1's knob page: Knob A shows slot 1's "Tone" with the slot prefix.
    EXPECT_EQ ("P1:Tone", mManager->GetMappedDisplayName (Id ("Knob A"), true));
    EXPECT_EQ ("Tone", mManager->GetMappedDisplayName (Id ("Knob A"), false));

    // A single preset ignores the hardware tab buttons.
    Set ("ControllerTabSelect3", 1.0f);
    EXPECT_EQ (1, mManager->GetCurrentControllerTab());
}

TEST_F (MapAssignTest, HardwareTabButtonsSelectTheTabOfAMulti)
{
    Set ("ControllerTabSelect3", 1.0f);
    EXPECT_EQ (2, mManager->GetCurrentControllerTab());
    EXPECT_NEAR (2.0f / 3.0f, Value ("MapControllerTab"), 1e-6f);
    EXPECT_EQ ("P2:Level", mManager->GetMappedDisplayName (Id ("Knob A"), true));

    // During map-assign mode a button only re-sends the current tab.
    Set ("MapAssignModeOn", 1.0f);
    Set ("ControllerTabSelect2", 1.0f);
    EXPECT_EQ (2, mManager->GetCurrentControllerTab());
}

TEST_F (MapAssignTest, MappedNamesAndSelectorTexts)
{
    RecordingSelector whole (-1, true), first (0, true), knob (-1, false);
    mManager->RecordParamSelector ("Macro 1", &whole);
    mManager->RecordParamSelector ("Macro 1", &first);
    mManager->RecordParamSelector ("Knob A", &knob);
    mManager->RecordParamSelector ("Cutoff", &knob); // not a mappable: not recorded

    mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Drive"), 0);
    EXPECT_EQ ("Drive", first.mText);
    EXPECT_EQ ("Macro 1", whole.mText);

    StoreText ("MacroName1", "Bass");
    EXPECT_EQ ("Bass", mManager->GetMacroNames()[0]);
    EXPECT_EQ ("Bass", whole.mText);
    EXPECT_EQ ("Bass", mController->FindParameter (Id ("Macro 1"))->GetTitle());

    const std::vector<std::pair<std::string, std::string>> offered{{"Cutoff", "Cutoff"}, {"Drive", "Drive"}, {"-", "-"}};
    EXPECT_EQ (offered, mManager->GetAvailablesParamNames ("Macro 1", true, 0, 0));
    EXPECT_TRUE (mManager->GetAvailablesParamNames ("Cutoff", true, 0, 0).empty());

    // A knob mapped onto a macro answers that macro's number.
    mManager->SetMappedParameterNameFromGui ("Knob A", "Macro 2", -1, 0);
    std::uint32_t macro = 0;
    EXPECT_TRUE (mManager->IsAssignedToAMacro ("Knob A", macro));
    EXPECT_EQ (2u, macro);
    EXPECT_EQ ("Macro 2", knob.mText);
    EXPECT_EQ ("P0:Macro 2", mManager->GetMappedDisplayName (Id ("Knob A"), true));

    // A name no parameter bears clears the mapping.
    EXPECT_FALSE (mManager->SetMappedParameterNameFromGui ("Knob A", "-", -1, 0));
    EXPECT_EQ (0xFFFFFFFFu, Stored ("KnobDest1"));
}

TEST_F (MapAssignTest, ASelectorRecordedAfterTheMappingsLoadedShowsThemAtOnce)
{
    // An editor opened later: its selectors are recorded long after the mappings changed.
    mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Drive"), 0);
    mManager->SetMappedParameterModel (Id ("Macro 1"), 0xFFFFFFFFu, 1);
    StoreText ("MacroName2", "Pad");

    struct Case
    {
        std::string mappable;
        std::int32_t index;
        bool prefix;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"Macro 1", 0, false, "Drive"},
        {"Macro 1", 1, false, "-"}, // no mapping
        {"Macro 1", 2, false, "-"}, // beyond the macro's two mappings
        {"Macro 1", -1, true, "Macro 1"}, // a whole macro shows its name
        {"Macro 2", -1, false, "Pad"},
        {"Knob A", -1, true, "P0:Cutoff"}, // the family's default, with its slot's prefix
        {"Knob A", -1, false, "Cutoff"},
        {"Cutoff", 0, false, "<none>"}, // no mappable: not recorded, not told
    };
    for (const auto& c : cases)
    {
        RecordingSelector selector (c.index, c.prefix);
        mManager->RecordParamSelector (c.mappable, &selector);
        EXPECT_EQ (c.shown, selector.mText) << c.mappable << " " << c.index;
    }
}

TEST_F (MapAssignTest, DestroyedSelectorsAreForgotten)
{
    /** Counts the texts it is given into a counter that outlives it. */
    struct CountingSelector : RecordingSelector
    {
        explicit CountingSelector (int& told)
            : RecordingSelector (-1, true)
            , mTold (told)
        {
        }
        void UpdateText (const std::string& text) override
        {
            ++mTold;
            RecordingSelector::UpdateText (text);
        }
        int& mTold;
    };

    int toldDestroyed = 0;
    auto destroyed = std::make_unique<CountingSelector> (toldDestroyed);
    RecordingSelector sibling (-1, true);
    mManager->RecordParamSelector ("Knob A", destroyed.get());
    mManager->RecordParamSelector ("Knob A", &sibling);
    destroyed.reset();
    toldDestroyed = 0;
    sibling.mText = "<none>";

    // Every recorded selector's text is set here: only the live one is told.
    mManager->TerminateSlot (1);
    mManager->InitializeSlot (1, static_cast<JuceQuorvelLib::InstrumentId> (kInstrumentIndex));
    EXPECT_NE ("<none>", sibling.mText);
    EXPECT_EQ (0, toldDestroyed);

    // A selector that outlives its manager leaves it alone.
    RecordingSelector survivor (-1, true);
    {
        ParamMappingMgr other (*mController, mController->GetInstrumentParamDescProxy());
        other.Init (&mPresets);
        other.RecordParamSelector ("Knob A", &survivor);
        other.Terminate();
    }
}

} // namespace
} // namespace MappingTests
} // namespace Quorvel
