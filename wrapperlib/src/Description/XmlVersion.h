#pragma once

#include "xml/xml_tools.h"

namespace Quorvel
{
/** Reads the required attribute "version" of node, three decimal numbers
    separated by dots ("2.0.3"; text after the third number is ignored).
    Returns true, or throws: CException for a missing attribute or a missing
    dot, std::invalid_argument / std::out_of_range for a piece that does not
    start with a number that fits an int. */
bool ReadVersion (const XmlNode& node, int& major, int& minor, int& patch);

} // namespace Quorvel
