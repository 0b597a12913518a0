// Slider: drawing, hit testing, mouse gestures and typed value entry. The
// attributes and the value paths are in Slider.cpp.

#include "widgets/controls/Slider.h"

#include "AColour.h"
#include "CLog.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// Pixels of travel for the whole range while fine tuning, 16 times the kDragPixels distance: a 40
// pixel drag moves the value by 0.01 here and by 0.16 in a normal drag.
constexpr float kFineTunePixels = 4000.0f;
constexpr float kDragPixels = 250.0f;

bool isVisibleColour (const juce::Colour& colour)
{
    return colour.getAlpha() != 0;
}

// The default colour doubles as the marker for "not configured", so a colour configured to exactly
// that value counts as not set.
bool isNotSet (const juce::Colour& colour)
{
    return colour == AColour::sDefaultColour;
}
} // namespace

namespace
{
/** The part of a frame inside the bounds of its non-transparent pixels, and where it sits. */
struct SVisiblePart
{
    juce::Image frame; ///< keeps the pixels alive, so that no other image takes their address
    // Stays invalid for a frame whose pixels are all transparent; callers must check it before
    // drawing.
    juce::Image part;
    juce::Point<int> at;
};

/** Made once per frame for every slider that shows it (the sliders of one
    strip share its frames' pixels). Message thread only. */
const SVisiblePart& visiblePartOf (const juce::Image& frame)
{
    // Keyed by the address of the pixel data. Entries are not removed, and the returned reference
    // stays good because a std::map does not move its elements when others are added.
    static std::map<const juce::ImagePixelData*, SVisiblePart> cache;
    auto& visible = cache[frame.getPixelData()];
    // A valid frame marks the entry as filled. Testing part instead would scan a fully transparent
    // frame again at each paint, as its part stays invalid.
    if (visible.frame.isValid())
        return visible;
    visible.frame = frame;
    // The bounds start inverted, so a frame without a visible pixel ends with right below left and
    // fails the test after the loops. A single visible pixel at (3, 5) gives left = right = 3 and
    // top = bottom = 5.
    int left = frame.getWidth(), top = frame.getHeight(), right = -1, bottom = -1;
    const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getAlpha() != 0)
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    if (right >= left && bottom >= top)
    {
        // The bounds are inclusive, hence the + 1: left 4 and right 11 make a width of 8.
        const juce::Rectangle<int> area (left, top, right - left + 1, bottom - top + 1);
        // The clipped image refers to the pixels of the frame instead of copying them.
        visible.part = frame.getClippedImage (area);
        visible.at = area.getPosition();
    }
    return visible;
}
} // namespace

// kRotaryKnob and kDraggableText are neither vertical nor horizontal: a press does not move their
// value to the pointer, yet a drag still follows the vertical distance, since mouseDrag only asks
// isHorizontal.
bool Slider::isVertical() const
{
    return mStyle == kVerticalFader || mStyle == kVerticalBar || mStyle == kVerticalFaderAndBar
        || mStyle == kDraggableIcon;
}

bool Slider::isHorizontal() const
{
    return mStyle == kHorizontalFader || mStyle == kHorizontalBar || mStyle == kHorizontalFaderAndBar;
}

//==============================================================================
// Drawing

