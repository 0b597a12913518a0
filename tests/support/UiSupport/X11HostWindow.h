#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Quorvel
{
namespace TestSupport
{
/** A top-level X window of a host's own, made with Xlib on a display of its
    own, for a plug-in to embed its editor in: its window id goes to the
    plug-in, and a capture shows what the window shows on the server, the
    plug-in's drawing included. */
class X11HostWindow
{
public:
    /** Sets Xlib up as a host program does before anything in it talks to the
        server: thread support on (a plug-in draws from threads of its own) and
        an error handler that reports and goes on. A plug-in's toolkit leaves
        both to its host; without them, the first request the server refuses
        (an atom that only a window manager defines) ends the process. Call it
        first in main(). */
    static void PrepareXlibAsAHost();

    /** Opens the display ($DISPLAY) and maps a window of that size at the screen's top left. */
    X11HostWindow (int width, int height);
    ~X11HostWindow();

    /** Whether the display opened and the window exists. */
    bool isOpen() const noexcept { return mWindow != 0; }

    /** The X window id a plug-in's editor is attached to. */
    unsigned long windowId() const noexcept { return mWindow; }

    /** Resizes the window, as a host does when its user drags its frame or the plug-in asks. */
    void resize (int width, int height);
    int width() const noexcept { return mWidth; }
    int height() const noexcept { return mHeight; }

    /** The pixels the window shows now (inferior windows included); a null image when it cannot. */
    juce::Image capture() const;

    /** Waits until the server has handled every request sent so far. */
    void sync() const;

private:
    void* mDisplay = nullptr;
    unsigned long mWindow = 0;
    int mWidth = 0;
    int mHeight = 0;

    JUCE_DECLARE_NON_COPYABLE (X11HostWindow)
};

} // namespace TestSupport
} // namespace Quorvel
