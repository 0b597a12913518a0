#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvel
{
namespace Processor
{
/** One MIDI event of a block.

    Channel messages have size 3. A SysEx message travels as three consecutive
    packets: the status packet {0xF0, size = byte count}, then two packets whose
    MIDI words are the low and the high 32 bits of the address of the bytes. The
    bytes belong to the sender and are valid only during the block. */
struct MIDIPacket
{
    /** Status byte, channel in the low nibble. */
    uint8_t mStatus = 0;
    /** Note number for note messages. */
    uint8_t mData1 = 0;
    /** Velocity or pressure for note messages. */
    uint8_t mData2 = 0;
    /** Zero, except in the address packets of a SysEx message. */
    uint8_t mData3 = 0;
    int32_t mSampleOffset = 0;
    /** 3 for channel messages, the byte count for SysEx. */
    uint64_t mSize = 0;
};

static_assert (sizeof (MIDIPacket) == 16, "MIDIPacket is a binary contract");
static_assert (alignof (MIDIPacket) == 8, "MIDIPacket is a binary contract");
static_assert (offsetof (MIDIPacket, mStatus) == 0, "MIDIPacket layout");
static_assert (offsetof (MIDIPacket, mData1) == 1, "MIDIPacket layout");
static_assert (offsetof (MIDIPacket, mData2) == 2, "MIDIPacket layout");
static_assert (offsetof (MIDIPacket, mData3) == 3, "MIDIPacket layout");
static_assert (offsetof (MIDIPacket, mSampleOffset) == 4, "MIDIPacket layout");
static_assert (offsetof (MIDIPacket, mSize) == 8, "MIDIPacket layout");

/** Status byte that starts a SysEx message. */
constexpr uint8_t kSysExStatus = 0xF0;
/** Number of packets one SysEx message occupies. */
constexpr uint32_t kSysExPacketCount = 3;

/** A packet of size 3 at offset 0 from a MIDI word (status | data1 << 8 | data2 << 16). */
inline MIDIPacket ConvertMidiEventToMidiPacket (uint32_t midiWord) noexcept
{
    MIDIPacket packet;
    packet.mStatus = static_cast<uint8_t> (midiWord & 0xFFu);
    packet.mData1 = static_cast<uint8_t> ((midiWord >> 8) & 0xFFu);
    packet.mData2 = static_cast<uint8_t> ((midiWord >> 16) & 0xFFu);
    packet.mSize = 3;
    return packet;
}

/** The packet's first four bytes as a little-endian MIDI word. */
inline uint32_t ConvertMidiPacketToMidiEvent (const MIDIPacket& packet) noexcept
{
    return static_cast<uint32_t> (packet.mStatus)
        | static_cast<uint32_t> (packet.mData1) << 8
        | static_cast<uint32_t> (packet.mData2) << 16
        | static_cast<uint32_t> (packet.mData3) << 24;
}

/** Fills the three packets that carry a SysEx message of size bytes at bytes. */
inline void MakeSysExPackets (const uint8_t* bytes, uint64_t size, int32_t sampleOffset,
                              MIDIPacket& statusPacket, MIDIPacket& lowAddress, MIDIPacket& highAddress) noexcept
{
    const auto address = static_cast<uint64_t> (reinterpret_cast<uintptr_t> (bytes));
    statusPacket = MIDIPacket();
    statusPacket.mStatus = kSysExStatus;
    statusPacket.mSampleOffset = sampleOffset;
    statusPacket.mSize = size;

    lowAddress = MIDIPacket();
    highAddress = MIDIPacket();
    const auto low = static_cast<uint32_t> (address & 0xFFFFFFFFu);
    const auto high = static_cast<uint32_t> (address >> 32);
    lowAddress.mStatus = static_cast<uint8_t> (low);
    lowAddress.mData1 = static_cast<uint8_t> (low >> 8);
    lowAddress.mData2 = static_cast<uint8_t> (low >> 16);
    lowAddress.mData3 = static_cast<uint8_t> (low >> 24);
    highAddress.mStatus = static_cast<uint8_t> (high);
    highAddress.mData1 = static_cast<uint8_t> (high >> 8);
    highAddress.mData2 = static_cast<uint8_t> (high >> 16);
    highAddress.mData3 = static_cast<uint8_t> (high >> 24);
}

/** The address of the SysEx bytes carried by the two address packets. */
inline const uint8_t* GetSysExBytes (const MIDIPacket& lowAddress, const MIDIPacket& highAddress) noexcept
{
    const auto address = static_cast<uint64_t> (ConvertMidiPacketToMidiEvent (lowAddress))
        | static_cast<uint64_t> (ConvertMidiPacketToMidiEvent (highAddress)) << 32;
    return reinterpret_cast<const uint8_t*> (static_cast<uintptr_t> (address));
}

} // namespace Processor
} // namespace Quorvel
