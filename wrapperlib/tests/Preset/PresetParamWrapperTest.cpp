/*
 * Checks how PresetParamWrapper moves values between a PresetData and the host's parameters in
 * both directions. Its flags decide which parameters GetParamList returns, and its controller id
 * names the origin of a change. The two CopyValue functions then handle one parameter id at a
 * time: floats live in floatValues and byte blocks in dataValues, under a key that carries a slot
 * prefix except for slot 0. The fixture puts Pellane into slot 2 and leaves slot 1 without an
 * instrument.
 */
#include "PresetFixture.h"
#include "Preset/PresetParamWrapper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using namespace Quorvel::TestSupport;
using JuceQuorvelLib::PresetData;

namespace
{
class PresetParamWrapperTest : public PresetManagerFixture
{
protected:
    // The order matters: the base class creates the host and the manager, the slot then gets its
    // instrument, and only then is the wrapper fetched and given the preset flag, without which
    // its lists are empty.
    void SetUp() override
    {
        PresetManagerFixture::SetUp();
        mHost->SetSlotInstrument (2, JuceQuorvelLib::kInstrumentPellane);
        // The pointer is borrowed from the manager and nothing here deletes it.
        wrapper = static_cast<PresetParamWrapper*> (mManager->GetPresetParamWrapper());
        wrapper->UpdateFlagsToLoadPreset();
    }

    std::string dataOf (std::uint32_t paramId) const
    {
        std::string bytes;
        mHost->GetInternalParamValue (paramId, bytes);
        return bytes;
    }

