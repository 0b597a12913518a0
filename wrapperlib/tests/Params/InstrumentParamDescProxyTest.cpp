/*
 * Checks how InstrumentParamDescProxy turns slot, name and index into one parameter id and back.
 * An id is slot * 60000 plus the index within the slot, with the top bit set for internal
 * parameters. The proxy keeps an instrument index for each slot and reads the descriptions from a
 * shared InstrumentParamDescArray, so a test calls SetInstrumentIndexForSlot before it asks slot 1
 * or 2 for parameters. Failed lookups are checked for their return value, for an untouched output
 * and often for the log they write.
 */
#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamIdSpace.h"
#include "support/DescriptionBuilder.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::TestSupport::DescriptionBuilder;
using Quorvel::TestSupport::LogCapture;

namespace
{
constexpr std::int32_t kSynth = 5; // instrument index of the test instrument

/** A player of 100 file parameters and one instrument of 8 VST and 8 internal parameters. */
class ProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The proxy member already exists here and was built on an empty store, so this also
        // relies on the proxy seeing descriptions that are filled in later.
        store.Resize (kSynth + 1);
        DescriptionBuilder (true).AddVstFloats ("Knob ", 100).BuildInto (store[0]);
        // Six internal parameters come from the builder itself, so "Wave" gets internal index 6
        // and "Knob 3" index 7.
        DescriptionBuilder (false).AddVstFloats ("Osc ", 8).AddInternal (DescriptionBuilder::Data ("Wave", 8)).AddInternal (DescriptionBuilder::Float ("Knob 3")) // same name as a player parameter
            .BuildInto (store[kSynth]);
    }

    std::uint32_t idOf (std::uint32_t slot, const std::string& name) const
    {
        // A recognisable start value, so that an id which was never written stands out in a
        // failure.
        std::uint32_t id = 0xDEADBEEF;
        EXPECT_TRUE (proxy.GetParamIdFromName (slot, name, id)) << name;
        return id;
    }

    InstrumentParamDescArray store;
    // Members are initialised in declaration order, so the store must stay above the proxy that
    // receives it.
    InstrumentParamDescProxy proxy{3, store};
};
} // namespace

TEST (InstrumentParamDescArray, ResizeOnlyGrowsAndEntriesStayInPlace)
{
    InstrumentParamDescArray store;
    store.Resize (7);
    const auto* first = &store[0];
    store.Resize (5);
    EXPECT_EQ (7u, store.Size());
    store.Resize (200);
    // Growing must not move existing entries, because GetInstrumentParamDesc hands out references
    // into the store.
    EXPECT_EQ (first, &store[0]);
    EXPECT_THROW (store.At (200), std::out_of_range);
}

TEST (InstrumentParamDescProxy, NewProxyOnEmptyStore)
{
    LogCapture logs;
    InstrumentParamDescArray store;
    InstrumentParamDescProxy proxy (3, store);

    // Constructing the proxy makes room for the player, which slot 0 maps to from the start.
    EXPECT_EQ (1u, store.Size());
    EXPECT_EQ (0, proxy.GetInstrumentIndexForSlot (0));
    EXPECT_EQ (-1, proxy.GetInstrumentIndexForSlot (1));
    EXPECT_EQ (-1, proxy.GetInstrumentIndexForSlot (2));
    EXPECT_EQ (-1, proxy.GetInstrumentIndexForSlot (3));
    EXPECT_FALSE (proxy.HasInstrumentInSlot (1));
    EXPECT_EQ (0u, proxy.GetVstParametersSize (1));
    EXPECT_EQ (0u, proxy.GetInternalParametersSize (7));
    // Reading a slot that is empty or does not exist is silent. This has to be checked before the
    // failing set below, which does log.
    EXPECT_TRUE (logs.GetLines().empty());

    EXPECT_FALSE (proxy.SetInstrumentIndexForSlot (3, 1));
    EXPECT_TRUE (logs.Contains ("out of range slot id "));
    EXPECT_TRUE (logs.Contains ("[LOG] ## inSlotId = 3"));
}

TEST_F (ProxyTest, PlayerNamesResolveToParameterIds)
{
    // The file parameters end at 99 and 12 reserved ones follow from 100, so the helpers start at
    // 112.
    EXPECT_EQ (101u, idOf (0, "VST_PresetLoading"));
    EXPECT_EQ (112u, idOf (0, "MIDI CC helper 0 [1]"));
    // A helper's id is 112 + channel * 130 + controller; here 112 + 15 * 130 + 129 = 2191.
    EXPECT_EQ (2191u, idOf (0, "MIDI CC helper 129 [16]"));
    EXPECT_EQ (0x80000003u, idOf (0, "MIDI Channel"));
    EXPECT_EQ (112u, proxy.GetFirstMIDICCHelperVstIndex (0));
    EXPECT_EQ ("MIDI Channel", proxy.GetDescriptor (0x80000003u).Name());

    std::uint32_t slotParamId = 0;
    ASSERT_TRUE (proxy.GetSlotParamIdFromName (0, "MIDI Channel", slotParamId));
    // Slot 0 adds no offset, so the id within the slot and the full id are equal.
    EXPECT_EQ (0x80000003u, slotParamId);
}