void Slider::cpaint (juce::Graphics& g) const
{
    const int w = getWidth();
    const int h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    const float v = GetValue (0);

    switch (mStyle)
    {
        // The strip shows mCurrentFrame, not v, so the picture is right only if that frame was
        // updated when the value changed.
        case kRotaryKnob:
            DrawImageInStrip (g, sImageKey);
            break;

        case kVerticalFader:
        case kHorizontalFader:
            DrawFader (g, v);
            break;

        case kVerticalBar:
        case kVerticalFaderAndBar:
        {
            const juce::Image* image = GetImage (sImageKey);
            int x0 = 0, t = w;
            if (mInnerWidth < 1.0f)
            {
                // The bar is narrowed and centred: w = 21 with an inner width of 0.5 gives t = 11,
                // rounded up, and x0 = 5.
                t = static_cast<int> (std::ceil (static_cast<float> (w) * mInnerWidth));
                x0 = (w - t) / 2;
            }
            {
                juce::Graphics::ScopedSaveState state (g);
                g.setColour (GetBackgroundColor());
                g.fillRect (x0, 0, t, h);
                // The bar grows from the bottom edge: h = 200 and v = 0.25 give a length of 50
                // starting at y = 150.
                const int l = static_cast<int> (static_cast<float> (h) * v);
                const int top = h - l;
                // In the combined style the image is the fader's cursor, which DrawFader draws
                // afterwards, so the bar itself is a plain fill. In the bar style the whole image
                // is squeezed into the filled length rather than cropped to it.
                if (mStyle == kVerticalBar && image != nullptr && image->isValid())
                {
                    g.drawImage (*image, x0, top, t, l, 0, 0, image->getWidth(), image->getHeight(), false);
                    if (paintMidiOverlay (g))
                        g.drawImage (*image, x0, top, w, h, 0, 0, image->getWidth(), image->getHeight(), true);
                }
                else
                {
                    g.setColour (mForegroundColour);
                    g.fillRect (x0, top, t, l);
                    if (paintMidiOverlay (g))
                        g.fillRect (x0, top, t, l);
                    // A negative ghost value means there is no ghost, and a ghost equal to the
                    // value would mark nothing.
                    if (mStyle == kVerticalBar && mShowGhost && mGhostValue >= 0.0f && mGhostValue != v)
                    {
                        g.setColour (mForegroundColour.withAlpha (0.5f).contrasting (0.1f));
                        const int gh = static_cast<int> (static_cast<float> (h) * mGhostValue);
                        const int gy = h - gh;
                        // A ghost above the value fills the gap between the two; one below it is
                        // painted over the lower part of the bar. With h = 200, v = 0.25 and a
                        // ghost of 0.75, rows 50 to 150 are filled; with the two swapped, rows 150
                        // to 200.
                        g.fillRect (x0, gy, t, top < gy ? gh : top - gy);
                    }
                }
            }
            // Drawn after the bar, so that the cursor lies on top of it, and across the full width
            // even when the bar is narrowed.
            if (mStyle == kVerticalFaderAndBar)
                DrawFader (g, v);
            break;
        }

        case kHorizontalBar:
        case kHorizontalFaderAndBar:
        {
            const juce::Image* image = GetImage (sImageKey);
            int y0 = 0, t = h;
            if (mInnerWidth < 1.0f)
            {
                // As for the vertical bar, but the inner width narrows the height here.
                t = static_cast<int> (std::ceil (static_cast<float> (h) * mInnerWidth));
                y0 = (h - t) / 2;
            }
            {
                juce::Graphics::ScopedSaveState state (g);
                g.setColour (GetBackgroundColor());
                g.fillRect (0, y0, w, t);
                const int fw = static_cast<int> (static_cast<float> (w) * v);
                if (mStyle == kHorizontalBar && image != nullptr && image->isValid())
                {
                    g.drawImage (*image, 0, y0, fw, t, 0, 0, image->getWidth(), image->getHeight(), false);
                    if (paintMidiOverlay (g))
                        g.drawImage (*image, 0, y0, w, h, 0, 0, image->getWidth(), image->getHeight(), true);
                }
                else
                {
                    // The fill runs between the origin and the value, whichever comes first. With
                    // w = 200 and an origin of 0.5, v = 0.25 fills x from 50 to 100 and v = 0.75
                    // fills 100 to 150.
                    const int ox = static_cast<int> (static_cast<float> (w) * mOrigin);
                    g.setColour (mForegroundColour);
                    g.fillRect (std::min (ox, fw), y0, std::abs (fw - ox), t);
                    if (paintMidiOverlay (g))
                        g.fillRect (std::min (ox, fw), y0, std::abs (fw - ox), t);
                    if (mStyle == kHorizontalBar && mShowGhost && mGhostValue >= 0.0f && mGhostValue != v)
                    {
                        g.setColour (mForegroundColour.withAlpha (0.5f).contrasting (0.1f));
                        const int gx = static_cast<int> (static_cast<float> (w) * mGhostValue);
                        const int len = std::abs (fw - ox);
                        if (gx >= len)
                            g.fillRect (len, y0, gx - len, t);
                        else
                            g.fillRect (0, y0, gx, t);
                    }
                }
            }
            if (mStyle == kHorizontalFaderAndBar)
                DrawFader (g, v);
            break;
        }

        case kDraggableText:
        {
            DrawRectangleBackground (g, false, false, GetBackgroundColor());
            g.setColour (GetTextColour());
            g.setFont (GetFont());
            // A discrete parameter shows the component's text; a continuous one shows its mapped
            // value.
            const std::string text = mNbDiscrete > 0.0f ? GetText() : GetMappedValue (0);
            g.drawFittedText (text, 0, 0, w, h, mJustification, 1, 0.0f);
            if (paintMidiOverlay (g))
                g.fillRect (0, 0, w, h);
            if (! isEnabled() && isVisibleColour (mDisableColour))
            {
                g.setColour (mDisableColour);
                g.fillRect (0, 0, w, h);
            }
            break;
        }

        case kDraggableIcon:
        {
            // View value 1 is at the top, so y runs against the value: h = 100 and v = 0.75 give
            // vy = 25. With an origin of 0.5 the bar then covers rows 25 to 50.
            const int vy = static_cast<int> ((1.0f - v) * static_cast<float> (h));
            const int oy = static_cast<int> (static_cast<float> (h) * mOrigin);
            int x = 0, rw = w;
            if (mInnerWidth < 1.0f)
            {
                rw = static_cast<int> (std::ceil (mInnerWidth * static_cast<float> (w)));
                x = rw / 2;
            }
            g.setColour (GetBackgroundColor());
            g.fillRect (0, 0, w, h);
            if (mForegroundColour != juce::Colours::transparentWhite)
            {
                g.setColour (mForegroundColour);
                // The minimum height of 1 keeps a line visible when the value sits on the origin.
                g.fillRect (x, std::min (vy, oy), rw, std::max (1, std::abs (vy - oy)));
            }
            const auto font = GetFont();
            g.setColour (GetTextColour());
            g.setFont (font);
            // The text is centred on the value's row by moving it up half the font height, so it
            // travels with the value.
            g.drawText (GetText(), 0, vy - static_cast<int> (font.getHeight() * 0.5f), std::min (w, h),
                        static_cast<int> (font.getHeight()), mJustification);
            break;
        }

        default:
            break;
    }
}

