/*
 * Gives the IPC tests a server to talk to: either a scripted one inside the test process or a
 * spawned helper program. The scripted peer listens in its constructor and serves its clients from
 * one thread, which polls a stop pipe, the listening socket and the connections. The destructor
 * writes to that pipe, joins the thread and then closes the descriptors. The helper is spawned and
 * probed by connecting until it answers or exits, and its exit status is kept for later calls.
 */
#include "IpcTestSupport.h"

#include "TestSupport/WaitUntil.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Quorvel
{
namespace IPC
{
namespace Testing
{
namespace
{
sockaddr_un addressOf (const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and at most size - 1 bytes are copied, so the path stays
    // terminated; a longer one is cut, which is why FakePeer checks the length first.
    std::strncpy (address.sun_path, path.c_str(), sizeof (address.sun_path) - 1);
    return address;
}

// Returns a connected descriptor that the caller must close, or -1, which covers both a missing
// socket file and a leftover one that nobody listens on.
int connectTo (const std::string& path)
{
    const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto address = addressOf (path);
    if (::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
    {
        ::close (fd);
        return -1;
    }
    return fd;
}
} // namespace

std::string replyBytes (const std::string& text)
{
    MessageFrame frame;
    frame.kind = MessageFrame::Kind::reply;
    frame.source = "fake";
    frame.message = text;
    return frame.Encode();
}

// The explicit length of 8 keeps the leading NUL; built from the bare literal, the string would
// end there and be empty.
const std::string FakePeer::kHangUp = std::string ("\0hang up", 8);

FakePeer::FakePeer (const std::string& socketPath, Behaviour behaviour)
    : mPath (socketPath)
    , mBehaviour (std::move (behaviour))
{
    if (mPath.size() >= sizeof (sockaddr_un::sun_path))
        throw std::runtime_error ("socket path too long for the fake peer: " + mPath);
    mListenFd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto address = addressOf (mPath);
    if (::bind (mListenFd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0
        || ::listen (mListenFd, 8) != 0 || ::pipe2 (mStopPipe, O_CLOEXEC) != 0)
        throw std::runtime_error ("the fake peer cannot listen on " + mPath);
    struct stat info
    {
    };
    // Remembered so that the destructor can tell this socket file from another one created later
    // at the same path.
    if (::lstat (mPath.c_str(), &info) == 0)
        mSocketInode = info.st_ino;
    // Started last, because run() uses the listening socket and the stop pipe from its first poll.
    mThread = std::thread ([this]
                           { run(); });
}

FakePeer::~FakePeer()
{
    ::write (mStopPipe[1], "x", 1);
    // The thread must end before the descriptors it polls are closed; a behaviour call in progress
    // finishes first.
    mThread.join();
    ::close (mStopPipe[0]);
    ::close (mStopPipe[1]);
    ::close (mListenFd);

    // Only its own socket: a helper may have taken the path over meanwhile.
    struct stat info
    {
    };
    if (::lstat (mPath.c_str(), &info) == 0 && info.st_ino == mSocketInode)
        ::unlink (mPath.c_str());
}

std::vector<MessageFrame> FakePeer::received() const
{
    std::lock_guard<std::mutex> lock (mMutex);
    return mReceived;
}

int FakePeer::count (const std::string& text) const
{
    int n = 0;
    // Walks the copy that received() returns, so the lock isn't held while counting.
    for (const auto& frame : received())
        n += frame.kind == MessageFrame::Kind::request && frame.message == text ? 1 : 0;
    return n;
}

void FakePeer::run()
{
    std::vector<int> clients;
    for (;;)
    {
        // Rebuilt each round with fixed places: 0 is the stop pipe, 1 the listening socket, and
        // clients start at 2.
        std::vector<pollfd> waiting = {{mStopPipe[0], POLLIN, 0}, {mListenFd, POLLIN, 0}};
        for (const int fd : clients)
            waiting.push_back ({fd, POLLIN, 0});
        if (::poll (waiting.data(), waiting.size(), -1) < 0)
            continue;

        if (waiting[0].revents != 0)
            break;
        if ((waiting[1].revents & POLLIN) != 0)
        {
            const int fd = ::accept4 (mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
            {
                clients.push_back (fd);
                ++mConnections;
            }
        }
        // Iterates over the polled snapshot, so erasing from clients is harmless here, and a
        // connection accepted just above waits for the next round.
        for (std::size_t i = 2; i < waiting.size(); ++i)
        {
            if (waiting[i].revents == 0)
                continue;
            const int fd = waiting[i].fd;
            MessageFrame frame;
            // A closed connection and a malformed frame are treated alike: the connection is
            // dropped and nothing is recorded.
            if (MessageFrame::ReadFrom (fd, frame) != MessageFrame::ReadResult::frame)
            {
                ::close (fd);
                clients.erase (std::find (clients.begin(), clients.end(), fd));
                continue;
            }
            {
                // Recorded before the answer goes out, so a client that has its reply will find
                // its request in received(). The lock ends before the behaviour runs, which may
                // therefore call received() or count() itself.
                std::lock_guard<std::mutex> lock (mMutex);
                mReceived.push_back (frame);
            }
            if (frame.kind != MessageFrame::Kind::request)
                continue;
            const auto answer = mBehaviour (frame);
            // An empty optional compares unequal to kHangUp and also fails the next test, so the
            // request stays unanswered on an open connection.
            if (answer == kHangUp)
            {
                ::close (fd);
                clients.erase (std::find (clients.begin(), clients.end(), fd));
            }
            else if (answer)
            {
                ::send (fd, answer->data(), answer->size(), MSG_NOSIGNAL);
            }
        }
    }
    for (const int fd : clients)
        ::close (fd);
}

HelperProcess::HelperProcess (const std::string& socketPath, const std::vector<std::string>& extraArguments)
{
    std::vector<std::string> arguments = {TF_HELPER_PROGRAM, "--socket", socketPath, "--idle-exit", "60"};
    arguments.insert (arguments.end(), extraArguments.begin(), extraArguments.end());
    // These pointers refer into the strings of arguments, which must not change until the spawn is
    // done.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);

    if (::posix_spawn (&mPid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    {
        // The exit status stays kRunning here, which wait() reports as -1.
        mPid = -1;
        return;
    }
    // Waits until the socket accepts a client, or the helper has ended; the
    // deadline only bounds a helper that hangs, so a busy machine never meets it.
    TestSupport::waitUntil ([&]
                            {
        mStarted = isListening (socketPath);
        int status = 0;
        if (! mStarted && ::waitpid (mPid, &status, WNOHANG) == mPid)
        {
            // An exit code of 3 is kept as 3, while death by a signal becomes -1. The process has
            // been reaped by now, so mPid is cleared to keep the destructor from signalling a
            // reused id.
            mExitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
            mPid = -1;
        }
        return mStarted || mExitStatus != kRunning; });
}

HelperProcess::~HelperProcess()
{
    if (mPid > 0)
    {
        ::kill (mPid, SIGTERM);
        wait();
    }
}

int HelperProcess::wait()
{
    // Nothing is left to reap: repeated calls get the stored status, and a helper that never
    // started gives -1.
    if (mPid <= 0)
        return mExitStatus == kRunning ? -1 : mExitStatus;
    int status = 0;
    const pid_t waited = ::waitpid (mPid, &status, 0);
    mPid = -1;
    mExitStatus = waited > 0 && WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return mExitStatus;
}

bool isListening (const std::string& socketPath)
{
    const int fd = connectTo (socketPath);
    if (fd < 0)
        return false;
    ::close (fd);
    return true;
}

void endServiceAt (const std::string& socketPath)
{
    const int fd = connectTo (socketPath);
    if (fd < 0)
        return;
    ucred peer{};
    socklen_t size = sizeof (peer);
    // The credentials name the process that called listen. Ids 0 and 1 are excluded because kill
    // with 0 would signal the caller's whole process group and 1 is init; the own id is excluded
    // because a FakePeer listens inside the test itself.
    if (::getsockopt (fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 1 && peer.pid != ::getpid())
        ::kill (peer.pid, SIGTERM);
    ::close (fd);
}

} // namespace Testing
} // namespace IPC
} // namespace Quorvel
