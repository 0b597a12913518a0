#pragma once

#include "xml/xml_tools.h"

#include <memory>
#include <string>

namespace Quorvel
{
/** Reads an XML file whose top element is "rootnode" and keeps it for its
    users, who read the fields directly. Nodes taken from it are valid while
    the reader lives. A missing, malformed or foreign file leaves ok false and
    root null, with an error log. */
class XMLReader
{
public:
    explicit XMLReader (const std::string& path);
    virtual ~XMLReader();

    bool ok = false;
    std::unique_ptr<XmlDocument> document;
    std::string buffer; ///< the file's text, in which the document lives
    XmlNode* root = nullptr;

private:
    XMLReader (const XMLReader&) = delete;
    XMLReader& operator= (const XMLReader&) = delete;
};

} // namespace Quorvel
