/*
 * Converts note numbers, 7-bit MIDI bytes and channel selectors to and from floats, turns a packed
 * message into its note-off and prints numbers in hexadecimal. The two float-to-byte conversions
 * share one rounding helper and use the same factors, 127 and 16, as their counterparts, so a byte
 * survives the way to a float and back.
 */
#include "Midi/MIDIUtils.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Quorvel
{
namespace MIDIUtils
{
// 440 × 2^((n - 69) / 12), rounded to float.
const std::array<float, 128> kMidiNoteFrequencies{
    8.17579937f,
    8.66195679f,
    9.17702389f,
    9.72271824f,
    10.3008614f,
    10.9133825f,
    11.5623255f,
    12.2498569f,
    12.9782715f,
    13.75f,
    14.5676174f,
    15.4338531f,
    16.3515987f,
    17.3239136f,
    18.3540478f,
    19.4454365f,
    20.6017227f,
    21.8267651f,
    23.124651f,
    24.4997139f,
    25.956543f,
    27.5f,
    29.1352348f,
    30.8677063f,
    32.7031975f,
    34.6478271f,
    36.7080956f,
    38.890873f,
    41.2034454f,
    43.6535301f,
    46.2493019f,
    48.9994278f,
    51.9130859f,
    55.0f,
    58.2704697f,
    61.7354126f,
    65.406395f,
    69.2956543f,
    73.4161911f,
    77.7817459f,
    82.4068909f,
    87.3070602f,
    92.4986038f,
    97.9988556f,
    103.826172f,
    110.0f,
    116.540939f,
    123.470825f,
    130.81279f,
    138.591309f,
    146.832382f,
    155.563492f,
    164.813782f,
    174.61412f,
    184.997208f,
    195.997711f,
    207.652344f,
    220.0f,
    233.081879f,
    246.94165f,
    261.62558f,
    277.182617f,
    293.664764f,
    311.126984f,
    329.627563f,
    349.228241f,
    369.994415f,
    391.995422f,
    415.304688f,
    440.0f,
    466.163757f,
    493.883301f,
    523.25116f,
    554.365234f,
    587.329529f,
    622.253967f,
    659.255127f,
    698.456482f,
    739.988831f,
    783.990845f,
    830.609375f,
    880.0f,
    932.327515f,
    987.766602f,
    1046.50232f,
    1108.73047f,
    1174.65906f,
    1244.50793f,
    1318.51025f,
    1396.91296f,
    1479.97766f,
    1567.98169f,
    1661.21875f,
    1760.0f,
    1864.65503f,
    1975.5332f,
    2093.00464f,
    2217.46094f,
    2349.31812f,
    2489.01587f,
    2637.02051f,
    2793.82593f,
    2959.95532f,
    3135.96338f,
    3322.4375f,
    3520.0f,
    3729.31006f,
    3951.06641f,
    4186.00928f,
    4434.92188f,
    4698.63623f,
    4978.03174f,
    5274.04102f,
    5587.65186f,
    5919.91064f,
    6271.92676f,
    6644.875f,
    7040.0f,
    7458.62012f,
    7902.13281f,
    8372.01855f,
    8869.84375f,
    9397.27246f,
    9956.06348f,
    10548.082f,
    11175.3037f,
    11839.8213f,
    12543.8535f,
};

namespace
{
/** x × factor rounded half away from zero, wrapped to 8 bits. Values that do
    not fit 32 bits (and NaN) give 0, what the processor's own truncation gives,
    without the undefined behaviour of converting them directly. */
std::uint8_t denormalise (float x, float factor) noexcept
{
    // 0.5 × 127 gives 63.5, and adding 0.5 gives 64.0, which truncates to 64. The sum is done in
    // double because in float 0.49999997 + 0.5 would already round up to 1.
    const float scaled = x * factor + 0.0f;
    double rounded = static_cast<double> (scaled);
    rounded += scaled >= 0.0f ? 0.5 : -0.5;

    // The fallback's low byte is 0, so whatever fails the range test below comes out as 0; NaN
    // fails both comparisons. The limits lie one beyond the int32 range because truncation still
    // brings 2147483647.5 back into it.
    std::int32_t truncated = std::numeric_limits<std::int32_t>::min();
    if (rounded > static_cast<double> (std::numeric_limits<std::int32_t>::min()) - 1.0
        && rounded < static_cast<double> (std::numeric_limits<std::int32_t>::max()) + 1.0)
        truncated = static_cast<std::int32_t> (rounded);

    // Going through unsigned keeps the low byte well defined for negatives: -1 becomes 0xFFFFFFFF
    // and then 255.
    return static_cast<std::uint8_t> (static_cast<std::uint32_t> (truncated) & 0xffu);
}
} // namespace

float note_to_freq (int note) noexcept
{
    // A negative note turns into a huge unsigned number, so the single comparison below rejects
    // both ends.
    const auto index = static_cast<unsigned int> (note);
    return index < kMidiNoteFrequencies.size() ? kMidiNoteFrequencies[index] : 0.0f;
}

float NormalizeMIDINote (std::uint8_t value) noexcept
{
    return static_cast<float> (value) / 127.0f;
}

std::uint8_t DenormalizeMIDINote (float normalised) noexcept
{
    return denormalise (normalised, 127.0f);
}

float NormalizeMIDIChannelSelector (std::uint8_t selector) noexcept
{
    // 0.0625 is exactly 1/16 in binary, so no rounding occurs: selector 5 gives 0.3125.
    return static_cast<float> (selector) * 0.0625f;
}

std::uint8_t DenormalizeMIDIChannelSelector (float normalised) noexcept
{
    return denormalise (normalised, 16.0f);
}

std::uint32_t TurnNoteOff (std::uint32_t& packedMessage) noexcept
{
    // The argument is only read; the caller must use the returned value. 0x00643C92 becomes
    // 0x00643C82.
    return (packedMessage & 0x007F7F0Fu) | 0x80u;
}

} // namespace MIDIUtils

std::string to_string (const std::uint32_t& value)
{
    // Eight digits and the terminating zero are the most a 32-bit value needs.
    char text[12]{};
    std::snprintf (text, sizeof (text), "%X", static_cast<unsigned int> (value));
    return text;
}

} // namespace Quorvel
