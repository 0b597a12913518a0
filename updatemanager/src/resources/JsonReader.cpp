#include "resources/JsonReader.h"

#include <boost/property_tree/json_parser.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Quorvel
{
namespace UpdateManager
{
std::size_t JsonReader::NestingDepth (const std::string& text)
{
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text)
    {
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max (deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return deepest;
}

void JsonReader::Parse (const std::string& text, boost::property_tree::ptree& tree, const std::string& source)
{
    if (NestingDepth (text) > kMaxDepth)
        throw boost::property_tree::json_parser_error ("nesting deeper than " + std::to_string (kMaxDepth) + " levels",
                                                       source, 0);
    std::istringstream stream (text);
    boost::property_tree::ptree parsed;
    boost::property_tree::read_json (stream, parsed);
    tree.swap (parsed);
}

void JsonReader::ParseFile (const std::string& path, boost::property_tree::ptree& tree)
{
    Parse (ReadFile (path), tree, path);
}

std::string JsonReader::ReadFile (const std::string& path)
{
    // Paths come from downloaded definition files: a device or a huge file
    // must not be read without end.
    std::error_code error;
    const auto status = std::filesystem::status (path, error);
    if (error || ! std::filesystem::is_regular_file (status))
        throw boost::property_tree::json_parser_error ("not a regular file", path, 0);
    const auto size = std::filesystem::file_size (path, error);
    if (error || size > kMaxFileSize)
        throw boost::property_tree::json_parser_error ("file larger than " + std::to_string (kMaxFileSize) + " bytes",
                                                       path, 0);

    std::ifstream file (path, std::ios::binary);
    if (! file)
        throw boost::property_tree::json_parser_error ("cannot open file", path, 0);
    return std::string ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
}

} // namespace UpdateManager
} // namespace Quorvel
