// The readers that fill drawables from the attributes of UI XML elements. They
// read the declarative UI's build context, so they live beside it, above the
// drawables they fill.

#include "graphics/ADrawable.h"
#include "graphics/DrawableImage.h"
#include "graphics/DrawableLine.h"

#include "AColour.h"
#include "AFont.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CException.h"
#include "xml/xml_tools.h"

#include <cctype>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
// These strings are the names as the XML spells them, so changing one here changes what the
// descriptions must say. They are built during static initialization, and a static object in
// another source file must not read them while it is being constructed.
const std::string ADrawable::sTagNode_Graphics = "graphics";
const std::string ADrawable::sTagNode = "drawable";
const std::string ADrawable::sTagAttribute_title = "title";
const std::string ADrawable::sTagAttribute_PredefinedStyle = "predefined-style";
const std::string ADrawable::sTagAttribute_x = "x";
const std::string ADrawable::sTagAttribute_y = "y";
const std::string ADrawable::sTagAttribute_width = "w";
const std::string ADrawable::sTagAttribute_height = "h";
const std::string ADrawable::sTagAttribute_BgColor = "bg-color";
const std::string ADrawable::sTagAttribute_BgGradient = "bg-gradient";
const std::string ADrawable::sTagAttribute_BgGradientAlwaysDown = "grad-down";
const std::string ADrawable::sTagAttribute_GradientColor = "gradient-color";
const std::string ADrawable::sTagAttribute_GradientOutlineColor = "grad-outline-color";
const std::string ADrawable::sTagAttribute_GradientSize = "gradient-size";
const std::string ADrawable::sTagAttribute_GradientInvertHover = "grad-invert-hover";
const std::string ADrawable::sTagAttribute_GradientInvertDirection = "grad-invert-direction";
const std::string ADrawable::sTagAttribute_text = "text";
const std::string ADrawable::sTagAttribute_uppercase = "uppercase";
const std::string ADrawable::sTagAttribute_text_justify = "text-justify";
const std::string ADrawable::sTagAttribute_text_x = "text-x";
const std::string ADrawable::sTagAttribute_text_y = "text-y";
const std::string ADrawable::sTagAttribute_text_w = "text-w";
const std::string ADrawable::sTagAttribute_text_h = "text-h";
const std::string ADrawable::sTagAttribute_font = "font";
const std::string ADrawable::sTagAttribute_fontsize = "fontsize";
const std::string ADrawable::sTagAttribute_font_bold = "bold";
const std::string ADrawable::sTagAttribute_font_italic = "italic";
const std::string ADrawable::sTagAttribute_font_underline = "underline";
const std::string ADrawable::sTagAttribute_resize_font = "resize-font";
const std::string ADrawable::sTagAttribute_text_color = "text-color";
const std::string ADrawable::sTagAttribute_text_color_style = "text-color-style";
const std::string ADrawable::sTagAttribute_text_display = "text-display";
const std::string ADrawable::sTagAttribute_text_rotation = "text-rotate";
const std::string ADrawable::sTagAttribute_text_multiline = "text-multiline";
const std::string ADrawable::sTagAttribute_text_fitted = "text-fitted";
const std::string ADrawable::sTagAttribute_fitted_max_lines = "fitted-max-lines";
const std::string ADrawable::sTagAttribute_border = "border";
const std::string ADrawable::sTagAttribute_border_color = "border-color";
const std::string ADrawable::sTagAttribute_border_thickness = "border-thickness";
const std::string ADrawable::sTagAttribute_rounded_corners = "rounded-corners";
const std::string ADrawable::sTagAttribute_rounded_corners_size = "rounded-corners-size";
const std::string ADrawable::sTagAttribute_border_bottom = "border-bottom";

const std::string DrawableImage::sTagNode = "drawable-image";
const std::string DrawableImage::sTagAttribute_BgImage = "bg-image";

// The reader of a line does not go through the common drawable attributes, so x, w, text or border
// on a line element are not read by it.
const std::string DrawableLine::sTagNode = "line";
const std::string DrawableLine::sTagAttribute_x1 = "x1";
const std::string DrawableLine::sTagAttribute_x2 = "x2";
const std::string DrawableLine::sTagAttribute_y1 = "y1";
const std::string DrawableLine::sTagAttribute_y2 = "y2";
const std::string DrawableLine::sTagAttribute_LineColor = "line-color";
const std::string DrawableLine::sTagAttribute_LineThickness = "line-thickness";
const std::string DrawableLine::sTagAttribute_ArrowWidth = "arrow-width";
const std::string DrawableLine::sTagAttribute_ArrowLength = "arrow-length";

