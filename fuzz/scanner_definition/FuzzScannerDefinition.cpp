// Feeds arbitrary bytes to the scanner as its definition file, from memory,
// then scans. Scanning only probes and reads the paths the file names.

#include "scanner/Scanner.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, std::size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    Quorvel::UpdateManager::Scanner scanner (std::string(), "mac");
    scanner.LoadText (text, "fuzz input");
    scanner.Scan();
    (void) scanner.Scan (Quorvel::UpdateManager::ProductKey ("12", "soft"));
    return 0;
}
