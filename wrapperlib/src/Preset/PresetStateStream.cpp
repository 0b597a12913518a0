#include "Preset/PresetStateStream.h"

#include "CLog.h"

#include <boost/archive/archive_exception.hpp>

#include <limits>
#include <sstream>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
using JuceQuorvelLib::PresetData;

namespace
{
constexpr const char* kCategory = "preset";

/** The bytes from the stream's position to its end; false when they could not all be read. */
bool readRemainingBytes (Steinberg::IBStream& stream, std::string& bytes)
{
    Steinberg::int64 start = 0, end = 0;
    if (stream.tell (&start) != Steinberg::kResultOk
        || stream.seek (0, Steinberg::IBStream::kIBSeekEnd, &end) != Steinberg::kResultOk
        || stream.seek (start, Steinberg::IBStream::kIBSeekSet, nullptr) != Steinberg::kResultOk)
        return false;

    // The SDK reads with a 32-bit count: a larger state cannot be taken in one read.
    if (end < start || end - start > std::numeric_limits<Steinberg::int32>::max())
        return false;

    const auto count = static_cast<Steinberg::int32> (end - start);
    bytes.assign (static_cast<std::size_t> (count), '\0');

    Steinberg::int32 read = 0;
    if (count > 0 && stream.read (bytes.data(), count, &read) != Steinberg::kResultOk)
        return false;
    return read == count;
}
} // namespace

Steinberg::IBStream& operator<< (Steinberg::IBStream& stream, const PresetData& data)
{
    std::ostringstream text;
    text << data;
    std::string bytes = text.str();

    // The SDK writes with a 32-bit count: a larger state cannot be written whole.
    const bool fits = bytes.size() <= static_cast<std::size_t> (std::numeric_limits<Steinberg::int32>::max());
    const auto length = fits ? static_cast<Steinberg::int32> (bytes.size()) : 0;

    Steinberg::int32 written = 0;
    if (fits)
        stream.write (bytes.data(), length, &written);
    if (! fits || written != length)
        logger().buildLog (kCategory, eLogError, "error while writing in IBstream");

    return stream;
}

PresetData& operator<< (PresetData& data, Steinberg::IBStream& stream)
{
    std::string bytes;
    if (! readRemainingBytes (stream, bytes))
    {
        // A truncated state would parse as zeros or garbage: refuse it whole.
        logger().buildLog (kCategory, eLogError, "error while reading in IBstream");
        throw boost::archive::archive_exception (boost::archive::archive_exception::input_stream_error);
    }

    std::istringstream text (bytes);
    PresetData read;
    read << text;
    data = std::move (read);
    return data;
}

bool ReadPresetState (Steinberg::IBStream& stream, PresetData& data)
{
    try
    {
        data << stream;
        return true;
    }
    catch (const std::exception& error)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "State refused, the current preset is kept: ",
                           error.what());
    }
    catch (...)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "State refused, the current preset is kept");
    }
    return false;
}

bool HasStateBytes (Steinberg::IBStream& stream)
{
    Steinberg::int64 position = 0;
    stream.tell (&position);
    char probe = 0;
    Steinberg::int32 read = 0;
    if (stream.read (&probe, 1, &read) != Steinberg::kResultOk || read < 1)
        return false;
    stream.seek (position, Steinberg::IBStream::kIBSeekSet, nullptr);
    return true;
}

} // namespace WrapperLib
} // namespace Quorvel
