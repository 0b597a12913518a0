#include "UiSupport/JuceGui.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Before Xlib, whose macros (None, Bool) break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace Quorvel
{
namespace TestSupport
{
namespace
{
/** A bare X server (Xvfb without a window manager) has none of the window
    manager's atoms, and JUCE sets window properties with the atoms it looked
    up "if they exist": None, which the server refuses. Interning them first
    makes them exist. The connection stays open for the life of the program:
    a server that loses its last client resets and forgets them again. */
void createWindowManagerAtoms()
{
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == '\0')
        return;
    ::Display* display = XOpenDisplay (name);
    if (display == nullptr)
        return;
    const char* atoms[] = {"WM_PROTOCOLS", "WM_TAKE_FOCUS",
                           "WM_DELETE_WINDOW", "WM_CHANGE_STATE",
                           "WM_STATE", "_NET_WM_PING",
                           "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE",
                           "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
                           "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS",
                           "_NET_WORKAREA", "_MOTIF_WM_HINTS"};
    for (const char* atom : atoms)
        XInternAtom (display, atom, False);
    XSync (display, False);
}

/** JUCE installs its own X error handler only in a standalone application; a host
    installs one of its own. A bare test program would keep Xlib's default, which ends
    the process on the first error, and a request about a window that was destroyed a
    moment before (a dialog closing while the toolkit still asks about it) is one. The
    error is noted on stderr and the run goes on, as in a host. */
int reportXError (::Display* display, XErrorEvent* event)
{
    char text[128] = {};
    XGetErrorText (display, event->error_code, text, sizeof (text));
    std::fprintf (stderr, "X error ignored: %s (request %d)\n", text, static_cast<int> (event->request_code));
    return 0;
}

/** Made on the test program's main thread, which stays JUCE's message thread. */
juce::ScopedJuceInitialiser_GUI* gui = nullptr;

/** Shuts JUCE's GUI support down when the tests have run: its timer thread
    stops and the message manager goes while everything they use still exists. */
class JuceGuiShutdown : public ::testing::Environment
{
public:
    void TearDown() override
    {
        delete gui;
        gui = nullptr;
    }
};
} // namespace

void EnsureJuceGui()
{
#if defined(__SANITIZE_ADDRESS__)
    // The X connection is kept until the process ends on purpose: no leak for
    // the leak checker to report.
    __lsan::ScopedDisabler keptUntilTheEnd;
#endif
    static const bool prepared = []
    {
        XSetErrorHandler (reportXError);
        createWindowManagerAtoms();
        // JUCE's timer thread runs until the GUI support is shut down, and it
        // locks a static of JUCE's that the end of the process destroys: the
        // shutdown must come first, at the end of the test program's run, still
        // inside main. gtest owns the environment.
        ::testing::AddGlobalTestEnvironment (new JuceGuiShutdown());
        return true;
    }();
    (void) prepared;
    if (gui == nullptr)
        gui = new juce::ScopedJuceInitialiser_GUI();
}

} // namespace TestSupport
} // namespace Quorvel
