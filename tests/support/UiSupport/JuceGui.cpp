#include "UiSupport/JuceGui.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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
} // namespace

void EnsureJuceGui()
{
#if defined(__SANITIZE_ADDRESS__)
    // The X connection and JUCE's start-up are kept until the process ends on
    // purpose: no leak for the leak checker to report.
    __lsan::ScopedDisabler keptUntilTheEnd;
#endif
    static const bool prepared = []
    {
        createWindowManagerAtoms();
        return true;
    }();
    (void) prepared;
    // Never shut down: at exit JUCE's own statics may already be gone when a
    // static initialiser would run its shutdown, and the process ends anyway.
    static auto* gui = new juce::ScopedJuceInitialiser_GUI();
    (void) gui;
}

} // namespace TestSupport
} // namespace Quorvel