TEST_F (ProxyTest, SecondSlotNamesAndIds)
{
    ASSERT_TRUE (proxy.SetInstrumentIndexForSlot (2, kSynth));

    EXPECT_EQ (2u * 60000 + 3, idOf (2, "Osc 3"));
    // The internal bit is added on top of the slot offset: 0x80000000 + 120000 + 6.
    EXPECT_EQ (0x80000000u + 2 * 60000 + 6, idOf (2, "Wave"));
    EXPECT_EQ (8u, proxy.GetVstParametersSize (2));
    EXPECT_EQ ("Osc 3", proxy.GetDescriptor (2 * 60000 + 3).Name());
    // This overload takes the slot apart from the id, which then carries no slot offset.
    EXPECT_EQ ("Wave", proxy.GetDescriptor (2, 0x80000006u).Name());
    EXPECT_EQ (&store[kSynth], &proxy.GetInstrumentParamDesc (2));
    EXPECT_EQ (&store[kSynth], proxy.GetInstrumentParamDescFromInstId (static_cast<JuceQuorvelLib::InstrumentId> (kSynth)));
    EXPECT_EQ (nullptr, proxy.GetInstrumentParamDescFromInstId (JuceQuorvelLib::kInstrumentNone));
    // Instrument ids index the store directly. kSynth + 1 equals the store's size and is the first
    // one without an entry.
    EXPECT_EQ (nullptr, proxy.GetInstrumentParamDescFromInstId (static_cast<JuceQuorvelLib::InstrumentId> (kSynth + 1)));

    std::uint32_t id = 0;
    // The false flag selects the internal list; true selects the VST list.
    ASSERT_TRUE (proxy.GetParamIdFromSlotParamIdx (2, 5, false, id));
    EXPECT_EQ (0x80000000u + 2 * 60000 + 5, id);

    std::uint32_t index = 0;
    std::uint32_t slot = 0;
    EXPECT_TRUE (proxy.GetSlotParamIdxFromParamId (id, index, slot));
    EXPECT_EQ (5u, index);
    EXPECT_EQ (2u, slot);
}

TEST_F (ProxyTest, PrefixedNames)
{
    proxy.SetInstrumentIndexForSlot (2, kSynth);
    EXPECT_EQ ("Knob 3", InstrumentParamDescProxy::GetPrefixedName (0, "Knob 3"));
    EXPECT_EQ ("_Slot2_Knob 3", InstrumentParamDescProxy::GetPrefixedName (2, "Knob 3"));

    struct Case
    {
        const char* text;
        bool found;
        std::uint32_t id;
    };

    const Case cases[] = {
        {"_Slot2_Knob 3", true, 0x80000000u + 2 * 60000 + 7}, // the instrument's own "Knob 3"
        {"Knob 3", true, 3}, // no prefix: slot 0
        {"_Slot2_Osc 0", true, 2 * 60000},
        {"_Slot2Knob 3", false, 0}, // digits not followed by "_": whole text in slot 0
        {"_SlotX_Knob 3", false, 0},
        {"_Slot7_Knob 3", false, 0}, // no slot 7
        {"_Slot1_Knob 3", false, 0}, // empty slot
        {"_Slot2_", false, 0},
        {"_Slot99999999999999999999_Knob 3", false, 0},
    };

    LogCapture logs;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Reset for each case, so the check below proves that a failed lookup leaves the id alone.
        std::uint32_t id = 0xDEADBEEF;
        EXPECT_EQ (c.found, proxy.GetParamIdFromPrefixedName (c.text, id));
        EXPECT_EQ (c.found ? c.id : 0xDEADBEEF, id);
    }
}

