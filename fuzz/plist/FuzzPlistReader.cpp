// Feeds arbitrary bytes to the property-list reader as an Info.plist.

#include "PlistReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace
{
const std::string& scratchPath()
{
    static const std::string path = []
    {
        const char* folder = std::getenv ("TMPDIR");
        return std::string (folder != nullptr ? folder : "/tmp") + "/fuzz_plist_" + std::to_string (::getpid())
            + ".plist";
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, std::size_t size)
{
    const std::string& path = scratchPath();
    std::FILE* file = std::fopen (path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite (data, 1, size, file);
    std::fclose (file);

    const Quorvel::PlistReader reader (path);
    (void) reader.GetBundleVersion();
    (void) reader.GetStringProperty ("CFBundleIdentifier", "none");
    (void) reader.GetPropertyNode ("CFBundleShortVersionString");
    (void) Quorvel::PlistReader::NormaliseBundleVersion (std::string (reinterpret_cast<const char*> (data), size));
    return 0;
}
