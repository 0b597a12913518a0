// Feeds arbitrary bytes to the preset archive readers: a whole preset, its
// identity alone, a factory-edit side file and the host's state stream. A
// preset that was read must write out and read back to the same preset.
//
//   fuzz_preset_archive -max_total_time=60 corpus/ jucequorvellib/tests/Preset/data/

#include "jucequorvellib/src/Preset/PresetData.h"
#include "jucequorvellib/src/Preset/PresetDataFactoryModified.h"
#include "jucequorvellib/src/Preset/PresetDataParseHelper.h"
#include "Preset/PresetStateStream.h"

#include <pluginterfaces/base/ibstream.h>
#include <public.sdk/source/common/memorystream.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

namespace
{
using namespace Quorvel;
using JuceQuorvelLib::PresetData;
using JuceQuorvelLib::PresetDataFactoryModified;
using JuceQuorvelLib::PresetDataParseHelper;

/** Every failure the readers are allowed: anything derived from std::exception. */
template <class Read>
bool readQuietly (Read&& read)
{
    try
    {
        read();
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

std::string writeText (const PresetData& preset)
{
    std::ostringstream out;
    out << preset;
    return out.str();
}

/** Whatever was read is written again, and what is written must read back to
    the same identities and texts; numbers only need to read back at all, since
    the text keeps eight significant digits. */
void checkRoundTrip (const PresetData& preset)
{
    const std::string text = writeText (preset);
    std::istringstream in (text);
    PresetData again;
    if (! readQuietly ([&]
                       { again << in; }))
        std::abort();

    if (again.id != preset.id || again.children != preset.children || again.childGroups != preset.childGroups
        || again.dataValues != preset.dataValues || again.floatValues.size() != preset.floatValues.size())
        std::abort();
}

void readPreset (const std::string& bytes)
{
    std::istringstream in (bytes);
    PresetData preset;
    if (readQuietly ([&]
                     { preset << in; }))
        checkRoundTrip (preset);
}

void readIdentity (const std::string& bytes)
{
    std::istringstream in (bytes);
    PresetDataParseHelper helper;
    readQuietly ([&]
                 { helper.Read (in); });
}

void readSideFile (const std::string& bytes)
{
    std::istringstream in (bytes);
    PresetDataFactoryModified record;
    readQuietly ([&]
                 { record << in; });
}

void readHostState (const std::uint8_t* data, std::size_t size)
{
    Steinberg::MemoryStream stream;
    Steinberg::int32 written = 0;
    if (size > 0)
        stream.write (const_cast<std::uint8_t*> (data), static_cast<Steinberg::int32> (size), &written);
    stream.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);

    PresetData current;
    current.id.name = "Kept";
    const PresetData before = current;
    if (! WrapperLib::ReadPresetState (stream, current) && current != before)
        std::abort(); // a refused state must leave the current preset alone
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;

    const std::string bytes (reinterpret_cast<const char*> (data), size);
    readPreset (bytes);
    readIdentity (bytes);
    readSideFile (bytes);
    readHostState (data, size);
    return 0;
}