// Draws the current frame of a strip, or the whole image when there is one frame, then tints the
// same shape for the states on top. Without a usable image it falls back to a bar, and DrawFader
// relies on that when it has no cursor.
void Slider::DrawImageInStrip (juce::Graphics& g, const std::string& key) const
{
    const int w = getWidth();
    const int h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    juce::Image image;
    if (mFrameCount >= 2)
        image = frameImage (key, mCurrentFrame);
    else if (const juce::Image* single = mFrameCount == 1 ? GetImage (key) : nullptr)
        image = *single;
    if (image.isValid())
    {
        // With alphaFilled the frame serves as a stencil: its alpha is filled with the current
        // colour, so a tint follows the drawn shape and not the rectangle.
        const auto drawFrame = [&] (const juce::Image& frame, bool alphaFilled)
        { g.drawImage (frame, 0, 0, w, h, 0, 0, frame.getWidth(), frame.getHeight(), alphaFilled); };
        // Painting follows automation many times a second: a frame shown at its
        // own size skips its transparent border, which would blend to nothing.
        // A scaled context resamples at the border, so it draws the whole frame.
        if (image.getWidth() == w && image.getHeight() == h && image.getPixelData() != nullptr
            && g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f)
        {
            const auto& visible = visiblePartOf (image);
            // A fully transparent frame has no visible part, and there is nothing to draw.
            if (visible.part.isValid())
                g.drawImageAt (visible.part, visible.at.x, visible.at.y);
        }
        else
            drawFrame (image, false);
        if (paintMidiOverlay (g))
            drawFrame (image, true);
        if (mShowGhost && mGhostValue >= 0.0f)
        {
            const juce::Image ghost = frameImage (key, mGhostFrame);
            if (ghost.isValid())
            {
                // Images are drawn with the opacity of the current colour, so this sets the ghost
                // to half strength; the hue does not matter for an image that is not alpha-filled.
                g.setColour (GetBackgroundColor().withAlpha (0.5f));
                drawFrame (ghost, false);
            }
        }
        if (isEnabled() && isMouseOver (false) && isVisibleColour (mHoverColour))
        {
            g.setColour (mHoverColour);
            drawFrame (image, true);
        }
        // Filling the shape with a colour that shows nothing would only cost time.
        if (isVisibleColour (mForegroundColour))
        {
            g.setColour (mForegroundColour);
            drawFrame (image, true);
        }
        // The disabled tint comes last, so it covers the MIDI overlay, the ghost and the
        // foreground tint.
        if (! isEnabled() && isVisibleColour (mDisableColour))
        {
            g.setColour (mDisableColour);
            drawFrame (image, true);
        }
        return;
    }
    // Without any image the value shows as a bar; an image declared with no
    // frames has nothing to show.
    int imageWidth = 0, imageHeight = 0;
    if (! GetImageSize (key, imageWidth, imageHeight))
    {
        const float v = GetValue (0);
        const int vy = static_cast<int> ((1.0f - v) * static_cast<float> (h));
        const int oy = static_cast<int> (static_cast<float> (h) * mOrigin);
        // The bar spans the origin and the value and is at least one row high, so a value at the
        // origin still shows.
        const juce::Rectangle<int> bar (0, std::min (vy, oy), w, std::max (1, std::abs (vy - oy)));
        g.setColour (GetBackgroundColor());
        g.fillRect (bar);
        if (mForegroundColour != juce::Colours::transparentWhite)
        {
            if (mBackgroundGradient)
                g.setGradientFill (juce::ColourGradient (mForegroundColour, 0.0f, static_cast<float> (vy),
                                                         juce::Colours::transparentWhite, 0.0f,
                                                         static_cast<float> (oy), false));
            else
                g.setColour (mForegroundColour);
            g.fillRect (bar);
        }
        DrawRectangleBorder (g);
    }
}

