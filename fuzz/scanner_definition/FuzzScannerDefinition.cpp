// Feeds arbitrary bytes to the scanner as its definition file, then scans.
// Scanning only probes and reads the paths the file names.

#include "scanner/Scanner.h"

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
        return std::string (folder != nullptr ? folder : "/tmp") + "/fuzz_scanner_" + std::to_string (::getpid())
            + ".json";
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

    Quorvel::UpdateManager::Scanner scanner (path, "mac");
    scanner.Scan();
    (void) scanner.Scan (Quorvel::UpdateManager::ProductKey ("12", "soft"));
    return 0;
}
