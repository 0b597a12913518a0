#include "UpdaterTestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace Quorvel
{
namespace Updater
{
namespace Testing
{
namespace
{
/** The process id a top-level window was made by (_NET_WM_PID), or -1. */
long windowPid (::Display* display, ::Window window, ::Atom pidAtom)
{
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty (display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining,
                            &data)
            == Success
        && data != nullptr && type == XA_CARDINAL && format == 32 && count == 1)
        pid = *reinterpret_cast<long*> (data);
    if (data != nullptr)
        XFree (data);
    return pid;
}

::Window findShownWindow (::Display* display, ::Window parent, ::Atom pidAtom, long pid)
{
    ::Window root = 0, parentOfParent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
        return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
    {
        XWindowAttributes attributes{};
        if (windowPid (display, children[i], pidAtom) == pid && XGetWindowAttributes (display, children[i], &attributes) != 0
            && attributes.map_state == IsViewable)
            found = children[i];
        else
            found = findShownWindow (display, children[i], pidAtom, pid);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}
} // namespace

void IgnoreXErrorsLikeTheProgram()
{
    XSetErrorHandler ([] (::Display*, XErrorEvent*)
                      { return 0; });
}

bool CloseWindowOfProcess (int pid)
{
    const std::unique_ptr<::Display, int (*) (::Display*)> display (XOpenDisplay (nullptr), XCloseDisplay);
    if (display == nullptr)
        return false;
    const auto pidAtom = XInternAtom (display.get(), "_NET_WM_PID", False);
    const auto window = findShownWindow (display.get(), DefaultRootWindow (display.get()), pidAtom, pid);
    if (window == 0)
        return false;

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long> (XInternAtom (display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display.get(), window, False, NoEventMask, &event);
    XSync (display.get(), False);
    return true;
}

} // namespace Testing
} // namespace Updater
} // namespace Quorvel
