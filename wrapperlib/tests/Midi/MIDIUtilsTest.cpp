/*
 * Checks the conversions in MIDIUtils between MIDI numbers, normalised floats and frequencies,
 * together with the note-off rewrite and the hexadecimal text. Tables of fixed inputs cover
 * rounding, wrapping and out-of-range values, and loops over the whole range show that normalising
 * and then denormalising returns the starting number.
 */
#include "Midi/MIDIUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quorvel;

TEST (MIDIUtils, NoteFrequenciesFollowEqualTemperament)
{
    for (int note = 0; note < 128; ++note)
    {
        // Note 69 is 440 Hz and twelve notes double the frequency. EXPECT_FLOAT_EQ allows a few
        // units in the last place, which absorbs the step from double to float.
        const auto expected = static_cast<float> (440.0 * std::pow (2.0, (note - 69) / 12.0));
        EXPECT_FLOAT_EQ (expected, MIDIUtils::note_to_freq (note)) << "note " << note;
    }

    EXPECT_EQ (440.0f, MIDIUtils::note_to_freq (69));
    EXPECT_NEAR (261.6256f, MIDIUtils::note_to_freq (60), 1e-4f);
    EXPECT_NEAR (8.175799f, MIDIUtils::note_to_freq (0), 1e-6f);
    EXPECT_NEAR (12543.85f, MIDIUtils::note_to_freq (127), 1e-2f);
}

TEST (MIDIUtils, NotesOutsideTheTableHaveNoFrequency)
{
    // The extreme integers ensure that the range check works on the full int and not on a value
    // narrowed first: 255 or INT_MAX cut to a byte would look like -1.
    for (const int note : {-1, -128, 128, 255, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ (0.0f, MIDIUtils::note_to_freq (note)) << "note " << note;
}

TEST (MIDIUtils, NormaliseMidiValues)
{
    EXPECT_EQ (1.0f, MIDIUtils::NormalizeMIDINote (127));
    EXPECT_EQ (0.0f, MIDIUtils::NormalizeMIDINote (0));
    EXPECT_NEAR (0.503937f, MIDIUtils::NormalizeMIDINote (64), 1e-6f);
    EXPECT_EQ (64.0f / 127.0f, MIDIUtils::NormalizeMIDINote (64));

    // Selectors are divided by 16, not 127, so 1 becomes 1/16 = 0.0625.
    EXPECT_EQ (1.0f, MIDIUtils::NormalizeMIDIChannelSelector (16));
    EXPECT_EQ (0.0625f, MIDIUtils::NormalizeMIDIChannelSelector (1));
}

TEST (MIDIUtils, DenormaliseRoundsHalfAwayFromZeroAndWraps)
{
    struct Case
    {
        float input;
        std::uint8_t note;
    };
    // The input is multiplied by 127, rounded, and reduced to its low byte: 0.5 gives 63.5 and so
    // 64, and -0.01 gives -1.27, then -1, then 255. NaN, infinities and 1e30 do not fit an integer
    // and are expected as 0.
    const Case cases[] = {
        {1.0f, 127},
        {0.5f, 64},
        {0.0f, 0},
        {-0.001f, 0},
        {2.0f, 254},
        {-0.01f, 255},
        {0.25f, 32},
        {64.0f / 127.0f, 64},
        {3.0f, 125}, // 381 wraps to 125
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {1.0e30f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.note, MIDIUtils::DenormalizeMIDINote (c.input)) << "input " << c.input;

    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (note, MIDIUtils::DenormalizeMIDINote (MIDIUtils::NormalizeMIDINote (static_cast<std::uint8_t> (note))));
}

TEST (MIDIUtils, DenormaliseChannelSelector)
{
    EXPECT_EQ (16, MIDIUtils::DenormalizeMIDIChannelSelector (1.0f));
    // 0.03 × 16 = 0.48 rounds down to 0.
    EXPECT_EQ (0, MIDIUtils::DenormalizeMIDIChannelSelector (0.03f));
    EXPECT_EQ (1, MIDIUtils::DenormalizeMIDIChannelSelector (0.0625f));
    EXPECT_EQ (1, MIDIUtils::DenormalizeMIDIChannelSelector (0.032f)); // 0.512 rounds up

    for (int selector = 0; selector <= 16; ++selector)
        EXPECT_EQ (selector, MIDIUtils::DenormalizeMIDIChannelSelector (MIDIUtils::NormalizeMIDIChannelSelector (static_cast<std::uint8_t> (selector))));
}

TEST (MIDIUtils, TurnNoteOffKeepsChannelNoteAndVelocity)
{
    // The status is the lowest byte, followed by note and velocity. 0x91 becomes 0x81: the upper
    // half changes from note-on to note-off and the channel half stays.
    std::uint32_t noteOn = 0x00643C91u; // channel 1, note 60, velocity 100
    EXPECT_EQ (0x00643C81u, MIDIUtils::TurnNoteOff (noteOn));

    std::uint32_t withTopByte = 0xAB643C91u;
    EXPECT_EQ (0x00643C81u, MIDIUtils::TurnNoteOff (withTopByte));

    std::uint32_t highDataBits = 0x00FFFF9Fu; // data bytes keep their low seven bits
    EXPECT_EQ (0x007F7F8Fu, MIDIUtils::TurnNoteOff (highDataBits));
}

TEST (MIDIUtils, HexadecimalText)
{
    struct Case
    {
        std::uint32_t value;
        const char* text;
    };
    // Capital digits without leading zeros, so 0x0ABC reads "ABC" and zero still yields one digit.
    const Case cases[] = {{255u, "FF"}, {0u, "0"}, {0x80000004u, "80000004"}, {0xFFFFFFFFu, "FFFFFFFF"}, {0x0ABCu, "ABC"}};
    for (const auto& c : cases)
        EXPECT_EQ (c.text, Quorvel::to_string (c.value));
}
