// Feeds arbitrary bytes to the MIDI assignment file reader, as the user's file
// (parameter ids) and as the fallback part of a controller description
// (parameter names too). What was read is saved, and the saved file must read
// back and save again to the same bytes.
//
//   fuzz_prefmidi -max_total_time=60 corpus/ wrapperlib/tests/Midi/data/prefmidi/

#include "Midi/MidiConfigManager.h"
#include "TestSupport/FileText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace
{
using namespace Quorvel::WrapperLib;
using Quorvel::TestSupport::readFile;

std::string scratchPath (const char* what)
{
    const char* folder = std::getenv ("TMPDIR");
    return std::string (folder != nullptr ? folder : "/tmp") + "/fuzz_prefmidi_" + std::to_string (::getpid()) + "_"
        + what + ".xml";
}

bool writeFile (const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen (path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fwrite (data, 1, size, file);
    std::fclose (file);
    return true;
}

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
    static const std::string input = scratchPath ("in");
    static const std::string saved = scratchPath ("saved");
    static const std::string savedAgain = scratchPath ("again");

    if (size > (1u << 20) || ! writeFile (input, data, size))
        return 0;

    {
        MidiConfigManager fallback;
        fallback.LoadFallbackMIDIConfigs (input, paramIdFromName);
        queryEverything (fallback);
    }

    MidiConfigManager user;
    if (! user.LoadMIDIConfigs (input))
        return 0;
    queryEverything (user);

    // Names that are not UTF-8 are refused by the XML writer, with a log.
    if (! user.SaveMIDIConfigs (saved, ""))
        return 0;

    MidiConfigManager reread;
    if (! reread.LoadMIDIConfigs (saved))
        std::abort(); // and what we write must read back

    if (! reread.SaveMIDIConfigs (savedAgain, "") || readFile (saved) != readFile (savedAgain))
        std::abort();
    return 0;
}
