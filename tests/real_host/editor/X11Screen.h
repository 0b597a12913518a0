#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace Quorvel
{
namespace RealHost
{
/** What a user sees and does on the X server the host runs on: a screenshot
    of a screen area (whatever process drew it, so the plug-in's editor in its
    own window too) and pointer input through the XTEST extension, as a real
    mouse gives it. */
class X11Screen
{
public:
    X11Screen();
    ~X11Screen();

    bool isOpen() const { return display != nullptr; }

    /** The pixels of a screen area, as they are on the server now. */
    juce::Image capture (juce::Rectangle<int> area) const;

    /** Presses the left button at from, moves in steps to to, releases. */
    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 10) const;

    /** Presses the left button at a point and keeps it down. */
    void press (juce::Point<int> at) const;
    /** Lets the left button go where the pointer is. */
    void release() const;
    /** Moves the pointer there with no button down, as a hand hovering. */
    void moveTo (juce::Point<int> at) const;
    /** Presses and lets go of the left button at a point. */
    void click (juce::Point<int> at) const;

    /** Where the mapped top-level windows that no window manager may place are, bottom to top:
        the toolkits' pop-up menus and tooltips. */
    std::vector<juce::Rectangle<int>> popupWindows() const;

    /** The keys a user moves through a pop-up menu with. */
    enum class Key
    {
        down,
        enter,
        escape
    };
    /** Presses and lets go of a key, for whichever window has the keyboard. */
    void type (Key key) const;
    /** Types printable ASCII text key by key (with Shift where the keyboard needs it), for whichever window
        has the keyboard. */
    void typeText (const std::string& text) const;
    /** Control with a letter held, as a shortcut (Control+A selects a field's text). */
    void typeWithControl (char letter) const;

    /** Waits until the server has handled every request sent so far. */
    void sync() const;

private:
    void* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (X11Screen)
};

/** The share of pixels whose channels differ by more than threshold (0 to 1), 1 for different sizes. */
double differingShare (const juce::Image& a, const juce::Image& b, int threshold = 32);

} // namespace RealHost
} // namespace Quorvel
