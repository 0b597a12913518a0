// Feeds arbitrary bytes to the property-list reader as an Info.plist, from memory.

#include "PlistReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, std::size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    const auto reader = Quorvel::PlistReader::FromText (text);
    (void) reader->GetBundleVersion();
    (void) reader->GetStringProperty ("CFBundleIdentifier", "none");
    (void) reader->GetPropertyNode ("CFBundleShortVersionString");
    (void) Quorvel::PlistReader::NormaliseBundleVersion (text);
    return 0;
}
