#include "ProgramRunner.h"

#include "ShellWords.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Quorvel
{
namespace Platform
{
namespace
{
/** Closes a descriptor once, whatever path leaves the scope. */
class Descriptor
{
public:
    explicit Descriptor (int fd = -1)
        : mFd (fd)
    {
    }
    ~Descriptor() { reset(); }
    int get() const { return mFd; }
    void reset (int fd = -1)
    {
        if (mFd >= 0)
            ::close (mFd);
        mFd = fd;
    }

    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

private:
    int mFd;
};

/** posix_spawn's file actions, destroyed with the scope. */
class FileActions
{
public:
    FileActions() { mValid = ::posix_spawn_file_actions_init (&mActions) == 0; }
    ~FileActions()
    {
        if (mValid)
            ::posix_spawn_file_actions_destroy (&mActions);
    }
    bool valid() const { return mValid; }
    posix_spawn_file_actions_t* get() { return &mActions; }

    FileActions (const FileActions&) = delete;
    FileActions& operator= (const FileActions&) = delete;

private:
    posix_spawn_file_actions_t mActions{};
    bool mValid = false;
};

/** posix_spawn's attributes: the program starts with every signal at its
    default action and none blocked, whatever the caller ignores or blocks
    (an ignored SIGPIPE would otherwise stay ignored across exec). */
class SpawnAttributes
{
public:
    SpawnAttributes()
    {
        mValid = ::posix_spawnattr_init (&mAttributes) == 0;
        if (! mValid)
            return;
        // Handled signals are reset by exec anyway; ignored ones are not.
        sigset_t reset, none;
        sigemptyset (&reset);
        for (const int signal : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2,
                                 SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ})
            sigaddset (&reset, signal);
        sigemptyset (&none);
        ::posix_spawnattr_setsigdefault (&mAttributes, &reset);
        ::posix_spawnattr_setsigmask (&mAttributes, &none);
        ::posix_spawnattr_setflags (&mAttributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes()
    {
        if (mValid)
            ::posix_spawnattr_destroy (&mAttributes);
    }
    bool valid() const { return mValid; }
    posix_spawnattr_t* get() { return &mAttributes; }

    SpawnAttributes (const SpawnAttributes&) = delete;
    SpawnAttributes& operator= (const SpawnAttributes&) = delete;

private:
    posix_spawnattr_t mAttributes{};
    bool mValid = false;
};

int statusFromWait (int status)
{
    if (WIFEXITED (status))
        return WEXITSTATUS (status);
    if (WIFSIGNALED (status))
        return 128 + WTERMSIG (status);
    return -1;
}

std::string systemError (const char* what, int code)
{
    return std::string (what) + ": " + std::strerror (code);
}
} // namespace

ProgramResult ProgramRunner::Run (const std::vector<std::string>& arguments, Output output)
{
    ProgramResult result;
    if (arguments.empty() || arguments.front().empty())
    {
        result.error = "no program to run";
        return result;
    }

    // The pipe is close-on-exec, so programs other threads start at the same
    // time never inherit it and cannot hold its write end open.
    Descriptor readEnd, writeEnd;
    if (output == Output::capture)
    {
        int fds[2];
        if (::pipe2 (fds, O_CLOEXEC) != 0)
        {
            result.error = systemError ("cannot make a pipe", errno);
            return result;
        }
        readEnd.reset (fds[0]);
        writeEnd.reset (fds[1]);
    }

    FileActions actions;
    SpawnAttributes attributes;
    if (! actions.valid() || ! attributes.valid())
    {
        result.error = "cannot prepare the program's files";
        return result;
    }

    ::posix_spawn_file_actions_addopen (actions.get(), 0, "/dev/null", O_RDONLY, 0);
    if (output == Output::capture)
    {
        ::posix_spawn_file_actions_adddup2 (actions.get(), writeEnd.get(), 1);
        ::posix_spawn_file_actions_adddup2 (actions.get(), writeEnd.get(), 2);
    }
    else
    {
        ::posix_spawn_file_actions_addopen (actions.get(), 1, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_adddup2 (actions.get(), 1, 2);
    }

    std::vector<char*> argv;
    argv.reserve (arguments.size() + 1);
    for (const auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.c_str()));
    argv.push_back (nullptr);

    pid_t pid = -1;
    const bool searchPath = arguments.front().find ('/') == std::string::npos;
    const int spawnError = searchPath ? ::posix_spawnp (&pid, argv[0], actions.get(), attributes.get(), argv.data(), environ)
                                      : ::posix_spawn (&pid, argv[0], actions.get(), attributes.get(), argv.data(), environ);
    if (spawnError != 0)
    {
        result.error = systemError (("cannot start " + arguments.front()).c_str(), spawnError);
        return result;
    }
    result.started = true;

    if (output == Output::capture)
    {
        writeEnd.reset();
        char buffer[4096];
        for (;;)
        {
            const ssize_t count = ::read (readEnd.get(), buffer, sizeof (buffer));
            if (count > 0)
            {
                const auto room = kMaxCapturedBytes - result.output.size();
                result.output.append (buffer, std::min<std::size_t> (room, static_cast<std::size_t> (count)));
            }
            else if (count == 0 || errno != EINTR)
                break;
        }
    }

    int status = 0;
    pid_t waited;
    do
        waited = ::waitpid (pid, &status, 0);
    while (waited < 0 && errno == EINTR);

    if (waited != pid)
    {
        result.error = systemError ("cannot wait for the program", errno);
        return result;
    }
    result.exitStatus = statusFromWait (status);
    return result;
}

std::string ProgramRunner::Describe (const std::vector<std::string>& arguments)
{
    return ShellWords::Join (arguments);
}

} // namespace Platform
} // namespace Quorvel
