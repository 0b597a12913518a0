#pragma once

#include "CSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
struct SConstants;

/** The one toolkit look-and-feel of the user interface: toolkit colour ids
    taken from the named colours, a small table of named numbers the UI XML may
    change, the icon and pop-up-menu fonts from the font cache, a glowing path
    stroke for the graph editors, and the product's drawing of the toolkit's
    widgets. One instance per process; its destruction also drops the colour
    registry and the font cache. Message thread only. */
class ALookAndFeel : public juce::LookAndFeel_V3
    , public CSingleton<ALookAndFeel>
{
public:
    static const std::string sCombo_RoundedCorner;
    static const std::string sCombo_TwoTriangles;
    static const std::string sCombo_Padding;
    static const std::string sScrollBar_RoundedCorner;
    static const std::string sScrollBar_ThumbIndent;
    static const std::string sPopupmenu_TitleHeight;
    static const std::string sTagNode_UserToggleButton;
    static const std::string sTagNode_Constants;
    static const std::string sTagNode_Skin;
    static const std::string sFontAwesomeFile;
    static const std::string sPopupMenuFontFile;

    ALookAndFeel();
    ~ALookAndFeel() override;

    //==============================================================================
    /** Reads the look-and-feel element (may be null); throws CException for an
        invalid child, a missing attribute or an unknown constant, leaving the
        children before it applied. */
    virtual bool InitFromXML (const void* node, const SConstants& constants);
    /** The icon font; a plain font of height 15 (logged) when it cannot be loaded. */
    virtual juce::Font GetFontForIcons() const;
    /** The pop-up-menu font at its configured point height. */
    virtual juce::Font GetDefaultPopupMenuFont() const;
    virtual void setPopupMenuFont (const juce::Font& font) { mPopupMenuFont = font; }
    /** Five strokes of the path, a wide faint halo first and the line itself last. */
    virtual void StrokePathWithGlow (juce::Graphics& g, juce::Path path, float lineThickness, float glowWidth,
                                     juce::Colour colour);
    /** Sets the toolkit colour ids from the named colours. */
    virtual void InitColours();

    /** A constant's value; 0 for a name that is not one of the six. */
    float GetConstant (const std::string& name) const;
    bool IsUsingDefaultToggleLook() const { return mUseDefaultToggleLook; }

    //==============================================================================
    // Drawing of the toolkit's widgets.
    juce::Font getPopupMenuFont() override { return mPopupMenuFont; }
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;
    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton,
                           bool isButtonDown) override;
    juce::Font getAlertWindowFont() override;
    int getAlertWindowButtonHeight() override { return 20; }
    int getAlertBoxWindowFlags() override;
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawMenuBarBackground (juce::Graphics& g, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent& menuBar) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    int getDefaultScrollbarWidth() override { return 12; }
    int getMinimumScrollbarThumbSize (juce::ScrollBar& bar) override;
    int getScrollbarButtonSize (juce::ScrollBar& bar) override;
    void drawScrollbarButton (juce::Graphics& g, juce::ScrollBar& bar, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area,
                                   juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;
    void drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;
    void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                    juce::ResizableWindow&) override
    {
    }
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;

    /** The alert box's outline for a window of that size whose title measures
        titleWidth at height 15. */
    static juce::Path AlertBoxOutline (float width, float height, int titleWidth);

private:
    bool mUseDefaultToggleLook = true;
    std::map<std::string, float> mConstants;
    juce::Font mPopupMenuFont;

    JUCE_DECLARE_NON_COPYABLE (ALookAndFeel)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
