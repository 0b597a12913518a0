// The updater program's entry point: runs the application's message loop,
// then either hands the process over to the relaunch command line or ends.

#include "JUCEUpdaterApplication.h"
#include "Relaunch.h"

#include "CLog.h"

int main (int argc, char* argv[])
{
    using Quorvel::Updater::JUCEUpdaterApplication;
    using Quorvel::Updater::Relaunch;

    // What the caller handed over goes on to the relaunched program; what the
    // updater opens itself does not.
    const auto inherited = Relaunch::OpenDescriptors();

    juce::JUCEApplicationBase::createInstance = &Quorvel::Updater::juce_CreateApplication;
    const int status = juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));

    // Ends the logger now, with its worker and log file, rather than during the
    // static destruction that follows. Before a relaunch too: replacing the
    // process image would drop the lines still buffered for the file.
    Quorvel::CLog::getInstance();
    Quorvel::CLog::destroyInstance();

    if (JUCEUpdaterApplication::sShouldRelaunch && ! JUCEUpdaterApplication::sRelaunchCommandLine.empty())
    {
        Relaunch::Exec (JUCEUpdaterApplication::sRelaunchCommandLine, inherited);
        return 1; // only reached when the program could not be started
    }
    return status;
}
