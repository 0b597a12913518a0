#pragma once

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace Quorvel
{
namespace UpdateManager
{
/** Reads JSON into a property tree (objects become named children, array
    elements unnamed children, every value its text), refusing nesting deeper
    than kMaxDepth before the recursive parser sees it: a hostile answer must
    give a parse error, never exhaust the stack. */
class JsonReader
{
public:
    static constexpr std::size_t kMaxDepth = 64;

    /** The largest file ParseFile reads. */
    static constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;

    /** Replaces tree with the document in text; throws
        boost::property_tree::json_parser_error on bad syntax or nesting. */
    static void Parse (const std::string& text, boost::property_tree::ptree& tree, const std::string& source = {});

    /** The same for a file; a file that cannot be opened, is no regular file
        or is larger than kMaxFileSize throws the same error. */
    static void ParseFile (const std::string& path, boost::property_tree::ptree& tree);

    /** The bytes ParseFile parses, with the same refusals. */
    static std::string ReadFile (const std::string& path);

    /** The deepest nesting of arrays and objects in text, strings skipped. */
    static std::size_t NestingDepth (const std::string& text);
};

} // namespace UpdateManager
} // namespace Quorvel
