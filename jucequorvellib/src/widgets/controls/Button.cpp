/*
 * Builds a two-state push button from XML and keeps its text, colours, images and optional icon
 * glyph in step with mToggleState. Create parses the element into plain attribute structs and
 * applies them, then UpdateAfterChildrenLoading records the off-state colours and turns the icon
 * font size into a fraction of the width. From then on mouse handlers and slots change the state
 * through SetToggleState, which recolours the button and notifies signals and listeners. Painting
 * and hit testing pick their image from the current state, and ResizeIcon recomputes the icon and
 * text areas when the bounds or the icon text change.
 */
#include "widgets/controls/Button.h"

#include "AColour.h"
#include "AFont.h"
#include "ALookAndFeel.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "QuorvelImageManager.h"

#include "CException.h"
#include "xml/xml_tools.h"

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

const std::string Button::sTagNode = "button";
const std::string Button::sTagNodeIcon = "icon-button";
const std::string Button::sTagAttribute_ImgPath = "img-path";
const std::string Button::sTagAttribute_ImgNoHover = "no-hover-img";
// The four image names below are also the keys under which AddStateImages stores the images, so
// painting and hit testing look them up with the same constants.
const std::string Button::sTagAttribute_ImgOn = "img-on";
const std::string Button::sTagAttribute_ImgOff = "img-off";
const std::string Button::sTagAttribute_ImgHoverOn = "img-hover-on";
const std::string Button::sTagAttribute_ImgHoverOff = "img-hover-off";
const std::string Button::sTagAttribute_Monostable = "monostable";
const std::string Button::sTagAttribute_IsTrigOnMouseDown = "istrigonmousedown";
const std::string Button::sTagAttribute_text_active = "text-active";
const std::string Button::sTagAttribute_text_color_active = "text-color-active";
const std::string Button::sTagAttribute_text_color_hover = "text-color-hover";
// In spite of the constant's name this attribute sets the background colour of the on state, not a
// tint for the image.
const std::string Button::sTagAttribute_image_color_active = "bg-active-color";
const std::string Button::sTagAttribute_icon_text = "icon-text";
const std::string Button::sTagAttribute_icon_font = "icon-font";
const std::string Button::sTagAttribute_icon_fontsize = "icon-fontsize";
const std::string Button::sTagAttribute_icon_margin = "icon-margin";
const std::string Button::sTagAttribute_icon_margin_before = "icon-margin-before";
const std::string Button::sTagAttribute_icon_margin_after = "icon-margin-after";
const std::string Button::sTagAttribute_icon_button_is_vertical = "vertical-icon";
const std::string Button::sTagAttribute_text_before_icon = "text-before-icon";

const std::string Button::sSignal_ToggleStateChanged = "ToggleStateChanged";
const std::string Button::sSignal_ToggleOn = "ToggleOn";
const std::string Button::sSignal_ToggleOff = "ToggleOff";
const std::string Button::sSignal_ToggleStatus = "ToggleStatus";
const std::string Button::sSlot_ChangeToggleState = "ChangeToggleState";
const std::string Button::sSlot_SwitchOn = "SwitchOn";
const std::string Button::sSlot_SwitchOff = "SwitchOff";
const std::string Button::sSlot_InverseToggleState = "InverseToggleState";
const std::string Button::sSlot_SetTextColorInactive = "SetTextColorInactive";
const std::string Button::sSlot_SetTextColorActive = "SetTextColorActive";
const std::string Button::sSlot_SetBackgroundColorInactive = "SetBackgroundColorInactive";

