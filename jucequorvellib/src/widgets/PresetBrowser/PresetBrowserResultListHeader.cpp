/*
 * Draws the strip above the preset results and turns clicks on its four buttons into sort and
 * column changes. UpdateAfterChildrenLoading has to run once before anything is painted: it finds
 * the buttons, registers this object with them and converts the text sizes. Clicks then arrive in
 * onSmartComponentClicked, which hands them to sortClicked or chooseKind; both change the state of
 * a column first and inform the listeners afterwards. cpaint reads that same state for the labels,
 * while the colours of the sort buttons are pushed to them by SetPrimaryColumnSorted.
 */
#include "widgets/PresetBrowser/PresetBrowserResultListHeader.h"

#include "CException.h"
#include "graphics/ADrawable.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "widgets/controls/Button.h"
#include "widgets/containers/FA.h"
#include "widgets/containers/PopupMenuRunner.h"
#include "widgets/PresetBrowser/BrowserStyle.h"

#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string PresetBrowserResultListHeader::sTagNode = "presetbrowserresultlistheader";
const std::string PresetBrowserResultListHeader::kTitle = "Results";
const std::string PresetBrowserResultListHeader::sSlot_SetTitleColor = "SetTitleColor";
const std::string PresetBrowserResultListHeader::kSortButton1 = "PRL Header Sort Button 1";
const std::string PresetBrowserResultListHeader::kSelectButton1 = "PRL Header Sel Button 1";
const std::string PresetBrowserResultListHeader::kSortButton2 = "PRL Header Sort Button 2";
const std::string PresetBrowserResultListHeader::kSelectButton2 = "PRL Header Sel Button 2";

// The text sizes are kept here as the style gives them; they are converted in
// UpdateAfterChildrenLoading, where the width is known.
PresetBrowserResultListHeader::PresetBrowserResultListHeader (const std::string& name, const SStyle& style,
                                                              InstrumentId product)
    : SmartComponent (name)
    , ISmartComponentListener (name + "_Listener")
    , mTitleColour (style.titleColour)
    , mSortedColour (style.sortedColour)
    , mSeparatorColour (style.separatorColour)
    , mFontName (style.fontName)
    , mProduct (product)
    , mTitleSize (style.titleSize)
    , mLabelSize (style.labelSize)
    , mScrollbarWidth (style.scrollbarWidth)
{
    SetBackgroundColor (style.backgroundColour);
    RegisterSlot (sSlot_SetTitleColor, std::function<void (const std::string&)> ([this] (const std::string& text)
                                                                                 {
                                                                                     mTitleColour = ADrawable::GetColorFromARGBString (text);
                                                                                     repaint(); }));
}

PresetBrowserResultListHeader::~PresetBrowserResultListHeader()
{
    // The pointers are still null when the children were not loaded or a lookup threw, hence the
    // test. The buttons hold this object as a listener, so it has to leave them before it goes.
    for (auto* button : {mSortButton1, mSelectButton1, mSortButton2, mSelectButton2})
        if (button != nullptr)
            button->RemoveListener (this);
}

PresetBrowserResultListHeader::SStyle PresetBrowserResultListHeader::ReadStyle (const SConstants& constants)
{
    SStyle style;
    style.backgroundColour = BrowserStyle::GetColour (constants, "BROWSER_GLOB_COLOR_3");
    style.titleColour = BrowserStyle::GetColour (constants, "BROWSER_GLOB_COLOR_1");
    style.sortedColour = BrowserStyle::GetColour (constants, "BROWSER_SPEC_COLOR_2");
    style.separatorColour = BrowserStyle::GetColour (constants, "BROWSER_GLOB_COLOR_2");
    style.fontName = BrowserStyle::GetFontName (constants, "BROWSER_FONT");
    style.titleSize = BrowserStyle::GetSize (constants, "BROWSER_FONTSIZE_TITLE_2");
    style.labelSize = BrowserStyle::GetSize (constants, "BROWSER_FONTSIZE_TITLE_1");
    style.scrollbarWidth = BrowserStyle::GetSize (constants, "BROWSER_SCROLLBAR_WIDTH");
    return style;
}

PresetBrowserResultListHeader* PresetBrowserResultListHeader::Create (const void*, const std::string& name,
                                                                      const DeclarativeUI::SShared& shared)
{
    // ReadStyle is evaluated before the constructor runs, so a missing constant throws without
    // leaving a half-built header.
    return new PresetBrowserResultListHeader (name, ReadStyle (shared), shared.mProduct);
}

