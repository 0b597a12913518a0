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
/** What every input reuses: a document holds a 64 KB pool that would otherwise
    be allocated, filled and quarantined a few times per input. Cleared before
    each parse, so that nothing of the last input remains. */
struct SScratch
{
    std::unique_ptr<Quorvel::XmlDocument> document = std::make_unique<Quorvel::XmlDocument>();
    std::string buffer;
    std::string printed;
    std::string error;

    Quorvel::XmlDocument& reset()
    {
        document->clear();
        buffer.clear();
        return *document;
    }
};

void readAndPrint (SScratch& scratch, const std::string& text, bool full)
{
    scratch.reset();
    try
    {
        if (! Quorvel::ReadXmlText (text, scratch.document, scratch.buffer, full))
            return;
    }
    catch (const rapidxml::parse_error&)
    {
        return;
    }

    std::size_t count = 0;
    for (auto it = Quorvel::xml_tools::BeginNodes<char> (*scratch.document, nullptr); it != Quorvel::xml_tools::EndNodes();
         ++it)
        ++count;

    scratch.printed.clear();
    try
    {
        Quorvel::XmlPrinter::print (*scratch.document, scratch.printed);
    }
    catch (const std::exception&)
    {
        // Text that is not UTF-8 is refused by the writer.
    }

    scratch.reset();
    Quorvel::ReadXmlText (text, "fuzz input", scratch.document, scratch.buffer, full, scratch.error);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, std::size_t size)
{
    static SScratch scratch;
    const std::string text (reinterpret_cast<const char*> (data), size);
    readAndPrint (scratch, text, false);
    readAndPrint (scratch, text, true);
    return 0;
}
