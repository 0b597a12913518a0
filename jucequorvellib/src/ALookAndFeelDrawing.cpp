// The product's drawing of the toolkit's widgets (the rest of ALookAndFeel is
// in ALookAndFeel.cpp).
#include "ALookAndFeel.h"

#include "AColour.h"
#include "QuorvelImageManager.h"

#include "CLog.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
//==============================================================================
// Combo boxes

juce::Font ALookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // The text takes 85% of the box height until the cap: a box 16 high gives 13.6, and from 20
    // upwards it stays at 17.
    return juce::Font (std::min (0.85f * static_cast<float> (box.getHeight()), 17.0f));
}

void ALookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The 15 pixels on the left are for the arrow, which drawComboBox puts on that side. Its right
    // corner lies at 0.7 of the button height, so a button 20 high has its arrow end at 14, just
    // before the text.
    label.setBounds (15, 1, box.getWidth() - 15, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void ALookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int buttonY, int, int buttonH,
                                 juce::ComboBox& box)
{
    // The padding insets the background on all four sides: with 2, a box 100 wide is filled from x
    // 2 over a width of 96.
    const float p = GetConstant (sCombo_Padding);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (p, p, static_cast<float> (width) - 2.0f * p, static_cast<float> (height) - 2.0f * p,
                            GetConstant (sCombo_RoundedCorner));
    // A disabled box keeps its background and text but shows no arrow.
    if (! box.isEnabled())
        return;
    // Both triangles are scaled and placed by the button's height alone, so they sit at the left
    // edge whatever button x and width the toolkit passes.
    const float bh = static_cast<float> (buttonH), y = static_cast<float> (buttonY);
    juce::Path arrow;
    // The optional upper triangle points up and the one after it points down, with a gap between
    // their bases. For a button 20 high at y 0 they cover 5 to 9 and 11 to 15.
    if (GetConstant (sCombo_TwoTriangles) != 0.0f)
        arrow.addTriangle (0.5f * bh, y + 0.25f * bh, 0.7f * bh, y + 0.45f * bh, 0.3f * bh, y + 0.45f * bh);
    arrow.addTriangle (0.5f * bh, y + 0.75f * bh, 0.7f * bh, y + 0.55f * bh, 0.3f * bh, y + 0.55f * bh);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.fillPath (arrow);
}

//==============================================================================
// Buttons

void ALookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                         bool isMouseOverButton, bool)
{
    const float w = static_cast<float> (button.getWidth()), h = static_cast<float> (button.getHeight());
    // Hovering reverses the gradient, dark at the top and lighter below. The pressed state is not
    // used here; it shows only in the text colour chosen by drawButtonText.
    const juce::Colour top (isMouseOverButton ? 0xFF252525 : 0xFF323232);
    const juce::Colour bottom (isMouseOverButton ? 0xFF373F46 : 0xFF252525);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 1.0f, bottom, 0.0f, h - 2.0f, false));
    // The fill is inset by one pixel to leave room for the black border drawn after it.
    g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 2.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, 1.0f, 1.0f);
}

void ALookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isButtonDown)
{
    // The disabled grey goes before the button's own colours. The "on" colour means held down
    // here, not toggled on: the toggle state is not consulted.
    if (! button.isEnabled())
        g.setColour (juce::Colour (0xFF808080));
    else
        g.setColour (button.findColour (isButtonDown ? juce::TextButton::textColourOnId
                                                     : juce::TextButton::textColourOffId));
    g.setFont (getTextButtonFont (button, button.getHeight()));
    // One line inside a margin of 4 pixels. The final 0 is no squeeze limit of its own: JUCE then
    // applies its default minimum horizontal scale.
    g.drawFittedText (button.getButtonText(), 4, 4, button.getWidth() - 8, button.getHeight() - 8,
                      juce::Justification::centred, 1, 0.0f);
}

void ALookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                bool ticked, bool isEnabled, bool isMouseOverButton, bool isButtonDown)
{
    // drawToggleButton tests the same flag, and the toolkit's version of it calls back into
    // drawTickBox, so both have to switch together or one button would mix the two looks.
    if (mUseDefaultToggleLook)
    {
        LookAndFeel_V3::drawTickBox (g, component, x, y, w, h, ticked, isEnabled, isMouseOverButton, isButtonDown);
        return;
    }
    g.setColour (juce::Colour (0xFF2A2A2A));
    g.fillRoundedRectangle (x, y, w, h, 5.0f);
    if (! ticked)
        return;
    const auto tick = getTickShape (1.0f);
    g.setColour (AColour::getInstance()->GetColour (AColour::sFlinde2Blue));
    // The tick is fitted into an area of 13 by 11 about the middle of the box, whatever the box
    // size: in a box of 20 at the origin it spans x 3 to 16 and y 5 to 16. The height given to
    // getTickShape does not matter, since the transform rescales the shape and keeps its
    // proportions.
    g.fillPath (tick, tick.getTransformToScaleToFit (x + 0.5f * w - 7.0f, y + 0.5f * h - 5.0f, 13.0f, 11.0f, true));
}

void ALookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton,
                                     bool isButtonDown)
{
    if (mUseDefaultToggleLook)
    {
        LookAndFeel_V3::drawToggleButton (g, button, isMouseOverButton, isButtonDown);
        return;
    }
    // The box is a square as high as the button, up to 20.
    const float t = std::min (static_cast<float> (button.getHeight()), 20.0f);
    drawTickBox (g, button, 0.0f, 0.0f, t, t, button.getToggleState(), button.isEnabled(), isMouseOverButton,
                 isButtonDown);
    // Has to follow drawTickBox, which leaves its own colour set in g. A disabled button's text is
    // drawn at half opacity.
    g.setColour (juce::Colours::white.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    const int box = static_cast<int> (t);
    // The text starts 8 pixels after the box and ends 2 before the right edge: a button 100 wide
    // with a box of 20 gives x 28 and width 70.
    g.drawFittedText (button.getButtonText(), box + 8, 0, button.getWidth() - box - 10, button.getHeight(),
                      juce::Justification::centredLeft, 1, 0.0f);
}

//==============================================================================
// Alert windows

juce::Font ALookAndFeel::getAlertWindowFont()
{
    // The title of an alert and that of a document window take this font resized to 15, so a
    // change of typeface here reaches both.
    return juce::Font (12.0f);
}

int ALookAndFeel::getAlertBoxWindowFlags()
{
    // AlertBoxOutline leaves the corners and the strip beside the title tab unfilled; without a
    // semi-transparent window those parts could not show what lies behind.
    return juce::ComponentPeer::windowHasDropShadow | juce::ComponentPeer::windowIsSemiTransparent;
}

juce::Path ALookAndFeel::AlertBoxOutline (float W, float H, int titleWidth)
{
    // The tab is a third wider than the title, in whole pixels: a title of 100 gives 133. The top
    // edge runs steadily to the right only while t + 30 does not pass W - 10, so that title needs
    // a window at least 173 wide.
    const float t = static_cast<float> ((4 * titleWidth) / 3);
    juce::Path path;
    path.startNewSubPath (10.0f, 0.0f);
    path.lineTo (t + 10.0f, 0.0f);
    // Both control points share one x, so the curve leaves the tab and meets the body's top edge
    // at y 18 horizontally, as an S without a corner.
    path.cubicTo (t + 20.0f, 0.0f, t + 20.0f, 18.0f, t + 30.0f, 18.0f);
    path.lineTo (W - 10.0f, 18.0f);
    path.cubicTo (W - 5.0f, 18.0f, W, 23.0f, W, 28.0f);
    path.lineTo (W, H - 10.0f);
    path.cubicTo (W, H - 5.0f, W, H, W - 10.0f, H);
    path.lineTo (10.0f, H);
    path.cubicTo (5.0f, H, 0.0f, H - 5.0f, 0.0f, H - 10.0f);
    path.lineTo (0.0f, 10.0f);
    path.cubicTo (0.0f, 5.0f, 5.0f, 0.0f, 10.0f, 0.0f);
    path.closeSubPath();
    return path;
}

void ALookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                                 juce::TextLayout& textLayout)
{
    // Restores the caller's fill and font state on return, whatever is set below.
    juce::Graphics::ScopedSaveState state (g);
    window.setOpaque (false);
    const float H = static_cast<float> (window.getHeight());
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF1D364B), 0.0f, 0.0f, juce::Colour (0xFF182633), 0.0f, H,
                                             false));
    // Measured at height 15 because AlertBoxOutline expects that size. The name only sizes the tab
    // here; the text drawn is that of textLayout.
    const int titleWidth = getAlertWindowFont().withHeight (15.0f).getStringWidth (window.getName());
    const auto outline = AlertBoxOutline (static_cast<float> (window.getWidth()), H, titleWidth);
    g.fillPath (outline);
    g.setColour (juce::Colours::white);
    g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    textLayout.draw (g, textArea.toFloat());
}

//==============================================================================
// Pop-up menus and menu bar

void ALookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    // findColour without a component reads this object's own table, which InitColours fills. The
    // combo box, editor and scroll bar code asks the widget instead, so there a colour set on one
    // widget wins.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void ALookAndFeel::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll (juce::Colour (0xFF1C1C1C));
}

void ALookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                      bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                      const juce::String& text, const juce::String& shortcutKeyText,
                                      const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        const int h = r.getHeight();
        // Leaves a line one pixel high near the middle: for a separator 10 high, 4 rows are
        // removed and the fifth is filled.
        r.removeFromTop (std::min (h / 2 - 1, h));
        g.setColour (findColour (juce::PopupMenu::headerTextColourId));
        g.fillRect (r.removeFromTop (std::min (1, r.getHeight())));
        return;
    }
    // A null textColour means the menu's own colour. Highlighting replaces even an explicit one,
    // and the resulting ink serves the icon, tick, arrow and text alike.
    const juce::Colour baseText = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);
    juce::Colour ink = baseText;
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        ink = findColour (juce::PopupMenu::highlightedTextColourId);
    }
    g.setColour (ink);
    // Must come after setColour, which would reset the opacity. The tick, the arrow and both texts
    // are drawn with this same fill, so an inactive item is dimmed throughout them.
    if (! isActive)
        g.setOpacity (0.3f);
    // Only the typeface and style of the menu font matter for the text; its size follows the item,
    // 12 for an item 24 high.
    auto font = getPopupMenuFont().withHeight (0.5f * static_cast<float> (area.getHeight()));
    g.setFont (font);

    const int q = r.getHeight() / 4;
    // The left slice is cut off even without icon or tick, so the texts of all items line up. For
    // an item 24 high r is 22, q is 5 and the slice 27 wide, which leaves an icon area of 17 by
    // 12. The min and max calls keep sizes from going negative in a tiny item.
    const auto slice = r.removeFromLeft (std::min (r.getHeight() * 5 / 4, r.getWidth()));
    const juce::Rectangle<float> iconArea (static_cast<float> (slice.getX() + q), static_cast<float> (r.getY() + q),
                                           static_cast<float> (std::max (0, slice.getWidth() - 2 * q)),
                                           static_cast<float> (std::max (0, r.getHeight() - 2 * q)));
    // An icon takes precedence: an item that is also ticked shows no tick.
    if (icon != nullptr)
    {
        // replaceColour changes the drawable, and the icon belongs to the caller, so a copy is
        // recoloured. Its black parts take the ink and so follow the highlight.
        auto copy = icon->createCopy();
        copy->replaceColour (juce::Colours::black, ink);
        copy->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
    }
    if (hasSubMenu)
    {
        // The arrow is sized by the menu font at its configured height, not by the resized one.
        // With an ascent of 20, A is 12: a strip of 12 is cut from the right and the triangle
        // fills 7.2 of it, clear of the text.
        const float A = 0.6f * getPopupMenuFont().getAscent();
        r.removeFromRight (std::min (static_cast<int> (A), r.getWidth()));
        const float x = static_cast<float> (r.getRight());
        const float c = static_cast<float> (r.getY() + r.getHeight() / 2);
        juce::Path arrow;
        arrow.addTriangle (x, c - 0.5f * A, x, c + 0.5f * A, x + 0.6f * A, c);
        g.fillPath (arrow);
    }
    r.removeFromRight (std::min (3, r.getWidth()));
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1, 0.0f);
    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut shares the text's rectangle, aligned right instead of left, at three
        // quarters of its height: 9 beside a text of 12.
        g.setFont (font.withHeight (font.getHeight() * 0.75f).withHorizontalScale (0.95f));
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

//==============================================================================
// Scroll bars

int ALookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar& bar)
{
    // Twice the width, limited by the height: a vertical bar 12 by 100 gives 24, a horizontal one
    // 200 by 12 gives 12.
    return std::min (2 * bar.getWidth(), bar.getHeight());
}

int ALookAndFeel::getScrollbarButtonSize (juce::ScrollBar& bar)
{
    // Two pixels more than the bar's thickness, so a bar of the default width 12 has buttons 14
    // long.
    return (bar.isVertical() ? bar.getWidth() : bar.getHeight()) + 2;
}

