// Apart from the harness: Xlib's macros clash with the toolkit's names.
#include "UiHarness/UiHarness.h"

#include <X11/Xlib.h>

namespace Quorvel
{
namespace UiHarness
{
bool NameWindowManagerAtoms()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                             "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"})
        XInternAtom (display, name, False);
    XSync (display, False);
    XCloseDisplay (display);
    return true;
}

} // namespace UiHarness
} // namespace Quorvel
