#include "HelperTool.h"

#include "IPCClient.h"
#include "MainBundle.h"
#include "PlistReader.h"
#include "ProgramRunner.h"
#include "ServiceLocation.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace Quorvel
{
namespace IPC
{
namespace
{
constexpr const char* kClientName = "updater";
constexpr int kTries = 5;
constexpr auto kPause = std::chrono::milliseconds (100);

// Sends the request until it gets through or the tries are spent; the pause
// follows every try, the successful one too. Only for requests that may be
// repeated without harm.
IPCErrorCode sendWithRetries (IPCClient& client, const std::string& request, std::string& reply)
{
    IPCErrorCode result (kIPCUnknownError);
    for (int tries = 0; result && tries < kTries; ++tries)
    {
        result = client.SyncSendWithReply (request, reply, true);
        std::this_thread::sleep_for (kPause);
    }
    return result;
}

// A command is tried again only while it provably never reached the helper.
// Once any of it went out the helper may be running it, and a second copy
// would run the installer twice: a lost reply is then the answer.
IPCErrorCode sendOnce (IPCClient& client, const std::string& request, std::string& reply)
{
    IPCErrorCode result (kIPCUnknownError);
    for (int tries = 0; result && tries < kTries; ++tries)
    {
        result = client.SyncSendWithReply (request, reply, true);
        std::this_thread::sleep_for (kPause);
        if (client.WasLastRequestSent())
            break;
    }
    return result;
}
} // namespace

HelperToolSettings HelperToolSettings::Default()
{
    HelperToolSettings settings;
    const auto folder = MainBundle::GetFolder();
    settings.executable = (std::filesystem::path (folder) / kExecutableName).string();
    settings.description = (std::filesystem::path (folder) / (std::string (kHelperName) + "-Info.plist")).string();
    return settings;
}

HelperTool::HelperTool (HelperToolSettings settings)
    : mSettings (std::move (settings))
{
}

bool HelperTool::NeedToVelantor() const
{
    std::string reply;
    {
        IPCClient client (kClientName, kHelperName, static_cast<std::uint32_t> (mSettings.versionTimeout.count()), true,
                          true, mSettings.serviceFolder);
        if (sendWithRetries (client, "GETVERSION", reply))
            return true;
    }

    std::error_code error;
    if (mSettings.description.empty() || ! std::filesystem::is_regular_file (mSettings.description, error))
        return true;

    const PlistReader description (mSettings.description);
    const std::string shipped = description.HasDictionary() ? description.GetBundleVersion() : std::string();
    return shipped != reply;
}

bool HelperTool::Velantor() const
{
    std::error_code error;
    if (mSettings.executable.empty() || ! std::filesystem::is_regular_file (mSettings.executable, error))
        return false;

    std::vector<std::string> arguments = {mSettings.executable, "--daemon", "--socket",
                                          ServiceLocation::GetSocketPath (mSettings.serviceFolder, kHelperName),
                                          "--idle-exit", std::to_string (mSettings.idleExit.count())};
    if (! mSettings.logFile.empty())
    {
        arguments.push_back ("--log");
        arguments.push_back (mSettings.logFile);
    }
    // The helper's service process outlives this call; it must not hold a
    // capture pipe open.
    if (! Platform::ProgramRunner::Run (arguments, Platform::ProgramRunner::Output::discard).succeeded())
        return false;
    return WaitUntilAnswering();
}

bool HelperTool::WaitUntilAnswering() const
{
    // A machine under load may take a while to schedule a process that has
    // just started: the wait is for an answer, bounded by time, not a number
    // of short tries.
    const auto deadline = std::chrono::steady_clock::now() + mSettings.startDeadline;
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        IPCClient client (kClientName, kHelperName, static_cast<std::uint32_t> (left.count()), true, true,
                          mSettings.serviceFolder);
        std::string reply;
        if (! client.SyncSendWithReply ("GETVERSION", reply, true))
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

bool HelperTool::ExecuteWithPriviledges (const std::string& commandLine) const
{
    if (NeedToVelantor() && ! Velantor())
        return false;

    IPCClient client (kClientName, kHelperName, 0, true, true, mSettings.serviceFolder);
    std::string reply;
    const auto result = sendOnce (client, "run " + commandLine, reply);
    return ! result && reply == "ok";
}

} // namespace IPC
} // namespace Quorvel