namespace
{
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

// Marks a colour as not given. Later code recognises it by comparing values, so a real colour
// equal to it would count as missing, which is why GetToggleAttribute rejects it.
const juce::Colour kNotSet = juce::Colours::transparentWhite;
// In pixels, and used for a side whose margin is still -1 when icon and text stand side by side.
constexpr int kDefaultIconMargin = 8;

// Pairs an element with its style so that one lookup covers both. It holds bare pointers into the
// parsed XML and must not outlive that document.
struct SLookup
{
    const Node* node;
    const Node* style;
    const Attribute* get (const std::string& name) const { return GetFirstAttribute (name, node, style); }
};

SLookup lookupOf (const void* node, const DeclarativeUI::SShared& shared)
{
    const auto* element = AsXmlNode (node);
    return {element, GetElementStyle (element, shared)};
}

// The attribute may be an expression using the shared constants, not just a literal number. The
// result is narrowed to float.
float expressionOf (const Attribute* attribute, const DeclarativeUI::SShared& shared)
{
    return static_cast<float> (EvaluateExpression (AttributeText (attribute), shared.mDoubleConstants));
}
} // namespace

// Signals are registered by the address of members and the slots capture this, so both
// registrations are tied to this very object.
Button::Button (const std::string& name, bool isToggle)
    : SmartComponent (name)
    , mIsToggle (isToggle)
{
    // ToggleStateChanged and ToggleStatus both carry 1 for on and 0 for off. The first is sent
    // only when the state really changes, the second on every SetToggleState call.
    RegisterSignal (sSignal_ToggleStateChanged, DeclarativeUI::e_void_int, &mSignalToggleStateChanged);
    RegisterSignal (sSignal_ToggleOn, DeclarativeUI::e_void_void, &mSignalToggleOn);
    RegisterSignal (sSignal_ToggleOff, DeclarativeUI::e_void_void, &mSignalToggleOff);
    RegisterSignal (sSignal_ToggleStatus, DeclarativeUI::e_void_int, &mSignalToggleStatus);
    // The state slots go through the virtual setter, so a bound button writes its parameter too.
    RegisterSlot (sSlot_SwitchOn, std::function<void()> ([this]
                                                         { SetToggleState (true); }));
    RegisterSlot (sSlot_SwitchOff, std::function<void()> ([this]
                                                          { SetToggleState (false); }));
    RegisterSlot (sSlot_InverseToggleState, std::function<void()> ([this]
                                                                   { SetToggleState (! mToggleState); }));
    // Any non-zero value means on, so 2 and -1 both switch the button on.
    RegisterSlot (sSlot_ChangeToggleState, std::function<void (int)> ([this] (int value)
                                                                      { SetToggleState (value != 0); }));
    RegisterSlot (sSlot_SetTextColorInactive,
                  std::function<void (const std::string&)> ([this] (const std::string& text)
                                                            { setTextColourInactive (text); }));
    RegisterSlot (sSlot_SetTextColorActive,
                  std::function<void (const std::string&)> ([this] (const std::string& text)
                                                            { setTextColourActive (text); }));
    RegisterSlot (sSlot_SetBackgroundColorInactive, std::function<void (const std::string&)> ([this] (const std::string& text)
                                                                                              { setBackgroundColourInactive (text); }));
}

Button::~Button() = default;

//==============================================================================
SmartComponent* Button::Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared)
{
    const auto attributes = GetToggleAttribute (node, shared);
    // The unique_ptr owns the button until release, so an exception from a missing image or a bad
    // icon attribute destroys it. On success the caller receives a raw pointer and the ownership
    // with it.
    auto button = std::make_unique<Button> (title, attributes.isToggle);
    button->AddStateImages (attributes, "Can't find image for button ");
    button->ApplyToggleAttribute (attributes);
    // The icon comes last because SetIcon lays down its own background, hover and disabled
    // colours.
    if (NodeName (AsXmlNode (node)) == sTagNodeIcon)
        button->SetIcon (GetIconAttribute (node, shared));
    return button.release();
}

