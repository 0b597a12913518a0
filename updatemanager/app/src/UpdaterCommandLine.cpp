/*
 * Sorts the arguments in one pass, with three flags that say how the next word is read. A pending
 * value comes before option names, and relaunch mode comes before both and never ends.
 */
#include "UpdaterCommandLine.h"

namespace Quorvel
{
namespace Updater
{
const char* const UpdaterCommandLine::kUsageLines[2] = {
    "Usage: updater --product-sku SKU [-- RELAUNCH_ARG [RELAUNCH_ARG ...]]\n",
    "Example: updater --product-sku myproduct -- \"/Application/Quorvel/My Product.app\" myarg1 myarg2\n"};

UpdaterCommandLine UpdaterCommandLine::Parse (const std::vector<std::string>& arguments)
{
    UpdaterCommandLine result;
    bool expectingSku = false;
    bool expectingServer = false;
    bool relaunchMode = false;

    for (const auto& argument : arguments)
    {
        // Tested first, so in "--product-sku a -- app --server x" the words app, --server and x
        // all go to the relaunched program.
        if (relaunchMode)
        {
            // Kept exactly as given: the relaunched program receives the words
            // its caller passed, blanks and quotes included, not a shell line.
            result.relaunchArguments.push_back (argument);
        }
        else if (expectingSku)
        {
            result.sku = argument;
            expectingSku = false;
        }
        else if (expectingServer)
        {
            result.server = argument;
            expectingServer = false;
        }
        else if (argument == "--product-sku")
        {
            expectingSku = true;
        }
        else if (argument == "--server")
        {
            expectingServer = true;
        }
        else if (argument == "--")
        {
            relaunchMode = true;
        }
    }

    // A trailing "--product-sku" makes the line invalid even after an earlier one gave a SKU.
    result.valid = ! expectingSku && ! result.sku.empty();
    return result;
}

} // namespace Updater
} // namespace Quorvel
