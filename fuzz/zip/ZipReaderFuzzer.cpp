// Feeds arbitrary bytes to the archive reader. A damaged archive may only end
// in a CException; anything else (a crash, a sanitizer report, another
// exception, an allocation beyond libFuzzer's -rss_limit) is a finding. What
// the reader accepts must survive being rebuilt with AddFile, written and read
// back unchanged.
//
// Seed archives (stored, deflated, extra fields, empty) are in seeds/ beside
// this file: fuzz_zip <corpus folder> <this folder>/seeds -max_total_time=60

#include "CException.h"
#include "ZipFile.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
Quorvel::zip::ZipFile rebuilt (const Quorvel::zip::ZipFile& read)
{
    Quorvel::zip::ZipFile archive;
    for (const auto& record : read.directories)
    {
        if (archive.datas.count (record.fileName) != 0)
            continue;
        std::istringstream bytes (read.datas.at (record.fileName), std::ios::binary);
        if (! archive.AddFile (record.fileName, bytes))
            std::abort();
    }
    return archive;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    std::istringstream in (std::string (reinterpret_cast<const char*> (data), size), std::ios::binary);

    Quorvel::zip::ZipFile archive;
    try
    {
        archive << in;
    }
    catch (const Quorvel::CException&)
    {
        return 0;
    }

    const auto copy = rebuilt (archive);
    std::stringstream written (std::ios::in | std::ios::out | std::ios::binary);
    written << copy;

    Quorvel::zip::ZipFile again;
    again << written;
    if (again.datas != copy.datas || again.directories != copy.directories)
        std::abort();
    return 0;
}
