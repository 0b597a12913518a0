/*
 * Checks how an XML parameter description becomes a filled InstrumentParamDesc: the document's own
 * parameters, the reserved ones appended to them, and the log line and result code of a refused
 * text. A test typically builds a text, passes it to load() and reads the outcome through entry().
 * Result 0 means read, 1 means the path was read before, and 3 means refused. Descriptions,
 * processor registry and read paths outlive a single loader, so a test driving ContentLoader
 * directly resets them first, unless the earlier state is what it examines. Index 0 is the
 * product, whose VST list alone gets reserved parameters.
 */
#include "DescriptionTestSupport.h"

#include "Params/InternalParamIds.h"
#include "Params/ParamIdSpace.h"
#include "Params/VSTParamIds.h"

#include <cstring>

namespace Quorvel::WrapperLib::DescriptionTesting
{
namespace
{
// Internal parameters are numbered from 0 in their own list; or-ing this flag into the index makes
// the id, so 6 and 6 | kInternal are two different parameters.
constexpr std::uint32_t kInternal = ParamIdSpace::kInternalFlag;

using ContentLoaderDocument = DescriptionTest;

// Pins the layout of a complete product description. Ids are positions in the lists, so inserting
// or reordering a reserved parameter shifts the ids after it and shows up here.
TEST_F (ContentLoaderDocument, ProductDescriptionGetsTheReservedParametersAfterItsOwn)
{
    // The two names passed along are the hardware controllers offered to the user; they come back
    // further down as the items of "MIDI Controller".
    ASSERT_EQ (load (ReadFixture ("product.xml"), 0, {"Keys 49", "Keys 61"}), 0);
    auto& desc = entry();

    // 5 parameters of the document, 12 reserved ones at 5 to 16, and 16 channels times 130
    // controllers make 5 + 12 + 2080 = 2097.
    ASSERT_EQ (desc.GetVstParametersSize(), 2097u);
    const std::vector<std::pair<std::uint32_t, std::string>> expected{
        {0, "Volume"},
        {1, "Osc1_Wave"},
        {2, "Osc1_Cutoff"},
        {3, "Osc2_Wave"},
        {4, "Osc2_Cutoff"},
        {5, "VST_ProgramChange"},
        {6, "VST_PresetLoading"},
        {7, "Select Preset Timeout"},
        {16, "SendValuesToMIDIController"},
        {17, "MIDI CC helper 0 [1]"},
        {17 + 130 + 7, "MIDI CC helper 7 [2]"},
        {2096, "MIDI CC helper 129 [16]"},
    };
    // The names are spot checks at the borders: the last own parameter, both ends of the reserved
    // group, and the first and last helper. The entry 17 + 130 + 7 skips one whole channel and
    // lands on controller 7 of channel 2.
    for (const auto& [index, name] : expected)
        EXPECT_EQ (desc.GetDescriptor (index).Name(), name) << "index " << index;

    // The helper block starts right after the reserved group, 5 + 12 = 17. The number of own
    // parameters moves both this index and the id of the program change, so neither can be a
    // constant.
    EXPECT_EQ (desc.GetFirstMIDICCHelperVstIndex(), 17u);
    EXPECT_EQ (desc.GetVstReservedParamId (VSTParamIds::kProgramChange), 5u);

    // The internal list: the document's 7, then the 42 reserved ones.
    ASSERT_EQ (desc.GetInternalParametersSize(), 7u + 42u);
    // The 42 reserved entries are 20 "__Mapped__" at 7 to 26, 20 "__HW_Mapped__" at 27 to 46, then
    // the controller choice at 47 and the display at 48.
    EXPECT_EQ (desc.GetDescriptor (6 | kInternal).Name(), "Hidden State");
    EXPECT_EQ (desc.GetDescriptor (7 | kInternal).Name(), "__Mapped__0");
    EXPECT_EQ (desc.GetDescriptor (26 | kInternal).Name(), "__Mapped__19");
    EXPECT_EQ (desc.GetDescriptor (27 | kInternal).Name(), "__HW_Mapped__0");
    EXPECT_EQ (desc.GetDescriptor (46 | kInternal).Name(), "__HW_Mapped__19");
    EXPECT_EQ (desc.GetDescriptor (47 | kInternal).Name(), "MIDI Controller");
    EXPECT_EQ (desc.GetDescriptor (48 | kInternal).Name(), "Hardware Display");
    EXPECT_EQ (desc.GetDescriptor (47 | kInternal).Items(), (std::vector<std::string>{"Keys 49", "Keys 61"}));

    // The version numbers start at 0, so a minor of 0 is also what an untouched variable would
    // show; major and patch are the values that prove the call wrote them.
    std::uint8_t major = 0, minor = 0, patch = 0;
    desc.GetDescriptorVersion (major, minor, patch);
    EXPECT_EQ (major, 2);
    EXPECT_EQ (minor, 0);
    EXPECT_EQ (patch, 44); // 300 keeps its low 8 bits
    EXPECT_EQ (desc.GetInstrumentVersionString(), "Tonefield 2.1 build 7");

    // Values the document gives, read back through the finished list.
    const auto& wave = desc.GetDescriptor (3);
    EXPECT_EQ (wave.DisplayName(), "Oscillator2 Wave");
    EXPECT_EQ (wave.mBinding.mProcessorParamName, "Osc2_Wave");
    EXPECT_EQ (wave.Items(), (std::vector<std::string>{"Sine", "Saw", "Square"}));
    EXPECT_FLOAT_EQ (wave.mData.GetValue(), 0.5f);
    EXPECT_EQ (desc.GetDescriptor (2).DisplayName(), "Oscillator1 Cut-off");
    EXPECT_FLOAT_EQ (desc.GetDescriptor (0).mMapping.mMin, -60.0f);
    // The size of a data parameter is counted in bytes and is kept apart from the float value
    // other parameters hold.
    EXPECT_EQ (desc.GetDescriptor (6 | kInternal).mData.GetDataSize(), 16u);

    std::uint32_t id = 0;
    // A lookup by name returns the full id with the internal flag included, so the result can go
    // straight into GetDescriptor.
    ASSERT_TRUE (desc.GetParamIdFromName ("MIDI Channel", id));
    EXPECT_EQ (id, 3 | kInternal);

    // The helpers answer their names as every other parameter does, and only theirs.
    for (const auto& [index, name] : expected)
    {
        // Reset before every lookup to a value no expected id has, so that a call returning true
        // without writing the id cannot pass on the result of the previous round.
        id = 0xFFFFFFFFu;
        ASSERT_TRUE (desc.GetParamIdFromName (name, id)) << name;
        EXPECT_EQ (id, index) << name;
    }
    ASSERT_TRUE (desc.GetParamIdFromName ("MIDI CC helper 64 [10]", id));
    // Channel 10 is the tenth block, so nine blocks precede it: 17 + 1170 + 64 = 1251.
    EXPECT_EQ (id, 17u + 130u * 9u + 64u);
    // These miss the valid names narrowly: controller 130 is past 129, channels 17 and 0 lie
    // outside 1 to 16, and a leading zero, a trailing space or a missing number must not be
    // tolerated. A parser more lenient than the spelling in the list would accept some of them.
    for (const char* unknown : {"MIDI CC helper 130 [1]", "MIDI CC helper 0 [17]", "MIDI CC helper 0 [0]",
                                "MIDI CC helper 01 [1]", "MIDI CC helper 0 [1] ", "MIDI CC helper "})
        EXPECT_FALSE (desc.GetParamIdFromName (unknown, id)) << unknown;
}

// Walks the complete helper block and ties four things together for each helper: position, name,
// title and the id found by name. Real-time code that computes an index from channel and
// controller depends on this arithmetic.
TEST_F (ContentLoaderDocument, EveryMidiCCHelperHasItsControllerAndChannelInItsNameTitleAndId)
{
    ASSERT_EQ (load (ReadFixture ("product.xml"), 0, {"Keys 49", "Keys 61"}), 0);
    const auto& desc = entry();
    const std::uint32_t first = desc.GetFirstMIDICCHelperVstIndex();
    ASSERT_EQ (first, 17u);
    // Nothing may follow the helpers in the VST list, so the first helper plus their number is the
    // size of the list.
    ASSERT_EQ (desc.GetVstParametersSize(), first + VSTParamIds::kNbMidiCCHelpers);

    // Spelt out here rather than with the reader's own table, so that a change of the names shows.
    std::size_t helpers = 0;
    // The channel is the outer loop because controllers of one channel lie next to each other.
    // Channels count from 0 in the index but from 1 in the name: channel 1, controller 7 gives 17
    // + 130 + 7 = 154, named "MIDI CC helper 7 [2]".
    for (std::uint32_t channel = 0; channel < 16; ++channel)
        for (std::uint32_t controller = 0; controller < 130; ++controller)
        {
            const std::uint32_t index = first + channel * 130 + controller;
            const std::string name =
                "MIDI CC helper " + std::to_string (controller) + " [" + std::to_string (channel + 1) + "]";
            const auto& descriptor = desc.GetDescriptor (index);
            // ASSERT rather than EXPECT stops at the first mismatch; a shifted table would
            // otherwise print thousands of failures.
            ASSERT_EQ (descriptor.Name(), name) << "index " << index;
            ASSERT_EQ (descriptor.DisplayName(), name);

            std::uint32_t id = 0xFFFFFFFFu;
            ASSERT_TRUE (desc.GetParamIdFromName (name, id)) << name;
            ASSERT_EQ (id, index) << name;
            ++helpers;
        }
    // Guards the loop bounds themselves: 16 times 130 rounds must really have run.
    EXPECT_EQ (helpers, 2080u);

    // Nothing else carries a helper's name.
    std::size_t named = 0;
    // rfind with position 0 can match only at the start of the string, so this is a prefix test
    // that does not search the rest of the name.
    for (std::uint32_t i = 0; i < desc.GetVstParametersSize(); ++i)
        named += desc.GetDescriptor (i).Name().rfind ("MIDI CC helper ", 0) == 0 ? 1 : 0;
    for (std::uint32_t i = 0; i < desc.GetInternalParametersSize(); ++i)
        named += desc.GetDescriptor (i | kInternal).Name().rfind ("MIDI CC helper ", 0) == 0 ? 1 : 0;
    EXPECT_EQ (named, 2080u);
}

// The 2080 helpers are the same for every player description, so they live in one shared table.
// Sharing is only sound while no description can change the table for the others, which the second
// half checks.
TEST_F (ContentLoaderDocument, EveryPlayerDescriptionSharesOneTableOfMidiCCHelpers)
{
    DocumentParts parts;
    parts.vst = R"(<param name="Gain" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>)";
    ASSERT_EQ (load (parts.text()), 0);
    // A copy, not a reference: the next load() resets and refills the entry, and the comparison
    // needs both descriptions alive at once.
    const InstrumentParamDesc first = entry();
    ASSERT_EQ (load (parts.text()), 0);
    auto& second = entry();

    const auto helper = second.GetFirstMIDICCHelperVstIndex();
    // One own parameter and the 12 reserved ones precede the helpers, hence 13.
    ASSERT_EQ (helper, 13u);
    ASSERT_EQ (second.GetVstParametersSize(), 13u + VSTParamIds::kNbMidiCCHelpers);
    // Compares addresses, not contents, because two equal tables would pass a comparison of
    // values. Offset 200 is 130 + 70, controller 70 on channel 2, so the check is not limited to
    // the first block.
    EXPECT_EQ (&first.GetDescriptor (helper + 200), &second.GetDescriptor (helper + 200));
    EXPECT_EQ (&second.ListDescriptor (true, helper), &second.GetDescriptor (helper));

    // Nothing of one description reaches the others through the table.
    EXPECT_EQ (second.EditDescriptor (helper + 5), nullptr);
    EXPECT_NE (second.EditDescriptor (0), nullptr);
    {
        LogCapture log;
        // The binding call is a second way to write to a descriptor, so it has to refuse helpers
        // too. It returns false and logs the reason.
        EXPECT_FALSE (second.SetDescriptorPlugInsBinding (helper + 5, 3));
        EXPECT_TRUE (log.Contains ("a MIDI CC helper has no engine parameter")) << log.GetText();
    }
    // Switching MIDI assignment off must affect the first and last helper of this description and
    // still leave the copy taken earlier unchanged. The shared descriptors therefore cannot be
    // modified in place. The name is checked again because a description that switches to other
    // descriptors must keep the same order and names.
    EXPECT_TRUE (second.GetDescriptor (helper).mMidiAssignable);
    second.DisableMidiAssign();
    EXPECT_FALSE (second.GetDescriptor (helper).mMidiAssignable);
    EXPECT_FALSE (second.GetDescriptor (helper + 2079).mMidiAssignable);
    EXPECT_EQ (second.GetDescriptor (helper + 2079).Name(), "MIDI CC helper 129 [16]");
    EXPECT_TRUE (first.GetDescriptor (helper).mMidiAssignable);

    // A parameter of the description may not take a helper's name; a name that
    // only looks like one is its own.
    const struct
    {
        // Only the exact spelling counts as a helper's name. "05" and a trailing space differ from
        // it and are free for the document to use, matching the lookup, which does not find
        // helpers under such names.
        const char* name;
        std::int32_t result;
    } cases[] = {{"MIDI CC helper 5 [2]", 3}, {"MIDI CC helper 05 [2]", 0}, {"MIDI CC helper 5 [2] ", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DocumentParts named;
        named.vst = std::string ("<param name=\"") + c.name
            + R"(" processor_instance="main" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>)";
        LogCapture log;
        EXPECT_EQ (load (named.text()), c.result);
        // Compares two booleans, so the duplicate message must appear when the name is refused and
        // must be absent when it is accepted.
        EXPECT_EQ (log.Contains (std::string (c.name) + ": duplicate parameter name."), c.result != 0) << log.GetText();
        std::uint32_t id = 99;
        if (c.result == 0)
        {
            // An accepted parameter is the first of its document, so the name has to lead to id 0
            // and not into the helper block.
            EXPECT_TRUE (entry().GetParamIdFromName (c.name, id));
            EXPECT_EQ (id, 0u);
        }
    }
}

// With no VST parameters in the document the reserved ones start at id 0, which makes the ids in
// the table fixed numbers.
TEST_F (ContentLoaderDocument, ReservedDescriptorsCarryTheirOwnSettings)
{
    DocumentParts parts;
    ASSERT_EQ (load (parts.text()), 0);
    auto& desc = entry();

    // defaultValue is what the parameter holds after loading, resetValue what a reset returns it
    // to. They are separate because they can differ: the program change starts at 0 but resets to
    // 0.5.
    struct Expected
    {
        std::uint32_t id;
        float defaultValue;
        float resetValue;
        std::int32_t vstFlags;
        std::uint64_t flagWord;
        bool transmitToEngine;
        const char* engineName;
        bool midiAssignable;
    };
    // The first helper follows the 12 reserved parameters at 12 and the last is 12 + 2079 = 2091.
    // The controller choice is internal 46, after 6 mandatory and 40 mapping parameters. Helpers
    // start at -1, outside the normalized range of 0 to 1, so they cannot be mistaken for a
    // received controller value.
    const Expected cases[] = {
        {0, 0.0f, 0.5f, 0x8000, 0x20, false, "", true}, // VST_ProgramChange
        {1, 0.0f, -1.0f, 0, 0x28, false, "DONT_TRANSMIT_TO_ENGINE", true}, // VST_PresetLoading
        {2, 0.5f, 0.5f, 2, 0x28, false, "DONT_TRANSMIT_TO_ENGINE", true}, // Select Preset Timeout
        {11, 0.5f, 0.5f, 2, 0x28, false, "DONT_TRANSMIT_TO_ENGINE", true}, // SendValuesToMIDIController
        {12, -1.0f, -1.0f, 0x10, 0, false, "", true}, // MIDI CC helper 0 [1]
        {2091, -1.0f, -1.0f, 0x10, 0, false, "", true}, // MIDI CC helper 129 [16]
        {46 | kInternal, 0.5f, 0.5f, 1, 0x28, false, "DONT_TRANSMIT_TO_ENGINE", false}, // MIDI Controller
    };
    for (const auto& c : cases)
    {
        const auto& d = desc.GetDescriptor (c.id);
        SCOPED_TRACE (d.Name());
        EXPECT_FLOAT_EQ (d.mData.GetValue(), c.defaultValue);
        EXPECT_FLOAT_EQ (d.mResetValueNormalized, c.resetValue);
        EXPECT_EQ (d.mVstFlags, c.vstFlags);
        EXPECT_EQ (d.mFlags, c.flagWord);
        EXPECT_EQ (d.mBinding.mTransmitToEngine, c.transmitToEngine);
        EXPECT_EQ (d.mBinding.mProcessorParamName, c.engineName);
        EXPECT_EQ (d.mMidiAssignable, c.midiAssignable);
        // Checked for the VST list only, because reserved internal parameters need not have a
        // title; the mapping parameter below has an empty one.
        if (! ParamIdSpace::IsInternal (c.id))
        {
            EXPECT_EQ (d.DisplayName(), d.Name());
        }
    }

    const auto& programChange = desc.GetDescriptor (0);
    // One item for each MIDI program, "0" to "127". The list of processor values stays empty, as
    // this parameter is not transmitted to an engine.
    ASSERT_EQ (programChange.Items().size(), 128u);
    EXPECT_EQ (programChange.Items().back(), "127");
    EXPECT_TRUE (programChange.ItemProcessorValues().empty());
    // Without controller names the controller choice still has one item.
    EXPECT_EQ (desc.GetDescriptor (46 | kInternal).Items(), (std::vector<std::string>{"None"}));

    // The reserved internal parameters begin directly after the mandatory ones, so the number of
    // mandatory parameters is the index of the first mapping entry.
    const auto& mappingTarget = desc.GetDescriptor (InternalParamIds::kNbMandatory | kInternal);
    EXPECT_EQ (mappingTarget.Name(), "__Mapped__0");
    ASSERT_EQ (mappingTarget.mData.GetDataSize(), 4u);
    // Starts at 0 so that the -1 can only come from the descriptor. The four bytes are one 32-bit
    // integer, and -1 is used because 0 is a valid parameter id. Copying them out avoids any
    // assumption about the alignment of the buffer.
    std::int32_t none = 0;
    std::memcpy (&none, mappingTarget.mData.GetData(), sizeof (none));
    EXPECT_EQ (none, -1);
    EXPECT_EQ (mappingTarget.mFlags, 0x3u);
    EXPECT_TRUE (mappingTarget.mIsMappingParam);
    EXPECT_FALSE (mappingTarget.mMidiAssignable);
    EXPECT_TRUE (mappingTarget.DisplayName().empty());

    // Offset 41 is the last of the 42 reserved internal parameters, index 47 here.
    const auto& display = desc.GetDescriptor ((InternalParamIds::kNbMandatory + 41) | kInternal);
    EXPECT_EQ (display.Name(), "Hardware Display");
    EXPECT_EQ (display.mData.GetDataSize(), 32u);
    EXPECT_EQ (display.mFlags, 0x10u);
}

// One fixture for each rule of the reader. A refused text has to name its reason, since the log is
// where the author of a description finds out what to correct.
TEST_F (ContentLoaderDocument, BrokenFixturesFailWithTheirReason)
{
    struct Case
    {
        const char* fixture;
        std::string message;
    };
    const Case cases[] = {
        {"broken-version.xml", "Version without 2 . : 1.2"},
        {"broken-duplicate-name.xml", "Gain: duplicate parameter name."},
        {"broken-automatable-order.xml",
         "Parameter Gain can't be automatable because the previous parameter  is non automatable."},
        {"broken-paramid.xml", "Missing param id 0 (Volume has id 5)"},
        {"broken-law.xml", "Potard Mapping not found Linear"},
        {"broken-unit.xml", "Unit not defined hz for param Cutoff"},
        {"broken-item-value.xml",
         "Wave uses a non int discrete value, the items should be mapped to int values for the processor"},
        {"broken-child-node.xml", "Node not enabled item under parent vst"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fixture);
        LogCapture log;
        EXPECT_EQ (load (ReadFixture (c.fixture)), 3);
        // The opening bracket after the message pins its end: "1.2(" would not match a text that
        // continues with more digits. The path in the line tells which description failed.
        EXPECT_TRUE (log.Contains ("[XML] Error on parse file " + mPath + " : " + c.message + "(")) << log.GetText();
    }
}

// The mandatory parameters are recognised by position, not by searching. 2147483653 is 2147483648
// + 5, the sixth place; without CPU the first reserved parameter moves up into it and is reported
// there.
TEST_F (ContentLoaderDocument, MissingMandatoryInternalParameterFailsTheCheck)
{
    LogCapture log;
    EXPECT_EQ (load (ReadFixture ("broken-missing-mandatory.xml")), 3);
    EXPECT_TRUE (log.Contains ("[XML] Internal Params Mandatory (2147483653) shoud be CPU but is __Mapped__0"))
        << log.GetText();
    EXPECT_TRUE (log.Contains ("[XML] CheckInternalQuorvelMandatoryParameterDescriptors failed, exit." + mPath));
    // The text itself is well formed, so this failure comes from the check after parsing and must
    // not be reported as a parse error, although the result is 3 in both cases.
    EXPECT_FALSE (log.Contains ("[XML] Error on parse file "));
}

// Every case starts from a valid set and breaks one rule, so the expected line can only come from
// that rule.
TEST_F (ContentLoaderDocument, MandatoryInternalParametersAreChecked)
{
    const std::string valid = MandatoryInternalParams();
    // Works on a copy, so cases do not add up. If the searched text is no longer in the valid set,
    // find returns npos and replace throws, which fails the test instead of silently loading an
    // unchanged description.
    const auto replaced = [&valid] (const std::string& from, const std::string& to)
    {
        std::string text = valid;
        text.replace (text.find (from), from.size(), to);
        return text;
    };

    struct Case
    {
        const char* label;
        std::string internal;
        std::string line;
    };
    // Names are compared with case, and the record size must be met exactly. In the last case only
    // PluginEnabled is left, so the first mapping parameter stands in second place, where MIDI
    // Assign is required.
    const Case cases[] = {
        {"lower-case name", replaced ("\"MIDI Assign\"", "\"MIDI assign\""),
         "[XML] Internal Params Mandatory (2147483649) shoud be MIDI Assign but is MIDI assign"},
        {"assignment record of 21 bytes", replaced ("datasize=\"24\"", "datasize=\"21\""),
         "[XML] Internal Params Mandatory kParamIdMidiAssignmentChanged should have a datasize of 24"},
        {"assignment record that marks presets modified", replaced (" notsetmodified=\"1\"", ""),
         "[XML] Internal Params Mandatory kParamIdMidiAssignmentChanged shoud have the flag notsetmodified=1"},
        {"sixteen channels", replaced ("<item text=\"All\"/>", ""),
         "[XML] Internal Params Mandatory kMidiChannel support only a list of 17 channel [All, 1, ..., 16]"},
        {"CPU kept from the processor",
         replaced ("<param name=\"CPU\" processor_instance=\"main\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/>",
                   "<param name=\"CPU\" processor_instance=\"main\" transmittedtoprocessor=\"0\"/>"),
         "[XML] Internal Params Mandatory kCPU shoud be transmitted to the processor : add attribute "
         "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\""},
        {"too few", "<param name=\"PluginEnabled\" processor_instance=\"main\" processor_paramname=\"SAME_AS_VST_NAME\"/>",
         "[XML] Internal Params Mandatory (2147483649) shoud be MIDI Assign but is __Mapped__0"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        DocumentParts parts;
        // Replaces the whole internal list rather than adding to it, because a second, valid set
        // would hide the broken one.
        parts.internal = c.internal;
        LogCapture log;
        EXPECT_EQ (load (parts.text()), 3);
        EXPECT_TRUE (log.Contains (c.line)) << log.GetText();
    }
}

/** count KeyboardNote-like parameters named prefix + 1.. in order, with one left out or not. */
std::string keyboardFamily (const std::string& prefix, int count, int skipped = 0, bool transmitted = true)
{
    // Numbering starts at 1, so the default skipped value of 0 leaves nothing out. With
    // transmitted false the parameters are declared as kept from the processor instead of getting
    // an engine name.
    std::string text;
    for (int k = 1; k <= count; ++k)
        if (k != skipped)
            text += "<param name=\"" + prefix + std::to_string (k) + "\" processor_instance=\"main\" "
                + (transmitted ? "processor_paramname=\"SAME_AS_VST_NAME\"" : "transmittedtoprocessor=\"0\"")
                + "/>\n";
    return text;
}

// A keyboard family is optional, but once its first member exists all 128 are needed. The keyboard
// display handles the family as a block, so a gap would leave a key without its parameter.
TEST_F (ContentLoaderDocument, KeyboardFamiliesMustBeComplete)
{
    // Both families report the same sentence, which names KeyboardNote even when NoteColor is the
    // incomplete one.
    const std::string familyError =
        "[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the keyboard gui automatically";
    struct Case
    {
        const char* label;
        std::string params;
        std::int32_t result;
        std::string line;
    };
    // The gap leaves 127 of 128 notes, so counting from the first name has to notice note 64.
    // Notes must also reach the processor, whereas colours may stay out of it.
    const Case cases[] = {
        {"all 128 notes", keyboardFamily ("KeyboardNote", 128), 0, ""},
        {"a gap", keyboardFamily ("KeyboardNote", 128, 64), 3, familyError},
        {"notes kept from the processor", keyboardFamily ("KeyboardNote", 128, 0, false), 3,
         "[XML] Internal Params KeyboardNote1 shoud be transmitted to the processor : add attribute "
         "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\""},
        {"only the first colour", keyboardFamily ("NoteColor", 1), 3, familyError},
        {"colours kept from the processor", keyboardFamily ("NoteColor", 128, 0, false), 0, ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        DocumentParts parts;
        // Appended behind the mandatory parameters, which have to keep their places at the front
        // of the list.
        parts.internal += c.params;
        LogCapture log;
        EXPECT_EQ (load (parts.text()), c.result) << log.GetText();
        if (! c.line.empty())
        {
            EXPECT_TRUE (log.Contains (c.line)) << log.GetText();
        }
    }
}

TEST_F (ContentLoaderDocument, VersionPiecesAreReadAsNumbers)
{
    struct Case
    {
        const char* version;
        std::int32_t result;
        // Only compared when the read succeeds; the zeros in the failing rows are fillers.
        std::uint8_t major, minor, patch;
        const char* message;
    };
    const Case cases[] = {
        {"2.0.300", 0, 2, 0, 44, ""},
        {"1.2.3.4", 0, 1, 2, 3, ""},
        {"1.2", 3, 0, 0, 0, "Version without 2 . : 1.2("},
        {"12", 3, 0, 0, 0, "Version without . : 12("},
        {"a.1.2", 3, 0, 0, 0, "[XML] Error on parse file "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.version);
        DocumentParts parts;
        parts.version = c.version;
        LogCapture log;
        ASSERT_EQ (load (parts.text()), c.result);
        if (c.result == 0)
        {
            std::uint8_t major = 0, minor = 0, patch = 0;
            entry().GetDescriptorVersion (major, minor, patch);
            EXPECT_EQ (major, c.major);
            EXPECT_EQ (minor, c.minor);
            EXPECT_EQ (patch, c.patch);
        }
        else
        {
            EXPECT_TRUE (log.Contains (c.message)) << log.GetText();
        }
    }
}

// Covers errors of the document as a whole: its nodes, its engines and names that clash between
// lists. Each text differs from a valid one in a single respect.
TEST_F (ContentLoaderDocument, DocumentLevelErrors)
{
    DocumentParts twoVst;
    twoVst.extra = "<vst/>";
    DocumentParts twoInternal;
    twoInternal.extra = "<internal/>";
    DocumentParts internalNamedLikeVst;
    internalNamedLikeVst.vst = R"(<param name="Gain" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>)";
    // Added to the existing internal list, so the mandatory parameters stay complete and the
    // duplicate name is the only fault.
    internalNamedLikeVst.internal +=
        R"(<param name="Gain" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>)";
    DocumentParts reservedName;
    reservedName.internal +=
        R"(<param name="VST_ProgramChange" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>)";
    DocumentParts unknownEngine;
    unknownEngine.vst = R"(<param name="Gain" processor_instance="other" processor_paramname="SAME_AS_VST_NAME"/>)";
    DocumentParts duplicateEngine;
    duplicateEngine.processors += R"(<processor instance="main" libname="x" libpath="y"/>)";
    DocumentParts badMainFlag;
    badMainFlag.processors = R"(<processor instance="main" libname="mainengine" libpath="engines" is_main="yes"/>)";

    struct Case
    {
        const char* label;
        std::string text;
        std::string message;
    };
    // VST, internal and reserved parameters share one set of names, since GetParamIdFromName takes
    // nothing but a name and could not tell two equal ones apart.
    const Case cases[] = {
        {"not XML", "<rootnode version=\"1.0.0\"><vst/><internal/>", "unexpected end of data"},
        {"no root", "<other/>", "Node (rootnode) required not defined "},
        {"no version", "<rootnode><vst/><internal/></rootnode>", "Attribute (version) required not defined"},
        {"no vst", "<rootnode version=\"1.0.0\"><internal/></rootnode>", "Node (vst) required not defined "},
        {"no internal", "<rootnode version=\"1.0.0\"><vst/></rootnode>", "Node (internal) required not defined "},
        {"two vst", twoVst.text(), "Only one vst node is allowed("},
        {"two internal", twoInternal.text(), "Only one internal node is allowed("},
        {"internal named like vst", internalNamedLikeVst.text(), "Gain: duplicate parameter name.("},
        {"reserved name", reservedName.text(), "VST_ProgramChange: duplicate parameter name.("},
        {"unknown engine", unknownEngine.text(), "Processor name not defined other("},
        {"engine declared twice", duplicateEngine.text(), "Duplicate processor name main("},
        {"main flag", badMainFlag.text(), "Invalid argument for attribute is_main in node main: required 0 or 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        LogCapture log;
        EXPECT_EQ (load (c.text), 3);
        EXPECT_TRUE (log.Contains ("[XML] Error on parse file " + mPath + " : ")) << log.GetText();
        EXPECT_TRUE (log.Contains (c.message)) << log.GetText();
    }
}

// An unreadable file is reported like a document without a root node, while an empty path is
// turned down earlier with a line of its own. Both give 3.
TEST_F (ContentLoaderDocument, MissingFileAndEmptyPathFail)
{
    LogCapture log;
    // Needed because the loader is used directly here; load() would have reset the state itself.
    ResetDescriptionState();
    const std::string missing = UniqueDescriptionPath ("missing");
    ContentLoader loader (0, {});
    EXPECT_EQ (loader.CheckAndGetContent (missing), 3);
    EXPECT_TRUE (log.Contains ("[XML] Error on parse file " + missing + " : Node (rootnode) required not defined "));

    ContentLoader unnamed (0, {});
    EXPECT_EQ (unnamed.CheckAndGetContent (""), 3);
    EXPECT_TRUE (log.Contains ("[XML] File not initialized, unlock and exit."));
}

// Uses one good and one broken text, so the parameters left behind by a failed read are compared
// as well as those of a finished one.
TEST_F (ContentLoaderDocument, AFileAndItsBytesInMemoryReadAlike)
{
    // The file's read goes through the reader of a text: the same answer and parameters.
    for (const std::string& text : {ReadFixture ("product.xml"), ReadFixture ("broken-law.xml")})
    {
        const auto fromFile = load (text);
        // Reads the entry at the moment of the call, so the names of the first read must be stored
        // before the reset clears them.
        const auto names = [this]
        {
            std::vector<std::string> all;
            for (std::uint32_t i = 0; i < entry().GetVstParametersSize(); ++i)
                all.push_back (entry().GetDescriptor (i).Name());
            return all;
        };
        const auto fileNames = names();

        ResetDescriptionState(); // as load() starts
        LogCapture log;
        ContentLoader loader (0, {});
        // The second argument takes the place of the path in the log, which the failing text
        // confirms below.
        EXPECT_EQ (loader.ReadContentFromText (text, "in memory"), fromFile);
        EXPECT_EQ (names(), fileNames);
        if (fromFile != 0)
        {
            EXPECT_TRUE (log.Contains ("[XML] Error on parse file in memory : ")) << log.GetText();
        }
    }
}

// A second read of the same path returns 1 and adds nothing, so neither parameters nor processors
// appear twice. The loader is a new object, so the memory of read paths cannot belong to it.
TEST_F (ContentLoaderDocument, APathIsReadOncePerProcess)
{
    DocumentParts parts;
    parts.vst = R"(<param name="Gain" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>)";
    ASSERT_EQ (load (parts.text()), 0);
    const auto size = entry().GetVstParametersSize();

    ContentLoader again (0, {});
    EXPECT_EQ (again.CheckAndGetContent (mPath), 1);
    EXPECT_EQ (entry().GetVstParametersSize(), size);
    EXPECT_EQ (ProcessorDescriptors::getInstance()->Size(), 1u);

    // A failed read stays failed: later callers must not take the description as loaded.
    DocumentParts broken;
    broken.version = "1.2";
    ASSERT_EQ (load (broken.text()), 3);
    ContentLoader retry (0, {});
    // Returns 3 again, not 1: a caller that treats 1 as already loaded would otherwise go on with
    // an incomplete description.
    EXPECT_EQ (retry.CheckAndGetContent (mPath), 3);
}

// All reads go into entry 5 without a reset in between, so its list keeps growing: 1, 2, 3 and
// finally 4 parameters. Index 5 gets no reserved VST parameters, which keeps these numbers exact.
TEST_F (ContentLoaderDocument, NamesAreUniqueWithinOneReadOfAnEntry)
{
    // A failed read leaves what it added; another file read into the same entry
    // is checked against its own names only.
    const auto readInto = [this] (const std::string& text)
    {
        // Each round needs a path that has not been read yet, otherwise the loader would answer
        // from its memory and skip the text.
        mPath = WriteDescription (text);
        ContentLoader loader (5, {});
        return loader.CheckAndGetContent (mPath);
    };
    DocumentParts failing;
    failing.processors.clear();
    failing.vst = R"(<param name="Gain" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>
<param name="Broken" processor_instance="main"/>)";
    ASSERT_EQ (readInto (failing.text()), 3);
    // Gain was accepted before Broken failed for lack of an engine parameter name, and it stays in
    // the list.
    ASSERT_EQ (entry (5).GetVstParametersSize(), 1u);

    DocumentParts next;
    next.processors.clear();
    next.vst = R"(<param name="Gain" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>)";
    EXPECT_EQ (readInto (next.text()), 0);
    // The Gain of the failed read is still at 0, and the new one is accepted beside it at 1.
    EXPECT_EQ (entry (5).GetVstParametersSize(), 2u);

    next.vst += R"(<param name="Gain" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>)";
    LogCapture log;
    EXPECT_EQ (readInto (next.text()), 3);
    EXPECT_TRUE (log.Contains ("Gain: duplicate parameter name.")) << log.GetText();

    // The refused descriptor is gone, and its name answers the one kept before it.
    std::uint32_t id = 0;
    EXPECT_EQ (entry (5).GetVstParametersSize(), 3u);
    ASSERT_TRUE (entry (5).GetParamIdFromName ("Gain", id));
    // The third read adds Gain at 2 before refusing its twin. The name has to lead to the latest
    // accepted descriptor, not to the refused one or to the older ones at 0 and 1.
    EXPECT_EQ (id, 2u);

    // A new name refused by a later check is not found either.
    next.vst = R"(<param name="Fixed" processor_instance="main" processor_paramname="SAME_AS_VST_NAME" vstnoflag="1"/>
<param name="Late" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>)";
    // "Fixed" is not automatable, and no automatable parameter may follow such a one, so "Late" is
    // refused after its name has already passed the duplicate check. The name must be withdrawn
    // together with the descriptor, or it would point past the end of the list.
    EXPECT_EQ (readInto (next.text()), 3);
    EXPECT_TRUE (log.Contains ("Parameter Late can't be automatable")) << log.GetText();
    EXPECT_EQ (entry (5).GetVstParametersSize(), 4u);
    ASSERT_TRUE (entry (5).GetParamIdFromName ("Fixed", id));
    EXPECT_EQ (id, 3u);
    EXPECT_FALSE (entry (5).GetParamIdFromName ("Late", id));
}

// Only index 0 fills the processor registry. Other instruments use the engines registered there,
// so their processor nodes are not even examined, and a malformed one does no harm.
TEST_F (ContentLoaderDocument, ProcessorsAreRegisteredForTheProductOnly)
{
    struct Case
    {
        const char* label;
        std::string processors;
        std::uint32_t index;
        std::vector<bool> mainFlags;
    };
    // A single processor becomes the main one by itself. With two and no is_main the reader does
    // not choose, and neither is marked.
    const Case cases[] = {
        {"one without is_main", R"(<processor instance="main" libname="mainengine" libpath="engines"/>)", 0, {true}},
        {"two without is_main",
         R"(<processor instance="main" libname="a" libpath="p"/><processor instance="b" libname="b" libpath="p"/>)",
         0,
         {false, false}},
        {"explicit flags",
         R"(<processor instance="main" libname="a" libpath="p" is_main="1"/><processor instance="b" libname="b" libpath="p" is_main="0"/>)",
         0,
         {true, false}},
        {"other instrument ignores them, even malformed", R"(<processor libname="a"/>)", 4, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        DocumentParts parts;
        parts.processors = c.processors;
        ResetDescriptionState();
        // The mandatory parameters refer to the instance "main", which an instrument other than
        // the product does not register, so it has to exist beforehand.
        if (c.index != 0)
            ProcessorDescriptors::getInstance()->AddDescriptor ("engines/libmainengine.so", "main", true);
        mPath = WriteDescription (parts.text());
        ContentLoader loader (c.index, {});
        ASSERT_EQ (loader.CheckAndGetContent (mPath), 0);

        const auto* registry = ProcessorDescriptors::getInstance();
        if (c.index != 0)
        {
            // Still the one entry added by hand: the node in the text has neither replaced nor
            // extended it.
            EXPECT_EQ (registry->Size(), 1u);
            continue;
        }
        ASSERT_EQ (registry->Size(), c.mainFlags.size());
        for (std::uint32_t i = 0; i < registry->Size(); ++i)
            EXPECT_EQ (registry->GetDescriptor (static_cast<std::int32_t> (i)).mIsMain, c.mainFlags[i]) << i;
    }
    // The state is that of the last case, index 4, so this confirms that the entry registered by
    // hand kept its path.
    EXPECT_EQ (ProcessorDescriptors::getInstance()->GetDescriptor (0).mProcessorLibPath, "engines/libmainengine.so");
}

// The name VST_ProgramChange is refused in a product description but free here, because no
// reserved VST parameter takes it.
TEST_F (ContentLoaderDocument, OtherInstrumentsGetNoReservedVstParameters)
{
    DocumentParts parts;
    parts.processors.clear();
    parts.vst = R"(<param name="VST_ProgramChange" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>)";

    ResetDescriptionState();
    ProcessorDescriptors::getInstance()->AddDescriptor ("engines/libmainengine.so", "main", true);
    mPath = WriteDescription (parts.text());
    ContentLoader loader (9, {});
    ASSERT_EQ (loader.CheckAndGetContent (mPath), 0);

    // The array grew to hold index 9; the entries in between stay empty.
    ASSERT_GE (InstrumentParamDescArray::getInstance()->Size(), 10u);
    EXPECT_EQ (entry (8).GetVstParametersSize(), 0u);
    EXPECT_EQ (entry (9).GetVstParametersSize(), 1u);
    // The reserved internal parameters are added for each instrument: 6 mandatory plus 42. Only
    // the VST side differs from the product.
    EXPECT_EQ (entry (9).GetInternalParametersSize(), 6u + 42u);
    EXPECT_EQ (loader.GetInstrumentParamDesc().GetDescriptor (0).Name(), "VST_ProgramChange");
}

// Parameters with these names are linked to the VST3 controller numbers, 1 for the modulation
// wheel and 129 for pitch bend. They are not open to MIDI assignment, as their controller is
// already fixed.
TEST_F (ContentLoaderDocument, ControllerParametersAreLinkedToTheirNumbers)
{
    DocumentParts parts;
    parts.vst = R"(<param name="VST3_CtrlModWheel" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>
<param name="VST3_PitchBend" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>)";
    ASSERT_EQ (load (parts.text()), 0);

    auto& desc = entry();
    for (std::uint32_t index : {0u, 1u})
    {
        EXPECT_EQ (desc.GetDescriptor (index).mVstFlags, 0);
        EXPECT_FALSE (desc.GetDescriptor (index).mMidiAssignable);
    }
    std::uint32_t id = 99;
    // This lookup returns 0 for found and 1 for not found, the reverse of the boolean from
    // GetParamIdFromName. Controller 64 has no parameter here and gives 1.
    EXPECT_EQ (desc.GetParamIdFromSteinbergId (1, id), 0);
    EXPECT_EQ (id, 0u);
    EXPECT_EQ (desc.GetParamIdFromSteinbergId (129, id), 0);
    EXPECT_EQ (id, 1u);
    EXPECT_EQ (desc.GetParamIdFromSteinbergId (64, id), 1);
}

// The block repeats its parameters, 30000 times 2 = 60000. Those alone would just fit, but the 12
// reserved parameters and 2080 helpers count too and bring the total to 62092.
TEST_F (ContentLoaderDocument, TooManyParametersForTheIdSpaceAreRefused)
{
    DocumentParts parts;
    parts.vst = R"(<block name="B" nbblock="30000"><param name="P" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>
<param name="Q" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/></block>)";
    LogCapture log;
    EXPECT_EQ (load (parts.text()), 3);
    EXPECT_TRUE (log.Contains ("Too many parameters in vst: 62092 (at most 60000)")) << log.GetText();

    // An instrument without reserved parameters may use the whole stride.
    parts.vst = R"(<block name="B" nbblock="59000"><param name="P" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/></block>)";
    ResetDescriptionState();
    ProcessorDescriptors::getInstance()->AddDescriptor ("engines/libmainengine.so", "main", true);
    mPath = WriteDescription (parts.text());
    ContentLoader other (3, {});
    // 59000 fits only because nothing is added: with the 2092 reserved entries of a product it
    // would be 61092, above the limit.
    EXPECT_EQ (other.CheckAndGetContent (mPath), 0);
    EXPECT_EQ (entry (3).GetVstParametersSize(), 59000u);
}

} // namespace
} // namespace Quorvel::WrapperLib::DescriptionTesting