// An empty path means that the state has no image and is skipped. A path that is given but can't
// be loaded throws, with the component name appended to failurePrefix.
void Button::AddStateImages (const SToggleAttribute& attributes, const std::string& failurePrefix)
{
    const std::pair<const std::string*, const std::string*> images[] = {
        {&sTagAttribute_ImgOn, &attributes.imgOn},
        {&sTagAttribute_ImgOff, &attributes.imgOff},
        {&sTagAttribute_ImgHoverOn, &attributes.imgHoverOn},
        {&sTagAttribute_ImgHoverOff, &attributes.imgHoverOff}};
    for (const auto& [key, path] : images)
        if (! path->empty() && ! AddImage (*key, *path, true))
            throw CException (failurePrefix + getName().toStdString(), __FILE__, __LINE__);
    // Has to follow the loop, since the on image is registered there.
    InitBoundsFromImage (sTagAttribute_ImgOn);
}

// Hands the parsed values over without changing the toggle state. Setting the two mManage flags
// lets SetToggleState replace the text and background colours from now on. The off colours are not
// known yet and are picked up in UpdateAfterChildrenLoading.
void Button::ApplyToggleAttribute (const SToggleAttribute& attributes)
{
    SetTriggerOnMouseDown (attributes.isTrigOnMouseDown);
    mManageTextColours = true;
    mTextColourActive = attributes.textColourActive;
    if (mToggleState)
        SetTextColour (mTextColourActive);
    mTextColourHover = attributes.textColourHover;
    mManageBackground = true;
    mBackgroundColourActive = attributes.bgActiveColour;
    mTextActive = attributes.textActive;
}

// Collects the toggle settings from the element and its style. The image attributes are read from
// general to specific and each step overwrites the one before: first img-path, then img-on and
// img-off, then the two hover attributes.
Button::SToggleAttribute Button::GetToggleAttribute (const void* node, const DeclarativeUI::SShared& shared)
{
    SToggleAttribute result;
    const auto look = lookupOf (node, shared);
    const auto elementName = NodeName (look.node);
    const ElementAttributes read (look.node, shared);

    if (const auto* path = look.get (sTagAttribute_ImgPath))
    {
        // A prefix of "play" gives playOn.png, playOff.png, playHoverOn.png and playHoverOff.png.
        // With no-hover-img set, the hover part is empty and the hover names equal the normal
        // ones.
        const auto prefix = SubstituteText (AttributeText (path), shared);
        const auto* noHover = look.get (sTagAttribute_ImgNoHover);
        const std::string hover = noHover != nullptr && read.Bool (noHover) ? "" : "Hover";
        result.imgOn = prefix + "On.png";
        result.imgOff = prefix + "Off.png";
        result.imgHoverOn = prefix + hover + "On.png";
        result.imgHoverOff = prefix + hover + "Off.png";
    }
    // Sets the hover name as well, so a button with just img-on doesn't keep a hover image derived
    // from img-path. The hover attributes must therefore be read after this.
    if (const auto* on = look.get (sTagAttribute_ImgOn))
        result.imgOn = result.imgHoverOn = SubstituteText (AttributeText (on), shared);
    if (const auto* off = look.get (sTagAttribute_ImgOff))
        result.imgOff = result.imgHoverOff = SubstituteText (AttributeText (off), shared);
    if (const auto* hoverOff = look.get (sTagAttribute_ImgHoverOff))
        result.imgHoverOff = SubstituteText (AttributeText (hoverOff), shared);
    if (const auto* hoverOn = look.get (sTagAttribute_ImgHoverOn))
        result.imgHoverOn = SubstituteText (AttributeText (hoverOn), shared);

    // A monostable button is on only while it is held: mouseDown switches it on and mouseUp
    // switches it off. That needs the trigger on mouse down, so it becomes the default here, and
    // an explicit istrigonmousedown read afterwards still wins.
    if (const auto* monostable = look.get (sTagAttribute_Monostable))
    {
        result.isToggle = ! read.Bool (monostable);
        if (! result.isToggle)
            result.isTrigOnMouseDown = true;
    }
    if (const auto* trigger = look.get (sTagAttribute_IsTrigOnMouseDown))
        result.isTrigOnMouseDown = read.Bool (trigger);
    if (const auto* text = look.get (sTagAttribute_text_active))
        result.textActive = AttributeText (text);

    const std::pair<const std::string*, juce::Colour*> colours[] = {
        {&sTagAttribute_text_color_active, &result.textColourActive},
        {&sTagAttribute_text_color_hover, &result.textColourHover},
        {&sTagAttribute_image_color_active, &result.bgActiveColour}};
    // The pairs point into result, so writing through colour fills the matching field. An absent
    // attribute leaves the field's default alone.
    for (const auto& [name, colour] : colours)
    {
        const auto* attribute = look.get (*name);
        if (attribute == nullptr)
            continue;
        *colour = read.Colour (attribute);
        if (*colour == kNotSet)
            throw CException ("Cannot use transparentwhite colour for attribute " + *name + " on component " + elementName
                                  + "as it is the default value",
                              __FILE__, __LINE__);
    }
    return result;
}