namespace
{
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

/** The attributes of one element with its style as fall-back. */
class AttributeReader
{
public:
    AttributeReader (const Node* node, const DeclarativeUI::SShared& shared, const std::string& name)
        : mShared (shared)
        , mRead (node, name, shared, GetElementStyle (node, shared))
    {
        mRead.NameBooleanNodeAs (name);
    }

    const Attribute* find (const std::string& attribute) const { return mRead.Find (attribute); }
    double expression (const Attribute* attribute) const { return mRead.Expression (attribute); }
    int pixels (const Attribute* attribute, const std::string&) const { return mRead.IntExpression (attribute); }
    // Numbers and integers were always read the C library's way, trailing text ignored.
    float number (const Attribute* attribute) const { return mRead.Leniently().Float (attribute); }
    int integer (const Attribute* attribute) const { return mRead.Leniently().Int (attribute); }
    bool boolean (const Attribute* attribute) const { return mRead.Bool (attribute); }
    juce::Colour colour (const Attribute* attribute) const { return mRead.Colour (attribute); }
    // Justification, corners and the text colour style do not pass through here; their text is
    // taken as written, without substitution.
    std::string text (const Attribute* attribute) const { return SubstituteText (AttributeText (attribute), mShared); }

private:
    // Held by reference, so a reader must not outlive the build context; here each one is a local
    // of a single reading function.
    const DeclarativeUI::SShared& mShared;
    ElementAttributes mRead;
};

/** The integer the text begins with (decimal, 0x hexadecimal or leading-0
    octal), when it begins with one. */
bool leadingInteger (const char* text, long& value)
{
    char* end = nullptr;
    // Base 0 lets the prefix choose the base: "12px" gives 12, "0x24" gives 36 and "010" gives 8.
    // With no digits at the start strtol leaves end at text, so "c" or an empty string returns
    // false with value 0.
    value = std::strtol (text, &end, 0);
    return end != text;
}

std::string tail (const char* text)
{
    return std::string (": \"") + text + "\".";
}

// Turns a missing text into an empty one, since building a std::string from a null pointer is
// undefined; the callers then reject it by its length.
std::string lettersOf (const char* text)
{
    return text == nullptr ? std::string() : std::string (text);
}
} // namespace

//==============================================================================
juce::Justification ADrawable::GetJustificationFromAttribute (const char* text, const std::string& drawableName)
{
    // A leading number is taken as raw JUCE flags, so "36" is horizontally centred (4) plus
    // vertically centred (32). Otherwise one or two letters name the axes, in either order and
    // either case.
    const std::string letters = lettersOf (text);
    long number = 0;
    if (leadingInteger (letters.c_str(), number))
        return juce::Justification (static_cast<int> (number));
    if (letters.empty() || letters.size() > 2)
        QUORVEL_THROW ("Bad justification type for drawable " + drawableName + tail (letters.c_str()));

    int flags = 0;
    int horizontal = 0;
    int vertical = 0;
    for (const char letter : letters)
    {
        // The cast matters because tolower is undefined for a negative char, which a byte above
        // 127 can be.
        switch (std::tolower (static_cast<unsigned char> (letter)))
        {
            case 'l':
                flags |= juce::Justification::left;
                ++horizontal;
                break;
            case 'r':
                flags |= juce::Justification::right;
                ++horizontal;
                break;
            case 'j':
                flags |= juce::Justification::horizontallyJustified;
                ++horizontal;
                break;
            case 't':
                flags |= juce::Justification::top;
                ++vertical;
                break;
            case 'b':
                flags |= juce::Justification::bottom;
                ++vertical;
                break;
            // Centre sets no flag and counts for no axis; the defaults after the loop supply it.
            // So "c" and "cc" centre both ways, and "lc" is left and vertically centred.
            case 'c':
                break;
            default:
                QUORVEL_THROW ("Unknown justification flag '" + std::string (1, letter) + "' for drawable "
                               + drawableName + tail (letters.c_str()));
        }
    }
    // The counters catch what the flags alone cannot: in "ll" the second OR changes nothing, yet
    // it is refused just as "lr" is.
    if (horizontal > 1)
        QUORVEL_THROW ("2 horizontal flags in justification type for drawable " + drawableName
                       + tail (letters.c_str()));
    if (vertical > 1)
        QUORVEL_THROW ("2 vertical flags in justification type for drawable " + drawableName + tail (letters.c_str()));
    // An axis with no letter is centred: "t" becomes top (8) plus horizontally centred (4), which
    // is 12.
    if (horizontal == 0)
        flags |= juce::Justification::horizontallyCentred;
    if (vertical == 0)
        flags |= juce::Justification::verticallyCentred;
    return juce::Justification (flags);
}

