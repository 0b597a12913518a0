#pragma once

#include "graphics/IDrawable.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Which sides' corners are rounded; a corner is rounded when either of its sides is. */
enum ERoundedCornerFlags : std::int32_t
{
    kRoundedNone = 0,
    kRoundedTop = 1,
    kRoundedBottom = 2,
    kRoundedLeft = 4,
    kRoundedRight = 8,
    kRoundedAll = 15
};

/** How the text is shown. */
enum ETextStyle : std::int32_t
{
    kTextAsWritten = 0,
    kTextUpperCase = 1 ///< a to z upper-cased byte by byte; other bytes unchanged
};

/** A painted rectangle: background (plain or vertical gradient, square or
    rounded, with an optional relief outline), border and text. Every element
    is one; sizes are fractions of the parent, so font, border and corners
    follow a resize. */
class ADrawable : public IDrawable
{
public:
    static const std::string sTagNode_Graphics;
    static const std::string sTagNode;
    static const std::string sTagAttribute_title;
    static const std::string sTagAttribute_PredefinedStyle;
    static const std::string sTagAttribute_x;
    static const std::string sTagAttribute_y;
    static const std::string sTagAttribute_width;
    static const std::string sTagAttribute_height;
    static const std::string sTagAttribute_BgColor;
    static const std::string sTagAttribute_BgGradient;
    static const std::string sTagAttribute_BgGradientAlwaysDown;
    static const std::string sTagAttribute_GradientColor;
    static const std::string sTagAttribute_GradientOutlineColor;
    static const std::string sTagAttribute_GradientSize;
    static const std::string sTagAttribute_GradientInvertHover;
    static const std::string sTagAttribute_GradientInvertDirection;
    static const std::string sTagAttribute_text;
    static const std::string sTagAttribute_uppercase;
    static const std::string sTagAttribute_text_justify;
    static const std::string sTagAttribute_text_x;
    static const std::string sTagAttribute_text_y;
    static const std::string sTagAttribute_text_w;
    static const std::string sTagAttribute_text_h;
    static const std::string sTagAttribute_font;
    static const std::string sTagAttribute_fontsize;
    static const std::string sTagAttribute_font_bold;
    static const std::string sTagAttribute_font_italic;
    static const std::string sTagAttribute_font_underline;
    static const std::string sTagAttribute_resize_font;
    static const std::string sTagAttribute_text_color;
    static const std::string sTagAttribute_text_color_style;
    static const std::string sTagAttribute_text_display;
    static const std::string sTagAttribute_text_rotation;
    static const std::string sTagAttribute_text_multiline;
    static const std::string sTagAttribute_text_fitted;
    static const std::string sTagAttribute_fitted_max_lines;
    static const std::string sTagAttribute_border;
    static const std::string sTagAttribute_border_color;
    static const std::string sTagAttribute_border_thickness;
    static const std::string sTagAttribute_rounded_corners;
    static const std::string sTagAttribute_rounded_corners_size;
    static const std::string sTagAttribute_border_bottom;

    /** Reads the drawing attributes of an element (or of its style) into a
        drawable whose parent size is set. fillsParent: the drawable is the
        element itself and always covers it; otherwise "x", "y", "w", "h" place
        it. Throws CException on the first attribute it cannot use. */
    static void GetDrawableAttribute (const rapidxml::xml_node<char>* node, ADrawable& drawable,
                                      const DeclarativeUI::SShared& shared, bool fillsParent);

    /** Justification flags from letters (l r j t b c, one or two) or an integer. */
    static juce::Justification GetJustificationFromAttribute (const char* text, const std::string& drawableName);

    /** Corner flags from letters (a t b l r, one or two) or an integer (1 all, else none). */
    static ERoundedCornerFlags GetCornerFromAttribute (const char* text, const std::string& elementName);

    /** The defaults; the text colour is the named colour "sc-default-text". */
    explicit ADrawable (std::string name);
    ADrawable (const ADrawable&) = default;
    ~ADrawable() override;

    /** Also turns the font, border and corner sizes kept in pixels into fractions. */
    void SetParentBounds (int width, int height) override;
    void cpaintDrawable (juce::Graphics& g) const override;
    /** With a text colour style, takes the text colour from the skin (may throw). */
    void ReloadSkin (const std::string& skin) override;
    virtual void SetTextColour (const juce::Colour& colour) { mTextColour = colour; }
    virtual void SetFont (const juce::Font& font);

    /** Pixel geometry within the parent; throws while the parent size is 0. */
    void SetRelBounds (int x, int y, int width, int height);

