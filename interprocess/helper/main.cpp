// The update helper tool: a small service of the user that answers the
// updater's version question and runs its install commands. It never gains
// rights: it refuses to start with set-user or set-group ids and forbids
// itself and the programs it starts from acquiring new ones.

#include "HelperServer.h"
#include "ServiceLocation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#ifndef TF_HELPER_VERSION
#error TF_HELPER_VERSION must name the version of the helper
#endif

namespace
{
int usage()
{
    std::cerr << "Usage: tf-update-helper [--socket PATH] [--daemon] [--idle-exit SECONDS] [--log FILE]\n";
    return 2;
}

bool redirect (int target, const char* path, int flags)
{
    const int fd = ::open (path, flags | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool done = ::dup2 (fd, target) >= 0;
    ::close (fd);
    return done;
}
} // namespace

int main (int argc, char** argv)
{
    if (::getuid() != ::geteuid() || ::getgid() != ::getegid())
    {
        std::cerr << "tf-update-helper: refusing to run with set-user or set-group ids\n";
        return 2;
    }
    ::prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    std::signal (SIGPIPE, SIG_IGN);

    using namespace Quorvel::IPC;
    HelperServer::Options options;
    options.version = TF_HELPER_VERSION;
    bool daemon = false;
    std::string logFile;

    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--socket" && hasValue)
            options.socketPath = argv[++i];
        else if (argument == "--log" && hasValue)
            logFile = argv[++i];
        else if (argument == "--idle-exit" && hasValue)
        {
            char* end = nullptr;
            const long seconds = std::strtol (argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || seconds < 0)
                return usage();
            options.idleExit = std::chrono::seconds (seconds);
        }
        else if (argument == "--daemon")
            daemon = true;
        else
            return usage();
    }
    if (options.socketPath.empty())
        options.socketPath = ServiceLocation::GetSocketPath ({}, kHelperName);

    HelperServer server (options);
    std::string error;

    if (daemon)
    {
        // The starter waits for this process, which ends once the service
        // listens (status 0) or has failed to (status 1). The service itself
        // goes on in a child of its own session, which is the process that
        // listens, so clients see its id in the socket's peer credentials.
        int ready[2];
        if (::pipe2 (ready, O_CLOEXEC) != 0)
            return 1;
        std::cout.flush();
        const pid_t child = ::fork();
        if (child < 0)
        {
            std::cerr << "tf-update-helper: cannot fork: " << std::strerror (errno) << "\n";
            return 1;
        }
        if (child > 0)
        {
            ::close (ready[1]);
            char byte = 0;
            ssize_t count;
            do
                count = ::read (ready[0], &byte, 1);
            while (count < 0 && errno == EINTR);
            ::_exit (count == 1 ? 0 : 1);
        }

        ::close (ready[0]);
        ::setsid();
        if (! server.Listen (error))
        {
            std::cerr << "tf-update-helper: " << error << "\n";
            ::_exit (1);
        }
        redirect (0, "/dev/null", O_RDONLY);
        const char* log = logFile.empty() ? "/dev/null" : logFile.c_str();
        if (! redirect (1, log, O_WRONLY | O_CREAT | O_APPEND))
            redirect (1, "/dev/null", O_WRONLY);
        ::dup2 (1, 2);
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (ready[1], &byte, 1);
        ::close (ready[1]);
    }
    else
    {
        if (! server.Listen (error))
        {
            std::cerr << "tf-update-helper: " << error << "\n";
            return 1;
        }
        if (! logFile.empty() && redirect (2, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND))
            ::dup2 (2, 1);
    }

    server.Serve();
    return 0;
}