ERoundedCornerFlags ADrawable::GetCornerFromAttribute (const char* text, const std::string& elementName)
{
    // Like the justification, the text is tried as a number first, but here 1 rounds all corners
    // and any other number, such as 0 or 2, rounds none.
    const std::string letters = lettersOf (text);
    long number = 0;
    if (leadingInteger (letters.c_str(), number))
        return number == 1 ? kRoundedAll : kRoundedNone;
    if (letters.empty() || letters.size() > 2)
        QUORVEL_THROW ("Bad corner flag for drawable " + elementName + tail (letters.c_str()));
    // Flags are joined by OR with no count of repeats, so "tt" equals "t" and "tl" carries the top
    // and the left flag together.
    int flags = 0;
    for (const char letter : letters)
    {
        switch (std::tolower (static_cast<unsigned char> (letter)))
        {
            case 'a':
                flags |= kRoundedAll;
                break;
            case 't':
                flags |= kRoundedTop;
                break;
            case 'b':
                flags |= kRoundedBottom;
                break;
            case 'l':
                flags |= kRoundedLeft;
                break;
            case 'r':
                flags |= kRoundedRight;
                break;
            default:
                QUORVEL_THROW ("Unknown Corner flag '" + std::string (1, letter) + "' for drawable " + elementName
                               + tail (letters.c_str()));
        }
    }
    return static_cast<ERoundedCornerFlags> (flags);
}

