#pragma once

#include "DeclarativeUI/IToggleState.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The two-state button of the UI XML ("button", "icon-button"): a toggle that
    inverts on each click, or a momentary button that is on while pressed. Its
    state shows through per-state images, state colours, an alternative text
    and, for icon buttons, a glyph of an icon font. Every state change is
    published through four signals and onSmartComponentChanged; seven slots drive
    it from other elements. Base of the parameter-bound buttons and of buttons
    other widgets look up by name. Message thread only. */
class Button : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IToggleState
{
public:
    static const std::string sTagNode;
    static const std::string sTagNodeIcon;
    static const std::string sTagAttribute_ImgPath;
    static const std::string sTagAttribute_ImgNoHover;
    static const std::string sTagAttribute_ImgOn;
    static const std::string sTagAttribute_ImgOff;
    static const std::string sTagAttribute_ImgHoverOn;
    static const std::string sTagAttribute_ImgHoverOff;
    static const std::string sTagAttribute_Monostable;
    static const std::string sTagAttribute_IsTrigOnMouseDown;
    static const std::string sTagAttribute_text_active;
    static const std::string sTagAttribute_text_color_active;
    static const std::string sTagAttribute_text_color_hover;
    static const std::string sTagAttribute_image_color_active;
    static const std::string sTagAttribute_icon_text;
    static const std::string sTagAttribute_icon_font;
    static const std::string sTagAttribute_icon_fontsize;
    static const std::string sTagAttribute_icon_margin;
    static const std::string sTagAttribute_icon_margin_before;
    static const std::string sTagAttribute_icon_margin_after;
    static const std::string sTagAttribute_icon_button_is_vertical;
    static const std::string sTagAttribute_text_before_icon;

    static const std::string sSignal_ToggleStateChanged;
    static const std::string sSignal_ToggleOn;
    static const std::string sSignal_ToggleOff;
    static const std::string sSignal_ToggleStatus;
    static const std::string sSlot_ChangeToggleState;
    static const std::string sSlot_SwitchOn;
    static const std::string sSlot_SwitchOff;
    static const std::string sSlot_InverseToggleState;
    static const std::string sSlot_SetTextColorInactive;
    static const std::string sSlot_SetTextColorActive;
    static const std::string sSlot_SetBackgroundColorInactive;

    /** The parsed icon description of an icon button. */
    struct SIconInfo
    {
        bool isIcon = false;
        std::string text;
        std::string fontName;
        juce::Font font;
        float fontSize = 0.0f; ///< 0: the drawable's font height
        juce::Rectangle<int> bounds;
        float marginBefore = -1.0f; ///< -1: not set
        float marginAfter = -1.0f;
        bool isVertical = false;
        bool textBeforeIcon = false;
        bool marginsRelative = true; ///< false while the margins are pixels
    };

    /** The parsed state attributes shared by every button element. */
    struct SToggleAttribute
    {
        std::string imgOn, imgHoverOn, imgOff, imgHoverOff;
        bool isToggle = true;
        bool isTrigOnMouseDown = false;
        juce::Colour textColourActive = juce::Colours::transparentWhite;
        juce::Colour textColourHover = juce::Colours::transparentWhite;
        juce::Colour bgActiveColour = juce::Colours::transparentWhite;
        std::string textActive;
    };

    explicit Button (const std::string& name, bool isToggle = true);
    ~Button() override;

    /** The factory of "button" and "icon-button"; throws CException. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  const DeclarativeUI::SShared& shared);
    static SToggleAttribute GetToggleAttribute (const void* node, const DeclarativeUI::SShared& shared);
    static SIconInfo GetIconAttribute (const void* node, const DeclarativeUI::SShared& shared);

    /** Registers the four state images of the attributes; throws CException
        with failurePrefix + title when one does not resolve. */
    void AddStateImages (const SToggleAttribute& attributes, const std::string& failurePrefix);
    /** The state colours, text and trigger setting of the attributes. */
    void ApplyToggleAttribute (const SToggleAttribute& attributes);

    void SetIcon (const SIconInfo& info);
    void SetIconText (const std::string& text);
    /** The text colours of the two states, applied at once to the current one. */
    void SetStateTextColours (juce::Colour off, juce::Colour on);
    const juce::Rectangle<int>& GetIconBounds() const { return mIconBounds; }
    const std::string& GetIconText() const { return mIconText; }

    /** Sets the state: re-applies the state's text and colours, and on a change
        emits the signals and tells the listeners. Always emits "ToggleStatus". */
    virtual void SetToggleState (bool on);
    bool GetToggleState() const override { return mToggleState; }
    bool IsToggle() const { return mIsToggle; }

    /** The image of the current state (hover variants while hovered), null when none. */
    juce::Image* GetImageToPaint() const;

    void ResizeIcon();
    void PaintIcon (juce::Graphics& g) const;

    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;
    void cpaint (juce::Graphics& g) const override;
    bool hitTest (int x, int y) override;
    void enablementChanged() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

protected:
    /** The state image laid over with colour: a fill when the image is missing
        or fully transparent, else the image's shape in that colour. */
    void PaintImageWithColour (juce::Graphics& g, const juce::Image* image, juce::Colour colour) const;
    /** The same with the colour already set on g (the MIDI-learn overlay leaves its own). */
    void PaintImageWithCurrentColour (juce::Graphics& g, const juce::Image* image) const;
    bool IsTrigOnMouseDown() const { return mTriggerOnMouseDown; }

    bool mIsToggle;
    bool mToggleState = false;
    bool mManageTextColours = false;
    juce::Colour mTextColourInactive = juce::Colours::transparentWhite;
    juce::Colour mTextColourActive = juce::Colours::transparentWhite;
    juce::Colour mTextColourHover = juce::Colours::transparentWhite;
    bool mManageBackground = false;
    juce::Colour mBackgroundColourActive = juce::Colours::transparentWhite;
    juce::Colour mBackgroundColourInactive = juce::Colours::transparentBlack;
    juce::Colour mEnabledOverlayColour = juce::Colours::transparentBlack;
    juce::Colour mSavedHoverColour = juce::Colours::transparentWhite;
    bool mHoverColourSaved = false;
    std::string mTextActive;
    std::string mSavedText;
    bool mIsIconButton = false;
    std::string mIconText;
    std::string mIconFontName;
    juce::Font mIconFont;
    float mIconFontSize = 0.0f;
    juce::Rectangle<int> mIconBounds;
    float mIconMarginBefore = -1.0f;
    float mIconMarginAfter = -1.0f;
    bool mIconVertical = false;
    bool mTextBeforeIcon = false;
    bool mIconMarginsRelative = true;

    DeclarativeUI::SignalOf<void (int)> mSignalToggleStateChanged;
    DeclarativeUI::SignalOf<void()> mSignalToggleOn;
    DeclarativeUI::SignalOf<void()> mSignalToggleOff;
    DeclarativeUI::SignalOf<void (int)> mSignalToggleStatus;

private:
    bool isHoveredAndUp() const;
    void setTextColourInactive (const std::string& text);
    void setTextColourActive (const std::string& text);
    void setBackgroundColourInactive (const std::string& text);

    JUCE_DECLARE_NON_COPYABLE (Button)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