void ALookAndFeel::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar& bar, int width, int height,
                                        int buttonDirection, bool, bool, bool isButtonDown)
{
    const float w = static_cast<float> (width), h = static_cast<float> (height);
    juce::Path p;
    // Directions run clockwise: 0 points up, 1 right, 2 down, and the default branch left. The
    // coordinates are fractions of the button's size, so the triangle stretches with it.
    switch (buttonDirection)
    {
        case 0:
            p.addTriangle (0.5f * w, 0.2f * h, 0.1f * w, 0.7f * h, 0.9f * w, 0.7f * h);
            break;
        case 1:
            p.addTriangle (0.8f * w, 0.5f * h, 0.3f * w, 0.1f * h, 0.3f * w, 0.9f * h);
            break;
        case 2:
            p.addTriangle (0.5f * w, 0.8f * h, 0.1f * w, 0.3f * h, 0.9f * w, 0.3f * h);
            break;
        default:
            p.addTriangle (0.2f * w, 0.5f * h, 0.7f * w, 0.1f * h, 0.7f * w, 0.9f * h);
            break;
    }
    const auto thumb = bar.findColour (juce::ScrollBar::thumbColourId);
    // Pressing is the only state shown; hovering changes nothing.
    g.setColour (isButtonDown ? thumb.contrasting (0.2f) : thumb);
    g.fillPath (p);
    g.setColour (juce::Colour (0x80000000));
    g.strokePath (p, juce::PathStrokeType (0.5f));
}

void ALookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                  bool isScrollbarVertical, int thumbStart, int thumbSize, bool, bool)
{
    // Without a thumb nothing is painted at all, since this method draws no track or background.
    if (thumbSize <= 0)
        return;
    const float i = GetConstant (sScrollBar_ThumbIndent) * static_cast<float> (width) / 10.0f;
    const float radius = GetConstant (sScrollBar_RoundedCorner);
    g.setColour (bar.findColour (juce::ScrollBar::thumbColourId));
    // thumbStart and thumbSize are measured along the bar, so they stand for y and height in a
    // vertical bar and for x and width in a horizontal one.
    if (isScrollbarVertical)
        g.fillRoundedRectangle (static_cast<float> (x) + i, static_cast<float> (thumbStart) + i,
                                static_cast<float> (width) - 2.0f * i, static_cast<float> (thumbSize) - 2.0f * i,
                                radius);
    else
        g.fillRoundedRectangle (static_cast<float> (thumbStart) + i, static_cast<float> (y) + i,
                                static_cast<float> (thumbSize) - 2.0f * i, static_cast<float> (height) - 2.0f * i,
                                radius);
}

//==============================================================================
// Other components

void ALookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (! editor.isEnabled())
        return;
    // The focus test also counts child components. A read-only editor keeps the plain outline even
    // when focused, as nothing can be typed into it.
    const bool focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    const auto shadow = editor.findColour (juce::TextEditor::shadowColourId);
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId
                                            : juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height);
    g.setOpacity (1.0f);
    const auto bevel = focused ? shadow.withMultipliedAlpha (0.75f) : shadow;
    // The two extra pixels of height push two of the three lower bevel lines below the rectangle,
    // which leaves a thin bottom edge under a full shadow at the top.
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, width, height + 2, 3, bevel, bevel, true, true);
}

void ALookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area,
                                             juce::Colour backgroundColour, bool isOpen, bool)
{
    const int x = static_cast<int> (area.getX()), y = static_cast<int> (area.getY());
    const int w = static_cast<int> (area.getWidth()), h = static_cast<int> (area.getHeight());
    g.setColour (backgroundColour);
    g.drawRoundedRectangle (area.getX(), static_cast<float> (y + (h - w) / 2), static_cast<float> (w),
                            static_cast<float> (h), 5.0f, 1.0f);
    // A horizontal bar of 8 by 2 about the centre makes the minus; a closed node adds the upright
    // bar, turning it into a plus.
    g.fillRect (x + w / 2 - 4, y + h / 2 - 1, 8, 2);
    if (! isOpen)
        g.fillRect (x + w / 2 - 1, y + h / 2 - 4, 2, 8);
}

void ALookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                               const juce::Rectangle<float>& body)
{
    juce::Path p;
    // The arrow's base is at most 15 and at most 30% of either side: a body of 100 by 30 gives 9.
    const float arrowBase = std::min ({15.0f, 0.3f * body.getWidth(), 0.3f * body.getHeight()});
    // The body is shrunk by 2 so that the outline, 1.33 thick and centred on the path, stays
    // inside the area.
    p.addBubble (body.reduced (2.0f), body, tip, 5.0f, arrowBase);
    g.setColour (juce::Colours::white);
    g.fillPath (p);
    g.setColour (juce::Colour (0xFFD3D3D3).darker (0.4f));
    g.strokePath (p, juce::PathStrokeType (1.33f));
}

