#pragma once

#include "Midi/IExpMidiMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Quorvel::WrapperLib::Testing
{
using Bytes = std::vector<std::uint8_t>;

/** The raw bytes of a message, for comparison with an expected table row. */
inline Bytes bytesOf (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    return Bytes (data, data + message.getRawDataSize());
}

/** F0, the manufacturer id, then the given bytes: the shape of every expected message. */
inline Bytes sysex (std::initializer_list<std::uint8_t> afterId)
{
    Bytes bytes{0xF0, kSysExManufacturerId[0], kSysExManufacturerId[1], kSysExManufacturerId[2]};
    bytes.insert (bytes.end(), afterId);
    return bytes;
}

inline juce::MidiMessage messageOf (const Bytes& bytes)
{
    return juce::MidiMessage (bytes.data(), static_cast<int> (bytes.size()), 0.0);
}

/** One builder call and the bytes it must write. */
struct BuilderCase
{
    const char* name;
    juce::MidiMessage message;
    Bytes expected;
};

/** Each case's message holds exactly its expected bytes and is stamped at time 0. */
inline void expectBuiltBytes (const std::vector<BuilderCase>& cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (bytesOf (c.message), c.expected);
        EXPECT_EQ (c.message.getTimeStamp(), 0.0);
    }
}

} // namespace Quorvel::WrapperLib::Testing