    PresetParamWrapper* wrapper = nullptr;
};

TEST_F (PresetParamWrapperTest, FlagOperationsSetFlagsAndOrigin)
{
    struct Case
    {
        void (PresetParamWrapper::*operation)();
        std::uint64_t flags;
        ControllerId origin;
    };

    // The rows run on one object in this order, so a row also shows that the flag of the row
    // before is taken away: after 0x1 comes 0x2, not 0x3.
    const Case cases[] = {
        {&PresetParamWrapper::UpdateFlagsToLoadState, 0x1, kControllerIdState},
        {&PresetParamWrapper::UpdateFlagsToLoadPreset, 0x2, kControllerIdPreset},
        {&PresetParamWrapper::UpdateFlagsToSaveInPreset, 0x2, kControllerIdPreset},
        {&PresetParamWrapper::ResetFlags, 0x0, kControllerIdPreset},
    };

    PresetParamWrapper fresh (*mHost, mManager.get());
    // A new wrapper starts without flags and with the state's controller id, before an operation
    // has been called.
    EXPECT_EQ (fresh.mParamFlags, 0u);
    EXPECT_EQ (fresh.mControllerId, kControllerIdState);

    fresh.mParamFlags = 0x1000; // bits above the flag set are kept
    for (const auto& c : cases)
    {
        (fresh.*c.operation)();
        EXPECT_EQ (fresh.mParamFlags, 0x1000u | c.flags);
        EXPECT_EQ (fresh.mControllerId, c.origin);
    }
}

TEST_F (PresetParamWrapperTest, ParamListCoversOccupiedSlotsInternalFirst)
{
    wrapper->ResetFlags();
    EXPECT_TRUE (wrapper->GetParamList (0).empty());

    wrapper->UpdateFlagsToLoadPreset();
    const auto list = wrapper->GetParamList (0);

    // Runs of (slot, internal) in the order of the list.
    std::vector<std::pair<std::uint32_t, bool>> runs;
    // Neighbours of the same slot and kind collapse into one run. A parameter out of place would
    // open an extra run and break the comparison.
    for (const auto paramId : list)
    {
        const auto run = std::make_pair (ParamIdSpace::GetSlot (paramId), ParamIdSpace::IsInternal (paramId));
        if (runs.empty() || runs.back() != run)
            runs.push_back (run);
        EXPECT_TRUE (mHost->GetDescriptor (paramId).HasFlags (ParameterDescriptor::kFlagSavedInPreset));
    }

    // Slot 0 comes before slot 2, internal parameters before the others within a slot. Slot 1
    // holds no instrument and leaves no trace.
    const std::vector<std::pair<std::uint32_t, bool>> expected{{0, true}, {0, false}, {2, true}, {2, false}};
    EXPECT_EQ (runs, expected);
    // EngineLoading is a transient handshake value; in a preset it would start a load on recall,
    // so it must stay out of the list.
    EXPECT_EQ (std::count (list.begin(), list.end(), optionalId (OptionalParamIds::kEngineLoading)), 0);

    const auto slot2 = wrapper->GetParamList (2);
    // Asking for one slot gives the same ids in the same order as that slot's stretch of the full
    // list, which for slot 2 is its tail.
    EXPECT_EQ (slot2, std::vector<std::uint32_t> (list.end() - static_cast<std::ptrdiff_t> (slot2.size()), list.end()));
}

TEST_F (PresetParamWrapperTest, FloatValuesUseSlotPrefixedKeys)
{
    const auto drive = id (2, "Drive");
    const auto volume = id (0, "Volume");
    EXPECT_EQ (wrapper->GetParamName (drive), "Drive");

    PresetData preset;
    // The same kind of value under two key forms: slot 2 needs its prefix, while slot 0 uses the
    // bare name.
    preset.floatValues = {{"_Slot2_Drive", 0.2f}, {"Volume", 0.8f}};
    wrapper->CopyValue_PresetToParam (preset, drive);
    wrapper->CopyValue_PresetToParam (preset, volume);
    EXPECT_FLOAT_EQ (mHost->Value (drive), 0.2f);
    EXPECT_FLOAT_EQ (mHost->Value (volume), 0.8f);

    PresetData saved;
    wrapper->CopyValue_ParamToPreset (saved, drive);
    wrapper->CopyValue_ParamToPreset (saved, volume);
    // Equal maps show that saving builds the same keys that loading looks up.
    EXPECT_EQ (saved.floatValues, preset.floatValues);

    // Missing from the preset: the default.
    wrapper->CopyValue_PresetToParam (PresetData(), drive);
    EXPECT_FLOAT_EQ (mHost->Value (drive), 0.5f);
}

TEST_F (PresetParamWrapperTest, FloatStoredAsDataIsKeptWithNotice)
{
    const auto drive = id (2, "Drive");
    // 0.3 differs from the default 0.5, so a fall back to the default would be noticed.
    mHost->SetVstValue (drive, 0.3f, kControllerIdHost);

    PresetData old;
    // The name is present, but in the map for byte blocks although the parameter is a float. That
    // is not the same as a missing name: the model keeps its value and one notice is logged.
    old.dataValues["_Slot2_Drive"] = "abcd";
    wrapper->CopyValue_PresetToParam (old, drive);

    EXPECT_FLOAT_EQ (mHost->Value (drive), 0.3f);
    EXPECT_EQ (mLog->Count ("is deprecated. [Vst/Internal map has been changed to Float/Data]"), 1u);
}

TEST_F (PresetParamWrapperTest, ResetOnPresetLoadTakesResetValueOnlyWhenPresetHoldsIt)
{
    const auto drive = id (2, "Drive");
    // The store holds descriptors per instrument, so the id within the slot is used for the lookup
    // and not the full id.
    auto* descriptor = mStore[3].EditDescriptor (ParamIdSpace::GetSlotParamId (drive));
    ASSERT_NE (descriptor, nullptr);
    descriptor->mFlags |= ParameterDescriptor::kFlagResetOnPresetLoad;
    descriptor->mResetValueNormalized = 0.1f;

    PresetData preset;
    // The stored 0.9 is never applied; its presence alone selects the reset value 0.1. With no
    // entry the default 0.5 is taken instead.
    preset.floatValues["_Slot2_Drive"] = 0.9f;
    wrapper->CopyValue_PresetToParam (preset, drive);
    EXPECT_FLOAT_EQ (mHost->Value (drive), 0.1f);

    wrapper->CopyValue_PresetToParam (PresetData(), drive);
    EXPECT_FLOAT_EQ (mHost->Value (drive), 0.5f);
}

TEST_F (PresetParamWrapperTest, DataValuesAreFittedToTheirSize)
{
    const auto wave = id (2, "Wave");

    struct Case
    {
        std::string stored;
        std::string expected;
        bool logged;
    };

    // Wave holds 32 bytes. A block of 30 gets two zero bytes appended and one of 40 loses its last
    // eight, both with a log line; 32 passes unchanged and silently.
    const Case cases[] = {
        {std::string (30, 'x'), std::string (30, 'x') + std::string (2, '\0'), true},
        {std::string (32, 'y'), std::string (32, 'y'), false},
        {std::string (40, 'z'), std::string (32, 'z'), true},
        {"", std::string (32, '\0'), false},
    };

    for (const auto& c : cases)
    {
        // Contains searches everything captured so far, so a line from an earlier case would
        // otherwise count for this one.
        mLog->Clear();
        PresetData preset;
        preset.dataValues["_Slot2_Wave"] = c.stored;
        wrapper->CopyValue_PresetToParam (preset, wave);

        EXPECT_EQ (dataOf (wave), c.expected) << c.stored.size();
        EXPECT_EQ (mLog->Contains ("Unexpected data size for parameter _Slot2_Wave"), c.logged) << c.stored.size();
    }

    PresetData saved;
    wrapper->CopyValue_ParamToPreset (saved, wave);
    // The full 32 bytes are saved, with no cut at the first zero byte.
    EXPECT_EQ (saved.dataValues.at ("_Slot2_Wave"), std::string (32, '\0'));
}

TEST_F (PresetParamWrapperTest, InternalFloatIsStoredAsFloat)
{
    const auto presetMode = optionalId (OptionalParamIds::kPresetMode);
    const float value = 1.0f;
    // The value goes in as raw bytes, as for other internal parameters, yet it must be saved as a
    // float under the bare slot 0 name and leave no byte block behind.
    mHost->SetInternalValue (presetMode, 4, &value, kControllerIdHost);

    PresetData saved;
    wrapper->CopyValue_ParamToPreset (saved, presetMode);
    EXPECT_FLOAT_EQ (saved.floatValues.at ("PresetMode"), 1.0f);
    EXPECT_TRUE (saved.dataValues.empty());
}

} // namespace