void Slider::DrawFader (juce::Graphics& g, float v) const
{
    const int w = getWidth();
    const int h = getHeight();
    const juce::Image* cursor = GetImage (sImageKey);
    // A fader that has frames shows its position through the frame, as a knob does, and v goes
    // unused. The same path draws the fallback bar when there is no cursor image.
    if (mFrameCount > 0 || cursor == nullptr || ! cursor->isValid())
    {
        DrawImageInStrip (g, sImageKey);
        return;
    }
    const int iw = cursor->getWidth();
    const int ih = cursor->getHeight();
    if (w <= 0 || h <= 0 || iw <= 0 || ih <= 0)
        return;

    int x = 0, y = 0, cw = w, ch = h;
    const bool vertical = ! isHorizontal();
    if (vertical)
    {
        // The cursor is scaled to the slider's width and keeps its proportions. A 40 x 20 image in
        // a slider 20 wide and 110 high is 10 high, which leaves 100 pixels of travel: v = 0.25
        // puts it at y = 75.
        ch = static_cast<int> (static_cast<float> (ih) * static_cast<float> (w) / static_cast<float> (iw));
        y = static_cast<int> (static_cast<float> (h - ch) * (1.0f - v));
        if (mShiftPx != 0 && mReferenceHeight > 0)
        {
            // The sideways shift is given for the reference height and scales with the slider: 5
            // pixels at height 100 become a = 10 at height 200. The cursor gives up that width and
            // slides across it, rightwards with a rising value for a positive shift and leftwards
            // for a negative one.
            const int a = std::abs (static_cast<int> (static_cast<float> (h) * static_cast<float> (mShiftPx)
                                                      / static_cast<float> (mReferenceHeight)));
            cw = w - a;
            x = static_cast<int> (static_cast<float> (a) * (mShiftPx > 0 ? v : 1.0f - v));
        }
    }
    else
    {
        cw = static_cast<int> (static_cast<float> (iw) * static_cast<float> (h) / static_cast<float> (ih));
        x = static_cast<int> (static_cast<float> (w - cw) * v);
    }

    g.drawImage (*cursor, x, y, cw, ch, 0, 0, iw, ih, false);
    if (paintMidiOverlay (g))
        g.drawImage (*cursor, x, y, cw, ch, 0, 0, iw, ih, true);
    if (mShowGhost && mGhostValue >= 0.0f && mGhostValue != v)
    {
        // Only the alpha of this colour counts: it makes the ghost cursor half transparent.
        g.setColour (GetBackgroundColor().withAlpha (0.5f));
        if (vertical)
            g.drawImage (*cursor, x, static_cast<int> (static_cast<float> (h - ch) * (1.0f - mGhostValue)), cw, ch, 0,
                         0, iw, ih, false);
        else
            g.drawImage (*cursor, static_cast<int> (static_cast<float> (w - cw) * mGhostValue), y, cw, ch, 0, 0, iw,
                         ih, false);
    }
    if (isEnabled() && isMouseOver (false) && isVisibleColour (mHoverColour))
    {
        g.setColour (mHoverColour);
        g.drawImage (*cursor, x, y, cw, ch, 0, 0, iw, ih, true);
    }
}

