/*
 * Serves text requests over a Unix socket: a version question and commands to run. Listen must
 * succeed before Serve, which accepts clients on the calling thread and gives each one a detached
 * thread running ServeClient. That thread reads frames, passes each request to Answer and writes
 * the reply back. The threads and the accept loop share the count of active clients and the time
 * of the last activity, from which Serve decides when it has been idle long enough to return.
 */
#include "HelperServer.h"

#include "MessageFrame.h"
#include "ProgramRunner.h"
#include "ServiceLocation.h"
#include "ShellWords.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Quorvel
{
namespace IPC
{
namespace
{
constexpr int kMaxClients = 16;
// The trailing space is part of the prefix, so "running" is not taken for a command.
constexpr const char* kRunPrefix = "run ";

// Uses the steady clock, so a change of the system time neither triggers nor delays the idle exit.
std::int64_t nowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds> (
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One line on standard error (the helper's log), whole even when several
// client threads write at once.
template <class... Pieces>
void logLine (const Pieces&... pieces)
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock (mutex);
    std::cerr << "tf-update-helper: ";
    (std::cerr << ... << pieces) << std::endl;
}
} // namespace

HelperServer::HelperServer (Options options)
    : mOptions (std::move (options))
{
}

HelperServer::~HelperServer()
{
    if (mListenFd < 0)
        return;
    ::close (mListenFd);

    struct stat info
    {
    };
    // The path is removed only if it still leads to the socket this object bound. A later helper
    // may have put its own there, with another inode, and that one must stay.
    if (::lstat (mOptions.socketPath.c_str(), &info) == 0 && info.st_dev == mSocketDevice
        && info.st_ino == mSocketInode)
        ::unlink (mOptions.socketPath.c_str());
}

bool HelperServer::Listen (std::string& error)
{
    const auto& path = mOptions.socketPath;
    // Has to come before the copy into sun_path below, which does not check the length itself.
    if (! ServiceLocation::FitsSocketAddress (path))
    {
        error = "the socket path is too long: " + path;
        return false;
    }
    if (! ServiceLocation::PrepareFolder (std::filesystem::path (path).parent_path().string(), error))
        return false;

    struct stat existing
    {
    };
    // lstat looks at the entry itself, so a symbolic link counts as something other than a socket
    // and is left in place, even if it points to one.
    if (::lstat (path.c_str(), &existing) == 0)
    {
        if (! S_ISSOCK (existing.st_mode))
        {
            error = path + " exists and is not a socket";
            return false;
        }
        ::unlink (path.c_str()); // an earlier helper's socket: this helper takes its place
    }

    mListenFd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mListenFd < 0)
    {
        error = std::string ("cannot make a socket: ") + std::strerror (errno);
        return false;
    }

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The extra byte copies the terminating zero.
    std::memcpy (address.sun_path, path.c_str(), path.size() + 1);

    // Only the user may connect; the peer check below holds in any case.
    const mode_t previousMask = ::umask (0077);
    const int bound = ::bind (mListenFd, reinterpret_cast<const sockaddr*> (&address), sizeof (address));
    // Saved at once, as later calls may change errno before the message is made.
    const int bindError = errno;
    ::umask (previousMask);
    if (bound != 0 || ::listen (mListenFd, 16) != 0)
    {
        error = "cannot listen on " + path + ": " + std::strerror (bound != 0 ? bindError : errno);
        ::close (mListenFd);
        // Makes Serve return immediately and the destructor skip its cleanup.
        mListenFd = -1;
        return false;
    }

    struct stat info
    {
    };
    if (::lstat (path.c_str(), &info) == 0)
    {
        // Remembered for the destructor's comparison.
        mSocketDevice = info.st_dev;
        mSocketInode = info.st_ino;
    }
    // Idle time counts from here, so a helper that no client ever contacts also ends.
    mLastActivity = nowMilliseconds();
    return true;
}

void HelperServer::Serve()
{
    if (mListenFd < 0)
        return;

    for (;;)
    {
        pollfd waiting{mListenFd, POLLIN, 0};
        // Wakes four times a second even without clients, so that the idle check below gets its
        // turn.
        const int ready = ::poll (&waiting, 1, 250);
        if (ready < 0 && errno != EINTR)
        {
            logLine ("cannot wait for clients: ", std::strerror (errno));
            return;
        }

        if (ready > 0 && (waiting.revents & POLLIN) != 0)
        {
            const int clientFd = ::accept4 (mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (clientFd >= 0)
            {
                mLastActivity = nowMilliseconds();
                // Only this thread raises the count, so the limit holds: with 15 active one more
                // is let in, with 16 the next is closed unanswered.
                if (mActiveClients.load() >= kMaxClients)
                {
                    logLine ("too many clients; one refused");
                    ::close (clientFd);
                }
                else
                {
                    // Counted before the thread starts; otherwise the idle check below could miss
                    // a client just accepted.
                    ++mActiveClients;
                    std::thread ([this, clientFd]
                                 { ServeClient (clientFd); })
                        .detach();
                }
            }
        }

        // An idle time of zero turns the exit off. With 30 seconds, the loop ends at the first
        // wake-up at least 30000 ms after the last activity, provided no client is connected.
        if (mOptions.idleExit.count() > 0 && mActiveClients.load() == 0
            && nowMilliseconds() - mLastActivity.load()
                >= std::chrono::duration_cast<std::chrono::milliseconds> (mOptions.idleExit).count())
            return;
    }
}

// Owns the descriptor and closes it on every path, then gives back the place that Serve counted.
void HelperServer::ServeClient (int clientFd)
{
    ucred peer{};
    socklen_t size = sizeof (peer);
    if (::getsockopt (clientFd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid())
    {
        logLine ("refused a client of another user (uid ", peer.uid, ")");
    }
    else
    {
        for (;;)
        {
            MessageFrame frame;
            const auto result = MessageFrame::ReadFrom (clientFd, frame);
            // A closed connection ends the loop silently; only a malformed message is logged.
            if (result != MessageFrame::ReadResult::frame)
            {
                if (result == MessageFrame::ReadResult::malformed)
                    logLine ("malformed message from process ", peer.pid, "; disconnected");
                break;
            }
            if (frame.kind != MessageFrame::Kind::request)
                continue; // nothing to answer; the helper acts on requests only

            MessageFrame reply;
            reply.kind = MessageFrame::Kind::reply;
            reply.source = ServiceLocation::GetServiceName (kHelperName);
            // A command runs on this client's thread, so its next request waits while other
            // clients are still served. The active count keeps the helper from idling out
            // meanwhile.
            reply.message = Answer (frame.message, mOptions.version);
            logLine ("'", frame.source, "' (process ", peer.pid, ") asked ", frame.message.substr (0, 200),
                     " -> ", reply.message);
            if (! reply.WriteTo (clientFd))
                break;
            mLastActivity = nowMilliseconds();
        }
    }

    ::close (clientFd);
    // Set before the count drops. The other way round, Serve could see no clients together with an
    // old time and exit at once.
    mLastActivity = nowMilliseconds();
    --mActiveClients;
}

std::string HelperServer::Answer (const std::string& request, const std::string& version)
{
    if (request == "GETVERSION")
        return version;

    if (request.compare (0, std::strlen (kRunPrefix), kRunPrefix) != 0)
        return "error: unknown request";

    std::vector<std::string> words;
    std::string error;
    // The line is split into words here and handed over as a list: "run /bin/echo hi" gives the
    // program /bin/echo and one argument.
    if (! Platform::ShellWords::Split (request.substr (std::strlen (kRunPrefix)), words, error))
        return "error: refused command line (" + error + ")";
    if (words.empty())
        return "error: empty command line";

    const auto result = Platform::ProgramRunner::Run (words);
    // The output goes to the log only, also when the command failed; the client gets just the
    // outcome.
    if (! result.output.empty())
        logLine ("output of ", words.front(), ":\n", result.output);
    // Checked before the exit status, which means nothing for a program that did not start.
    if (! result.started)
        return "error: " + result.error;
    if (result.exitStatus != 0)
        return "error: exit status " + std::to_string (result.exitStatus);
    return "ok";
}

} // namespace IPC
} // namespace Quorvel
