// Feeds arbitrary bytes to the property-list reader as an Info.plist.

#include "FuzzScratchFile.h"
#include "PlistReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, std::size_t size)
{
    static const std::string path = Quorvel::Fuzz::scratchPath ("fuzz_plist_", ".plist");
    if (! Quorvel::Fuzz::writeScratchFile (path, data, size))
        return 0;

    const Quorvel::PlistReader reader (path);
    (void) reader.GetBundleVersion();
    (void) reader.GetStringProperty ("CFBundleIdentifier", "none");
    (void) reader.GetPropertyNode ("CFBundleShortVersionString");
    (void) Quorvel::PlistReader::NormaliseBundleVersion (std::string (reinterpret_cast<const char*> (data), size));
    return 0;
}