//==============================================================================
void ADrawable::GetDrawableAttribute (const rapidxml::xml_node<char>* node, ADrawable& drawable,
                                      const DeclarativeUI::SShared& shared, bool fillsParent)
{
    // The parent bounds must be set before this call. Their size serves as the default width and
    // height, so a zero stops the reading before the drawable has been changed.
    const std::string& name = drawable.GetDrawableName();
    if (drawable.mParentBounds.getWidth() == 0)
        QUORVEL_THROW ("Parent Component WIDTH of drawable " + name + " is null");
    if (drawable.mParentBounds.getHeight() == 0)
        QUORVEL_THROW ("Parent Component HEIGHT of drawable " + name + " is null");

    const AttributeReader read (node, shared, name);
    const int parentWidth = drawable.mParentBounds.getWidth();
    const int parentHeight = drawable.mParentBounds.getHeight();

    // A drawable that fills its parent takes the parent's size at offset 0, 0, and its x, y, w and
    // h are not even looked up.
    if (fillsParent)
        drawable.SetRelBounds (0, 0, parentWidth, parentHeight);
    else
    {
        const auto* x = read.find (sTagAttribute_x);
        const auto* y = read.find (sTagAttribute_y);
        const auto* w = read.find (sTagAttribute_width);
        const auto* h = read.find (sTagAttribute_height);
        // Each missing value has its own default, independent of the others: in a parent of 200 by
        // 50, x="10" alone gives 10, 0, 200, 50, so the width is not shortened by the offset.
        drawable.SetRelBounds (x != nullptr ? read.pixels (x, "x") : 0, y != nullptr ? read.pixels (y, "y") : 0,
                               w != nullptr ? read.pixels (w, "w") : parentWidth,
                               h != nullptr ? read.pixels (h, "h") : parentHeight);
    }

    if (const auto* colour = read.find (sTagAttribute_BgColor))
        drawable.SetBackgroundColor (read.colour (colour));
    // Without bg-gradient the other gradient attributes are not looked up. With it they are all
    // passed on, even when its value is false, and an absent one is passed as false, size 0 or the
    // default colour.
    if (const auto* gradient = read.find (sTagAttribute_BgGradient))
    {
        const bool on = read.boolean (gradient);
        const auto* down = read.find (sTagAttribute_BgGradientAlwaysDown);
        const auto* colour = read.find (sTagAttribute_GradientColor);
        const auto* outline = read.find (sTagAttribute_GradientOutlineColor);
        const auto* size = read.find (sTagAttribute_GradientSize);
        const auto* invertHover = read.find (sTagAttribute_GradientInvertHover);
        const auto* invertDirection = read.find (sTagAttribute_GradientInvertDirection);
        drawable.SetBackgroundGradient (on, down != nullptr && read.boolean (down),
                                        colour != nullptr ? read.colour (colour) : AColour::sDefaultColour,
                                        size != nullptr ? static_cast<float> (read.expression (size)) : 0.0f,
                                        invertHover != nullptr && read.boolean (invertHover),
                                        invertDirection != nullptr && read.boolean (invertDirection));
        drawable.SetGradientOutlineColor (outline != nullptr ? read.colour (outline) : AColour::sDefaultColour);
    }

    if (const auto* text = read.find (sTagAttribute_text))
        drawable.SetText (read.text (text));
    // The value is not read; the presence of the attribute is what sets the upper-case style.
    if (read.find (sTagAttribute_uppercase) != nullptr)
        drawable.SetTextStyle (kTextUpperCase);
    // Justification is written on each call, so without the attribute an earlier setting gives way
    // to centred. The text offsets after it are written only when given.
    const auto* justify = read.find (sTagAttribute_text_justify);
    drawable.SetJustificationType (justify != nullptr ? GetJustificationFromAttribute (justify->value(), name)
                                                      : juce::Justification (juce::Justification::centred));
    if (const auto* value = read.find (sTagAttribute_text_x))
        drawable.SetTextXPos (read.pixels (value, "text-x"));
    if (const auto* value = read.find (sTagAttribute_text_y))
        drawable.SetTextYPos (read.pixels (value, "text-y"));
    if (const auto* value = read.find (sTagAttribute_text_w))
        drawable.SetTextWPos (read.pixels (value, "text-w"));
    if (const auto* value = read.find (sTagAttribute_text_h))
        drawable.SetTextHPos (read.pixels (value, "text-h"));

    // The order matters from here to the second SetFont: the named font goes into the drawable
    // first, then a copy is taken and changed by size, bold, italic and underline, and the copy is
    // stored back. Taking the copy earlier would lose the named font.
    if (const auto* font = read.find (sTagAttribute_font))
        drawable.SetFont (CSingleton<AFont>::getInstance()->GetFont (read.text (font)));
    juce::Font font = drawable.GetFont();
    if (const auto* size = read.find (sTagAttribute_fontsize))
        font = font.withPointHeight (static_cast<float> (read.expression (size)));
    if (const auto* bold = read.find (sTagAttribute_font_bold))
    {
        // Only switching bold on needs the check below, so a false value passes even for a font
        // that has no bold style.
        const bool on = read.boolean (bold);
        if (on)
        {
            // The match ignores case but takes whole style names: "Bold" passes, while a font that
            // offers just "Bold Italic" is refused with the list of its styles.
            const auto styles = font.getAvailableStyles();
            if (! styles.contains ("bold", true))
                QUORVEL_THROW ("Component: " + name + ", bold type not available for the following font : "
                               + font.getTypefaceName().toStdString() + font.getDefaultStyle().toStdString()
                               + " Available: [" + styles.joinIntoString (", ").toStdString() + "]");
        }
        font.setBold (on);
    }
    if (const auto* italic = read.find (sTagAttribute_font_italic))
        font.setItalic (read.boolean (italic));
    if (const auto* underline = read.find (sTagAttribute_font_underline))
        font.setUnderline (read.boolean (underline));
    if (const auto* resize = read.find (sTagAttribute_resize_font))
        drawable.SetResizeFont (read.boolean (resize));
    // Without this call the changes would stay in the local copy. It runs even if no font
    // attribute was given, and then stores the same font again.
    drawable.SetFont (font);

    if (const auto* colour = read.find (sTagAttribute_text_color))
        drawable.SetTextColour (read.colour (colour));
    if (const auto* style = read.find (sTagAttribute_text_color_style))
        drawable.SetTextColourStyle (AttributeText (style), shared.mSkin);
    if (const auto* display = read.find (sTagAttribute_text_display))
        drawable.SetTextDisplay (read.boolean (display));
    // The XML gives degrees and the drawable takes radians: 90 becomes about 1.5708.
    if (const auto* rotate = read.find (sTagAttribute_text_rotation))
        drawable.SetTextRotation (read.number (rotate) * 3.1415927f / 180.0f);

    // The presence of text-multiline decides the branch, so text-fitted is applied only when
    // text-multiline is absent. Both may stand on one element as long as they are not both true.
    const auto* multiline = read.find (sTagAttribute_text_multiline);
    const auto* fitted = read.find (sTagAttribute_text_fitted);
    if (multiline != nullptr)
    {
        const bool on = read.boolean (multiline);
        if (on && fitted != nullptr && read.boolean (fitted))
            QUORVEL_THROW ("Component: " + name + ", " + sTagAttribute_text_multiline + " and "
                           + sTagAttribute_text_fitted + " are exclusive.");
        drawable.SetTextMultiline (on);
    }
    else if (fitted != nullptr)
    {
        int maxLines = -1;
        if (const auto* lines = read.find (sTagAttribute_fitted_max_lines))
            maxLines = read.pixels (lines, "fitted-max-lines");
        drawable.SetTextFitted (read.boolean (fitted), maxLines);
    }

    if (const auto* border = read.find (sTagAttribute_border))
        drawable.SetDisplayBorder (read.boolean (border));
    // A colour or a thickness turns the border on by itself. Both come after the border attribute
    // and so win over a false value there.
    if (const auto* colour = read.find (sTagAttribute_border_color))
    {
        drawable.SetBorderColor (read.colour (colour));
        drawable.SetDisplayBorder (true);
    }
    // The thickness must come last, because its default depends on mDisplayBorder as the lines
    // above left it: border-color alone shows the border and so gets a thickness of 1, while with
    // no border the thickness is left as it was.
    if (const auto* thickness = read.find (sTagAttribute_border_thickness))
    {
        drawable.SetBorderThickness (static_cast<float> (read.expression (thickness)));
        drawable.SetDisplayBorder (true);
    }
    else if (drawable.mDisplayBorder)
        drawable.SetBorderThickness (1.0f);

    const auto* corners = read.find (sTagAttribute_rounded_corners);
    if (corners != nullptr)
        drawable.SetRoundedCorners (GetCornerFromAttribute (corners->value(), NodeName (node)));
    if (const auto* size = read.find (sTagAttribute_rounded_corners_size))
    {
        // A size alone implies that all corners are rounded; when rounded-corners is given, its
        // choice stays and just the size is added.
        if (corners == nullptr)
            drawable.SetRoundedCorners (kRoundedAll);
        drawable.SetRoundedCornersSize (static_cast<float> (read.expression (size)));
    }

    const auto* bottom = read.find (sTagAttribute_border_bottom);
    // The bottom edge is on unless the attribute says otherwise, and it is written on each call.
    drawable.SetBorderBottom (bottom == nullptr || read.boolean (bottom));
}

