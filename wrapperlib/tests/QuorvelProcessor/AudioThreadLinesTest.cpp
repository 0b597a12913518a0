/*
 * Checks AudioThreadLines, which lets the audio thread note log lines without allocating and
 * leaves the writing to a later call. Record puts a kind, an id and a number into a ring of
 * kCapacity places; WriteLines empties it in order, words each record through FormatLine and hands
 * it to the logger. Records that find the ring full are counted and reported in a single line.
 * Record also skips a kind that the logger would not let through at that moment, so the log levels
 * must be set before recording.
 */
#include "QuorvelProcessor/AudioThreadLines.h"

#include "TestSupport/AllocationCounter.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
using namespace Quorvel;
using Quorvel::TestSupport::AllocationCounter;
using Quorvel::TestSupport::LogCapture;
using WrapperLib::AudioThreadLines;

// Knows one parameter, so a line built with a wrong id would show a question mark in place of the
// name.
std::string nameOf (std::uint32_t id)
{
    return id == 7 ? "Cutoff" : "?";
}

TEST (AudioThreadLinesTest, EachRecordGivesItsOwnLineWithItsArguments)
{
    struct Case
    {
        AudioThreadLines::Kind mKind;
        // What the id and the number mean depends on the kind: a parameter id, a pitch, a slot, a
        // channel or a count.
        std::uint32_t mId;
        double mNumber;
        std::string mLine;
    };
    // For kNoteChannel, for instance, the id 3 is the event's channel and the number 4 the
    // selected one, while kNoInstrumentInSlot takes the slot from the number. Numbers are kept as
    // double, but whole ones print without decimals, as in "6".
    const Case cases[] = {
        {AudioThreadLines::kParamInputOverflow, 7, 0, "too many param messages in input, overflow, param Cutoff ignored"},
        {AudioThreadLines::kCreatePacketFailed, 7, 0, "Failed to CreateParameterPacket for param : Cutoff"},
        {AudioThreadLines::kParamNotConnected, 7, 0,
         "can't forward parameter Cutoff as it was not connected to a processor param"},
        {AudioThreadLines::kUnsupportedChannelCount, 0, 6, "nb of channels not supported: 6"},
        {AudioThreadLines::kNoInstrumentInSlot, 0, 2, "No instrument on slot 2, can't process midi events."},
        {AudioThreadLines::kEngineParamNotFound, 41, 0, "Audio Engine parameter not found on processor (ProcessorParamId =41)"},
        {AudioThreadLines::kEngineNoteOutOfRange, 0, 200, "[Audio Engine output] midi event sending note 200"},
        {AudioThreadLines::kNoteChannel, 3, 4, "Note on channel 3 - selected channel = 4"},
        {AudioThreadLines::kControllerIgnored, 0, 0, "Receive CC event : ignored"},
        {AudioThreadLines::kProcessWhileTerminating, 0, 0, "Trying to process while terminating processor"},
        {AudioThreadLines::kParamOutputQueueFull, 0, 0, "No more space available in the parameter output queue"},
    };
    // FormatLine is called directly here, so neither the ring nor the log level plays a part.
    for (const auto& test : cases)
        EXPECT_EQ (AudioThreadLines::FormatLine ({test.mKind, test.mId, test.mNumber}, nameOf), test.mLine);

    // The converter's lines carry the pitch and the velocity as the host gave it.
    const auto noteOn = AudioThreadLines::FormatLine ({AudioThreadLines::kNoteOnReceived, 60, 0.5}, nameOf);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ (noteOn.rfind ("SteinbergToQuorvelMIDIPacket", 0), 0u) << noteOn;
    EXPECT_NE (noteOn.find ("send note ON 60 vel 0.5"), std::string::npos) << noteOn;
    const auto other = AudioThreadLines::FormatLine ({AudioThreadLines::kEventTypeNotHandled, 0, 5}, nameOf);
    EXPECT_NE (other.find ("This case is not handled here, steinberg event type is 5"), std::string::npos) << other;
}

