/*
 * Lets the audio thread leave log lines without building any text. Record stores a kind, an id and
 * a number in mRing; WriteLines later takes the records out, has FormatLine turn each into text
 * and hands it to the logger. IsActive filters by category and level at recording time, so
 * unwanted kinds take no room in the ring. A record that does not fit is only counted in mLost,
 * and the next WriteLines reports that count.
 */
#include "QuorvelProcessor/AudioThreadLines.h"

#include "CLog.h"

#include <sstream>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
// The log category and level of one kind. The table of these is indexed by the kind's value, so a
// new kind needs its row at the same position as in the enum. A row left out in the middle shifts
// the later ones, and one left out at the end still compiles but leaves a null category.
struct KindInfo
{
    const char* mCategory;
    ELogLevel mLevel;
};

// In the order of AudioThreadLines::Kind.
constexpr KindInfo kKindInfos[AudioThreadLines::kNbKinds] = {
    {"message", eLogError}, // kNotSetUp
    {"parameters", eLogDebug}, // kNoDescriptions
    {"parameters", eLogDebug}, // kNoParameterModel
    {"parameters", eLogDebug}, // kNoDescriptionsForMidi
    {"parameters", eLogDebug}, // kNoInstrumentInSlot
    {"process", eLogError}, // kBadSlot
    {"process", eLogInfo}, // kNoOutputBus
    {"process", eLogInfo}, // kUnsupportedChannelCount
    {"process", eLogError}, // kParamInputOverflow
    {"parameters", eLogError}, // kCreatePacketFailed
    {"process", eLogError}, // kUnknownParam
    {"process", eLogError}, // kParamNotConnected
    {"process", eLogError}, // kUnreadableEvent
    {"process", eLogError}, // kMidiInputOverflow
    {"midi", eLogNotice}, // kNoteOnReceived
    {"midi", eLogNotice}, // kNoteOffReceived
    {"midi", eLogNotice}, // kPolyAftertouchIgnored
    {"midi", eLogNotice}, // kControllerIgnored
    {"midi", eLogNotice}, // kProgramChangeIgnored
    {"midi", eLogNotice}, // kChannelAftertouchIgnored
    {"midi", eLogNotice}, // kPitchBendIgnored
    {"midi", eLogNotice}, // kSysExReceived
    {"midi", eLogNotice}, // kDataEventNotImplemented
    {"midi", eLogInfo}, // kEventTypeNotHandled
    {"midi", eLogInfo}, // kNoteChannel
    {"midi", eLogWarning}, // kHostNoteOutOfRange
    {"parameters", eLogError}, // kParamOutputQueueFull
    {"parameters", eLogError}, // kEngineParamNotFound
    {"process", eLogError}, // kMessageOutputOverflow
    {"parameters", eLogError}, // kEngineNoteOutOfRange
    {"parameters", eLogError}, // kMappingListsGrew
    {"process", eLogError}, // kDataOutputBlobFailed
    {"process", eLogError}, // kProcessWhileTerminating
};

// The converter's lines name it and where it is, as the other located lines do.
constexpr const char* kConverter = "SteinbergToQuorvelMIDIPacket";
} // namespace

bool AudioThreadLines::IsActive (Kind kind) noexcept
{
    // kNbKinds is the number of kinds, not a kind; from there on the index would run past the
    // table.
    if (kind >= kNbKinds)
        return false;

    const auto& info = kKindInfos[kind];
    // Without a logger yet, an unknown category passes from warning on, as it would.
    const auto* log = CSingleton<CLog>::getExistingInstance();
    // Before a logger exists, kBadSlot is thus recorded as an error, while kNoOutputBus, an info
    // line, is not.
    return log != nullptr ? log->wouldPass (info.mCategory, info.mLevel) : info.mLevel >= eLogWarning;
}

void AudioThreadLines::Record (Kind kind, std::uint32_t id, double number) noexcept
{
    if (! IsActive (kind))
        return;

    // When the ring is full the new line is the one given up, and those already waiting stay.
    // Relaxed order is enough because the counter guards no other data.
    if (! mRing.Push ({kind, id, number}))
        mLost.fetch_add (1, std::memory_order_relaxed);
}