    void SetRoundedCornersSize (float pixels);
    float GetRoundedCornersSize() const;
    void SetBorderThickness (float pixels);
    float GetBorderThickness() const;
    void SetDisplayBorder (bool display) { mDisplayBorder = display; }
    bool GetDisplayBorder() const { return mDisplayBorder; }
    void SetBorderColor (const juce::Colour& colour) { mBorderColour = colour; }
    void SetBorderBottom (bool on) { mBorderBottom = on; }

    void SetBackgroundColor (const juce::Colour& colour) { mBackgroundColour = colour; }
    const juce::Colour& GetBackgroundColor() const { return mBackgroundColour; }
    void SetGradientOutlineColor (const juce::Colour& colour) { mGradientOutlineColour = colour; }
    void SetBackgroundGradient (bool gradient, bool alwaysDown, const juce::Colour& gradientColour, float size,
                                bool invertHover, bool invertDirection);
    void SetRoundedCorners (ERoundedCornerFlags flags) { mRoundedCorners = flags; }

    void SetText (const std::string& text) { mText = text; }
    const std::string& GetText() const { return mText; }
    void SetTextTooltip (const std::string& tooltip) { mTextTooltip = tooltip; }
    const std::string& GetTextTooltip() const { return mTextTooltip; }
    void SetJustificationType (juce::Justification justification) { mJustification = justification; }
    juce::Justification GetJustificationType() const { return mJustification; }
    void SetTextDisplay (bool display) { mTextDisplay = display; }
    void SetTextStyle (ETextStyle style) { mTextStyle = style; }
    void SetTextRotation (float radians) { mTextRotation = radians; }
    void SetResizeFont (bool resize) { mResizeFont = resize; }
    void SetTextXPos (int pixels);
    void SetTextWPos (int pixels);
    void SetTextYPos (int pixels);
    void SetTextHPos (int pixels);
    void SetTextMultiline (bool multiline);
    void SetTextFitted (bool fitted, int maxLines);
    void SetTextColourStyle (const std::string& style, const std::string& skin);
    const juce::Colour& GetTextColour() const { return mTextColour; }

    /** The effective font: scaled with the drawable's height when resize font is on. */
    juce::Font GetFont() const;

    int GetAbsoluteTextX() const;
    int GetAbsoluteTextY() const;
    int GetAbsoluteTextWidth() const;
    int GetAbsoluteTextHeight() const;

    /** The drawable's rectangle in the parent, in pixels. */
    juce::Rectangle<float> GetAbsoluteBounds() const;

    /** A colour slot's value; transparent white when the text is not a number. */
    static juce::Colour GetColorFromARGBString (const std::string& text);

    void DrawRectangleBackground (juce::Graphics& g, bool isDown, bool isOver, const juce::Colour& colour) const;
    void DrawRoundedRectReliefOutline (juce::Graphics& g, float x, float y, float width, float height,
                                       float cornerSize, juce::Colour light, juce::Colour dark, bool isDown) const;
    void DrawRectangleBorder (juce::Graphics& g) const;
    void DrawText (juce::Graphics& g) const;

protected:
    /** The rounded or open shape of the background (d = 0) or of the border. */
    juce::Path makeShape (float offset, float thickness) const;
    float borderPixels() const;
    float cornerPixels() const;

    juce::Font mFont{15.0f, juce::Font::plain};
    float mBorderThickness = 0.0f;
    float mRoundedCornersSize = 0.0f;
    bool mBorderBottom = true;
    float mRelX = 0.0f, mRelY = 0.0f, mRelWidth = 1.0f, mRelHeight = 1.0f;
    ERoundedCornerFlags mRoundedCorners = kRoundedNone;
    juce::Colour mBackgroundColour = juce::Colours::transparentWhite;
    bool mBackgroundGradient = false;
    bool mGradientAlwaysDown = false;
    juce::Colour mGradientColour = juce::Colours::transparentWhite;
    float mGradientSize = 1.0f;
    bool mGradientInvertDirection = false;
    bool mGradientInvertHover = false;
    juce::Colour mGradientOutlineColour = juce::Colours::transparentWhite;
    juce::Colour mBorderColour = juce::Colours::transparentWhite;
    bool mDisplayBorder = false;
    bool mTextDisplay = true;
    std::string mTextTooltip;
    float mRelFontHeight = -1.0f;
    bool mResizeFont = true;
    juce::Justification mJustification{juce::Justification::centred};
    std::string mText;
    float mTextRotation = 0.0f;
    float mTextX = 0.0f, mTextWidth = 0.0f, mTextY = 0.0f, mTextHeight = 0.0f;
    bool mTextMultiline = false;
    bool mTextFitted = false;
    std::int32_t mFittedMaxLines = 1000;
    juce::Colour mTextColour;
    std::string mTextColourStyle;
    ETextStyle mTextStyle = kTextAsWritten;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
