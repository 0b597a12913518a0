#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include <sys/types.h>

namespace Quorvel
{
namespace IPC
{
/** The update helper tool's service: listens on its socket and answers
    requests of clients of the same user.

    Requests: "GETVERSION" is answered with the helper's version; "run " and a
    command line runs that command and is answered "ok" when it ended with
    status 0. The command line is split into words as a POSIX shell would
    split plain words (ShellWords) and the program is started from that
    argument vector; a line that would need a shell to expand or interpret
    anything is refused, never handed to one. Anything else gets an answer
    starting with "error: ".

    The helper runs with the rights of the user who started it. A peer of
    another user is disconnected before it is read.
*/
class HelperServer
{
public:
    struct Options
    {
        std::string socketPath; ///< where to listen; its folder is made private when missing
        std::string version; ///< the answer to "GETVERSION"
        std::chrono::seconds idleExit{600}; ///< Serve returns after this long without a client; 0 never
    };

    explicit HelperServer (Options options);

    /** Stops listening and removes the socket, unless another helper has
        replaced it meanwhile. */
    ~HelperServer();

    /** Binds the socket (replacing a stale socket of an earlier helper, but no
        other kind of file) and listens. False with the reason in error. */
    bool Listen (std::string& error);

    /** Accepts and serves clients, each on its own thread, until the idle time
        has passed with no client connected. */
    void Serve();

    /** The answer to one request. */
    static std::string Answer (const std::string& request, const std::string& version);

    HelperServer (const HelperServer&) = delete;
    HelperServer& operator= (const HelperServer&) = delete;

private:
    void ServeClient (int clientFd);

    const Options mOptions;
    int mListenFd = -1;
    dev_t mSocketDevice = 0;
    ino_t mSocketInode = 0;
    std::atomic<int> mActiveClients{0};
    std::atomic<std::int64_t> mLastActivity{0};
};

} // namespace IPC
} // namespace Quorvel
