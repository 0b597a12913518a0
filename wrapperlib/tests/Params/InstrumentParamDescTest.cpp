/*
 * Tests a single InstrumentParamDesc and its ParameterDescriptor entries without slots or a proxy.
 * A description keeps a VST list and an internal list; an id is the position in the list, with the
 * top bit set for the internal one. Names, Steinberg ids and engine ids are further ways to reach
 * the same entries, and the tests check that these links follow when parameters are added, bound
 * again or removed. Most descriptions come from DescriptionBuilder, which adds parameters of its
 * own, while a few tests add descriptors by hand to control the exact contents.
 */
#include "Params/InstrumentParamDesc.h"
#include "Params/ParamType.h"
#include "Params/ParameterUnits.h"
#include "support/DescriptionBuilder.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::TestSupport::DescriptionBuilder;
using Quorvel::TestSupport::LogCapture;

namespace
{
// Reports a missing name with its text and still returns, so one bad name doesn't end the test.
std::uint32_t idOf (const InstrumentParamDesc& description, const std::string& name)
{
    std::uint32_t id = 0xDEADBEEF;
    EXPECT_TRUE (description.GetParamIdFromName (name, id)) << name;
    return id;
}
} // namespace

TEST (ParameterDescriptor, DefaultsAndToString)
{
    const ParameterDescriptor descriptor;
    // An unnamed descriptor leaves two spaces after "Name", and -1 stands for an unbound processor
    // and engine id.
    EXPECT_EQ ("Name  , Bind {-1, : -1}", descriptor.ToString());
    EXPECT_TRUE (descriptor.mMidiAssignable);
    EXPECT_EQ (1, descriptor.mVstFlags);
    EXPECT_EQ (0xBu, descriptor.mFlags);
    EXPECT_EQ (0.5f, descriptor.mData.GetValue());
    EXPECT_EQ (ParameterUnits::kNoUnit, descriptor.mUnit);
    EXPECT_EQ (0.0f, descriptor.mMapping.mMin);
    EXPECT_EQ (1.0f, descriptor.mMapping.mMax);

    ParameterDescriptor bound;
    bound.SetName ("Cutoff");
    bound.mBinding.mProcessorId = 2;
    bound.mBinding.mProcessorParamName = "cutoff";
    bound.mBinding.mEngineParamId = 17;
    EXPECT_EQ ("Name Cutoff , Bind {2, cutoff: 17}", bound.ToString());

    // A copy owns its own data block.
    ParameterDescriptor data = DescriptionBuilder::Data ("Table", 8);
    const ParameterDescriptor copy (data);
    // Different addresses with equal contents: the copy must not point into the block of its
    // source.
    EXPECT_NE (data.mData.GetData(), copy.mData.GetData());
    EXPECT_TRUE (data.mData == copy.mData);
}

