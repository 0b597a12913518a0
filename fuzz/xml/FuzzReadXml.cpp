// Feeds arbitrary bytes to ReadXml through a file, with both parse modes, and
// prints whatever parsed back through our writer.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "FuzzScratchFile.h"
#include "xml/XmlPrinter.h"
#include "xml/xml_tools.h"

namespace
{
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
    static const std::string path = Quorvel::Fuzz::scratchPath ("fuzz_xml_", ".xml");
    if (! Quorvel::Fuzz::writeScratchFile (path, data, size))
        return 0;

    readAndPrint (path, false);
    readAndPrint (path, true);
    return 0;
}
