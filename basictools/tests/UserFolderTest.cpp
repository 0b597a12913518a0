/*
 * Checks which folder is chosen for user data, state and runtime files, and the product's folder
 * within it. Each table row describes a complete environment, which is set up for one round of the
 * loop and then restored, so rows do not influence each other.
 */
#include "platform/UserFolder.h"

#include "TestSupport/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <unistd.h>

using namespace Quorvel;
using namespace Quorvel::Platform;
using namespace Quorvel::TestSupport;

namespace
{
// The optional values keep an unset variable apart from one that is set but empty; both cases
// occur in the table.
struct Case
{
    UserFolder kind;
    const char* variable;
    std::optional<std::string> value; // std::nullopt: unset
    std::optional<std::string> home;
    std::string folder;
    std::string productFolder;
};

// The user id in the name gives each user a separate folder below the shared temporary one.
std::string privateRuntimeFolder()
{
    return "/tmp/Quorvel-" + std::to_string (::getuid());
}

TEST (UserFolderTest, FollowsTheXdgVariableElseTheHomeOrPrivateFolder)
{
    // Pins the temporary folder so that the private runtime fallback has a known path on any
    // machine.
    ScopedEnvironment temporary ("TMPDIR", std::string ("/tmp"));
    // An absolute variable wins and loses its trailing slashes, though a lone "/" survives as the
    // root. A relative or empty value is ignored in favour of HOME. With neither, data and state
    // give no folder, and the product folder is then empty too, not "/Quorvel" at the root.
    const Case cases[] = {
        {UserFolder::data, "XDG_DATA_HOME", "/xdg/data//", "/home/u", "/xdg/data", "/xdg/data/Quorvel"},
        {UserFolder::data, "XDG_DATA_HOME", "relative/ignored", "/home/u/", "/home/u/.local/share",
         "/home/u/.local/share/Quorvel"},
        {UserFolder::data, "XDG_DATA_HOME", std::nullopt, "/", "/.local/share", "/.local/share/Quorvel"},
        {UserFolder::data, "XDG_DATA_HOME", "/", std::nullopt, "/", "/Quorvel"},
        {UserFolder::data, "XDG_DATA_HOME", std::nullopt, std::nullopt, "", ""},
        {UserFolder::data, "XDG_DATA_HOME", "", "", "", ""},
        {UserFolder::state, "XDG_STATE_HOME", "/xdg/state/", "/home/u", "/xdg/state", "/xdg/state/Quorvel"},
        {UserFolder::state, "XDG_STATE_HOME", "", "/home/u", "/home/u/.local/state", "/home/u/.local/state/Quorvel"},
        {UserFolder::state, "XDG_STATE_HOME", std::nullopt, std::nullopt, "", ""},
        {UserFolder::runtime, "XDG_RUNTIME_DIR", "/run/user/4242/", "/home/u", "/run/user/4242",
         "/run/user/4242/Quorvel"},
        // Without a runtime folder the private one is the product's already.
        {UserFolder::runtime, "XDG_RUNTIME_DIR", "relative", "/home/u", privateRuntimeFolder(), privateRuntimeFolder()},
        {UserFolder::runtime, "XDG_RUNTIME_DIR", std::nullopt, std::nullopt, privateRuntimeFolder(),
         privateRuntimeFolder()},
    };
    for (const auto& c : cases)
    {
        ScopedEnvironment variable (c.variable, c.value);
        ScopedEnvironment home ("HOME", c.home);
        // Names the environment in the failure message, since all rows share the same two checks.
        const auto described = std::string (c.variable) + " " + c.value.value_or ("unset") + ", HOME "
            + c.home.value_or ("unset");
        EXPECT_EQ (GetUserFolder (c.kind), c.folder) << described;
        EXPECT_EQ (GetProductUserFolder (c.kind), c.productFolder) << described;
    }
}

} // namespace
