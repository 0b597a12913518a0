// tf_ui_harness [--resources DIR] [--description FILE] [--ui FILE] [SCRIPT]
//
// Opens the editor of a UI description in the real controller and builder,
// runs a script of user actions (standard input without SCRIPT; see
// UiHarness::Harness::Run for the commands) and prints what came out: host
// edits, parameter changes with their origin, signals and log lines.
// The report goes to the standard error stream: the logger takes the standard
// output into its log file. Exit status 1 when the editor did not build or a
// command failed.

#include "UiHarness/UiHarness.h"

#include <juce_events/juce_events.h>

#include <fstream>
#include <iostream>

int main (int argc, char* argv[])
{
    Quorvel::UiHarness::Harness::Options options;
    std::string script;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const auto value = [&]() -> std::string
        { return i + 1 < argc ? argv[++i] : std::string(); };
        if (argument == "--resources")
            options.resources = value();
        else if (argument == "--description")
            options.description = value();
        else if (argument == "--ui")
            options.ui = value();
        else
            script = argument;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    bool ok = true;
    {
        Quorvel::UiHarness::Harness harness (options);
        ok = harness.IsReady();
        if (script.empty())
            ok = harness.RunScript (std::cin) && ok;
        else
        {
            std::ifstream file (script);
            ok = file.is_open() && harness.RunScript (file) && ok;
        }
        for (const auto& line : harness.Output())
            std::cerr << line << "\n";
    }
    return ok ? 0 : 1;
}
