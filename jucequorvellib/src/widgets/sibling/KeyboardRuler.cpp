/*
 * Draws a strip of keys with a glow for each active key parameter, placed by key or, in the
 * velocity style, by value, plus lines marking parameters whose values meet. UpdateViewFromModel
 * copies controller values into mKeyValues, mDiscreteValues and mMarkers, and cpaint draws from
 * those copies. BeginEdit picks the parameter whose key is highlighted or numbered, and EndEdit
 * clears it along with the markers. Parameter ids arrive as one run for the keys, then extras
 * whose position decides how values are matched.
 */
#include "widgets/sibling/KeyboardRuler.h"

#include "CException.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "math/ArithmeticExpression.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Quorvel
{
namespace Harmonelle
{
using namespace JuceQuorvelLib::DeclarativeUI;

const std::string KeyboardRuler::sTagNode = "kbdruler";
const std::string KeyboardRuler::sTagStyle = "style";
const std::string KeyboardRuler::sTagAttribute_KeyboardHeight = "keyboard_height";
const std::string KeyboardRuler::sSlot_BeginEdit = "kbdruler_beginEdit";
const std::string KeyboardRuler::sSlot_EndEdit = "kbdruler_endEdit";
const std::string KeyboardRuler::sSlot_EndEditAll = "kbdruler_endEditAll";

namespace
{
constexpr float kDefaultKeyboardHeight = 0.1f;
constexpr bool kBlackKeys[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
} // namespace

KeyboardRuler* KeyboardRuler::Create (const void* handle, const std::string& title, const SShared& shared)
{
    const auto* node = JuceQuorvelLib::AsXmlNode (handle);
    const auto parameter = JuceQuorvelLib::GetParameterAttribute (handle, title, shared);
    RequireParameterCount (parameter.ids.size(), kKeyCount, "[KeyboardRuler] " + title,
                           "one parameter per key");
    const auto* style = node->first_attribute (sTagStyle.c_str());
    // A missing or different style gives the keyboard style. The velocity style ignores the height
    // attribute and keeps the default fraction.
    const bool velocity = style != nullptr && JuceQuorvelLib::AttributeText (style) == "velocity";
    float fraction = kDefaultKeyboardHeight;
    if (! velocity)
        if (const auto* height = node->first_attribute (sTagAttribute_KeyboardHeight.c_str()))
            fraction = static_cast<float> (ArithmeticExpression (JuceQuorvelLib::AttributeText (height)).evaluate (shared.mDoubleConstants));
    return new KeyboardRuler (title, shared.mParamControllerGenerator,
                              std::vector<unsigned> (parameter.ids.begin(), parameter.ids.end()),
                              velocity ? kVelocity : kKeyboard, fraction);
}

KeyboardRuler::KeyboardRuler (const std::string& title, const IParameterControllerGenerator* generator,
                              const std::vector<unsigned>& paramIds, Style style, float keyboardHeight)
    : SmartComponent (title)
    , IViewControlled (generator, paramIds, this)
    , mKeyValues (kKeyCount, 0.0f)
    , mKeyboardHeight (keyboardHeight)
    , mStyle (style)
{
    // Has to precede the iterator arithmetic below, which would run past the end of a short list.
    if (paramIds.size() < kKeyCount)
        throw CException ("[KeyboardRuler] " + title + " needs one parameter per key", __FILE__, __LINE__);
    mKeyIds.assign (paramIds.begin(), paramIds.begin() + kKeyCount);
    mExtraIds.assign (paramIds.begin() + kKeyCount, paramIds.end());
    RegisterSlot (sSlot_BeginEdit, std::function<void (int)> ([this] (int id)
                                                              { BeginEdit (static_cast<unsigned> (id)); }));
    RegisterSlot (sSlot_EndEdit, std::function<void (int)> ([this] (int id)
                                                            { EndEdit (static_cast<unsigned> (id)); }));
    // EndEdit ignores its argument, so this slot and the one above have the same effect.
    RegisterSlot (sSlot_EndEditAll, std::function<void()> ([this]
                                                           { EndEdit (0); }));
}

void KeyboardRuler::BeginEdit (unsigned paramId)
{
    // Set first, because UpdateViewFromModel compares against it to fill mEditedKey.
    mEditedParamId = paramId;
    UpdateViewFromModel (paramId);
}

void KeyboardRuler::EndEdit (unsigned)
{
    // mDiscreteValues is kept, so later updates are still compared with values seen earlier.
    mMarkers.clear();
    mEditedKey = -1;
    mEditedParamId = 0;
    repaint();
}

int KeyboardRuler::extraPosition (unsigned paramId) const
{
    const auto found = std::find (mExtraIds.begin(), mExtraIds.end(), paramId);
    // An id that is not in the list yields the list's size rather than an error value.
    return static_cast<int> (found - mExtraIds.begin());
}

void KeyboardRuler::UpdateViewFromModel (unsigned paramId)
{
    const auto key = std::find (mKeyIds.begin(), mKeyIds.end(), paramId);
    auto* controller = GetParameterController (paramId);
    if (key != mKeyIds.end())
    {
        mKeyValues[static_cast<std::size_t> (key - mKeyIds.begin())] = controller->GetValue();
        repaint();
    }

    // Key parameters pass through this part as well. The value is stored before the search because
    // cpaint later places the marker from it.
    const int f = controller->GetDiscreteValue();
    mDiscreteValues[paramId] = f;
    if (f == 0)
    {
        mMarkers.erase (paramId);
    }
    else
    {
        const int ia = extraPosition (paramId);
        bool leftEdge = true;
        bool found = false;
        for (const auto& [g, h] : mDiscreteValues)
        {
            // Ids less than four apart are passed over, the parameter itself included: 100 skips
            // 103 but is compared with 104. The casts keep the difference signed, as unsigned ids
            // would wrap. A value of 127 matches nothing, so like 0 it gets no marker.
            if (std::abs (static_cast<std::int32_t> (g) - static_cast<std::int32_t> (paramId)) < 4 || f == 127)
                continue;
            const int ig = extraPosition (g);
            // Entries match on equal values, except between a position below 12 and one from 36
            // up, which match as neighbouring keys: 59 at position 40 matches 60 at position 5.
            if (ig < 24)
                found = (ia >= 36 && ig < 12) ? h == f + 1 : (g != paramId && h == f);
            else
            {
                leftEdge = false;
                found = (ia < 12 && ig >= 36) ? f == h + 1 : (g != paramId && h == f);
            }
            if (found)
                break;
        }
        if (found)
            mMarkers[paramId] = leftEdge;
        else
            mMarkers.erase (paramId);
    }
    // Runs for BeginEdit and for later changes alike, so the highlight follows the edited value.
    if (paramId == mEditedParamId)
        mEditedKey = mDiscreteValues[paramId];
    repaint();
}

void KeyboardRuler::paintGlow (juce::Graphics& g, int centre, juce::Colour colour, float kw, int strip) const
{
    const float h = static_cast<float> (getHeight());
    const float top = h - static_cast<float> (strip) + 0.5f;
    const float half = kw / 2.0f;
    if (! (half > 0.0f))
        return;
    const float c = static_cast<float> (centre);
    // For a ten-pixel key centred on 605 this covers columns 601 to 609. The centre has level 1;
    // column 603 has (5 - 2) / 5 = 0.6, and squaring it gives an alpha of 0.36.
    for (int x = static_cast<int> (c - half + 1.0f); x < static_cast<int> (half + c); ++x)
    {
        const float d = std::fabs (static_cast<float> (x) - c);
        const float level = (half - d) / half;
        const auto shade = colour.withAlpha (level * level);
        // Through the middle of the pixel column, so that each column lights only itself.
        const float column = static_cast<float> (x) + 0.5f;
        g.setColour (shade);
        g.drawLine (column, top, column, h);
        // Above the strip the column fades from its shade to fully transparent at the top of the
        // component.
        g.setGradientFill (juce::ColourGradient (shade, column, top, shade.withAlpha (0.0f), column, 0.0f, false));
        g.drawLine (column, 0.0f, column, top);
    }
}

void KeyboardRuler::cpaint (juce::Graphics& g) const
{
    const int w = getWidth();
    const int h = getHeight();
    const float kw = static_cast<float> (w) / static_cast<float> (kKeyCount);
    const int s = static_cast<int> (static_cast<float> (h) * mKeyboardHeight);
    const auto foreground = GetForegroundColour();

    g.fillAll (GetBackgroundColor());
    g.setColour (juce::Colours::white);
    g.fillRect (0, h - s, w, s);

    if (mStyle == kKeyboard)
    {
        for (int i = 0; i < kKeyCount; ++i)
        {
            // Whole-pixel widths can leave a column between keys where the white strip shows
            // through: at 7.8125 pixels a key, key 1 covers 7 to 13 and key 2 starts at 15.
            g.setColour (kBlackKeys[i % 12] ? juce::Colours::black : juce::Colours::white);
            g.fillRect (static_cast<int> (static_cast<float> (i) * kw), h - s, static_cast<int> (kw), s);
        }
        if (mEditedKey >= 0)
        {
            g.setColour (foreground);
            g.fillRect (static_cast<int> (static_cast<float> (mEditedKey) * kw), h - s, static_cast<int> (kw), s);
        }
        for (int i = 0; i < kKeyCount; ++i)
            if (mKeyValues[static_cast<std::size_t> (i)] > 0.0f)
                paintGlow (g, static_cast<int> (static_cast<float> (i) * kw + kw / 2.0f), foreground, kw, s);
    }
    else if (mStyle == kVelocity)
    {
        g.setColour (foreground);
        g.setFont (juce::Font (10.0f, juce::Font::plain));
        const int labelWidth = static_cast<int> (8.0f * kw);
        for (int n = 0; n < 16; ++n)
        {
            const int label = 8 * n;
            // The label whose group of eight holds the edited key gives way to the exact number:
            // for key 60, label 56 is left out and 60 is drawn.
            if (mEditedKey >= label && mEditedKey <= label + 7)
                continue;
            g.drawText (juce::String (label), static_cast<int> (static_cast<float> (label) * kw), h - s, labelWidth, s,
                        juce::Justification::bottomLeft, true);
        }
        if (mEditedKey >= 0)
            g.drawText (juce::String (mEditedKey), static_cast<int> (static_cast<float> (mEditedKey) * kw), h - s,
                        labelWidth, s, juce::Justification::bottomLeft, true);
        for (int i = 0; i < kKeyCount; ++i)
        {
            // The value, not the key index, chooses the position here: 0.5 becomes 63.5 + 0.5 =
            // 64, so any key with that value glows at 64.
            const int v = static_cast<int> (mKeyValues[static_cast<std::size_t> (i)] * 127.0f + 0.5f);
            if (v > 0)
                paintGlow (g, static_cast<int> (static_cast<float> (v) * kw + kw / 2.0f), foreground, kw, s);
        }
    }

    // The markers take whatever colour the drawing above left current.
    for (const auto& [id, leftEdge] : mMarkers)
    {
        // Looked up with find because operator[] may insert and so cannot be used in a const
        // method.
        const auto found = mDiscreteValues.find (id);
        const int key = found == mDiscreteValues.end() ? 0 : found->second;
        // At ten pixels a key, key 60 gives a line at 600.5 or 610.5; the added half centres it on
        // a pixel column.
        const float x = static_cast<float> (static_cast<int> (static_cast<float> (key) * kw) + (leftEdge ? 0 : static_cast<int> (kw)));
        g.drawLine (x + 0.5f, 0.0f, x + 0.5f, static_cast<float> (h));
    }
}

} // namespace Harmonelle
} // namespace Quorvel
