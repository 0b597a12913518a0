// The toolkit's widgets drawn with the product's look-and-feel.

#include "Gallery.h"

#include "ALookAndFeel.h"
#include "DeclarativeUI/SShared.h"

#include <rapidxml/rapidxml.hpp>

namespace Quorvel
{
namespace Gallery
{
namespace
{
using JuceQuorvelLib::ALookAndFeel;

/** Holds its own look-and-feel, declared first so that it outlives the widget. */
class LookHolder : public juce::Component
{
public:
    // With userToggle the look is configured from a small XML text before the component starts to
    // use it, and the cell gets a dark ground; otherwise the look keeps its defaults.
    explicit LookHolder (bool userToggle)
    {
        if (userToggle)
        {
            // rapidxml parses in place: it may write into the text, and its nodes point into it.
            // The text therefore has to be a modifiable string that lives as long as the document
            // is used, here until InitFromXML returns.
            std::string text = "<lookandfeel><user_togglebutton/></lookandfeel>";
            rapidxml::xml_document<char> document;
            document.parse<0> (&text[0]);
            look.InitFromXML (document.first_node(), JuceQuorvelLib::DeclarativeUI::SShared());
        }
        // The component keeps a plain pointer to the member, and child widgets without a look of
        // their own inherit it.
        setLookAndFeel (&look);
        mDark = userToggle;
    }
    /** The product's own toggles are drawn for dark panels. */
    void paint (juce::Graphics& g) override
    {
        if (mDark)
            g.fillAll (juce::Colour (0xFF202428));
    }
    ~LookHolder() override
    {
        // The order matters. The widgets go first, while the look they draw with is still set;
        // then the component lets go of the look, because the member is destroyed before the
        // juce::Component base is.
        deleteAllChildren();
        setLookAndFeel (nullptr);
    }
    /** Places a widget (owned) at the given bounds. */
    template <class Widget>
    Widget* Add (Widget* widget, juce::Rectangle<int> bounds)
    {
        // The widget must come from new, since the destructor deletes all children. The returned
        // pointer is for further set-up and does not pass ownership back.
        widget->setBounds (bounds);
        addAndMakeVisible (widget);
        return widget;
    }
    ALookAndFeel look;

private:
    bool mDark = false;
};

/** A cell painted by a function of the look-and-feel. */
class PaintedCell : public LookHolder
{
public:
    // Passing false gives a painted cell the default look.
    explicit PaintedCell (std::function<void (ALookAndFeel&, juce::Graphics&, int, int)> painter)
        : LookHolder (false)
        , mPainter (std::move (painter))
    {
    }
    // Replaces the base's dark fill, so what shows is whatever the painter draws over the cell's
    // ground.
    void paint (juce::Graphics& g) override { mPainter (look, g, getWidth(), getHeight()); }

private:
    std::function<void (ALookAndFeel&, juce::Graphics&, int, int)> mPainter;
};

// fill runs once, right here, after the size is set. It gets a reference to the holder, which is
// then handed to the caller.
std::unique_ptr<juce::Component> cell (int w, int h, std::function<void (LookHolder&)> fill, bool userToggle = false)
{
    auto holder = std::make_unique<LookHolder> (userToggle);
    holder->setSize (w, h);
    fill (*holder);
    return holder;
}

// Unlike fill in cell, the painter is stored and runs at each paint, after this function has
// returned. Anything it captures by reference would have to live that long; the painters below
// capture nothing.
std::unique_ptr<juce::Component> painted (int w, int h,
                                          std::function<void (ALookAndFeel&, juce::Graphics&, int, int)> painter)
{
    auto component = std::make_unique<PaintedCell> (std::move (painter));
    component->setSize (w, h);
    return component;
}

/** The toolkit's bubble needs content; the look only draws its frame. */
class EmptyBubble : public juce::BubbleComponent
{
public:
    void getContentSize (int& w, int& h) override { w = h = 0; }
    void paintContent (juce::Graphics&, int, int) override {}
};

// Two entries use this same function, one for each kind of look, so their cells differ by the look
// alone.
void toggles (LookHolder& holder)
{
    auto* on = holder.Add (new juce::ToggleButton ("ticked"), {10, 10, 150, 30});
    on->setToggleState (true, juce::dontSendNotification);
    holder.Add (new juce::ToggleButton ("not ticked"), {10, 44, 150, 30});
}

// Draws the menu's background, then calls item once per row with the row's bounds and index. Rows
// share the height by integer division: 84 pixels give 21 each for 4 rows and 28 each for 3. count
// must not be zero, and a remainder stays as bare background at the bottom.
void menuItems (ALookAndFeel& look, juce::Graphics& g, int w, int h,
                const std::function<void (const juce::Rectangle<int>&, int index)>& item, int count)
{
    look.drawPopupMenuBackground (g, w, h);
    const int itemHeight = h / count;
    for (int i = 0; i < count; ++i)
        item ({0, i * itemHeight, w, itemHeight}, i);
}

// Ten entries in one section make two rows of five. Widgets are created inside the lambdas, thus
// at render time and not during static initialisation.
const Registrar lookAndFeel ({
    {"Look-and-feel", "combo box",
     [] (int w, int h)
     {
         return cell (w, h,
                      [] (LookHolder& holder)
                      {
                          auto* box = holder.Add (new juce::ComboBox ("combo"), {10, 10, 160, 24});
                          box->addItem ("Factory presets", 1);
                          // Item ids start at 1 because JUCE uses 0 for "nothing selected". No
                          // notification is needed, as nobody listens.
                          box->setSelectedId (1, juce::dontSendNotification);
                          auto* off = holder.Add (new juce::ComboBox ("disabled"), {10, 48, 160, 24});
                          off->addItem ("Disabled", 1);
                          off->setSelectedId (1, juce::dontSendNotification);
                          off->setEnabled (false);
                      });
     }},
    {"Look-and-feel", "text buttons",
     [] (int w, int h)
     {
         return cell (w, h,
                      [] (LookHolder& holder)
                      {
                          holder.Add (new juce::TextButton ("Save"), {10, 10, 75, 26});
                          auto* off = holder.Add (new juce::TextButton ("Disabled"), {95, 10, 75, 26});
                          off->setEnabled (false);
                          auto* held = holder.Add (new juce::TextButton ("Held"), {10, 48, 160, 26});
                          // Sets the pressed state directly, so it can be painted without a mouse.
                          held->setState (juce::Button::buttonDown);
                      });
     }},
    {"Look-and-feel", "toggles, base look", [] (int w, int h)
     { return cell (w, h, toggles); }},
    {"Look-and-feel", "toggles, user toggle", [] (int w, int h)
     { return cell (w, h, toggles, true); }},
    {"Look-and-feel", "scroll bars",
     [] (int w, int h)
     {
         return cell (w, h,
                      [] (LookHolder& holder)
                      {
                          auto* vertical = holder.Add (new juce::ScrollBar (true), {150, 6, 12, 72});
                          // The limits must be set before the current range, which JUCE keeps
                          // within them. The second number of setCurrentRange is a length, so the
                          // thumb covers 20 to 60 of 100 here and 50 to 80 in the next bar.
                          vertical->setRangeLimits (0.0, 100.0);
                          vertical->setCurrentRange (20.0, 40.0);
                          auto* horizontal = holder.Add (new juce::ScrollBar (false), {10, 60, 130, 12});
                          horizontal->setRangeLimits (0.0, 100.0);
                          horizontal->setCurrentRange (50.0, 30.0);
                          auto* buttons = holder.Add (new juce::ScrollBar (false), {10, 20, 130, 14});
                          buttons->setRangeLimits (0.0, 10.0);
                          buttons->setCurrentRange (0.0, 5.0);
                      });
     }},
    {"Look-and-feel", "pop-up menu",
     [] (int w, int h)
     {
         return painted (w, h,
                         [] (ALookAndFeel& look, juce::Graphics& g, int width, int height)
                         {
                             menuItems (
                                 look, g, width, height,
                                 [&] (const juce::Rectangle<int>& r, int i)
                                 {
                                     const juce::String texts[] = {"Open", "Save", "", "Snap"};
                                     // The index picks each row's state: 0 is plain, 1 is
                                     // highlighted and has a shortcut text, 2 is the separator,
                                     // which is why its text is empty, and 3 is ticked.
                                     look.drawPopupMenuItem (g, r, i == 2, true, i == 1, i == 3, false,
                                                             texts[i], i == 1 ? "Ctrl+S" : "", nullptr,
                                                             nullptr);
                                 },
                                 4);
                         });
     }},
    {"Look-and-feel", "sub-menu, ticked, inactive",
     [] (int w, int h)
     {
         return painted (w, h,
                         [] (ALookAndFeel& look, juce::Graphics& g, int width, int height)
                         {
                             menuItems (
                                 look, g, width, height,
                                 [&] (const juce::Rectangle<int>& r, int i)
                                 {
                                     const juce::String texts[] = {"Recent", "Ticked and chosen", "Inactive"};
                                     // Row 0 has the sub-menu arrow, row 1 is both highlighted and
                                     // ticked, and row 2 is the inactive one.
                                     look.drawPopupMenuItem (g, r, false, i != 2, i == 1, i == 1, i == 0,
                                                             texts[i], "", nullptr, nullptr);
                                 },
                                 3);
                         });
     }},
    {"Look-and-feel", "alert box",
     [] (int w, int h)
     {
         return painted (w, h,
                         [] (ALookAndFeel& look, juce::Graphics& g, int width, int height)
                         {
                             // The window lives only for this paint call, as the object the look's
                             // drawing function takes. Being 8 pixels smaller than the cell and
                             // drawn from (4, 4), it leaves a 4 pixel edge all round.
                             juce::AlertWindow window ("Warning", "", juce::MessageBoxIconType::NoIcon);
                             window.setSize (width - 8, height - 8);
                             juce::AttributedString text;
                             text.append ("The preset was changed.", juce::Font (13.0f), juce::Colours::white);
                             juce::TextLayout layout;
                             // The layout is wrapped to the width of the text area passed below,
                             // 180 - 30 = 150 pixels; the two must agree.
                             layout.createLayout (text, static_cast<float> (width - 30));
                             g.setOrigin (4, 4);
                             look.drawAlertBox (g, window, {12, 30, width - 30, 30}, layout);
                         });
     }},
    {"Look-and-feel", "title bar, close button",
     [] (int w, int h)
     {
         return painted (w, h,
                         [] (ALookAndFeel& look, juce::Graphics& g, int width, int)
                         {
                             // The last argument keeps this window off the desktop.
                             juce::DocumentWindow window ("Color Selector", juce::Colours::white, 0, false);
                             window.setSize (width, 60);
                             look.drawDocumentWindowTitleBar (window, g, width, 24, 4, width - 8, nullptr, true);
                             g.setOrigin (0, 30);
                             look.drawCornerResizer (g, 20, 20, false, false);
                             // Origins add up, so the curve is drawn from (30, 30): its start at
                             // (0, 40) lands at (30, 70) in the cell, clear of the resizer at the
                             // left.
                             g.setOrigin (30, 0);
                             juce::Path curve;
                             curve.startNewSubPath (0.0f, 40.0f);
                             curve.cubicTo (40.0f, -10.0f, 80.0f, 60.0f, 120.0f, 10.0f);
                             look.StrokePathWithGlow (g, curve, 1.5f, 12.0f, juce::Colour (0xFF40A0FF));
                         });
     }},
    {"Look-and-feel", "bubble, tree box, bar slider",
     [] (int w, int h)
     {
         return painted (w, h,
                         [] (ALookAndFeel& look, juce::Graphics& g, int, int)
                         {
                             EmptyBubble bubble;
                             // The tip at y 78 lies 24 pixels below the body, which ends at 4 + 50
                             // = 54, so the pointer is seen as well.
                             look.drawBubble (g, bubble, {30.0f, 78.0f}, {4.0f, 4.0f, 90.0f, 50.0f});
                             look.drawTreeviewPlusMinusBox (g, {110.0f, 10.0f, 14.0f, 14.0f}, juce::Colours::black,
                                                            false, false);
                             // The same box in its open state, 30 pixels to the right of the
                             // closed one.
                             look.drawTreeviewPlusMinusBox (g, {140.0f, 10.0f, 14.0f, 14.0f}, juce::Colours::black,
                                                            true, false);
                             juce::Slider bar (juce::Slider::LinearBar, juce::Slider::NoTextBox);
                             bar.setColour (juce::Slider::thumbColourId, juce::Colour (0xFF3080D0));
                             // The last three numbers are pixel positions, not slider values. The
                             // bar spans 105 to 105 + 70 = 175, and 150 fills (150 - 105) / 70,
                             // about 64 percent of it.
                             look.drawLinearSlider (g, 105, 40, 70, 16, 150.0f, 105.0f, 175.0f,
                                                    juce::Slider::LinearBar, bar);
                         });
     }},
});

} // namespace
} // namespace Gallery
} // namespace Quorvel
