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
/** The document every input reuses: it holds a 64 KB pool that would otherwise
    be allocated, filled and quarantined a few times per input. Cleared before
    each parse, so that nothing of the last input remains. The texts stay per
    input, as a reader has them. */
Quorvel::XmlDocument& clearedDocument (std::unique_ptr<Quorvel::XmlDocument>& document)
{
    if (document == nullptr)
        document = std::make_unique<Quorvel::XmlDocument>();
    document->clear();
    return *document;
}

void readAndPrint (std::unique_ptr<Quorvel::XmlDocument>& document, const std::string& text, bool full)
{
    clearedDocument (document);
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

    clearedDocument (document);
    std::string errorBuffer;
    std::string error;
    Quorvel::ReadXmlText (text, "fuzz input", document, errorBuffer, full, error);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, std::size_t size)
{
    static std::unique_ptr<Quorvel::XmlDocument> document;
    const std::string text (reinterpret_cast<const char*> (data), size);
    readAndPrint (document, text, false);
    readAndPrint (document, text, true);
    return 0;
}
