#pragma once

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "PresetBrowser/PresetOrderResult.h"

#include <set>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;

/** The head of the result table: the title ("Results" or the playlist's name),
    the labels of the two columns, and per column a sort button (makes the column
    the primary sort, or inverts its direction when it already is) and a select
    button (a menu choosing what the column shows). It keeps the column kinds and
    directions and tells its listeners (the browser panel) every change, which
    re-sorts the catalogue query. Message thread only. */
class PresetBrowserResultListHeader : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
{
public:
    /** The browser panel's side of the header. */
    class IListener
    {
    public:
        virtual ~IListener() = default;
        /** A column's kind was chosen in a select menu. */
        virtual void PresetBrowserRLColChanged (PresetOrderResult kind) = 0;
        /** A sort button was clicked: the kind of its column and its direction. */
        virtual void PresetBrowserRLSortChanged (PresetOrderResult kind, bool ascending) = 0;
    };

    static const std::string sTagNode;
    static const std::string kTitle;
    static const std::string sSlot_SetTitleColor;
    static const std::string kSortButton1, kSelectButton1, kSortButton2, kSelectButton2;

    struct SStyle
    {
        juce::Colour backgroundColour, titleColour, sortedColour, separatorColour;
        std::string fontName;
        float titleSize = 0.0f, labelSize = 0.0f, scrollbarWidth = 0.0f;
    };

    /** product: the one the tree is built for; only its second column offers the instrument order. */
    PresetBrowserResultListHeader (const std::string& name, const SStyle& style, InstrumentId product);
    ~PresetBrowserResultListHeader() override;

    /** Throws CException naming the first missing style constant. */
    static PresetBrowserResultListHeader* Create (const void* node, const std::string& name,
                                                  const DeclarativeUI::SShared& shared);
    static SStyle ReadStyle (const SConstants& constants);

    std::set<IListener*>& GetListeners() { return mListeners; }

    void SetPlaylistMode (bool on, const std::string& name);
    void InitCol1Type (PresetOrderResult kind) { mColumn1Kind = kind; }
    void InitCol2Type (PresetOrderResult kind) { mColumn2Kind = kind; }
    void SetPrimaryColumnSorted (int column);

    const std::string& GetTitle() const { return mTitle; }
    PresetOrderResult GetCol1Type() const { return mColumn1Kind; }
    PresetOrderResult GetCol2Type() const { return mColumn2Kind; }
    bool IsCol1Ascending() const { return mColumn1Ascending; }
    bool IsCol2Ascending() const { return mColumn2Ascending; }
    int GetPrimaryColumn() const { return mPrimaryColumn; }
    bool IsLoaded() const { return mLoaded; }
    /** The label a column shows for a kind. */
    static std::string Column1Label (PresetOrderResult kind);
    static std::string Column2Label (PresetOrderResult kind);

    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;

private:
    void sortClicked (int column);
    void chooseKind (Button& button, int column);

    std::set<IListener*> mListeners;
    bool mLoaded = false;
    std::string mTitle;
    juce::Colour mTitleColour;
    juce::Colour mSortedColour;
    juce::Colour mSeparatorColour;
    std::string mFontName;
    InstrumentId mProduct;
    float mTitleSize;
    float mLabelSize;
    float mScrollbarWidth;
    Button* mSortButton1 = nullptr;
    Button* mSelectButton1 = nullptr;
    Button* mSortButton2 = nullptr;
    Button* mSelectButton2 = nullptr;
    bool mColumn1Ascending = true;
    bool mColumn2Ascending = true;
    PresetOrderResult mColumn1Kind = kOrderFeatured;
    PresetOrderResult mColumn2Kind = kOrderType;
    int mPrimaryColumn = 0;

    JUCE_DECLARE_NON_COPYABLE (PresetBrowserResultListHeader)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