void ALookAndFeel::drawTooltip (juce::Graphics&, const juce::String&, int, int)
{
    // The UI's tooltips are its own widgets; the toolkit's tooltip window is not used.
    logger().buildLog ("gui", 4, QUORVEL_HERE, "A reactiver si c'est necessaire");
}

void ALookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    // Each pair is a distance from the corner and a colour. For a size of 20 by 20, distance 4
    // gives a line from (16, 18) to (18, 16); neighbouring dark and light lines make three
    // grooves.
    const std::pair<int, juce::uint32> lines[] = {{4, 0xFF555555}, {5, 0xFFD3D3D3}, {8, 0xFF555555}, {9, 0xFFD3D3D3}, {12, 0xFF555555}, {13, 0xFFD3D3D3}};
    for (const auto& [k, colour] : lines)
    {
        g.setColour (juce::Colour (colour));
        g.drawLine (static_cast<float> (w - k), static_cast<float> (h - 2), static_cast<float> (w - 2),
                    static_cast<float> (h - k));
    }
}

void ALookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                     juce::Slider& slider)
{
    if (style != juce::Slider::LinearBar)
    {
        LookAndFeel_V3::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                          slider);
        return;
    }
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    // sliderPos is a coordinate, not a length, so x is subtracted: x 10 and position 60 fill 50
    // pixels, with any fraction dropped.
    g.fillRect (x, y, static_cast<int> (sliderPos - static_cast<float> (x)), height);
}

//==============================================================================
// Document windows

void ALookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                               int titleSpaceX, int titleSpaceW, const juce::Image* icon, bool)
{
    auto* colours = AColour::getInstance();
    g.setColour (colours->GetColour (AColour::sWindowTitleBg));
    g.fillRect (0, 0, w, h);
    const auto font = getAlertWindowFont().withHeight (15.0f);
    g.setFont (font);
    g.setColour (juce::Colours::black);
    g.drawHorizontalLine (h - 1, 0.0f, static_cast<float> (w));
    const auto* close = window.getCloseButton();
    // A window may have no close button; the title then keeps the whole space. Otherwise its left
    // edge moves by the button's width and its right edge stays.
    const int c = close != nullptr ? close->getWidth() : 0;
    int textX = titleSpaceX + c;
    int textW = titleSpaceW - c;
    const bool active = window.isActiveWindow();
    // The height test guards the division that scales the icon's width: at a font height of 15, an
    // icon of 32 by 16 becomes 30 wide.
    if (icon != nullptr && icon->getHeight() > 0)
    {
        const int ih = static_cast<int> (font.getHeight());
        const int iw = ih * icon->getWidth() / icon->getHeight();
        g.setOpacity (active ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, titleSpaceX, (h - ih) / 2, iw + 4, ih, juce::RectanglePlacement::centred, false);
        // x grows by as much as the width shrinks, so the right edge still stays put.
        textX += iw + 4 + titleSpaceX;
        textW -= iw + 4 + titleSpaceX;
    }
    // Set after the icon so that the icon's reduced opacity in an inactive window does not carry
    // over to the text.
    g.setColour (colours->GetColour (active ? AColour::sWindowTitleText : AColour::sWindowTitleTextInactive));
    g.drawText (window.getName(), textX, static_cast<int> (static_cast<float> (h - 15) / 2.0f), textW, 15,
                juce::Justification::centred, true);
}

juce::Button* ALookAndFeel::createDocumentWindowButton (int buttonType)
{
    // Only the close button is drawn from the product's images; the other types come from the
    // toolkit. The caller takes ownership of the returned button.
    if (buttonType != juce::DocumentWindow::closeButton)
        return LookAndFeel_V3::createDocumentWindowButton (buttonType);
    auto* manager = QuorvelImageManager::GetInstance();
    auto* button = new juce::ImageButton ("Close");
    // A picture the manager does not have becomes an empty image, so the button is still created.
    const auto image = [manager] (PredefinedImgId id)
    {
        const auto* found = manager->GetImage (id);
        return found != nullptr ? *found : juce::Image();
    };
    const juce::Colour none = juce::Colours::transparentBlack;
    // The first flag sizes the button to its normal image. The transparent overlays add no tint,
    // and the final threshold of 0 makes the whole rectangle clickable, including transparent
    // pixels around the cross.
    button->setImages (true, true, true, image (kPredefinedCrossInactive), 1.0f, none, image (kPredefinedCrossHover),
                       1.0f, none, image (kPredefinedCrossPressed), 1.0f, none, 0.0f);
    return button;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
