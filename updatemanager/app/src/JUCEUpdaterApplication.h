#pragma once

#include "UpdaterWindow.h"
#include "lookandfeel/UpdaterLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace Updater
{
/** The updater program: reads its command line, installs its look and opens
    the update window, which does the rest. Several updaters may run at once.

    The relaunch itself happens after the message loop has ended (see
    main.cpp): shutdown records whether the window asked for it, and the
    command line to run is kept in sRelaunchCommandLine. */
class JUCEUpdaterApplication : public juce::JUCEApplication
{
public:
    JUCEUpdaterApplication();
    ~JUCEUpdaterApplication() override;

    const juce::String getApplicationName() override { return "Updater"; }
    const juce::String getApplicationVersion() override { return "1.4.0.108"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    /** Parses the arguments (the framework's array, so that blanks and quotes
        inside an argument survive), then opens the window. A missing SKU
        prints the usage text and a refused product its reason; both end the
        program with status 1 before anything is shown. */
    void initialise (const juce::String& commandLine) override;

    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}

    /** Whether the program must hand over to the relaunch command line. */
    static bool sShouldRelaunch;

    /** The relaunch program and its arguments, exactly as given after "--". */
    static std::vector<std::string> sRelaunchCommandLine;

private:
    std::unique_ptr<UpdaterWindow> mWindow;
    std::unique_ptr<UpdaterLookAndFeel> mLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (JUCEUpdaterApplication)
};

/** The framework's application factory. */
juce::JUCEApplicationBase* juce_CreateApplication();

} // namespace Updater
} // namespace Quorvel