//==============================================================================
void PresetBrowserResultListHeader::UpdateAfterChildrenLoading()
{
    // cpaint multiplies both sizes by the current width, so they are kept relative to it and the
    // text scales with the header. The members are overwritten with the converted values, so a
    // second call would convert them twice.
    mTitleSize = BrowserStyle::RelativeToWidth (mTitleSize, getWidth());
    mLabelSize = BrowserStyle::RelativeToWidth (mLabelSize, getWidth());
    const auto find = [this] (const std::string& title)
    {
        // The cast also turns a child of another type into null, so a wrong element under the
        // right name is reported as missing.
        auto* button = dynamic_cast<Button*> (GetChild (title, false, 0));
        if (button == nullptr)
            throw CException ("PRL component is missing : " + title, __FILE__, __LINE__);
        button->AddListener (this);
        return button;
    };
    mSortButton1 = find (kSortButton1);
    mSelectButton1 = find (kSelectButton1);
    mSortButton2 = find (kSortButton2);
    mSelectButton2 = find (kSelectButton2);
    // Needs the sort buttons found above, because it colours them. mLoaded is set last: if a
    // lookup throws, cpaint keeps drawing nothing.
    SetPrimaryColumnSorted (0);
    mLoaded = true;
}

// Playlist mode hides the sort buttons but leaves the select buttons in place. With the name
// "Live" the title becomes "Playlist : Live"; when switching off, the name is ignored and the
// title is kTitle again.
void PresetBrowserResultListHeader::SetPlaylistMode (bool on, const std::string& name)
{
    for (auto* button : {mSortButton1, mSortButton2})
        if (button != nullptr)
            button->setVisible (! on);
    mTitle = on ? "Playlist : " + name : kTitle;
    repaint();
}

// Sets the primary column and its colours without touching the directions or telling the
// listeners; sortClicked does that part. It may be called before the buttons are found, in which
// case just the column number is kept.
void PresetBrowserResultListHeader::SetPrimaryColumnSorted (int column)
{
    // Must come before the colours are worked out, since the lambda compares against this member.
    mPrimaryColumn = column;
    const auto colour = [this] (int buttonColumn)
    { return buttonColumn == mPrimaryColumn ? mSortedColour : mTitleColour; };
    if (mSortButton1 != nullptr)
    {
        mSortButton1->SetStateTextColours (colour (0), colour (0));
        mSortButton1->repaint();
    }
    if (mSortButton2 != nullptr)
    {
        mSortButton2->SetStateTextColours (colour (1), colour (1));
        mSortButton2->repaint();
    }
}

//==============================================================================
void PresetBrowserResultListHeader::onSmartComponentClicked (DeclarativeUI::SmartComponent* component,
                                                             const juce::MouseEvent&)
{
    // Before loading, the button pointers are null too, so a null component would match
    // mSortButton1 and be taken for a sort click.
    if (component == nullptr)
        return;
    if (component == mSortButton1)
        sortClicked (0);
    else if (component == mSortButton2)
        sortClicked (1);
    else if (component == mSelectButton1)
        chooseKind (*mSelectButton1, 0);
    else if (component == mSelectButton2)
        chooseKind (*mSelectButton2, 1);
}

// A click on the other column makes it primary and keeps the direction it had; a click on the
// primary column inverts its direction. From the start state, a click on column 1 reports its kind
// as ascending, a second click reports descending, and a click on column 0 then reports ascending,
// as that column's own direction was not touched.
void PresetBrowserResultListHeader::sortClicked (int column)
{
    // A reference, so that the inversion below is stored in the member of the clicked column.
    bool& ascending = column == 0 ? mColumn1Ascending : mColumn2Ascending;
    auto* button = column == 0 ? mSortButton1 : mSortButton2;
    if (mPrimaryColumn == column)
    {
        ascending = ! ascending;
        button->SetIconText (ascending ? FA::kChevronThinUp : FA::kChevronThinDown);
    }
    SetPrimaryColumnSorted (column);
    const auto kind = column == 0 ? mColumn1Kind : mColumn2Kind;
    // Loops over a copy, because GetListeners gives out the set itself and a listener that changes
    // it during the call would invalidate the iterator.
    for (auto* listener : std::set<IListener*> (mListeners))
        listener->PresetBrowserRLSortChanged (kind, ascending);
}

namespace
{
struct SMenuItem
{
    const char* text;
    PresetOrderResult kind;
};

// The place in a list decides the menu id: item 0 has id 1, and chooseKind turns the id back into
// an index by subtracting 1.
const std::vector<SMenuItem> kColumn1Items{{"Featured", kOrderFeatured}, {"Name", kOrderName}};
// The last item, the instruments, only for the product that spans every instrument.
const std::vector<SMenuItem> kColumn2Items{{"Type", kOrderType},
                                           {"Sound Designer", kOrderSoundDesigner},
                                           {"Favorite", kOrderFavorite},
                                           {"Bank", kOrderPack},
                                           {"Instrument", kOrderInstrument}};
} // namespace