// Knobs and vertical faders with frames react on the visible pixels of the frame now shown, so the
// sensitive area can change with the value. Other styles, and sliders without a usable frame, take
// their whole rectangle.
bool Slider::hitTest (int x, int y)
{
    if (mAlphaHitTestDisabled || (mStyle != kRotaryKnob && mStyle != kVerticalFader))
        return true;
    const juce::Image frame = mFrameCount >= 1 ? frameImage (sImageKey, mCurrentFrame) : juce::Image();
    const int w = getWidth();
    const int h = getHeight();
    if (! frame.isValid() || w <= 0 || h <= 0)
        return true;
    // Scales the point from slider to frame pixels: x = 10 in a slider 50 wide reads column 20 of
    // a frame 100 wide.
    const int px = static_cast<int> (static_cast<double> (x) * frame.getWidth() / w);
    const int py = static_cast<int> (static_cast<double> (y) * frame.getHeight() / h);
    if (px < 0 || py < 0 || px >= frame.getWidth() || py >= frame.getHeight())
        return false;
    // Alpha must be at least 64 of 255, so faint shadows and soft edges let the mouse through.
    return frame.getPixelAt (px, py).getAlpha() > 63;
}

void Slider::InitBoundsFromImage (const std::string& key)
{
    if (mFrameCount < 2)
    {
        SmartComponent::InitBoundsFromImage (key);
        return;
    }
    const juce::Image frame = frameImage (key, mCurrentFrame);
    // A width or height that is already set is kept; the frame supplies just the missing one.
    if (frame.isValid())
        setSize (getWidth() > 0 ? getWidth() : frame.getWidth(), getHeight() > 0 ? getHeight() : frame.getHeight());
}

juce::Image Slider::frameImage (const std::string& key, int frame) const
{
    // Other keys and frames outside the strip bypass the cache. The std::max keeps a negative
    // frame from becoming a huge unsigned number.
    if (key != sImageKey || frame < 1 || frame > mFrameCount)
        return GetImageFromStrip (key, static_cast<unsigned> (std::max (frame, 0)));
    // The size differs after a clear or a change of the frame count; both drop the old frames and
    // start again with empty ones.
    if (mFrames.size() != static_cast<std::size_t> (mFrameCount))
        mFrames.assign (static_cast<std::size_t> (mFrameCount), juce::Image());
    auto& cached = mFrames[static_cast<std::size_t> (frame - 1)];
    // Frames are read on first use, and one that could not be read is tried again at the next
    // call.
    if (! cached.isValid())
        cached = GetImageFromStrip (key, static_cast<unsigned> (frame));
    return cached;
}