TEST (AudioThreadLinesTest, LinesAreWrittenInOrderOnceAndAFullRingSaysOnceHowManyItLost)
{
    // This must come first, as a kind below the logger's level would not be recorded and the ring
    // would never fill.
    LogCapture::EnableCategory ("process", eLogError);
    LogCapture log;
    AudioThreadLines lines;

    // Recording allocates nothing, even when the ring is full.
    constexpr std::size_t kOver = 5;
    {
        // The counter lives just for this block. Wording and writing the lines later happens
        // outside it.
        AllocationCounter allocations;
        for (std::size_t i = 0; i < AudioThreadLines::kCapacity + kOver; ++i)
            lines.Record (AudioThreadLines::kMessageOutputOverflow, 0, static_cast<double> (i));
        // One more record of another kind after the ring is full. Together with the five before it
        // this makes the loss of six that the log reports below.
        lines.Record (AudioThreadLines::kProcessWhileTerminating);
        EXPECT_EQ (allocations.allocations(), 0);
    }
    EXPECT_EQ (lines.GetLostCount(), kOver + 1);
    EXPECT_TRUE (log.GetLines().empty()) << "nothing is written where it is recorded";

    // The return value counts the records written and leaves out the extra line about the loss.
    EXPECT_EQ (lines.WriteLines (nameOf), AudioThreadLines::kCapacity);
    EXPECT_EQ (log.Count ("overflow too many output messages"), AudioThreadLines::kCapacity);
    // A full ring refuses the newcomer and keeps the older records, so the last line recorded is
    // among those missing.
    EXPECT_EQ (log.Count ("Trying to process while terminating processor"), 0u) << "lost";
    EXPECT_EQ (log.Count ("6 log lines of the audio thread were lost"), 1u);

    // Written lines are gone, and so is the loss.
    log.Clear();
    EXPECT_EQ (lines.WriteLines (nameOf), 0u);
    EXPECT_EQ (log.GetLineCount(), 0u);

    // The ring has its room again, and keeps the order of the records.
    lines.Record (AudioThreadLines::kProcessWhileTerminating);
    lines.Record (AudioThreadLines::kMessageOutputOverflow);
    EXPECT_EQ (lines.WriteLines (nameOf), 2u);
    // Two records give exactly two lines, which also shows that the loss reported earlier is not
    // reported again.
    const auto written = log.GetLines();
    ASSERT_EQ (written.size(), 2u);
    EXPECT_NE (written[0].find ("Trying to process while terminating processor"), std::string::npos);
    EXPECT_NE (written[1].find ("overflow too many output messages"), std::string::npos);
}

TEST (AudioThreadLinesTest, ALineWhoseLevelWouldNotPassIsNotRecorded)
{
    TestSupport::TemporaryFolder folder;
    // Both categories are limited to errors, which shuts out the three kinds recorded in the loop.
    folder.write ("log.conf", "midi error\nprocess error\n");
    logger().reloadConf (folder.file ("log.conf"), "");

    // Lines the logger would drop do not even take room in the ring.
    AudioThreadLines lines;
    // Three records per round would overflow the ring several times over if they were kept. The
    // loss count of zero shows that skipped lines are not counted as lost either.
    for (std::size_t i = 0; i < AudioThreadLines::kCapacity + 10; ++i)
    {
        lines.Record (AudioThreadLines::kSysExReceived);
        lines.Record (AudioThreadLines::kNoteChannel, 0, 1);
        lines.Record (AudioThreadLines::kNoOutputBus);
    }
    EXPECT_EQ (lines.GetLostCount(), 0u);
    // This kind is an error of the process category, so it passes and must be the one record in
    // the ring.
    lines.Record (AudioThreadLines::kMessageOutputOverflow);
    {
        LogCapture log;
        EXPECT_EQ (lines.WriteLines (nameOf), 1u);
        EXPECT_TRUE (log.Contains ("process", "error", "overflow too many output messages"));
    }

    // Once the category lets them pass, they are recorded.
    LogCapture::EnableCategory ("midi", eLogDebug);
    lines.Record (AudioThreadLines::kSysExReceived);
    LogCapture log;
    EXPECT_EQ (lines.WriteLines (nameOf), 1u);
    EXPECT_TRUE (log.Contains ("midi", "notice", "Receive Sysex Data"));
}

} // namespace
