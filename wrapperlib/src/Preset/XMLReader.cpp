/*
 * Opens an XML file, parses it and searches its top-level nodes for the root element, all in the
 * constructor. The flag ok turns true only together with a root that is set, so check it before
 * using the nodes.
 */
#include "Preset/XMLReader.h"

#include "CLog.h"

#include <cstring>
#include <fstream>

namespace Quorvel
{
namespace
{
constexpr const char* kCategory = "gui";
constexpr const char* kRootNodeName = "rootnode";
} // namespace

XMLReader::XMLReader (const std::string& path)
{
    auto& log = logger();

    // Tried apart from parsing so that a missing file gets its own message; document stays null in
    // this case.
    if (! std::ifstream (path).is_open())
    {
        log.buildLog (kCategory, eLogError, " File not found : ", path, " ", CLog::fileNameOf (__FILE__), ":",
                      __LINE__, " [ ", "XMLReader", " ] ");
        return;
    }

    document = std::make_unique<XmlDocument>();
    std::string error;
    if (ReadXml (path, document, buffer, false, error))
    {
        for (auto* node = document->first_node(); node != nullptr; node = node->next_sibling())
        {
            // Declarations and comments at the top level are skipped. The lengths are compared
            // first because rapidxml names need not end in a null character.
            if (node->type() == rapidxml::node_element && node->name_size() == std::strlen (kRootNodeName)
                && std::strncmp (node->name(), kRootNodeName, node->name_size()) == 0)
            {
                root = node;
                ok = true;
                return;
            }
        }
    }

    root = nullptr;
    log.buildLog (kCategory, eLogError, " Error on opening XML file : ", path, " ", CLog::fileNameOf (__FILE__), ":",
                  __LINE__, " [ ", "XMLReader", " ] ", error);
}

XMLReader::~XMLReader() = default;

} // namespace Quorvel