// Collects the icon settings. Margins given in XML are in pixels, so reading one clears
// marginsRelative, which tells ResizeIcon to convert them to fractions of the width.
Button::SIconInfo Button::GetIconAttribute (const void* node, const DeclarativeUI::SShared& shared)
{
    SIconInfo info;
    info.isIcon = true;
    info.fontName = ALookAndFeel::sFontAwesomeFile;
    const auto look = lookupOf (node, shared);
    const auto elementName = NodeName (look.node);
    const ElementAttributes read (look.node, shared);

    if (const auto* font = look.get (sTagAttribute_icon_font))
        info.fontName = SubstituteText (AttributeText (font), shared);
    if (const auto* size = look.get (sTagAttribute_icon_fontsize))
        info.fontSize = expressionOf (size, shared);
    if (const auto* text = look.get (sTagAttribute_icon_text))
        info.text = AttributeText (text);

    const auto* before = look.get (sTagAttribute_icon_margin_before);
    const auto* after = look.get (sTagAttribute_icon_margin_after);
    // icon-margin sets both sides and can't be combined with either single-side attribute. The
    // check covers values from the style too, because the lookups include it.
    if (const auto* both = look.get (sTagAttribute_icon_margin))
    {
        if (before != nullptr || after != nullptr)
            throw CException (elementName + ": Can't set " + sTagAttribute_icon_margin + " if " + sTagAttribute_icon_margin_before
                                  + " or " + sTagAttribute_icon_margin_after + " is set.",
                              __FILE__, __LINE__);
        info.marginBefore = info.marginAfter = expressionOf (both, shared);
        info.marginsRelative = false;
    }
    else
    {
        if (before != nullptr)
        {
            info.marginBefore = expressionOf (before, shared);
            info.marginsRelative = false;
        }
        if (after != nullptr)
        {
            info.marginAfter = expressionOf (after, shared);
            info.marginsRelative = false;
        }
    }
    if (const auto* vertical = look.get (sTagAttribute_icon_button_is_vertical))
        info.isVertical = read.Bool (vertical);
    if (const auto* textFirst = look.get (sTagAttribute_text_before_icon))
        info.textBeforeIcon = read.Bool (textFirst);
    return info;
}

//==============================================================================
void Button::SetIcon (const SIconInfo& info)
{
    mIsIconButton = info.isIcon;
    mIconText = info.text;
    mIconFontName = info.fontName;
    mIconFont = info.font;
    mIconMarginsRelative = info.marginsRelative;
    mIconVertical = info.isVertical;
    mTextBeforeIcon = info.textBeforeIcon;
    mIconMarginBefore = info.marginBefore;
    mIconMarginAfter = info.marginAfter;
    mIconBounds = info.bounds;
    mIconFontSize = info.fontSize;

    mIconFont = CSingleton<AFont>::getInstance()->GetFont (mIconFontName);
    // A size of zero or less means none was given, and the icon then takes the height of the
    // button's text font.
    mIconFont.setHeight (mIconFontSize > 0.0f ? mIconFontSize : GetFont().getHeight());
    ResizeIcon();

    SetRoundedCorners (kRoundedAll);
    SetHoverColour (juce::Colour (0x44FFFFFFu));
    // Mouse repaints are needed only if the hover colour is visible. This reads mHoverColour, so
    // it has to come after SetHoverColour.
    setRepaintsOnMouseActivity (mHoverColour.getAlpha() != 0);
    SetBackgroundColor (juce::Colour (0xFF000000u));
    SetDisableColour (juce::Colours::white.withAlpha (0.5f));
}

