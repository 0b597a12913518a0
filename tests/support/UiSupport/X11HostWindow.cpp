#include "UiSupport/X11HostWindow.h"

#include "UiSupport/X11Capture.h"

#include <cstdio>

namespace Quorvel
{
namespace TestSupport
{
namespace
{
Display* asDisplay (void* display)
{
    return static_cast<Display*> (display);
}

int reportAndGoOn (Display* display, XErrorEvent* event)
{
    // The first few say what happened; the rest would only bury the test's own output.
    static int reported = 0;
    if (++reported > 3)
        return 0;
    char text[128] = {};
    XGetErrorText (display, event->error_code, text, sizeof text);
    std::fprintf (stderr, "X error (ignored, as a host does): %s, request %d%s\n", text, event->request_code,
                  reported == 3 ? "; further ones are not shown" : "");
    return 0;
}
} // namespace

void X11HostWindow::PrepareXlibAsAHost()
{
    XInitThreads();
    XSetErrorHandler (&reportAndGoOn);
}

X11HostWindow::X11HostWindow (int width, int height)
    : mDisplay (XOpenDisplay (nullptr))
    , mWidth (width)
    , mHeight (height)
{
    if (mDisplay == nullptr || width <= 0 || height <= 0)
        return;
    auto* display = asDisplay (mDisplay);
    const int screen = DefaultScreen (display);
    mWindow = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, static_cast<unsigned> (width),
                                   static_cast<unsigned> (height), 0, BlackPixel (display, screen),
                                   BlackPixel (display, screen));
    // Without a window manager nothing would move it: it stays where the capture looks.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes (display, mWindow, CWOverrideRedirect, &attributes);
    XMapRaised (display, mWindow);
    XSync (display, False);
}

X11HostWindow::~X11HostWindow()
{
    if (mDisplay == nullptr)
        return;
    if (mWindow != 0)
        XDestroyWindow (asDisplay (mDisplay), mWindow);
    XCloseDisplay (asDisplay (mDisplay));
}

void X11HostWindow::resize (int width, int height)
{
    if (mWindow == 0 || width <= 0 || height <= 0)
        return;
    mWidth = width;
    mHeight = height;
    XResizeWindow (asDisplay (mDisplay), mWindow, static_cast<unsigned> (width), static_cast<unsigned> (height));
    XSync (asDisplay (mDisplay), False);
}

void X11HostWindow::sync() const
{
    if (mDisplay != nullptr)
        XSync (asDisplay (mDisplay), False);
}

juce::Image X11HostWindow::capture() const
{
    if (mWindow == 0)
        return {};
    auto* display = asDisplay (mDisplay);
    // Read from the screen where the window is, so that what the plug-in's own
    // windows (of whatever visual) draw over it is what is seen.
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates (display, mWindow, DefaultRootWindow (display), 0, 0, &x, &y, &child);
    return CaptureScreenArea (display, {x, y, mWidth, mHeight});
}

} // namespace TestSupport
} // namespace Quorvel