void Slider::SetResolution (const std::string& name, const std::string& path)
{
    // Emptying the cache is enough: frameImage sizes it again and reads the frames on demand.
    mFrames.clear();
    SmartComponent::SetResolution (name, path);
}

void Slider::SetSkin (const std::string& skin)
{
    mFrames.clear();
    SmartComponent::SetSkin (skin);
}

//==============================================================================
// Gestures

void Slider::BeginEdit()
{
    // The glide has its own gesture, apart from mPressEdit, so ending one does not close the
    // other.
    mGlideEdit.Begin (entryController());
}

void Slider::EndEdit()
{
    mGlideEdit.End();
}

void Slider::EndPressEdit()
{
    mPressEdit.End();
}

// Also sets mFineTuneActive as a side effect. It runs at each drag event, so pressing or releasing
// a modifier during a drag takes effect at once.
float Slider::computeDragSensitivity (const juce::MouseEvent& e)
{
    // The range equals the slider's own length, so the value keeps pace with the pointer. This
    // test comes first, so such a slider has no fine tuning.
    if (mFollowMouse && mStyle != kDraggableText && mStyle != kDraggableIcon)
    {
        mFineTuneActive = false;
        return static_cast<float> (isHorizontal() ? getWidth() : getHeight());
    }
    if (mFineTuneEnabled && (e.mods.isCtrlDown() || e.mods.isRightButtonDown()))
    {
        mFineTuneActive = true;
        return kFineTunePixels;
    }
    mFineTuneActive = false;
    // Discrete vertical faders travel twice their height, so the distance grows with the slider
    // instead of staying at kDragPixels.
    if (mNbDiscrete > 0.0f && mStyle == kVerticalFader)
        return 2.0f * static_cast<float> (getHeight());
    return kDragPixels;
}

void Slider::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // A press ends a running glide first, so that its edit closes before this one opens.
    mTimerReset.Stop();
    auto* controller = entryController();
    // Opened before the value can jump below, so that the jump and the drag belong to one edit.
    mPressEdit.Begin (controller);
    mFineTuneOffset = mMapping.GetFineTuneOffset (mappedValue (controller->GetValue()));
    controller->SelectController (e.mods.isRightButtonDown());
    // In an assign mode the press only selects the controller. The edit opened above stays open
    // until mouseUp closes it.
    if (isAnyAssignModeOn())
        return;

    const int w = getWidth();
    const int h = getHeight();
    if ((isVertical() || isHorizontal()) && w > 0 && h > 0)
    {
        const float v = GetValue (0);
        float t = 0.0f, length = 0.0f;
        if (isVertical())
        {
            // The view value under the pointer, with 1 at the top: h = 200 and y = 50 give 0.75.
            t = std::clamp (1.0f - static_cast<float> (e.position.y) / static_cast<float> (h), 0.0f, 1.0f);
            length = static_cast<float> (h);
        }
        else
        {
            t = std::clamp (static_cast<float> (e.position.x) / static_cast<float> (w), 0.0f, 1.0f);
            length = static_cast<float> (w);
        }
        // The cursor size is given for the reference height: 20 at height 100 becomes 40 at height
        // 200. Without a reference height it is 0, and a press then moves nothing unless
        // mPressKeepsCursor is off.
        const float cursor = mReferenceHeight > 0 ? static_cast<float> (mFaderCursorSize) * static_cast<float> (h)
                / static_cast<float> (mReferenceHeight)
                                                  : 0.0f;
        if (! mPressKeepsCursor)
            SetValue (t);
        else if (cursor > 0.0f && std::fabs (t - v) > cursor * 0.5f / length)
            SetValue (t);
    }
    // Read after a possible jump, so the drag starts from the value the parameter really took.
    mValueAtPress = GetValue (0);
    SmartComponent::mouseDown (e);
}

