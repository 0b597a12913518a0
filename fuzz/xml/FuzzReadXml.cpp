// Feeds arbitrary bytes to ReadXml through a file, with both parse modes, and
// prints whatever parsed back through our writer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include <unistd.h>

#include "xml/XmlPrinter.h"
#include "xml/xml_tools.h"

namespace
{
const std::string& scratchPath()
{
    static const std::string path = []
    {
        const char* folder = std::getenv ("TMPDIR");
        return std::string (folder != nullptr ? folder : "/tmp") + "/fuzz_xml_" + std::to_string (::getpid()) + ".xml";
    }();
    return path;
}

void readAndPrint (const std::string& path, bool full)
{
    auto document = std::make_unique<Quorvel::XmlDocument>();
    std::string buffer;
    try
    {
        if (! Quorvel::ReadXml (path, document, buffer, full))
            return;
    }
    catch (const rapidxml::parse_error&)
    {
        return;
    }

    std::size_t count = 0;
    for (auto it = Quorvel::xml_tools::BeginNodes<char> (*document, nullptr); it != Quorvel::xml_tools::EndNodes(); ++it)
        ++count;

    std::string printed;
    try
    {
        Quorvel::XmlPrinter::print (*document, printed);
    }
    catch (const std::exception&)
    {
        // Text that is not UTF-8 is refused by the writer.
    }

    std::string errorBuffer;
    std::string error;
    auto again = std::make_unique<Quorvel::XmlDocument>();
    Quorvel::ReadXml (path, again, errorBuffer, full, error);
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

    readAndPrint (path, false);
    readAndPrint (path, true);
    return 0;
}