TEST_F (ProxyTest, EmptySlotsAnswerNeutrallyWithTheirLogs)
{
    LogCapture logs;

    // 60000 is the first VST id of slot 1. The answer is a default descriptor with an empty name.
    EXPECT_EQ ("", proxy.GetDescriptor (60000).Name());
    EXPECT_TRUE (logs.Contains ("slot 1 is not mapped to an InstrumentParamDesc"));

    std::uint32_t id = 0xDEADBEEF;
    EXPECT_FALSE (proxy.GetParamIdFromName (1, "Osc 1", id));
    EXPECT_FALSE (proxy.GetParamIdFromSlotParamIdx (1, 0, true, id));
    // Here 1 means not found and 0 found, the reverse of the neighbouring calls that return bool.
    EXPECT_EQ (1, proxy.GetParamIdFromSteinbergId (1, 129, id));
    EXPECT_FALSE (proxy.GetParamIdFromProcessorParamIdInSlot (1, 7, id));
    EXPECT_EQ (0xDEADBEEF, id);
    EXPECT_EQ (0xFFFFFFFFu, proxy.GetFirstMIDICCHelperVstIndex (1));
    EXPECT_FALSE (proxy.SetDescriptorPlugInsBinding (60000, 3));

    // The call returns a reference and has no neutral value to give, so it throws.
    EXPECT_THROW (proxy.GetInstrumentParamDesc (1), std::out_of_range);
    EXPECT_THROW (proxy.GetInstrumentParamDesc (3), std::out_of_range);
    EXPECT_TRUE (logs.Contains ("[LOG] ## inSlotId = 3"));

    // Slot ids: 60000 is slot 1 whether or not it holds an instrument; slot 3 does not exist.
    std::uint32_t slot = 0;
    EXPECT_TRUE (proxy.GetSlotIdFromParamId (60000, slot));
    EXPECT_EQ (1u, slot);
    EXPECT_FALSE (proxy.GetSlotIdFromParamId (3 * 60000, slot));
    // 180000 / 60000 = 3 is written out even though the call fails, unlike the lookups above.
    EXPECT_EQ (3u, slot);
    EXPECT_TRUE (logs.Contains ("[LOG] ## outSlotId = 3"));
}

TEST_F (ProxyTest, OutOfRangeIndicesAreLogged)
{
    proxy.SetInstrumentIndexForSlot (2, kSynth);
    LogCapture logs;
    std::uint32_t id = 0xDEADBEEF;

    // Eight internal parameters, so index 7 is the last good one and index 8 the first bad one.
    const auto nbInternal = static_cast<std::uint32_t> (proxy.GetInternalParametersSize (2));
    EXPECT_TRUE (proxy.GetParamIdFromSlotParamIdx (2, nbInternal - 1, false, id));
    id = 0xDEADBEEF;
    EXPECT_FALSE (proxy.GetParamIdFromSlotParamIdx (2, nbInternal, false, id));
    EXPECT_EQ (0xDEADBEEF, id);
    EXPECT_TRUE (logs.Contains ("InstrumentParamDescProxy: out of range internal param index "));

    EXPECT_EQ ("", proxy.GetDescriptor (2 * 60000 + 8).Name());
    EXPECT_TRUE (logs.Contains ("InstrumentParamDescProxy: out of range vst param index "));
    EXPECT_TRUE (logs.Contains ("[LOG] ## inSlotParamIdx = 8"));
}

TEST_F (ProxyTest, EngineBindingReBoundToInternalResolvesInReverse)
{
    proxy.SetInstrumentIndexForSlot (1, kSynth);
    ASSERT_TRUE (proxy.SetDescriptorPlugInsBinding (60000 + 4, 7));

    std::uint32_t id = 0;
    ASSERT_TRUE (proxy.GetParamIdFromProcessorParamIdInSlot (1, 7, id));
    EXPECT_EQ (60000u + 4, id);

    // The second binding takes over engine id 7 in the reverse lookup, while the first descriptor
    // still carries the number. The latest call wins, so the order of bindings matters.
    ASSERT_TRUE (proxy.SetDescriptorPlugInsBinding (0x80000000u + 60000 + 2, 7));
    ASSERT_TRUE (proxy.GetParamIdFromProcessorParamIdInSlot (1, 7, id));
    EXPECT_EQ (0x80000000u + 60000 + 2, id);
    EXPECT_EQ (7, proxy.GetDescriptor (60000 + 4).mBinding.mEngineParamId);
}

TEST (InstrumentParamDescProxy, MidiCCHelperRange)
{
    EXPECT_TRUE (InstrumentParamDescProxy::IsMidiCCHelper (112, 112));
    EXPECT_TRUE (InstrumentParamDescProxy::IsMidiCCHelper (112, 2191));
    // 16 channels of 130 controllers make 2080 helpers, and 112 + 2080 = 2192 is the first id past
    // them.
    EXPECT_FALSE (InstrumentParamDescProxy::IsMidiCCHelper (112, 2192));
    EXPECT_FALSE (InstrumentParamDescProxy::IsMidiCCHelper (112, 111));
}