void Button::SetIconText (const std::string& text)
{
    mIconText = text;
    // The glyph width depends on the text, so the icon and text areas must be computed again.
    ResizeIcon();
}

// Computes the icon box in pixels and the text area as fractions of the button size. There are
// four layouts: text without icon, icon and text stacked, icon and text side by side, and icon
// alone. It does nothing while the width is 0, because the fractions are formed by dividing by it.
void Button::ResizeIcon()
{
    const int w = getWidth();
    const int h = getHeight();
    if (! mIsIconButton || w == 0)
        return;
    const float width = static_cast<float> (w);
    // After loading, mIconFontSize is a fraction of the width, so the glyph grows with the button:
    // 0.2 gives a height of 20 at width 100 and 30 at width 150. This must precede the glyph
    // measurement below.
    if (mIconFont.getHeight() != width * mIconFontSize)
        mIconFont.setHeight (width * mIconFontSize);
    // Converts pixel margins once, at the first layout with a real width; the flag keeps later
    // calls from dividing again. A margin of 10 at width 200 becomes 0.05 and so 20 pixels at
    // width 400. The value -1 means not set and is left as it is.
    if (! mIconMarginsRelative)
    {
        if (mIconMarginBefore != -1.0f)
            mIconMarginBefore /= width;
        if (mIconMarginAfter != -1.0f)
            mIconMarginAfter /= width;
        mIconMarginsRelative = true;
    }
    mIconBounds = {0, 0, mIconBounds.getWidth(), h};
    mTextHeight = 1.0f;

    // Without an icon the text gets the full width.
    if (mIconText.empty())
    {
        mIconBounds.setWidth (0);
        mTextX = 0.0f;
        mTextWidth = 1.0f;
        return;
    }
    const int glyph = mIconFont.getStringWidth (juce::String::fromUTF8 (mIconText.c_str()));
    if (! GetText().empty() && mIconVertical)
    {
        // The stacked layout centres the icon box horizontally and gives it half the height. For a
        // height of 100 with the text first, the text starts at 0.1 and the icon box spans 45 to
        // 95; with the icon first the two offsets are swapped.
        mIconBounds = {(w - glyph) / 2, 0, glyph, h / 2};
        mTextWidth = 1.0f;
        mTextHeight = 0.5f;
        mTextX = 0.0f;
        if (mTextBeforeIcon)
        {
            mTextY = 0.1f;
            mIconBounds.setY (static_cast<int> (static_cast<float> (h) * 0.45f));
        }
        else
        {
            mTextY = 0.45f;
            mIconBounds.setY (static_cast<int> (static_cast<float> (h) * 0.1f));
        }
        return;
    }
    if (! GetText().empty())
    {
        const int before = mIconMarginBefore != -1.0f ? static_cast<int> (mIconMarginBefore * width) : kDefaultIconMargin;
        const int after = mIconMarginAfter != -1.0f ? static_cast<int> (mIconMarginAfter * width) : kDefaultIconMargin;
        if (mTextBeforeIcon)
        {
            // The icon sits at the right edge, less the after margin, and the text gets what
            // remains. With width 200, glyph 20 and both margins 8, the icon starts at 172 and the
            // text width is 164 / 200 = 0.82.
            mTextX = 0.0f;
            mIconBounds.setX (w - glyph - after);
            mIconBounds.setWidth (glyph);
            mTextWidth = static_cast<float> (w - glyph - after - before) / width;
        }
        else
        {
            // The before margin is made part of the icon box, and PaintIcon right-aligns the glyph
            // in it, so the extra width shows up on the left. The margin is capped at half the
            // free space: with width 30, glyph 20 and margin 8 the box is 20 + 5 = 25 wide.
            mIconBounds.setX (0);
            mIconBounds.setWidth (glyph + std::min ((w - glyph) / 2, before));
            mTextX = static_cast<float> (mIconBounds.getWidth() + after) / width;
            mTextWidth = 1.0f - mTextX;
        }
        return;
    }
    // An icon alone is centred unless a before margin fixes its left edge. The after margin plays
    // no part here.
    mIconBounds.setWidth (glyph);
    mIconBounds.setX (mIconMarginBefore != -1.0f ? static_cast<int> (mIconMarginBefore * width) : (w - glyph) / 2);
}

