#pragma once

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The foot of the result table: how many rows are selected out of how many
    results. Message thread only. */
class PresetBrowserResultListFooter : public DeclarativeUI::SmartComponent
{
public:
    static const std::string sTagNode;

    struct SStyle
    {
        juce::Colour backgroundColour, textColour, lineColour;
        std::string fontName;
        float textSize = 0.0f, scrollbarWidth = 0.0f;
    };

    PresetBrowserResultListFooter (const std::string& name, const SStyle& style);

    /** Throws CException naming the first missing style constant. */
    static PresetBrowserResultListFooter* Create (const void* node, const std::string& name,
                                                  const DeclarativeUI::SShared& shared);
    static SStyle ReadStyle (const SConstants& constants);

    void SetNumSelected (int selected, int results);
    /** "2 of 40 Selected". */
    std::string GetText() const;

    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;

private:
    bool mLoaded = false;
    juce::Colour mLineColour;
    std::string mFontName;
    float mTextSize;
    float mScrollbarWidth;
    int mSelectedCount = 0;
    int mResultCount = 0;

    JUCE_DECLARE_NON_COPYABLE (PresetBrowserResultListFooter)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
