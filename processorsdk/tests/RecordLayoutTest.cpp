/*
 * Checks the records that cross the binary boundary between plug-in and engine libraries, using
 * GoogleTest. The RecordLayout tests cover default values, clearing, text truncation and field
 * offsets. Several of them first fill a record with a non-zero byte pattern, so that a field left
 * unwritten shows up. The MidiPacket tests convert channel messages both ways and send a SysEx
 * address through its packets and back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "interfaces/ProcessorSDK.h"

using namespace Quorvel::Processor;

namespace
{
// The base has a protected constructor and a pure virtual CreateProcessor, so a test needs a
// derived class to build one. It adds no data members, which leaves the measured offsets those of
// the base.
class NamedFactory : public IProcessorFactory
{
public:
    NamedFactory (const char* version, const char* vendor, const char* name)
        : IProcessorFactory (version, vendor, name)
    {
    }
    IProcessor* CreateProcessor() override { return nullptr; }
};

std::ptrdiff_t OffsetIn (const void* object, const void* field)
{
    return static_cast<const char*> (field) - static_cast<const char*> (object);
}
} // namespace

TEST (RecordLayout, FreshRecordsHoldTheNoParameterValues)
{
    const ParameterPacket packet;
    EXPECT_EQ (packet.mParamId, 0xFFFFFFFFu);
    EXPECT_EQ (packet.mSampleOffset, 0);
    EXPECT_EQ (packet.mValue, 0.0f);

    const DataMessage message;
    EXPECT_EQ (message.mParamId, 0xFFFFFFFFu);
    EXPECT_EQ (message.mSize, 0u);
    EXPECT_EQ (message.mData, nullptr);

    // Qualified because inside a TEST body the plain name SetUp finds the fixture's member
    // function first.
    EXPECT_EQ (Quorvel::Processor::SetUp().mSampleRate, 44100.0f);
}

TEST (RecordLayout, ParamInfoPresetClearsEverythingButThePresetFields)
{
    ParamInfo info;
    std::memset (&info, 0x5A, sizeof (info));
    info.Preset();

    EXPECT_EQ (info.mName[0], '\0');
    EXPECT_EQ (info.mName[ParamInfo::kNameSize - 1], '\0');
    EXPECT_EQ (info.mMinValue, 0.0f);
    EXPECT_EQ (info.mMaxValue, 1.0f);
    EXPECT_EQ (info.mValuesNb, 0u);
    EXPECT_EQ (info.mReserved, 0u);
    EXPECT_EQ (info.mType, ParamInfo::kType_Float);
    EXPECT_EQ (info.mUserData, 0u);
    EXPECT_EQ (static_cast<int32_t> (ParamInfo::kType_Data), 0);
    EXPECT_EQ (static_cast<int32_t> (ParamInfo::kType_Float), 1);
}

TEST (RecordLayout, ParamInfoNameIsCutAndTerminated)
{
    ParamInfo info;
    info.Preset();
    // 400 characters exceed the 256-byte field: SetName copies 255 and the last byte keeps the
    // zero from its memset.
    const std::string longName (400, 'x');
    info.SetName (longName.c_str());
    EXPECT_EQ (std::strlen (info.mName), ParamInfo::kNameSize - 1);

    // SetName clears the field before it tests for null, so a null text erases the earlier name
    // instead of keeping it.
    info.SetName (nullptr);
    EXPECT_EQ (info.mName[0], '\0');
}

TEST (RecordLayout, ClearEventsZeroesFromOffset48OnAndKeepsTheRest)
{
    ProcessData data;
    std::memset (static_cast<void*> (&data), 0xAB, sizeof (data));
    data.ClearEvents();

    const auto* bytes = reinterpret_cast<const unsigned char*> (&data);
    // 44 is the end of mFrameNumber, four bytes at offset 40; everything before it must keep the
    // pattern.
    for (size_t i = 0; i < 44; ++i)
        EXPECT_EQ (bytes[i], 0xAB) << "byte " << i;
    // Bytes 44 to 47 are padding after the frame count; the event part starts at 48.
    for (size_t i = 48; i < sizeof (ProcessData); ++i)
    {
        // Each 4-byte count is followed by 4 bytes of padding that align the next pointer: the
        // count at 64 fills 64 to 67, its pointer starts at 72, so 68 to 71 are skipped.
        // ClearEvents assigns members one by one and promises nothing about padding.
        const bool isPadding = (i >= 52 && i < 56) || (i >= 68 && i < 72) || (i >= 84 && i < 88)
            || (i >= 100 && i < 104) || (i >= 116 && i < 120) || (i >= 132 && i < 136);
        if (! isPadding)
        {
            EXPECT_EQ (bytes[i], 0) << "byte " << i;
        }
    }
}

TEST (RecordLayout, FactoryTextsFollowTheVirtualTablePointer)
{
    const std::string longVendor (300, 'v');
    NamedFactory factory ("1.2.3", longVendor.c_str(), "Engine");

    EXPECT_EQ (OffsetIn (&factory, factory.mVersion), 8);
    EXPECT_EQ (OffsetIn (&factory, factory.mVendor), 8 + 256);
    EXPECT_EQ (OffsetIn (&factory, factory.mName), 8 + 512);
    EXPECT_STREQ (factory.mVersion, "1.2.3");
    EXPECT_STREQ (factory.mName, "Engine");
    EXPECT_EQ (std::strlen (factory.mVendor), 255u);
}

TEST (MidiPacket, WordConversionsFollowTheLittleEndianLayout)
{
    struct Case
    {
        uint32_t word;
        uint8_t status, data1, data2;
    };
    // The lowest byte comes first: 0x00643C90 splits into status 0x90, data1 0x3C = 60 and data2
    // 0x64 = 100.
    const std::vector<Case> cases = {
        {0x00643C90u, 0x90, 60, 100}, // note on, channel 1
        {0x00003C8Fu, 0x8F, 60, 0}, // note off, channel 16
        {0x007F40A3u, 0xA3, 64, 127}, // polyphonic pressure
        {0x000020D0u, 0xD0, 32, 0}, // channel pressure
    };

    for (const auto& c : cases)
    {
        const auto packet = ConvertMidiEventToMidiPacket (c.word);
        EXPECT_EQ (packet.mStatus, c.status);
        EXPECT_EQ (packet.mData1, c.data1);
        EXPECT_EQ (packet.mData2, c.data2);
        EXPECT_EQ (packet.mData3, 0);
        EXPECT_EQ (packet.mSampleOffset, 0);
        EXPECT_EQ (packet.mSize, 3u);
        EXPECT_EQ (ConvertMidiPacketToMidiEvent (packet), c.word);

        // Reads the packet's memory directly, so this equality also depends on a little-endian
        // host, unlike the shift-based conversion above.
        uint32_t raw = 0;
        std::memcpy (&raw, &packet, sizeof (raw));
        EXPECT_EQ (raw, c.word) << "the first four bytes read as a little-endian word";
    }

    // The top byte of a word is not part of a channel message.
    EXPECT_EQ (ConvertMidiEventToMidiPacket (0xFF643C90u).mData3, 0);
}

TEST (MidiPacket, SysExTravelsAsThreePacketsCarryingItsAddress)
{
    // Must outlive the packets, which carry only the address of these bytes and no copy.
    const std::vector<uint8_t> message = {0xF0, 0x7D, 0x10, 0x02, 'a', 'b', 0xF7};
    MIDIPacket packets[3];
    MakeSysExPackets (message.data(), message.size(), 17, packets[0], packets[1], packets[2]);

    EXPECT_EQ (packets[0].mStatus, kSysExStatus);
    EXPECT_EQ (packets[0].mSize, message.size());
    EXPECT_EQ (packets[0].mSampleOffset, 17);
    for (int i = 1; i < 3; ++i)
    {
        EXPECT_EQ (packets[i].mSampleOffset, 0);
        EXPECT_EQ (packets[i].mSize, 0u);
    }

    const auto address = reinterpret_cast<uintptr_t> (message.data());
    EXPECT_EQ (ConvertMidiPacketToMidiEvent (packets[1]), static_cast<uint32_t> (address));
    // Widened to 64 bits before the shift, since shifting a 32-bit uintptr_t by 32 would be
    // undefined.
    EXPECT_EQ (ConvertMidiPacketToMidiEvent (packets[2]), static_cast<uint32_t> (static_cast<uint64_t> (address) >> 32));
    EXPECT_EQ (GetSysExBytes (packets[1], packets[2]), message.data());
}