//==============================================================================
void Button::SetToggleState (bool on)
{
    // Swaps in the active text, as the glyph string for an icon button and as the label otherwise.
    // It runs before mToggleState changes because it compares with the old state. Without that
    // comparison a repeated switch-on would save the active text as the off text.
    if (! mTextActive.empty() && on != mToggleState)
    {
        if (mIsIconButton)
        {
            if (on)
            {
                mSavedText = mIconText;
                mIconText = mTextActive;
            }
            else
                mIconText = mSavedText;
            ResizeIcon();
        }
        else if (on)
        {
            mSavedText = GetText();
            SetText (mTextActive);
        }
        else
            SetText (mSavedText);
    }
    // The colours are applied even if the state stays the same, so a call with the current state
    // refreshes them.
    if (mManageTextColours)
        SetTextColour (on ? mTextColourActive : mTextColourInactive);
    if (mManageBackground)
    {
        SetBackgroundColor (on ? mBackgroundColourActive : mBackgroundColourInactive);
        // The original hover colour is saved once, before the first overwrite below. Saving it on
        // later calls could store the active background instead.
        if (! mHoverColourSaved)
        {
            mSavedHoverColour = mHoverColour;
            mHoverColourSaved = true;
        }
        SetHoverColour (on ? mBackgroundColourActive : mSavedHoverColour);
        setRepaintsOnMouseActivity (mHoverColour.getAlpha() != 0);
    }
    if (on != mToggleState)
    {
        // Stored before anyone is notified, so handlers that query the button see the new state.
        // The order is ToggleStateChanged, then ToggleOn or ToggleOff, then the listeners.
        mToggleState = on;
        mSignalToggleStateChanged (on ? 1 : 0);
        if (on)
            mSignalToggleOn();
        else
            mSignalToggleOff();
        // A copy: a listener may remove itself from inside its callback.
        const auto listeners = mListeners;
        for (auto* listener : listeners)
            listener->onSmartComponentChanged (this);
        repaint();
    }
    // Sends the stored state rather than the argument, so if a listener switched the button again
    // in the meantime, the current value is reported.
    mSignalToggleStatus (mToggleState ? 1 : 0);
}

// Chooses among the four images by state and hover. Null means there is none for this combination,
// and the callers check for that.
juce::Image* Button::GetImageToPaint() const
{
    const bool hovered = IsMouseOver();
    if (mToggleState)
        return GetImage (hovered ? sTagAttribute_ImgHoverOn : sTagAttribute_ImgOn);
    return GetImage (hovered ? sTagAttribute_ImgHoverOff : sTagAttribute_ImgOff);
}

void Button::UpdateAfterChildrenLoading()
{
    // The colours the button has at this moment become its off colours. Active colours that were
    // not given fall back to them, so toggling then leaves that colour unchanged.
    mTextColourInactive = GetTextColour();
    if (mTextColourActive == kNotSet)
        mTextColourActive = mTextColourInactive;
    mBackgroundColourInactive = GetBackgroundColor();
    if (mBackgroundColourActive == kNotSet)
        mBackgroundColourActive = mBackgroundColourInactive;
    // Kept so that enablementChanged can bring the foreground back after the button was disabled.
    mEnabledOverlayColour = mForegroundColour;
    // Turns the font size into a fraction of the width, for example 20 at width 100 into 0.2, as
    // ResizeIcon expects. Each call divides, so this conversion must happen only once per SetIcon.
    if (mIsIconButton && getWidth() > 0)
        mIconFontSize = (mIconFontSize > 0.0f ? mIconFontSize : GetFont().getHeight()) / static_cast<float> (getWidth());
    ResizeIcon();
}

