#include "TestSupport/ChildProcess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Quorvel
{
namespace TestSupport
{
namespace
{
std::string readAll (int fd)
{
    std::string text;
    char buffer[4096];
    for (;;)
    {
        const auto n = ::read (fd, buffer, sizeof (buffer));
        if (n > 0)
            text.append (buffer, static_cast<std::size_t> (n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    return text;
}

ChildResult finish (pid_t pid, int readEnd)
{
    ChildResult result;
    result.output = readAll (readEnd);
    ::close (readEnd);

    int status = 0;
    while (::waitpid (pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (WIFEXITED (status))
        result.exitCode = WEXITSTATUS (status);
    else if (WIFSIGNALED (status))
        result.signal = WTERMSIG (status);
    return result;
}

/** Points standard output and standard error of the calling (child) process at fd. */
void redirectOutputTo (int fd)
{
    std::fflush (stdout);
    std::fflush (stderr);
    ::dup2 (fd, STDOUT_FILENO);
    ::dup2 (fd, STDERR_FILENO);
}

/** A fork whose child writes into a pipe: pid is 0 in the child (which holds
    writeEnd), the child's id in the parent (which holds readEnd), or -1 with
    the reason in error when the pipe or the fork failed. */
struct ForkedChild
{
    pid_t pid = -1;
    int readEnd = -1;
    int writeEnd = -1;
    std::string error;
};

ForkedChild forkWithOutputPipe()
{
    ForkedChild child;
    int pipeEnds[2];
    if (::pipe (pipeEnds) != 0)
    {
        child.error = std::string ("pipe failed: ") + std::strerror (errno);
        return child;
    }

    // Unflushed text would otherwise be written twice, once by each process.
    std::cout.flush();
    std::cerr.flush();
    child.pid = ::fork();
    if (child.pid < 0)
    {
        child.error = std::string ("fork failed: ") + std::strerror (errno);
        ::close (pipeEnds[0]);
        ::close (pipeEnds[1]);
    }
    else if (child.pid == 0)
    {
        ::close (pipeEnds[0]);
        child.writeEnd = pipeEnds[1];
    }
    else
    {
        ::close (pipeEnds[1]);
        child.readEnd = pipeEnds[0];
    }
    return child;
}
} // namespace

std::string ChildResult::describe() const
{
    std::string text = signal != 0 ? "signal " + std::to_string (signal) + " (" + ::strsignal (signal) + ")"
                                   : "exit code " + std::to_string (exitCode);
    return text + "\n" + output;
}

ChildResult RunInChildProcess (const std::function<int()>& body)
{
    const ForkedChild child = forkWithOutputPipe();
    if (child.pid < 0)
        return {-1, 0, child.error};

    if (child.pid == 0)
    {
        redirectOutputTo (child.writeEnd);
        int code = 1;
        try
        {
            code = body();
        }
        catch (const std::exception& e)
        {
            std::cerr << "exception: " << e.what() << std::endl;
        }
        catch (...)
        {
            std::cerr << "unknown exception" << std::endl;
        }
        std::cout.flush();
        std::cerr.flush();
        std::fflush (nullptr);
        // The test runner's exit handlers belong to the parent.
        ::_exit (code);
    }

    return finish (child.pid, child.readEnd);
}

ChildResult RunProgram (const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment)
{
    if (arguments.empty())
        return {-1, 0, "no program to run"};

    // Everything the child needs is built before fork: only exec-safe calls after it.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string variable = *entry;
        const auto name = variable.substr (0, variable.find ('='));
        if (environment.count (name) == 0)
            variables.push_back (variable);
    }
    for (const auto& [name, value] : environment)
        if (! value.empty())
            variables.push_back (name + "=" + value);

    std::vector<char*> argv, envp;
    for (const auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.c_str()));
    argv.push_back (nullptr);
    for (const auto& variable : variables)
        envp.push_back (const_cast<char*> (variable.c_str()));
    envp.push_back (nullptr);

    const ForkedChild child = forkWithOutputPipe();
    if (child.pid < 0)
        return {-1, 0, child.error};

    if (child.pid == 0)
    {
        ::dup2 (child.writeEnd, STDOUT_FILENO);
        ::dup2 (child.writeEnd, STDERR_FILENO);
        ::execve (argv[0], argv.data(), envp.data());
        const char message[] = "exec failed\n";
        [[maybe_unused]] const auto written = ::write (STDERR_FILENO, message, sizeof (message) - 1);
        ::_exit (127);
    }

    return finish (child.pid, child.readEnd);
}

} // namespace TestSupport
} // namespace Quorvel
