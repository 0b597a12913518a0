#pragma once

#include <string>
#include <vector>

namespace Quorvel
{
namespace Updater
{
/** What the updater was asked to do: the product to update, the server to ask
    and the program to start once the update is installed.

    Grammar, every argument after the program's own name in order:
    "--product-sku" SKU (required, not empty), "--server" HOST (optional;
    empty means the production server), "--" (every later argument belongs to
    the relaunch command line, options included). A value is taken whatever it
    looks like, so "--product-sku --" makes "--" the SKU. Other arguments are
    ignored, a repeated option keeps its last value, and a trailing "--server"
    without a value leaves the server empty. */
struct UpdaterCommandLine
{
    std::string sku;
    std::string server;

    /** The relaunch program and its arguments, exactly as given. */
    std::vector<std::string> relaunchArguments;

    /** False when no SKU (or an empty one) was given: show the usage text. */
    bool valid = false;

    /** Reads the arguments that follow the program's name. */
    static UpdaterCommandLine Parse (const std::vector<std::string>& arguments);

    /** The two lines printed when the command line is not valid, each with
        its line end. */
    static const char* const kUsageLines[2];
};

} // namespace Updater
} // namespace Quorvel