void Button::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    ResizeIcon();
}

//==============================================================================
bool Button::isHoveredAndUp() const
{
    // The modifiers are global, so a mouse button held down anywhere, including one pressed
    // outside this component, suppresses the hover look.
    return IsMouseOver() && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
}

void Button::PaintImageWithColour (juce::Graphics& g, const juce::Image* image, juce::Colour colour) const
{
    g.setColour (colour);
    PaintImageWithCurrentColour (g, image);
}

void Button::PaintImageWithCurrentColour (juce::Graphics& g, const juce::Image* image) const
{
    // The last argument of drawImage makes JUCE use the image's alpha channel as a mask for the
    // current colour, so the caller must set the colour first. A missing, invalid or fully
    // transparent image would mask everything away, and the whole area is filled instead.
    if (image == nullptr || ! image->isValid() || QuorvelImageManager::IsImageTransparent (*image))
        g.fillRect (getLocalBounds());
    else
        g.drawImage (*image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, true);
}

void Button::cpaint (juce::Graphics& g) const
{
    if (const auto* image = GetImageToPaint())
    {
        g.drawImage (*image, getLocalBounds().toFloat());
        if (isHoveredAndUp() && isEnabled())
        {
            if (mHoverColour.getAlpha() > 0)
                PaintImageWithColour (g, image, mHoverColour);
        }
        else if (isEnabled())
            g.drawImage (*image, getLocalBounds().toFloat());
        else
        {
            g.drawImage (*image, getLocalBounds().toFloat());
            // The tint goes through the image's alpha, so the clear parts around a shaped button
            // stay clear.
            g.setColour (mDisableColour);
            g.drawImage (*image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, true);
        }
    }
    SmartComponent::cpaint (g);
    // Painted last so that the glyph lies on top of the image and of what the base class draws.
    PaintIcon (g);
}

void Button::PaintIcon (juce::Graphics& g) const
{
    if (! mIsIconButton || mIconText.empty())
        return;
    // Restores the colour and font of the graphics context when the method returns.
    juce::Graphics::ScopedSaveState state (g);
    // The hover colour gives way to the normal text colour while the button is disabled, while a
    // mouse button is down, and in the on state if the text colours are managed.
    const bool hover = mTextColourHover != kNotSet && isHoveredAndUp() && isEnabled()
        && (! mManageTextColours || ! mToggleState);
    g.setColour (hover ? mTextColourHover : GetTextColour());
    g.setFont (mIconFont);
    // Right alignment is what turns the widened icon box from ResizeIcon into a left margin. Where
    // the box is exactly as wide as the glyph it makes no difference.
    g.drawText (juce::String::fromUTF8 (mIconText.c_str()), mIconBounds, juce::Justification::centredRight, false);
}

// Makes the clickable area follow the shape of the image. The non-hover image is used, so the area
// doesn't shift when the pointer enters. Without an image, the button takes clicks wherever its
// background is not fully transparent.
bool Button::hitTest (int x, int y)
{
    if (mAlphaHitTestDisabled)
        return true;
    if (const auto* image = GetImage (mToggleState ? sTagAttribute_ImgOn : sTagAttribute_ImgOff))
    {
        if (getWidth() <= 0 || getHeight() <= 0 || ! image->isValid())
            return false;
        // Maps component coordinates to image pixels, as the image is stretched to the bounds.
        // With a 100 pixel image on a button 50 wide, x = 10 reads pixel 20. The check above keeps
        // the divisor from being 0.
        const auto px = static_cast<int> (static_cast<double> (x) * image->getWidth() / getWidth());
        const auto py = static_cast<int> (static_cast<double> (y) * image->getHeight() / getHeight());
        return image->getPixelAt (px, py).getFloatAlpha() >= mAlphaHitTestThreshold;
    }
    return ! GetBackgroundColor().isTransparent();
}