void DrawableImage::GetDrawableImageAttribute (const rapidxml::xml_node<char>* node, DrawableImage& image,
                                               const DeclarativeUI::SShared& shared)
{
    // The common attributes come first, with the bounds read from the element instead of filled
    // from the parent, so the parent bounds must be set here as well.
    GetDrawableAttribute (node, image, shared, false);
    const auto* style = GetElementStyle (node, shared);
    // The path may come from the element or from its style. Without one the background image is
    // left as it was.
    if (const auto* path = GetFirstAttribute (sTagAttribute_BgImage, node, style))
        image.SetBackgroundImage (SubstituteText (AttributeText (path), shared), true);
}

void DrawableLine::GetDrawableLineAttribute (const rapidxml::xml_node<char>* node, DrawableLine& line,
                                             const DeclarativeUI::SShared& shared)
{
    // Runs first because the arrow ratios at the end divide by the parent's width and height.
    line.CheckParentBounds();
    const AttributeReader read (node, shared, line.GetDrawableName());
    int points[4] = {};
    // Both x names come before both y names, matching the argument order of SetRelPoints. The loop
    // fills points by position, so reordering this table alone would swap coordinates.
    const std::string* names[4] = {&sTagAttribute_x1, &sTagAttribute_x2, &sTagAttribute_y1, &sTagAttribute_y2};
    for (int i = 0; i < 4; ++i)
    {
        const auto* value = read.find (*names[i]);
        check_required_attribute (value, __FILE__, __LINE__, *names[i], std::string());
        points[i] = read.pixels (value, *names[i]);
    }
    line.SetRelPoints (points[0], points[1], points[2], points[3]);
    if (const auto* colour = read.find (sTagAttribute_LineColor))
        line.SetColour (read.colour (colour));
    if (const auto* thickness = read.find (sTagAttribute_LineThickness))
        line.SetThickness (read.number (thickness));
    // An arrow needs both sizes; with just one of them SetArrow is not called.
    const auto* arrowWidth = read.find (sTagAttribute_ArrowWidth);
    const auto* arrowLength = read.find (sTagAttribute_ArrowLength);
    if (arrowWidth != nullptr && arrowLength != nullptr)
    {
        const auto& parent = line.GetParentBounds();
        // The sizes are passed as fractions of the parent: width 10 in a parent 200 wide is 0.05,
        // length 10 in a parent 50 high is 0.2. The casts to float come before the division, since
        // an integer division would give 0 here.
        line.SetArrow (true, static_cast<float> (read.integer (arrowWidth)) / static_cast<float> (parent.getWidth()),
                       static_cast<float> (read.integer (arrowLength)) / static_cast<float> (parent.getHeight()));
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
