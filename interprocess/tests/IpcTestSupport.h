#pragma once

#include "MessageFrame.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace Quorvel
{
namespace IPC
{
namespace Testing
{
/** The bytes of a reply frame holding text. */
std::string replyBytes (const std::string& text);

/** A scripted service on a socket: answers each request with the bytes its
    behaviour returns (a reply frame, garbage, anything), or not at all when
    the behaviour returns nothing, or closes the connection without a word
    when it returns kHangUp (a server that died holding the request, and was
    started again for the next client). Records every frame it receives. */
class FakePeer
{
public:
    using Behaviour = std::function<std::optional<std::string> (const MessageFrame& request)>;

    /** The behaviour's answer that closes the connection instead. */
    static const std::string kHangUp;

    FakePeer (const std::string& socketPath, Behaviour behaviour);
    ~FakePeer();

    /** Frames received so far, of every kind. */
    std::vector<MessageFrame> received() const;

    /** Requests received so far whose message is text. */
    int count (const std::string& text) const;

    /** Connections accepted so far. */
    int connections() const { return mConnections.load(); }

    FakePeer (const FakePeer&) = delete;
    FakePeer& operator= (const FakePeer&) = delete;

private:
    void run();

    const std::string mPath;
    const Behaviour mBehaviour;
    int mListenFd = -1;
    ino_t mSocketInode = 0;
    int mStopPipe[2] = {-1, -1};
    std::atomic<int> mConnections{0};
    mutable std::mutex mMutex;
    std::vector<MessageFrame> mReceived;
    std::thread mThread;
};

/** The real helper program, started by the test in the foreground on a
    socket and ended with the test. */
class HelperProcess
{
public:
    /** Starts the helper with the arguments and waits until its socket
        accepts clients; started() tells whether it did. */
    HelperProcess (const std::string& socketPath, const std::vector<std::string>& extraArguments = {});
    ~HelperProcess();

    bool started() const { return mStarted; }

    /** Waits for the helper to end on its own; its exit status, or -1. */
    int wait();

    HelperProcess (const HelperProcess&) = delete;
    HelperProcess& operator= (const HelperProcess&) = delete;

private:
    static constexpr int kRunning = -2;
    pid_t mPid = -1;
    bool mStarted = false;
    int mExitStatus = kRunning;
};

/** True when a client can connect to the socket now. */
bool isListening (const std::string& socketPath);

/** Ends the process serving the socket (found through its peer credentials);
    for helpers that were started as a service rather than by the test. */
void endServiceAt (const std::string& socketPath);

} // namespace Testing
} // namespace IPC
} // namespace Quorvel
