// Feeds arbitrary bytes to the MIDI assignment file reader, as the user's file
// (parameter ids) and as the fallback part of a controller description
// (parameter names too), from memory. What was read is printed as the file
// would be saved, and that text must read back and print again to the same
// bytes.
//
//   fuzz_prefmidi -max_total_time=60 corpus/ wrapperlib/tests/Midi/data/prefmidi/

#include "Midi/MidiConfigManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
using namespace Quorvel::WrapperLib;

/** A few known names; everything else is unknown, as in a real description. */
std::uint32_t paramIdFromName (const std::string& name)
{
    if (name == "Volume")
        return 1;
    if (name == "Cutoff")
        return 2;
    if (name == "Resonance")
        return 0x80000004u;
    return 0xFFFFFFFFu;
}

/** Reads the lookups the audio thread makes, over the whole range and a little beyond. */
void queryEverything (MidiConfigManager& manager)
{
    for (int channel = -1; channel <= 16; channel += 17)
        for (int controller = -1; controller <= 130; ++controller)
        {
            std::uint32_t paramId = 0;
            float min = 0.0f, max = 0.0f, value = 0.5f;
            bool relative = false;
            MidiTakeOver takeOver{};
            manager.GetMIDICCAssignment (controller, channel, paramId, min, max, relative, takeOver, true);
            manager.ApplyTakeOverMode (controller, channel, takeOver, 0.25f, value);
        }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::string input (reinterpret_cast<const char*> (data), size);

    // One manager holds both lists, as in the plug-in: a manager preallocates
    // the snapshots its audio-thread readers take, half a megabyte to zero, so
    // each one made costs more than most reads.
    MidiConfigManager user;
    user.LoadMIDIConfigsFromText (input, "fuzz input", true, paramIdFromName);
    queryEverything (user);
    if (! user.LoadMIDIConfigsFromText (input, "fuzz input", false, {}))
        return 0;
    queryEverything (user);

    // Names that are not UTF-8 are refused by the XML writer, with a log.
    std::string saved;
    if (! user.PrintMIDIConfigs ("", saved))
        return 0;

    MidiConfigManager reread;
    if (! reread.LoadMIDIConfigsFromText (saved, "saved", false, {}))
        std::abort(); // and what we write must read back

    std::string savedAgain;
    if (! reread.PrintMIDIConfigs ("", savedAgain) || saved != savedAgain)
        std::abort();
    return 0;
}
