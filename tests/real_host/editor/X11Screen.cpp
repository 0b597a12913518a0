#include "X11Screen.h"

#include "UiSupport/X11Capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <cstdlib>
#include <thread>

namespace Quorvel
{
namespace RealHost
{
namespace
{
Display* asDisplay (void* d)
{
    return static_cast<Display*> (d);
}

/** A host installs its own X error handler, and so does the toolkit in a standalone
    application, but not in this host program: Xlib's default would end it on the first
    error, and a request about a window the editor destroyed a moment before (closed,
    reopened) is one. The error is noted and the scenario goes on, as in a host. */
int reportXError (Display* d, XErrorEvent* event)
{
    char text[128] = {};
    XGetErrorText (d, event->error_code, text, sizeof (text));
    std::fprintf (stderr, "X error ignored: %s (request %d)\n", text, static_cast<int> (event->request_code));
    return 0;
}
} // namespace

X11Screen::X11Screen()
    : display (XOpenDisplay (nullptr))
{
    XSetErrorHandler (reportXError);
    if (display == nullptr)
        return;
    // A desktop's window manager makes these; the toolkit uses them unchecked
    // once they exist and sends a zero atom without them (BadAtom) when they do
    // not, which a bare X server for tests would otherwise give it.
    for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                             "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                             "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                             "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_NORMAL"})
        XInternAtom (asDisplay (display), name, False);
    XSync (asDisplay (display), False);
}

X11Screen::~X11Screen()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void X11Screen::sync() const
{
    if (display != nullptr)
        XSync (asDisplay (display), False);
}

juce::Image X11Screen::capture (juce::Rectangle<int> area) const
{
    return TestSupport::CaptureScreenArea (asDisplay (display), area);
}

void X11Screen::press (juce::Point<int> at) const
{
    if (display == nullptr)
        return;
    auto* d = asDisplay (display);
    XTestFakeMotionEvent (d, -1, at.x, at.y, CurrentTime);
    XFlush (d);
    std::this_thread::sleep_for (std::chrono::milliseconds (15));
    XTestFakeButtonEvent (d, 1, True, CurrentTime);
    XSync (d, False);
}

void X11Screen::release() const
{
    if (display == nullptr)
        return;
    auto* d = asDisplay (display);
    XTestFakeButtonEvent (d, 1, False, CurrentTime);
    XSync (d, False);
}

void X11Screen::moveTo (juce::Point<int> at) const
{
    if (display == nullptr)
        return;
    auto* d = asDisplay (display);
    XTestFakeMotionEvent (d, -1, at.x, at.y, CurrentTime);
    XSync (d, False);
}

void X11Screen::click (juce::Point<int> at) const
{
    press (at);
    std::this_thread::sleep_for (std::chrono::milliseconds (40));
    release();
}

std::vector<juce::Rectangle<int>> X11Screen::popupWindows() const
{
    std::vector<juce::Rectangle<int>> found;
    if (display == nullptr)
        return found;
    auto* d = asDisplay (display);
    XSync (d, False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
        return found;
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes attributes{};
        // A window may go between the list and the question: the error handler notes it.
        if (XGetWindowAttributes (d, children[i], &attributes) == 0)
            continue;
        if (attributes.map_state == IsViewable && attributes.override_redirect)
            found.emplace_back (attributes.x, attributes.y, attributes.width, attributes.height);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

void X11Screen::drag (juce::Point<int> from, juce::Point<int> to, int steps) const
{
    if (display == nullptr)
        return;
    auto* d = asDisplay (display);
    const auto pause = []
    { std::this_thread::sleep_for (std::chrono::milliseconds (15)); };
    XTestFakeMotionEvent (d, -1, from.x, from.y, CurrentTime);
    XFlush (d);
    pause();
    XTestFakeButtonEvent (d, 1, True, CurrentTime);
    XFlush (d);
    pause();
    for (int i = 1; i <= steps; ++i)
    {
        const auto at = from + (to - from) * i / steps;
        XTestFakeMotionEvent (d, -1, at.x, at.y, CurrentTime);
        XFlush (d);
        pause();
    }
    XTestFakeButtonEvent (d, 1, False, CurrentTime);
    XSync (d, False);
}

void X11Screen::type (Key key) const
{
    if (display == nullptr)
        return;
    auto* d = asDisplay (display);
    const KeySym symbol = key == Key::down ? XK_Down : key == Key::enter ? XK_Return
                                                                         : XK_Escape;
    const auto code = XKeysymToKeycode (d, symbol);
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XFlush (d);
    std::this_thread::sleep_for (std::chrono::milliseconds (15));
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    XSync (d, False);
}

namespace
{
/** Presses the keys in order and lets them go in reverse, as fingers do for a chord. */
void pressChord (Display* d, std::initializer_list<KeyCode> codes)
{
    for (const auto code : codes)
    {
        XTestFakeKeyEvent (d, code, True, CurrentTime);
        XFlush (d);
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    for (auto it = std::rbegin (codes); it != std::rend (codes); ++it)
    {
        XTestFakeKeyEvent (d, *it, False, CurrentTime);
        XFlush (d);
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    XSync (d, False);
}
} // namespace

void X11Screen::typeText (const std::string& text) const
{
    if (display == nullptr)
        return;
    auto* d = asDisplay (display);
    const auto shift = XKeysymToKeycode (d, XK_Shift_L);
    for (const char c : text)
    {
        // Printable ASCII has keysyms equal to its codes.
        const auto symbol = static_cast<KeySym> (static_cast<unsigned char> (c));
        const auto code = XKeysymToKeycode (d, symbol);
        if (code == 0)
            continue;
        // The keysym the key gives unshifted tells whether Shift is needed.
        if (XkbKeycodeToKeysym (d, code, 0, 0) == symbol)
            pressChord (d, {code});
        else
            pressChord (d, {shift, code});
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

void X11Screen::typeWithControl (char letter) const
{
    if (display == nullptr)
        return;
    auto* d = asDisplay (display);
    pressChord (d, {XKeysymToKeycode (d, XK_Control_L), XKeysymToKeycode (d, static_cast<KeySym> (static_cast<unsigned char> (letter)))});
}

double differingShare (const juce::Image& a, const juce::Image& b, int threshold)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return 1.0;
    long differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) > threshold || std::abs (p.getGreen() - q.getGreen()) > threshold
                || std::abs (p.getBlue() - q.getBlue()) > threshold)
                ++differing;
        }
    return static_cast<double> (differing) / (static_cast<double> (a.getWidth()) * a.getHeight());
}

} // namespace RealHost
} // namespace Quorvel