void Slider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // The base class still gets the event, but without an open edit no value may be written;
    // EndPressEdit can close it in the middle of a drag.
    if (mOwnDragSuppressed || isAnyAssignModeOn() || ! mPressEdit.IsActive())
    {
        SmartComponent::mouseDrag (e);
        return;
    }
    const float s = computeDragSensitivity (e);
    // Screen y grows downwards, so the vertical distance is negated and dragging up raises the
    // value.
    const int d = isHorizontal() ? e.getDistanceFromDragStartX() : -e.getDistanceFromDragStartY();
    // A slider without size, or without travel, moves nothing.
    if (getWidth() > 0 && getHeight() > 0 && s > 0.0f && std::isfinite (s))
    {
        // Computed from the value at the press and the whole distance, not from the last event, so
        // the rounding in SetValue does not add up. From 0.5, 50 pixels up at a sensitivity of 250
        // give 0.7.
        float n = static_cast<float> (static_cast<double> (mValueAtPress) + static_cast<double> (d) / s);
        if (mCircular)
        {
            // A circular slider wraps at the ends: 1.25 becomes 0.25 and -0.25 becomes 0.75.
            // Exactly 1 stays 1.
            if (n > 1.0f)
                n = std::fmod (n, 1.0f);
            if (n < 0.0f)
                n = 1.0f - std::fmod (-n, 1.0f);
        }
        SetValue (std::clamp (n, 0.0f, 1.0f));
        logger().buildLog ("gui_event", eLogNotice, "Slider::MouseDrag mGuiOldValueNormalized=", mValueAtPress,
                           " - mParamFloatValue=", GetValue (0), "\n[LOG] ## sensitivity = ", s,
                           "\n[LOG] ## mouseDiff = ", static_cast<float> (d) / s, "\n[LOG] ## offset = ", d);
    }
    SmartComponent::mouseDrag (e);
}

void Slider::mouseUp (const juce::MouseEvent& e)
{
    // An edit that began ends, even when the slider was disabled meanwhile.
    EndPressEdit();
    if (! isEnabled())
        return;
    SmartComponent::mouseUp (e);
    // Launched after the press edit has ended, so the glide's edit does not open inside it.
    mTimerReset.launchTimer();
}

void Slider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isAnyAssignModeOn())
        return;
    auto* controller = entryController();
    // A draggable number opens its editor when it has no reset value or typing is switched on;
    // otherwise a double-click resets it like the other styles.
    if (mStyle == kDraggableText && (! controller->IsResetable() || mTypeValue))
    {
        if (isEnabled())
        {
            SetTextEditorState (true);
            SmartComponent::mouseDoubleClick (e);
        }
        return;
    }
    if (controller->IsResetable())
    {
        // The release may have launched a glide; it has to end before this reset opens an edit of
        // its own.
        mTimerReset.Stop();
        DeclarativeUI::ParameterGesture reset (*this);
        reset.Begin (controller);
        // With Ctrl the value stays where it is: the fine-tune offset is cleared and the value
        // goes through SetValue again, which rounds or quantises it.
        if (e.mods.isCtrlDown())
        {
            mFineTuneActive = false;
            mFineTuneOffset = 0.0f;
            SetValue (GetValue (0));
        }
        else
        {
            SetValue (GetResetViewValue());
        }
    }
    SmartComponent::mouseDoubleClick (e);
}

//==============================================================================
// Typed entry

void Slider::SetTextEditorState (bool open)
{
    if (mTextEditor == nullptr)
        return;
    if (open)
    {
        if (! isNotSet (mFocusedBgColour))
            mTextEditor->setColour (juce::TextEditor::backgroundColourId, mFocusedBgColour);
        mTextEditor->setText (GetMappedValue (0), true);
        mTextEditor->setVisible (true);
        mTextEditor->addListener (this);
        // While modal, a click elsewhere arrives at inputAttemptWhenModal, which closes the
        // editor. The slider does not take the focus itself, as the editor grabs it next.
        if (! isCurrentlyModal())
            enterModalState (false);
        mTextEditor->grabKeyboardFocus();
        mTextEditor->setCaretVisible (true);
        return;
    }
    if (! isNotSet (mFocusedBgColour))
        mTextEditor->setColour (juce::TextEditor::backgroundColourId, GetBackgroundColor());
    // Removed before the editor is hidden: hiding it can take its focus, and textEditorFocusLost
    // would call this method again.
    mTextEditor->removeListener (this);
    if (isCurrentlyModal())
        exitModalState (0);
    mTextEditor->setVisible (false);
    mTextEditor->setCaretVisible (false);
}