TEST (ParameterDescriptor, SharedNamesReadAsOwnNamesAndCopiesKeepThem)
{
    // Channels are counted from 0 in the call and from 1 in the text, so channel 9 reads "[10]".
    const std::string& shared = VSTParamIds::GetMidiCCHelperName (9, 64);
    ASSERT_EQ ("MIDI CC helper 64 [10]", shared);

    ParameterDescriptor helper;
    // Own names are set beforehand to show that ShareNames replaces both of them.
    helper.SetName ("Previous");
    helper.SetDisplayName ("Previous title");
    helper.ShareNames (shared);
    // Comparing addresses, not text, is what proves that no copy was made.
    EXPECT_EQ (&shared, &helper.Name()) << "referred to, not copied";
    EXPECT_EQ (&shared, &helper.DisplayName());
    EXPECT_EQ ("Name MIDI CC helper 64 [10] , Bind {-1, : -1}", helper.ToString());

    const ParameterDescriptor copy (helper);
    EXPECT_EQ (&shared, &copy.Name());
    ParameterDescriptor assigned;
    assigned = helper;
    EXPECT_EQ (&shared, &assigned.DisplayName());

    // Changing one name of a helper leaves the other as it was, and the table untouched.
    struct Case
    {
        const char* what;
        const char* name;
        const char* displayName;
        void (*change) (ParameterDescriptor&);
    };
    // The two Edit calls return a reference the caller writes through, so the descriptor must take
    // its own copy of the shared text first. Otherwise appending "!" would alter the table entry
    // for each descriptor that refers to it.
    const Case cases[] = {
        {"SetName", "Renamed", "MIDI CC helper 64 [10]", [] (ParameterDescriptor& d)
         { d.SetName ("Renamed"); }},
        {"SetDisplayName", "MIDI CC helper 64 [10]", "Titled", [] (ParameterDescriptor& d)
         { d.SetDisplayName ("Titled"); }},
        {"EditName", "MIDI CC helper 64 [10]!", "MIDI CC helper 64 [10]", [] (ParameterDescriptor& d)
         { d.EditName() += "!"; }},
        {"EditDisplayName", "MIDI CC helper 64 [10]", "", [] (ParameterDescriptor& d)
         { d.EditDisplayName().clear(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh copy for each case keeps the changes from adding up.
        ParameterDescriptor changed (helper);
        c.change (changed);
        EXPECT_EQ (c.name, changed.Name());
        EXPECT_EQ (c.displayName, changed.DisplayName());
        // The source descriptor must still refer to the shared text after its copy was changed.
        EXPECT_EQ (&shared, &helper.Name());
        EXPECT_EQ ("MIDI CC helper 64 [10]", shared);
    }

    // Beyond the 16 channels of 130 controllers there is no helper.
    EXPECT_EQ ("", VSTParamIds::GetMidiCCHelperName (16, 0));
    EXPECT_EQ ("", VSTParamIds::GetMidiCCHelperName (0, 130));
}

TEST (ParameterDescriptor, NameMaps)
{
    EXPECT_EQ (kType_Float, ParamType::GetTypeEnumValue ("float"));
    EXPECT_EQ (kType_Data, ParamType::GetTypeEnumValue ("data"));
    EXPECT_EQ (2u, static_cast<std::uint32_t> (ParamType::GetTypeEnumValue ("Float")));
    // Pins the number of units, so adding one means changing this line too.
    EXPECT_EQ (10u, ParameterUnits::gUnitNameMap.size());
    EXPECT_EQ (ParameterUnits::kSecondsMs, ParameterUnits::gUnitNameMap.at ("s-ms"));
}

TEST (ParameterDescriptor, EachUnitShowsTheTextItIsReadFrom)
{
    // The host is shown the very text a description gave, and nothing for "noUnit".
    for (const auto& [text, unit] : ParameterUnits::gUnitNameMap)
        EXPECT_EQ (ParameterUnits::TextOf (unit), unit == ParameterUnits::kNoUnit ? "" : text) << text;
    // A number that is no known unit gives an empty text.
    EXPECT_EQ (ParameterUnits::TextOf (static_cast<ParameterUnits::UnitName> (42)), "");

    ParameterDescriptor descriptor;
    EXPECT_EQ (descriptor.UnitText(), "");
    descriptor.mUnit = ParameterUnits::kDb;
    EXPECT_EQ (descriptor.UnitText(), "dB");
}

TEST (InstrumentParamDesc, PlayerDescriptionLayout)
{
    InstrumentParamDesc description;
    DescriptionBuilder (true).AddVstFloats ("Knob ", 100).BuildInto (description);

    // 100 from the file, 12 reserved and 16 * 130 = 2080 helpers make 2192 VST parameters, with
    // ids 0 to 2191.
    EXPECT_EQ (100u + 12u + 2080u, description.GetVstParametersSize());
    // The first six internal parameters are there for an instrument as well; the other 42 come
    // with the player.
    EXPECT_EQ (6u + 42u, description.GetInternalParametersSize());
    EXPECT_EQ (112u, description.GetFirstMIDICCHelperVstIndex());
    EXPECT_EQ (101u, description.GetVstReservedParamId (VSTParamIds::kPresetLoading));
    EXPECT_EQ (101u, idOf (description, "VST_PresetLoading"));
    EXPECT_EQ (112u, idOf (description, "MIDI CC helper 0 [1]"));
    EXPECT_EQ (112u + 15 * 130 + 129, idOf (description, "MIDI CC helper 129 [16]"));
    EXPECT_EQ (2191u, description.GetVstParametersSize() - 1);
    EXPECT_EQ (0x80000003u, idOf (description, "MIDI Channel"));
    EXPECT_EQ (0x80000006u, idOf (description, "__Mapped__0"));
    // Internal index 47 is the last of the 48.
    EXPECT_EQ (0x80000000u | 47, idOf (description, "Hardware Display"));
    EXPECT_EQ (32u, description.GetDescriptor (0x80000000u | 47).mData.GetDataSize());
    // 119 is 112 + 7, so controller 7 on the first channel.
    EXPECT_EQ ("MIDI CC helper 7 [1]", description.GetDescriptor (119).Name());
}

TEST (InstrumentParamDesc, DescriptionWithoutHelpers)
{
    LogCapture logs;
    InstrumentParamDesc description;
    DescriptionBuilder (false).AddVstFloats ("P", 3).BuildInto (description);

    EXPECT_EQ (0xFFFFFFFFu, description.GetVstReservedParamId (VSTParamIds::kPresetLoading));
    // Asking for a missing reserved parameter is silent, while asking for the missing helper range
    // logs. The check must therefore come before the next call.
    EXPECT_TRUE (logs.GetLines().empty());
    EXPECT_EQ (0xFFFFFFFFu, description.GetFirstMIDICCHelperVstIndex());
    EXPECT_TRUE (logs.Contains ("First midi helper index is not initialized "));
    EXPECT_TRUE (logs.Contains ("GetFirstMIDICCHelperVstIndex"));
}

TEST (InstrumentParamDesc, OutOfRangeDescriptorsAreLoggedDefaults)
{
    LogCapture logs;
    InstrumentParamDesc description;
    // Added by hand, without the builder's own parameters, so "Only" gets internal index 0 and the
    // VST list stays empty.
    description.AddInternalDescriptor (DescriptionBuilder::Float ("Only"));

    EXPECT_EQ (0x80000000u, idOf (description, "Only"));
    EXPECT_EQ ("Only", description.GetDescriptor (0x80000000u).Name());

    // The top bit is taken off before the range check, so the log names index 1 against a size of
    // 1.
    EXPECT_EQ ("", description.GetDescriptor (0x80000001u).Name());
    EXPECT_TRUE (logs.Contains ("out of range internal param idx "));
    EXPECT_TRUE (logs.Contains ("[LOG] ## param_idx = 1"));
    EXPECT_TRUE (logs.Contains ("[LOG] ## mInternalParamDescriptors.size() = 1"));

    EXPECT_EQ ("", description.GetDescriptor (0).Name());
    EXPECT_TRUE (logs.Contains ("out of range vst param id "));
    EXPECT_TRUE (logs.Contains ("[ GetDescriptor ]"));

    std::uint32_t untouched = 77;
    EXPECT_FALSE (description.GetParamIdFromName ("Missing", untouched));
    EXPECT_EQ (77u, untouched);
}

TEST (InstrumentParamDesc, SteinbergLinks)
{
    LogCapture logs;
    InstrumentParamDesc description;
    DescriptionBuilder (false)
        .AddVst (DescriptionBuilder::Float ("Volume"))
        .AddVst (DescriptionBuilder::Float ("VST3_PitchBend"))
        .AddInternal (DescriptionBuilder::Float ("Hidden"))
        .BuildInto (description);

    // The builder linked the pitch-bend parameter as the reader does.
    std::uint32_t id = 0;
    // 0 means found and 1 not found. Linking "VST3_PitchBend" also cleared its VST flags and its
    // MIDI assignment.
    EXPECT_EQ (0, description.GetParamIdFromSteinbergId (129, id));
    EXPECT_EQ (1u, id);
    EXPECT_EQ (0, description.GetDescriptor (1).mVstFlags);
    EXPECT_FALSE (description.GetDescriptor (1).mMidiAssignable);

    // An unknown name changes nothing; an internal parameter is linked but keeps its flags.
    description.LinkParamToSteinbergId ("Nothing", 11);
    EXPECT_EQ (1, description.GetParamIdFromSteinbergId (11, id));
    description.LinkParamToSteinbergId ("Hidden", 11);
    EXPECT_EQ (0, description.GetParamIdFromSteinbergId (11, id));
    // Six internal parameters of the builder come before "Hidden", which puts it at index 6.
    EXPECT_EQ (0x80000006u, id);
    EXPECT_EQ (1, description.GetDescriptor (0x80000006u).mVstFlags);
    // "Volume" was never linked and keeps its flags.
    EXPECT_EQ (1, description.GetDescriptor (0).mVstFlags);

    EXPECT_EQ (1, description.GetParamIdFromSteinbergId (64, id));
    description.DisableMidiAssign();
    // "Volume" starts out assignable by default, so this shows that the call reaches parameters
    // without a link.
    EXPECT_FALSE (description.GetDescriptor (0).mMidiAssignable);
}

TEST (InstrumentParamDesc, ASlotInstrumentLearnsNothingEvenWhereItsDescriptionAsks)
{
    // Makes a float parameter with the flag set openly, so that the test doesn't lean on the
    // default.
    const auto learnable = [] (const std::string& name, bool assignable)
    {
        auto descriptor = DescriptionBuilder::Float (name);
        descriptor.mMidiAssignable = assignable;
        return descriptor;
    };
    InstrumentParamDesc description;
    DescriptionBuilder (false)
        .AddVst (learnable ("Velocity X1", false))
        .AddVst (learnable ("Cutoff", true)) // as "midiassignable" 1 reads
        .AddVst (learnable ("Resonance", true))
        .AddVst (learnable ("VST3_PitchBend", true))
        .BuildInto (description);
    // Confirms that the flag survived the build; otherwise the checks below would pass without
    // DisableMidiAssign doing anything.
    ASSERT_TRUE (description.GetDescriptor (1).mMidiAssignable);

    description.DisableMidiAssign();
    for (std::uint32_t id = 0; id < description.GetVstParametersSize(); ++id)
        EXPECT_FALSE (description.GetDescriptor (id).mMidiAssignable) << description.GetDescriptor (id).Name();

    // Loading the same instrument into the other slot again changes nothing.
    description.DisableMidiAssign();
    EXPECT_FALSE (description.GetDescriptor (1).mMidiAssignable);
}

TEST (InstrumentParamDesc, EngineBindingsResolveInReverse)
{
    LogCapture logs;
    InstrumentParamDesc description;
    DescriptionBuilder (false).AddVstFloats ("P", 5).BuildInto (description);

    ASSERT_TRUE (description.SetDescriptorPlugInsBinding (4, 7));
    std::uint32_t id = 0;
    ASSERT_TRUE (description.GetParamIdFromProcessorParamId (7, id));
    EXPECT_EQ (4u, id);

    // Re-bound to an internal parameter: the reverse link follows, both keep the engine id.
    ASSERT_TRUE (description.SetDescriptorPlugInsBinding (0x80000002u, 7));
    ASSERT_TRUE (description.GetParamIdFromProcessorParamId (7, id));
    EXPECT_EQ (0x80000002u, id);
    EXPECT_EQ (7, description.GetDescriptor (4).mBinding.mEngineParamId);
    EXPECT_EQ (7, description.GetDescriptor (0x80000002u).mBinding.mEngineParamId);

    EXPECT_FALSE (description.GetParamIdFromProcessorParamId (8, id));
    // The five parameters have indices 0 to 4, so 5 is the first one out of range.
    EXPECT_FALSE (description.SetDescriptorPlugInsBinding (5, 9));
    EXPECT_TRUE (logs.Contains ("out of range vst param index "));
    EXPECT_FALSE (description.SetDescriptorPlugInsBinding (0x80000000u | 999, 9));
    EXPECT_TRUE (logs.Contains ("out of range internal param index "));

    description.AddEngineListenerParam (3);
    description.AddEngineListenerParam (1);
    // Adding 3 twice leaves one entry, and the set gives the ids in ascending order.
    description.AddEngineListenerParam (3);
    EXPECT_EQ ((std::set<std::uint32_t>{1, 3}), description.GetEngineListenersParamIds());
}

TEST (InstrumentParamDesc, Versions)
{
    InstrumentParamDesc description;
    // The value before a version is set. It equals 255.255.255 in this encoding, so it compares
    // above ordinary versions.
    EXPECT_EQ (0xFFFFFFu, description.GetDescriptorVersion());

    description.SetDescriptorVersion (1, 2, 3);
    description.SetInstrumentVersionString ("2.4.1");
    // One byte per part with the major number highest: 1, 2, 3 becomes 0x010203. That makes plain
    // comparison work, as 1.9.9 gives 0x010909, which is below 0x020000.
    EXPECT_EQ (0x010203u, description.GetDescriptorVersion());
    EXPECT_EQ (InstrumentParamDesc::EncodeVersion (1, 2, 3), description.GetDescriptorVersion());
    EXPECT_LT (InstrumentParamDesc::EncodeVersion (1, 9, 9), InstrumentParamDesc::EncodeVersion (2, 0, 0));
    // The instrument's version is kept as text, apart from the descriptor version.
    EXPECT_EQ ("2.4.1", description.GetInstrumentVersionString());
}

TEST (InstrumentParamDesc, NameIndexGrowsAnswersTheLatestNamesakeAndForgetsNothing)
{
    InstrumentParamDesc description;
    ParameterDescriptor descriptor;
    std::uint32_t id = 0xDEADBEEF;
    // Looking up a name before anything was added must fail quietly, also for an empty name.
    EXPECT_FALSE (description.GetParamIdFromName ("", id));
    EXPECT_FALSE (description.GetParamIdFromName ("anything", id));
    EXPECT_EQ (id, 0xDEADBEEFu);

    // No room asked for: the index grows many times over.
    constexpr std::uint32_t kCount = 5000;
    for (std::uint32_t i = 0; i < kCount; ++i)
    {
        descriptor.SetName ("Parameter with a long name " + std::to_string (i));
        description.AddVstDescriptor (descriptor, false);
    }
    for (std::uint32_t i = 0; i < 100; ++i)
    {
        descriptor.SetName ("Internal " + std::to_string (i));
        description.AddInternalDescriptor (descriptor);
    }
    // Checks a sample of every seventh name, which would show entries lost or mixed up while the
    // index grew.
    for (std::uint32_t i = 0; i < kCount; i += 7)
        EXPECT_EQ (idOf (description, "Parameter with a long name " + std::to_string (i)), i);
    // 42 is 0x2A, and the top bit marks the internal list.
    EXPECT_EQ (idOf (description, "Internal 42"), 0x8000002Au);
    EXPECT_FALSE (description.GetParamIdFromName ("Parameter with a long name 5000", id));
    // A common beginning is not a match; the whole name must be equal.
    EXPECT_FALSE (description.GetParamIdFromName ("Parameter with a long name", id));

    // A name added again, in either list, answers its latest id.
    descriptor.SetName ("Parameter with a long name 3");
    description.AddInternalDescriptor (descriptor);
    // The internal list held 100 entries, so the new one gets index 100, or 0x64. It now hides VST
    // parameter 3 of the same name.
    EXPECT_EQ (idOf (description, "Parameter with a long name 3"), 0x80000064u);

    // A descriptor built in place is found only once indexed, and a removed one never.
    auto& inPlace = description.AppendUnindexedDescriptor (true, ParameterDescriptor());
    inPlace.SetName ("Built in place");
    EXPECT_FALSE (description.GetParamIdFromName ("Built in place", id));
    // The name is set after appending, so indexing has to be a separate, later step. The first
    // flag picks the VST list.
    description.IndexLastDescriptor (true, false);
    EXPECT_EQ (idOf (description, "Built in place"), kCount);

    // Indexing answers what the name answered before, and taking it back restores that.
    description.AppendUnindexedDescriptor (true, ParameterDescriptor()).SetName ("Built in place");
    // The return value is the id this name had before. It has to be kept, because
    // UnindexLastDescriptor needs it to restore the earlier answer.
    EXPECT_EQ (description.IndexLastDescriptor (true, false), kCount);
    EXPECT_EQ (idOf (description, "Built in place"), kCount + 1);
    // Taken out of the index while the descriptor is still in the list, and only then removed. In
    // the other order the last descriptor would be a different one.
    description.UnindexLastDescriptor (true, kCount);
    description.RemoveLastDescriptor (true);
    EXPECT_EQ (idOf (description, "Built in place"), kCount);

    description.AppendUnindexedDescriptor (true, ParameterDescriptor()).SetName ("Taken back");
    // Nothing had this name before, so the unset value comes back, and passing it on makes the
    // name unknown again.
    EXPECT_EQ (description.IndexLastDescriptor (true, true), InstrumentParamDesc::kUnsetIndex);
    description.UnindexLastDescriptor (true, InstrumentParamDesc::kUnsetIndex);
    description.RemoveLastDescriptor (true);
    EXPECT_FALSE (description.GetParamIdFromName ("Taken back", id));
    // The round trip must not leave a reserved id behind either.
    EXPECT_EQ (description.GetVstReservedParamId (VSTParamIds::kProgramChange), InstrumentParamDesc::kUnsetIndex);

    description.AppendUnindexedDescriptor (false, ParameterDescriptor()).SetName ("Removed");
    // This one was never indexed, so it can be removed without an unindex step.
    description.RemoveLastDescriptor (false);
    EXPECT_FALSE (description.GetParamIdFromName ("Removed", id));
    // 100 numbered parameters and the repeated name from above; the removed one no longer counts.
    EXPECT_EQ (description.GetInternalParametersSize(), 101u);

    // Copies keep a working index of their own.
    const InstrumentParamDesc copy = description;
    EXPECT_EQ (idOf (copy, "Parameter with a long name 4999"), 4999u);
}