void Button::enablementChanged()
{
    SmartComponent::enablementChanged();
    // Buttons with an image get their disabled tint in cpaint. Those without one show it through
    // the foreground colour.
    if (GetImageToPaint() == nullptr)
    {
        SetForegroundColour (isEnabled() ? mEnabledOverlayColour : mDisableColour);
        repaint();
    }
}

//==============================================================================
void Button::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // Comes before the base class call, so whatever that triggers already sees the new state.
    if (IsTrigOnMouseDown())
        SetToggleState (! mToggleState);
    SmartComponent::mouseDown (e);
}

void Button::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // Stands before the bounds check, so a monostable button also goes off when the mouse is
    // released outside it.
    if (! mIsToggle)
        SetToggleState (false);
    // Where the release happened, not where the pointer is now: the same for a
    // real mouse, and what a scripted click means.
    if (! getLocalBounds().contains (e.getEventRelativeTo (this).getPosition()))
        return;
    // A toggle button that triggers on release changes only if the release is inside, so dragging
    // off it cancels the click. The base class handler is skipped in that case as well.
    if (mIsToggle && ! IsTrigOnMouseDown())
        SetToggleState (! mToggleState);
    SmartComponent::mouseUp (e);
}

void Button::mouseEnter (const juce::MouseEvent& e)
{
    if (mTextColourHover != kNotSet)
    {
        // In the on state the active colour takes precedence over the hover colour, and a disabled
        // button doesn't react.
        if (mManageTextColours && mToggleState)
            SetTextColour (mTextColourActive);
        else if (isEnabled())
            SetTextColour (mTextColourHover);
        repaint();
    }
    const auto* hoverOff = GetImage (sTagAttribute_ImgHoverOff);
    // Compares image pointers, not pixels. With the same image or no hover image there is nothing
    // new to draw for the off state.
    if (hoverOff != nullptr && hoverOff != GetImage (sTagAttribute_ImgOff))
        repaint();
    SmartComponent::mouseEnter (e);
}

void Button::mouseExit (const juce::MouseEvent& e)
{
    if (mTextColourHover != kNotSet)
    {
        // Doesn't ask whether the button is enabled, so one that was disabled under the pointer
        // still loses its hover colour.
        SetTextColour (mManageTextColours && mToggleState ? mTextColourActive : mTextColourInactive);
        repaint();
    }
    const auto* hoverOff = GetImage (sTagAttribute_ImgHoverOff);
    if (hoverOff != nullptr && hoverOff != GetImage (sTagAttribute_ImgOff))
        repaint();
    SmartComponent::mouseExit (e);
}

void Button::SetStateTextColours (juce::Colour off, juce::Colour on)
{
    mManageTextColours = true;
    mTextColourInactive = off;
    mTextColourActive = on;
    // Applies the colour for the current state at once; the other one waits for the next toggle.
    SetTextColour (mToggleState ? mTextColourActive : mTextColourInactive);
    repaint();
}

//==============================================================================
void Button::setTextColourInactive (const std::string& text)
{
    mTextColourInactive = ADrawable::GetColorFromARGBString (text);
    mManageTextColours = true;
    // While the button is on, the new colour is just stored and appears when it is switched off.
    if (! mToggleState)
        SetTextColour (mTextColourInactive);
    repaint();
}

void Button::setTextColourActive (const std::string& text)
{
    mTextColourActive = ADrawable::GetColorFromARGBString (text);
    // While the button is off, the colour is kept for a later switch-on, which uses it if text
    // colours are managed.
    if (mToggleState)
        SetTextColour (mTextColourActive);
    repaint();
}

void Button::setBackgroundColourInactive (const std::string& text)
{
    mBackgroundColourInactive = ADrawable::GetColorFromARGBString (text);
    // With this flag set, SetToggleState applies the stored colour and also takes over the hover
    // colour, using the active background for it while the button is on.
    mManageBackground = true;
    repaint();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