void Slider::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    const std::string text = editor.getText().toStdString();
    try
    {
        float value = 0.0f;
        if (mNbDiscrete > 0.0f)
        {
            const int index = std::stoi (text);
            // Turns the typed item into a view value: with 5 items and an offset of 1, "3" gives
            // (3 - 1) / 4 = 0.5. A number below the offset means the first item, and a single item
            // is handled apart to avoid dividing by zero.
            value = mNbDiscrete == 1.0f
                ? 0.0f
                : static_cast<float> (std::max (0, index - mDiscreteValueOffset)) / (mNbDiscrete - 1.0f);
        }
        else
        {
            // The typed number is a mapped value; it goes back through the mapping to a parameter
            // value and then to a view value, which takes the reverse style into account.
            value = GetNormalizedGuiValueAssociatedToParamValue (inverseMapped (std::stof (text)));
        }
        // Parsing is finished by now, so text that is not a number throws before an edit is opened
        // and leaves the parameter unchanged.
        DeclarativeUI::ParameterGesture::Once (*this, entryController(), [this, value]
                                               { SetValue (value); });
    }
    catch (const std::invalid_argument&)
    {
        std::cout << "std::invalid_argument" << std::endl;
        logger().buildLog ("gui", eLogWarning, "slider ", getName().toStdString(), ": not a value: ", text);
    }
    catch (const std::out_of_range&)
    {
        std::cout << "std::out_of_range" << std::endl;
        logger().buildLog ("gui", eLogWarning, "slider ", getName().toStdString(), ": value out of range: ", text);
    }
    SetTextEditorState (false);
}

void Slider::inputAttemptWhenModal()
{
    // Closes without applying the typed text, as Escape does.
    if (mTextEditor != nullptr && mTextEditor->isVisible())
        SetTextEditorState (false);
}

//==============================================================================
// Layout

void Slider::UpdateAfterChildrenLoading()
{
    if (mTextEditor != nullptr)
    {
        if (! isNotSet (mFocusedBgColour) || ! isNotSet (mFocusedBorderColour))
        {
            // Selected text is drawn on the border colour, so it takes the focused background
            // colour to stand out, or the normal background when none is set.
            mTextEditor->setColour (juce::TextEditor::highlightedTextColourId,
                                    isNotSet (mFocusedBgColour) ? GetBackgroundColor() : mFocusedBgColour);
            mTextEditor->setColour (juce::TextEditor::outlineColourId, mFocusedBorderColour);
            mTextEditor->setColour (juce::TextEditor::focusedOutlineColourId, mFocusedBorderColour);
            mTextEditor->setColour (juce::CaretComponent::caretColourId, mFocusedBorderColour);
            mTextEditor->setColour (juce::TextEditor::highlightColourId, mFocusedBorderColour);
            mTextEditor->setColour (juce::TextEditor::textColourId, GetTextColour());
        }
        mTextEditor->applyFontToAllText (GetFont());
    }
    // The height after loading is the scale for the cursor size and the sideways shift; later
    // resizing changes getHeight but not this. While it is 0, neither of them applies.
    mReferenceHeight = getHeight();
}

void Slider::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    if (mTextEditor != nullptr)
    {
        mTextEditor->setBounds (getLocalBounds());
        const auto font = GetFont();
        // The font shrinks with the slider but does not exceed its configured height: a font of 20
        // in an editor 12 high becomes 14.
        mTextEditor->applyFontToAllText (font.withHeight (
            std::min (static_cast<float> (mTextEditor->getHeight() + 2), font.getHeight())));
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
