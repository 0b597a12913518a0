/*
 * Runs a whole GET through the inherited Setup, HasBytesToRead and Read loop into memory, then
 * parses the collected text as JSON, leaving an error text when the body is too large or does not
 * parse.
 */
#include "web/HttpResourceClient.h"

#include "resources/JsonReader.h"

#include "CLog.h"

#include <boost/property_tree/json_parser.hpp>

#include <sstream>

namespace Quorvel
{
namespace UpdateManager
{
bool HttpResourceClient::Get (const std::string& url, boost::property_tree::ptree& tree, const Headers& headers)
{
    std::ostringstream body;
    Setup (url, headers);
    if (! HasSetupSucceeded())
        return false;

    while (HasBytesToRead())
    {
        Read (body);
        // Checked after each block, so memory passes the limit by at most one block of 8192 bytes;
        // a body of exactly 16777216 bytes is still accepted.
        if (GetPosition() > kMaxBodySize)
        {
            logger().buildLog ("web", eLogError, "Response too large from ", WithoutPassword (url), " (over ",
                               kMaxBodySize, " bytes)");
            // The rest of the body is unread, so the connection cannot serve another request.
            ResetSession();
            SetErrorText ("the answer is larger than " + std::to_string (kMaxBodySize) + " bytes");
            return false;
        }
    }
    if (GetResult() != kComplete)
        return false;

    try
    {
        JsonReader::Parse (body.str(), tree);
    }
    catch (const boost::property_tree::json_parser_error& error)
    {
        logger().buildLog ("web", eLogError, "Invalid json format Response: ", error.message());
        SetErrorText ("the answer is not valid JSON (" + error.message() + ")");
        return false;
    }
    catch (...)
    {
        logger().buildLog ("web", eLogError, "Fatal error reading json response.");
        SetErrorText ("the answer is not valid JSON");
        return false;
    }
    return true;
}

} // namespace UpdateManager
} // namespace Quorvel
