// Feeds arbitrary bytes to the scanner as its definition file, then scans.
// Scanning only probes and reads the paths the file names.

#include "FuzzScratchFile.h"
#include "scanner/Scanner.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, std::size_t size)
{
    static const std::string path = Quorvel::Fuzz::scratchPath ("fuzz_scanner_", ".json");
    if (! Quorvel::Fuzz::writeScratchFile (path, data, size))
        return 0;

    Quorvel::UpdateManager::Scanner scanner (path, "mac");
    scanner.Scan();
    (void) scanner.Scan (Quorvel::UpdateManager::ProductKey ("12", "soft"));
    return 0;
}
