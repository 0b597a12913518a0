// Feeds arbitrary bytes to the XML reader from memory, with both parse modes,
// and prints whatever parsed back through our writer.
//
//   fuzz_xml -max_total_time=60 -dict=fuzz/xml/xml.dict corpus/ fuzz/xml/seeds/

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "xml/XmlPrinter.h"
#include "xml/xml_tools.h"

namespace
{
void readAndPrint (const std::string& text, bool full)
{
    auto document = std::make_unique<Quorvel::XmlDocument>();
    std::string buffer;
    try
    {
        if (! Quorvel::ReadXmlText (text, document, buffer, full))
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
    Quorvel::ReadXmlText (text, "fuzz input", again, errorBuffer, full, error);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, std::size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    readAndPrint (text, false);
    readAndPrint (text, true);
    return 0;
}
