/*
 * Draws the strip that states how many results are selected, under a thin separator line. Create
 * reads the style from named constants and passes it to the constructor;
 * UpdateAfterChildrenLoading then makes the text size relative to the width, and cpaint draws
 * nothing until that has happened. SetNumSelected stores the two counts, from which the text is
 * built anew at each paint.
 */
#include "widgets/PresetBrowser/PresetBrowserResultListFooter.h"

#include "widgets/PresetBrowser/BrowserStyle.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string PresetBrowserResultListFooter::sTagNode = "presetbrowserresultlistfooter";

PresetBrowserResultListFooter::PresetBrowserResultListFooter (const std::string& name, const SStyle& style)
    : SmartComponent (name)
    , mLineColour (style.lineColour)
    , mFontName (style.fontName)
    , mTextSize (style.textSize)
    , mScrollbarWidth (style.scrollbarWidth)
{
    SetBackgroundColor (style.backgroundColour);
    SetTextColour (style.textColour);
}

PresetBrowserResultListFooter::SStyle PresetBrowserResultListFooter::ReadStyle (const SConstants& constants)
{
    SStyle style;
    style.backgroundColour = BrowserStyle::GetColour (constants, "BROWSER_GLOB_COLOR_3");
    style.textColour = BrowserStyle::GetColour (constants, "BROWSER_SPEC_COLOR_2");
    style.lineColour = BrowserStyle::GetColour (constants, "BROWSER_GLOB_COLOR_2");
    style.fontName = BrowserStyle::GetFontName (constants, "BROWSER_FONT");
    style.textSize = BrowserStyle::GetSize (constants, "BROWSER_FONTSIZE_TEXT");
    style.scrollbarWidth = BrowserStyle::GetSize (constants, "BROWSER_SCROLLBAR_WIDTH");
    return style;
}

// The node is ignored: the look comes from the shared constants alone. The caller receives a raw
// pointer to a new object.
PresetBrowserResultListFooter* PresetBrowserResultListFooter::Create (const void*, const std::string& name,
                                                                      const DeclarativeUI::SShared& shared)
{
    return new PresetBrowserResultListFooter (name, ReadStyle (shared));
}

void PresetBrowserResultListFooter::SetNumSelected (int selected, int results)
{
    mSelectedCount = selected;
    mResultCount = results;
    repaint();
}

std::string PresetBrowserResultListFooter::GetText() const
{
    return std::to_string (mSelectedCount) + " of " + std::to_string (mResultCount) + " Selected";
}

void PresetBrowserResultListFooter::UpdateAfterChildrenLoading()
{
    // Overwrites its own input, so a second run would convert an already converted value.
    mTextSize = BrowserStyle::RelativeToWidth (mTextSize, getWidth());
    mLoaded = true;
}

void PresetBrowserResultListFooter::cpaint (juce::Graphics& g) const
{
    // Until loading ends mTextSize is still the unconverted size, and multiplying it by the width
    // below would give a huge font.
    if (! mLoaded)
        return;
    const int width = getWidth();
    const int height = getHeight();
    // Text and line are laid out left of the scrollbar's width: with width 420 and scrollbar 20, x
    // is 400, m is 20 and the line runs from 20 to 380.
    const int x = width - static_cast<int> (mScrollbarWidth);
    const int m = static_cast<int> (static_cast<float> (x) / 20.0f);
    g.fillAll (GetBackgroundColor());
    g.setColour (mLineColour);
    g.drawHorizontalLine (height / 7, static_cast<float> (m), static_cast<float> (x - m));
    g.setFont (BrowserStyle::FontAt (mFontName, static_cast<float> (width) * mTextSize));
    g.setColour (GetTextColour());
    g.drawText (GetText(), juce::Rectangle<int> (0, 0, x, height), juce::Justification::centred, false);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