// Lets the user pick what a column shows, then stores the kind and tells the listeners. The
// direction and the primary column stay as they are, and picking the ticked entry again is
// reported like any other choice.
void PresetBrowserResultListHeader::chooseKind (Button& button, int column)
{
    const auto& items = column == 0 ? kColumn1Items : kColumn2Items;
    // The second list has 5 entries, of which products other than kInstrumentToneField see the
    // first 4. This works only while the instrument entry stays last.
    std::size_t count = items.size();
    if (column != 0 && mProduct != kInstrumentToneField)
        --count;
    const PresetOrderResult current = column == 0 ? mColumn1Kind : mColumn2Kind;
    juce::PopupMenu menu;
    // Ids start at 1 because a JUCE menu returns 0 when it is dismissed. The entry for the current
    // kind is ticked.
    for (std::size_t i = 0; i < count; ++i)
        menu.addItem (static_cast<int> (i) + 1, items[i].text, true, items[i].kind == current);
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&button)
                             .withStandardItemHeight (static_cast<int> (1.5f * button.GetFont().getHeight()));
    const int result = PopupMenuSeam::Get().Show (menu, options);
    // Covers a dismissed menu, and keeps the index below within the entries that were offered.
    if (result < 1 || result > static_cast<int> (count))
        return;
    const auto choice = items[static_cast<std::size_t> (result - 1)].kind;
    (column == 0 ? mColumn1Kind : mColumn2Kind) = choice;
    for (auto* listener : std::set<IListener*> (mListeners))
        listener->PresetBrowserRLColChanged (choice);
    // The column label is drawn by cpaint, not by a child, so the header itself has to be redrawn.
    repaint();
}

//==============================================================================
std::string PresetBrowserResultListHeader::Column1Label (PresetOrderResult kind)
{
    // Column 1 offers two kinds; whatever else InitCol1Type may have set is shown as "NAME".
    return kind == kOrderFeatured ? "FEATURED" : "NAME";
}

std::string PresetBrowserResultListHeader::Column2Label (PresetOrderResult kind)
{
    switch (kind)
    {
        case kOrderSoundDesigner:
            return "DESIGNER";
        case kOrderFavorite:
            return "FAVORITE";
        case kOrderInstrument:
            return "INSTRUMENT";
        case kOrderPack:
            return "BANK";
        // Kinds that the second column's menu does not offer, such as kOrderNone, share the label
        // of kOrderType.
        case kOrderNone:
        case kOrderName:
        case kOrderType:
        case kOrderFeatured:
        default:
            return "TYPE";
    }
}

// Lays the header out in quarters of its height, leaving the scrollbar's width free on the right.
// With width 420, height 40 and a scrollbar of 20: x is 400, the margin m is 20 and q is 10. The
// title takes y 10 to 20, the labels y 20 to 40, each 180 wide, starting at 20 and 220, and the
// columns meet at 200.
void PresetBrowserResultListHeader::cpaint (juce::Graphics& g) const
{
    // Until loading is done the text sizes are not yet relative to the width, and multiplying them
    // by it below would give wrong fonts.
    if (! mLoaded)
        return;
    const int width = getWidth();
    const int height = getHeight();
    const int x = width - static_cast<int> (mScrollbarWidth);
    const int m = static_cast<int> (static_cast<float> (x) / 20.0f);
    const int q = height / 4;
    g.fillAll (GetBackgroundColor());

    g.setFont (BrowserStyle::FontAt (mFontName, static_cast<float> (width) * mTitleSize));
    g.setColour (mTitleColour);
    g.drawText (mTitle, juce::Rectangle<int> (m, q, width, q), juce::Justification::centredLeft, true);

    g.setFont (BrowserStyle::FontAt (mFontName, static_cast<float> (width) * mLabelSize));
    g.setColour (mSortedColour);
    g.drawText (Column1Label (mColumn1Kind), juce::Rectangle<int> (m, 2 * q, x / 2 - m, height - 2 * q),
                juce::Justification::centredLeft, true);
    g.drawText (Column2Label (mColumn2Kind), juce::Rectangle<int> (x / 2 + m, 2 * q, x / 2 - m, height - 2 * q),
                juce::Justification::centredLeft, true);

    g.setColour (GetBackgroundColor());
    g.drawVerticalLine (x / 2, static_cast<float> (2 * q), static_cast<float> (height));
    g.setColour (mSeparatorColour);
    g.drawHorizontalLine (height - 1, static_cast<float> (m), static_cast<float> (x - m));
    g.drawHorizontalLine (height, static_cast<float> (m), static_cast<float> (x - m));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
