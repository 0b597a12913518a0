/*
 * Turns the command line into an update window and leaves the relaunch decision behind for main.
 * initialise stores the relaunch words before it makes the look and the window, and shutdown asks
 * the window for its answer. Both results are static because main reads them after the message
 * loop has returned.
 */
#include "JUCEUpdaterApplication.h"

#include "UpdaterCommandLine.h"
#include "UpdaterLog.h"

#include <iostream>

namespace Quorvel
{
namespace Updater
{
bool JUCEUpdaterApplication::sShouldRelaunch = false;
std::vector<std::string> JUCEUpdaterApplication::sRelaunchCommandLine;

JUCEUpdaterApplication::JUCEUpdaterApplication() = default;

JUCEUpdaterApplication::~JUCEUpdaterApplication()
{
    mLookAndFeel.reset();
    mWindow.reset();
}

void JUCEUpdaterApplication::initialise (const juce::String&)
{
    std::vector<std::string> arguments;
    for (const auto& argument : getCommandLineParameterArray())
        arguments.push_back (argument.toStdString());

    const auto commandLine = UpdaterCommandLine::Parse (arguments);
    // Stored even when the line is invalid. No window exists then, so shutdown leaves
    // sShouldRelaunch false and main returns status 1.
    sRelaunchCommandLine = commandLine.relaunchArguments;
    if (! commandLine.valid)
    {
        for (const auto* line : UpdaterCommandLine::kUsageLines)
            std::cout << line << std::flush;
        setApplicationReturnValue (1);
        quit();
        return;
    }

    // Only a run that does something gets a log file: the usage text makes none.
    UpdaterLog::Open();

    mLookAndFeel = std::make_unique<UpdaterLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel (mLookAndFeel.get());

    mWindow = std::make_unique<UpdaterWindow> (commandLine.sku, commandLine.server);
    if (! mWindow->Init())
    {
        setApplicationReturnValue (1);
        quit();
    }
}

void JUCEUpdaterApplication::shutdown()
{
    // The answer must be read before the window is destroyed on the next line.
    sShouldRelaunch = mWindow != nullptr && mWindow->ShouldRelaunch();
    mWindow.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new JUCEUpdaterApplication();
}

} // namespace Updater
} // namespace Quorvel
