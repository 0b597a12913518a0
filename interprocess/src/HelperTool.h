#pragma once

#include <chrono>
#include <string>

namespace Quorvel
{
namespace IPC
{
/** Where the update helper tool and its description are, and where it listens. */
struct HelperToolSettings
{
    /** The helper program that Velantor() starts. */
    std::string executable;

    /** The shipped helper's description (a property list whose bundle version
        is the version the running helper must answer). */
    std::string description;

    /** The folder of the helper's socket; empty means ServiceLocation::DefaultFolder(). */
    std::string serviceFolder;

    /** A file the started helper appends its log to; empty for none. */
    std::string logFile;

    /** The started helper ends after this long without a client. */
    std::chrono::seconds idleExit{600};

    /** How long a helper just started may take to answer its first request. */
    std::chrono::milliseconds startDeadline{15000};

    /** How long each of the version check's tries waits for a running
        helper's answer before the helper counts as missing. */
    std::chrono::milliseconds versionTimeout{30};

    /** Name of the helper program beside the updater's executable. */
    static constexpr const char* kExecutableName = "tf-update-helper";

    /** The helper program beside the running executable, its description
        kHelperName + "-Info.plist" beside the helper program, the default
        service folder and no log file. */
    static HelperToolSettings Default();
};

/** The updater's side of the helper tool: checks that the running helper is
    the one shipped with the updater, (re)starts it, and has it run install
    commands. Each operation opens its own short-lived connection; no
    operation writes a log line, failures are reported as results.

    The helper runs as the user who starts it: the commands it runs have that
    user's rights, no more.
*/
class HelperTool
{
public:
    explicit HelperTool (HelperToolSettings settings = HelperToolSettings::Default());

    /** True when the helper must be (re)started: it does not answer "GETVERSION"
        within 5 tries (each waiting the settings' version time-out, 30 ms;
        100 ms apart), the shipped description is missing or unreadable, or the
        answer differs from the description's normalised bundle version by a
        single byte. */
    bool NeedToVelantor() const;

    /** Starts the shipped helper as a service of the current user, replacing
        the socket of any earlier one, and returns once it answers. False when
        the program is missing, could not start listening, or gave no answer
        within the settings' start deadline. */
    bool Velantor() const;

    /** Has the helper run one command line, every path in it quoted as one
        shell word (ShellWords::Quote). Restarts the helper first when
        NeedToVelantor(), failing when that restart fails. Sends "run " and the
        line, waiting without limit for the command to end; true only when the
        reply is exactly "ok". The request is tried again (5 tries, 100 ms
        apart) only while the connection failed before any of it was written:
        once it went out, a lost reply or any reply but "ok" is a failure, and
        the command is never sent a second time. */
    bool ExecuteWithPriviledges (const std::string& commandLine) const;

    /** True once the helper answers "GETVERSION", asked again until the
        settings' start deadline has passed. */
    bool WaitUntilAnswering() const;

    const HelperToolSettings& GetSettings() const { return mSettings; }

private:
    HelperToolSettings mSettings;
};

} // namespace IPC
} // namespace Quorvel