// What the id and the number mean depends on the kind: kNoInstrumentInSlot has the slot in the
// number, kParamInputOverflow a parameter in the id, and kNoteChannel the note's channel in the id
// with the selected one in the number.
std::string AudioThreadLines::FormatLine (const Line& line, const NameOfParam& nameOf)
{
    // Called only by the kinds that print a name, so nameOf is not asked for the others. Without a
    // nameOf the name is left empty.
    const auto name = [&]
    { return nameOf ? nameOf (line.mId) : std::string(); };
    // Whole numbers for slots, channels and counts: 1000000 prints in full, where the stream would
    // show the double as 1e+06. A fraction is cut off, so 2.9 gives 2.
    const auto number = static_cast<long long> (line.mNumber);

    std::ostringstream text;
    // Without a default branch, compilers can warn about a new kind that has no text here. A value
    // outside the enum gives an empty string.
    switch (line.mKind)
    {
        case kNotSetUp:
            text << "you need to call setup first";
            break;
        case kNoDescriptions:
            text << "No Parameter Descriptors, can't setup process data!";
            break;
        case kNoParameterModel:
            text << "No Parameter Model (no get/set param value available), can't setup process data!";
            break;
        case kNoDescriptionsForMidi:
            text << "No Parameter Descriptors, can't process midi events.";
            break;
        case kNoInstrumentInSlot:
            text << "No instrument on slot " << number << ", can't process midi events.";
            break;
        case kBadSlot:
            text << "This function be called from the audio thread, OR the audio thread ID is wrong which means "
                    "another functions has been called from the wrong thread";
            break;
        case kNoOutputBus:
            text << "no output bus ...";
            break;
        case kUnsupportedChannelCount:
            text << "nb of channels not supported: " << number;
            break;
        case kParamInputOverflow:
            text << "too many param messages in input, overflow, param " << name() << " ignored";
            break;
        case kCreatePacketFailed:
            text << "Failed to CreateParameterPacket for param : " << name();
            break;
        case kUnknownParam:
            text << "error paramid unknown";
            break;
        case kParamNotConnected:
            text << "can't forward parameter " << name() << " as it was not connected to a processor param";
            break;
        case kUnreadableEvent:
            text << "error when reading event";
            break;
        case kMidiInputOverflow:
            text << "too many midi messages in input, overflow, some message are ignored";
            break;
        case kNoteOnReceived:
            // The velocity is taken from the record itself rather than from the whole number
            // above, which would turn 0.5 into 0.
            text << kConverter << __LINE__ << "send note ON " << line.mId << " vel " << line.mNumber;
            break;
        case kNoteOffReceived:
            text << kConverter << __LINE__ << "send note OFF " << line.mId << " vel " << line.mNumber;
            break;
        case kPolyAftertouchIgnored:
            text << "Receive Polyphonic aftertouch event : ignored";
            break;
        case kControllerIgnored:
            text << "Receive CC event : ignored";
            break;
        case kProgramChangeIgnored:
            text << "Receive Program change event : already processed in processor";
            break;
        case kChannelAftertouchIgnored:
            text << "Receive Channel Aftertouch event : ignored";
            break;
        case kPitchBendIgnored:
            text << "Receive Pitchbend event : ignored";
            break;
        case kSysExReceived:
            text << "Receive Sysex Data";
            break;
        case kDataEventNotImplemented:
            text << kConverter << __LINE__ << "send data event not implemented";
            break;
        case kEventTypeNotHandled:
            CLog::concat (text, QUORVEL_HERE_AS (kConverter));
            text << "This case is not handled here, steinberg event type is " << number;
            break;
        case kNoteChannel:
            text << "Note on channel " << line.mId << " - selected channel = " << number;
            break;
        case kHostNoteOutOfRange:
            text << "host note event outside the MIDI range dropped";
            break;
        case kParamOutputQueueFull:
            text << "No more space available in the parameter output queue";
            break;
        case kEngineParamNotFound:
            // The id is printed as a bare number, without asking nameOf, since it is a processor
            // parameter's id.
            text << "Audio Engine parameter not found on processor (ProcessorParamId =" << line.mId << ")";
            break;
        case kMessageOutputOverflow:
            text << "overflow too many output messages";
            break;
        case kEngineNoteOutOfRange:
            text << "[Audio Engine output] midi event sending note " << number;
            break;
        case kMappingListsGrew:
            text << "macro mapping lists outgrew their reserved room: the audio thread allocated";
            break;
        case kDataOutputBlobFailed:
            text << "no memory for the copy of an engine data output: the output is dropped";
            break;
        case kProcessWhileTerminating:
            text << "Trying to process while terminating processor";
            break;
        // Listed only so that the switch covers the whole enum; it adds no text.
        case kNbKinds:
            break;
    }
    return text.str();
}

// Empties the ring into the log, oldest part first come first written, and returns how many
// records became lines. Text is built here, so this belongs on a thread that may allocate.
std::size_t AudioThreadLines::WriteLines (const NameOfParam& nameOf)
{
    auto& log = logger();
    std::size_t written = 0;

    // Only what was there when the write began: a busy audio thread cannot keep it here.
    for (auto pending = mRing.GetSize(); pending > 0; --pending)
    {
        // With 5 records waiting at the start and 3 more pushed meanwhile, this call takes 5 and
        // leaves 3 for the next one.
        Line line;
        if (! mRing.Pop (line))
            break;
        // Checked again before the table is indexed; a skipped record is not counted as written.
        if (line.mKind >= kNbKinds)
            continue;

        const auto& info = kKindInfos[line.mKind];
        log.buildLog (info.mCategory, info.mLevel, FormatLine (line, nameOf));
        ++written;
    }

    // Reading and clearing in one atomic step keeps a loss counted at the same moment: it falls
    // into this report or the next. A separate load and store could wipe it out.
    if (const auto lost = mLost.exchange (0, std::memory_order_relaxed); lost != 0)
        log.buildLog ("process", eLogError, lost, " log lines of the audio thread were lost: their record was full");

    // The report about lost lines is not part of this count.
    return written;
}

} // namespace WrapperLib
} // namespace Quorvel
