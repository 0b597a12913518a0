/*
 * Shows the browser's results as a two-column list of equal-height rows and turns clicks, keys and
 * drags into selections and row edits. The row height follows from the width, and painting, hit
 * testing and scrolling all convert between y positions and row indexes through it. Rows arrive
 * whole through SetRows, and selection, hover and highlight are kept as indexes into them. Input
 * handlers change this state first and then tell the listeners, which take the change further.
 * Playlist mode adds row numbers, removing and reordering. A reorder is previewed in the rows
 * themselves during the drag, with the dragged content parked in mSavedRow until the drop.
 */
#include "widgets/PresetBrowser/PresetBrowserResultList.h"

#include "CLog.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "widgets/containers/FA.h"
#include "widgets/PresetBrowser/BrowserStyle.h"
#include "widgets/containers/ZoomableComponent.h"

#include <algorithm>
#include <climits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string PresetBrowserResultList::sTagNode = "presetbrowserresultlist";
// Serves both as the description given to startDragging and as the text isInterestedInDragSource
// compares, so a drag is accepted only while both use this constant.
const std::string PresetBrowserResultList::kPresetDrag = "ROW_PRESET_DRAG";
const std::string PresetBrowserResultList::sSignal_ListChanged = "ListChanged";
const std::string PresetBrowserResultList::sSignal_ListDoubleClicked = "ListDoubleClicked";
const std::string PresetBrowserResultList::sSignal_StartDraggingPreset = "StartDraggingPreset";
const std::string PresetBrowserResultList::sSignal_StartDraggingPresetList = "StartDraggingPresetList";

namespace
{
const std::string kIconFont = "Quorvel.ttf";

/** Where a row's favourite star and remove cross sit, for painting and for clicks alike: the star
    is one row height wide, two and a half heights from the right edge; the cross is the last row
    height of the row. */
class RowZones
{
public:
    // For a width of 400 and a row height of 20 the star covers x 350 to 370 and the cross starts
    // at 380; the half row height between them belongs to neither.
    RowZones (int width, int rowHeight)
        : mFavouriteLeft (static_cast<float> (width) - 2.5f * static_cast<float> (rowHeight))
        , mRemoveLeft (static_cast<float> (width) - static_cast<float> (rowHeight))
        , mHeight (rowHeight)
    {
    }

    juce::Rectangle<int> Favourite (int y) const { return {static_cast<int> (mFavouriteLeft), y, mHeight, mHeight}; }
    juce::Rectangle<int> Remove (int y) const { return {static_cast<int> (mRemoveLeft), y, mHeight, mHeight}; }
    bool IsOnFavourite (float x) const
    {
        // Both bounds are exclusive, so a click exactly on the left edge counts as a click on the
        // row, not on the star.
        return mFavouriteLeft < x && x < mFavouriteLeft + static_cast<float> (mHeight);
    }
    bool IsOnRemove (float x) const { return x > mRemoveLeft; }

private:
    float mFavouriteLeft;
    float mRemoveLeft;
    int mHeight;
};
} // namespace

// The list starts with one blank row, not with none, and keeps it until the first SetRows.
PresetBrowserResultList::PresetBrowserResultList (const std::string& name, const SStyle& style, InstrumentId product)
    : SmartComponent (name)
    , mHoverTextColour (style.hoverTextColour)
    , mSelectedTextColour (style.selectedTextColour)
    , mHoverFillColour (style.hoverFillColour)
    , mSelectedFillColour (style.selectedFillColour)
    , mDragSeparatorColour (style.dragSeparatorColour)
    , mFontName (style.fontName)
    , mFontSize (style.fontSize)
    , mLineHeight (style.lineHeight)
    , mProduct (product)
    , mRows (1)
    , mClock ([]
              { return std::chrono::system_clock::now(); })
{
    // Construction counts as a click: mouseUp ignores a release that comes within the double-click
    // time after it.
    mLastClickTime = mClock();
    SetTextColour (style.textColour);
    SetBackgroundColor (style.backgroundColour);
    // Without this the component could not take the keyboard focus, and keyPressed would not get
    // the arrow and delete keys.
    setWantsKeyboardFocus (true);
    RegisterSignal (sSignal_ListChanged, DeclarativeUI::e_void_void, &mSignalListChanged);
    RegisterSignal (sSignal_ListDoubleClicked, DeclarativeUI::e_void_void, &mSignalListDoubleClicked);
    RegisterSignal (sSignal_StartDraggingPreset, DeclarativeUI::e_void_int, &mSignalStartDraggingPreset);
    RegisterSignal (sSignal_StartDraggingPresetList, DeclarativeUI::e_void_int, &mSignalStartDraggingPresetList);
}

PresetBrowserResultList::~PresetBrowserResultList() = default;

PresetBrowserResultList::SStyle PresetBrowserResultList::ReadStyle (const SConstants& constants)
{
    SStyle style;
    // The colours are final here, but fontSize and lineHeight are not: UpdateAfterChildrenLoading
    // converts them once the width is known.
    style.textColour = BrowserStyle::GetColour (constants, "BROWSER_GLOB_COLOR_1");
    style.hoverTextColour = BrowserStyle::GetColour (constants, "BROWSER_SPEC_COLOR_2");
    style.selectedTextColour = BrowserStyle::GetColour (constants, "BROWSER_GLOB_COLOR_6");
    style.backgroundColour = BrowserStyle::GetColour (constants, "BROWSER_GLOB_COLOR_3");
    style.hoverFillColour = BrowserStyle::GetColour (constants, "BROWSER_SPEC_COLOR_4");
    style.selectedFillColour = BrowserStyle::GetColour (constants, "BROWSER_SPEC_COLOR_3");
    style.dragSeparatorColour = BrowserStyle::GetColour (constants, "BROWSER_GLOB_COLOR_2");
    style.fontName = BrowserStyle::GetFontName (constants, "BROWSER_FONT");
    style.fontSize = BrowserStyle::GetSize (constants, "BROWSER_FONTSIZE_TEXT");
    style.lineHeight = BrowserStyle::GetSize (constants, "BROWSER_LINE_HEIGHT");
    return style;
}

// The node is ignored, since this element reads no attributes of its own; the look and the product
// come from shared. The new object is handed over as a raw pointer and not kept here.
PresetBrowserResultList* PresetBrowserResultList::Create (const void*, const std::string& name,
                                                          const DeclarativeUI::SShared& shared)
{
    return new PresetBrowserResultList (name, ReadStyle (shared), shared.mProduct);
}

//==============================================================================
int PresetBrowserResultList::GetRowHeight() const
{
    // After loading, mLineHeight is a fraction of the width: 400 wide with 0.0625 gives 25 pixels.
    // The cast truncates, so a very narrow list gets height 0, which callers must test before
    // dividing by it.
    return static_cast<int> (static_cast<float> (getWidth()) * mLineHeight);
}

int PresetBrowserResultList::margin() const
{
    return static_cast<int> (static_cast<float> (getWidth()) / 20.0f);
}

float PresetBrowserResultList::textHeight() const
{
    return static_cast<float> (getWidth()) * mFontSize;
}

int PresetBrowserResultList::GetRowIndexFromYPos (int y) const
{
    const int h = GetRowHeight();
    // Negative positions need their own test because integer division rounds towards zero: y = -5
    // with rows of 20 would otherwise land on row 0.
    if (h <= 0 || y < 0)
        return -1;
    const int row = y / h;
    return isValidRow (row) ? row : -1;
}

int PresetBrowserResultList::GetYPosFromRowIndex (int row) const
{
    // An invalid row maps to the top of the list, so scrolling to -1 goes to the start.
    return isValidRow (row) ? row * GetRowHeight() : 0;
}

int PresetBrowserResultList::GetIdxFirstRowVisible() const
{
    const int h = GetRowHeight();
    if (mViewport == nullptr || h <= 0)
        return 0;
    // Starts one row above the first one in view. With rows of 20 and the view at y 100, k is 5
    // and painting starts at row 4; for k = 0 the limit below turns -1 into 0.
    const int k = mViewport->GetViewArea().getY() / h;
    const int first = (k >= 0 && k < rowCount()) ? k - 1 : 0;
    return juce::jlimit (0, rowCount(), first);
}

int PresetBrowserResultList::GetIdxLastRowVisible() const
{
    const int h = GetRowHeight();
    // Without a viewport or a usable row height the whole list counts as visible. The result is an
    // exclusive bound, as cpaint loops while r < last.
    if (mViewport == nullptr || h <= 0)
        return rowCount();
    const auto area = mViewport->GetViewArea();
    // Subtracting 1 picks the last pixel inside the view. For a view from y 100 with height 200
    // and rows of 20, 299 / 20 is 14, so the bound is 15.
    const int k2 = (area.getY() + area.getHeight() - 1) / h;
    const int last = (k2 >= 0 && k2 < rowCount()) ? k2 + 1 : 0;
    return juce::jlimit (0, rowCount(), last);
}

//==============================================================================
void PresetBrowserResultList::SetRows (std::vector<SRowContent>&& rows)
{
    // The hover index belonged to the old rows. The selection and the highlight are not reset, so
    // a caller that replaces the rows has to set them anew where they no longer fit.
    mHoverRow = -1;
    mRows = std::move (rows);
    setSize (getWidth(), GetRowHeight() * rowCount());
    repaint();
    // Raised last, so a receiver already finds the new rows and the new height.
    mSignalListChanged();
}

const PresetBrowserResultList::SRowContent& PresetBrowserResultList::GetRow (int row) const
{
    // An invalid index yields a shared blank row, which lets callers read without checking. For a
    // valid one the reference points into mRows and must not be kept across SetRows.
    static const SRowContent none;
    return isValidRow (row) ? mRows[static_cast<std::size_t> (row)] : none;
}

PresetBrowserResultList::SRowContent& PresetBrowserResultList::editRow (int row)
{
    // The index must be valid. jassert tests it in debug builds only, so each caller checks the
    // row before it asks for write access.
    jassert (isValidRow (row));
    return mRows[static_cast<std::size_t> (row)];
}

void PresetBrowserResultList::SetSelectedRows (const std::vector<int>& rows, bool scroll)
{
    // Compared before the assignment below: setting the selection that is already there does not
    // scroll, and neither does selecting several rows. Listeners are not told, so code that sets
    // the selection from outside gets no callback for it.
    if (scroll && rows.size() == 1 && mSelectedRows != rows)
        autoScrollToRow (rows.front());
    mSelectedRows = rows;
    // An empty selection leaves the highlight in place; any other one replaces it.
    if (! mSelectedRows.empty())
        mHighlightedRow = -1;
    repaint();
}

void PresetBrowserResultList::SetHighlightedRow (int row)
{
    // A highlighted row is painted like a hovered one but stays when the mouse moves. -1 removes
    // it without scrolling.
    mHighlightedRow = row;
    if (row >= 0)
        autoScrollToRow (row);
    repaint();
}

// Sets the flag to on for each selected row, whatever it was before. Only the displayed content
// changes; no listener is called.
void PresetBrowserResultList::ToggleSelectedRowsFavoriteButtons (bool on)
{
    for (const int row : mSelectedRows)
        if (isValidRow (row))
            editRow (row).favorite = on;
    repaint();
}

bool PresetBrowserResultList::IsRowSelected (int row) const
{
    return std::find (mSelectedRows.begin(), mSelectedRows.end(), row) != mSelectedRows.end();
}

void PresetBrowserResultList::ToggleRowSelection (int row)
{
    if (IsRowSelected (row))
        mSelectedRows.erase (std::remove (mSelectedRows.begin(), mSelectedRows.end(), row), mSelectedRows.end());
    else if (isValidRow (row))
        mSelectedRows.push_back (row);
    repaint();
}

void PresetBrowserResultList::AddRangeOfRows (int row)
{
    if (mSelectedRows.empty())
        return;
    // The range replaces the selection: with rows 2 and 7 selected in that order, row 4 gives 4,
    // 5, 6, 7 and drops 2. Rows are stored ascending, so the next anchor is the range's highest
    // row.
    const int anchor = mSelectedRows.back();
    mSelectedRows.clear();
    for (int r = std::min (anchor, row); r <= std::max (anchor, row); ++r)
        if (isValidRow (r))
            mSelectedRows.push_back (r);
    repaint();
}

void PresetBrowserResultList::AddRowToSelection (int row)
{
    if (isValidRow (row) && ! IsRowSelected (row))
        mSelectedRows.push_back (row);
    repaint();
}

void PresetBrowserResultList::RemoveRowFromSelection (int row)
{
    mSelectedRows.erase (std::remove (mSelectedRows.begin(), mSelectedRows.end(), row), mSelectedRows.end());
    repaint();
}

void PresetBrowserResultList::ClearSelectedRows()
{
    mSelectedRows.clear();
    mHighlightedRow = -1;
    repaint();
}

// Does not check the row, repaint or notify; the callers do that themselves.
void PresetBrowserResultList::selectOnly (int row)
{
    mSelectedRows.assign (1, row);
    mHighlightedRow = -1;
}

void PresetBrowserResultList::ScrollToSeeIndex (int row, int border, int speed)
{
    if (mViewport != nullptr)
        mViewport->AutoScrollToSeePosition (0, GetYPosFromRowIndex (row), border, speed);
}

void PresetBrowserResultList::autoScrollToRow (int row)
{
    ScrollToSeeIndex (row, 3 * GetRowHeight(), INT_MAX);
}

void PresetBrowserResultList::notifySelection()
{
    const auto selection = mSelectedRows; // a listener may change the selection while it is told
    // Loops over a copy of the set, so a listener that adds or removes listeners in its callback
    // does not invalidate the iteration.
    for (auto* listener : std::set<IListener*> (mListeners))
        listener->PresetBrowserRLSelectionChanged (selection);
}

//==============================================================================
void PresetBrowserResultList::UpdateAfterChildrenLoading()
{
    mFontSize = BrowserStyle::RelativeToWidth (mFontSize, getWidth());
    mLineHeight = BrowserStyle::RelativeToWidth (mLineHeight, getWidth());
    // Set after both sizes are converted and before setSize, because from here on BoundsChanged
    // enforces the height computed from them and cpaint draws.
    mLoaded = true;
    setSize (getWidth(), GetRowHeight() * rowCount());
}

void PresetBrowserResultList::InitAfterAllGUILoaded (DeclarativeUI::SmartComponent*)
{
    findViewport();
}

// Moving the list within the component tree can change which zoomable element surrounds it, so the
// stored pointer is looked up again.
void PresetBrowserResultList::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    findViewport();
}

void PresetBrowserResultList::findViewport()
{
    // The viewport shows the list through a holder of its own, so the zoomable
    // element is an ancestor rather than the direct parent.
    auto* zoomable = findParentComponentOfClass<ZoomableComponent>();
    // Only the nearest zoomable ancestor is considered, and only when it is attached to this list
    // by name. Otherwise mViewport is null: scrolling does nothing and all rows are painted.
    mViewport = (zoomable != nullptr && zoomable->GetAttachedCompName() == getName().toStdString()) ? zoomable
                                                                                                    : nullptr;
}

void PresetBrowserResultList::BoundsChanged()
{
    const int height = GetRowHeight() * rowCount();
    // A new width changes the row height and thus the list height: ten rows at 0.0625 need 250
    // pixels at width 400 and 500 at width 800. Before loading the sizes are not converted yet, so
    // the height is left alone.
    if (mLoaded && getHeight() != height)
    {
        setSize (getWidth(), height); // comes back here once the height holds
        return;
    }
    SmartComponent::BoundsChanged();
}

//==============================================================================
void PresetBrowserResultList::cpaint (juce::Graphics& g) const
{
    if (! mLoaded)
        return;
    const int width = getWidth();
    const int h = GetRowHeight();
    const int m = margin();
    const float t = textHeight();
    g.fillAll (GetBackgroundColor());
    if (h <= 0)
        return;

    const int first = GetIdxFirstRowVisible();
    const int last = GetIdxLastRowVisible();
    for (int r = first; r < last; ++r)
    {
        // One fill per row, the first match winning: selected, then hovered or highlighted, then
        // the darker stripe of even rows. Other odd rows keep the plain background.
        const juce::Rectangle<int> band (m, r * h, width - 2 * m, h);
        if (IsRowSelected (r))
            g.setColour (mSelectedFillColour);
        else if (r == mHoverRow || r == mHighlightedRow)
            g.setColour (mHoverFillColour);
        else if (r % 2 == 0)
            g.setColour (GetBackgroundColor().darker (0.1f));
        else
            continue;
        g.fillRect (band);
    }

    // The column gap, over the whole list height (the clip keeps it to the view).
    g.setColour (GetBackgroundColor());
    // Drawn after the bands so that it cuts through them, and before the texts so that it does not
    // cross them.
    g.drawVerticalLine (width / 2, 0.0f, static_cast<float> (getHeight()));

    for (int r = first; r < last; ++r)
        paintRow (g, r, width, h, m, t);

    // Numbers count from 1, so row 0 shows 1. They are drawn for blank rows too, which marks them
    // as playlist places.
    if (mPlaylistMode)
    {
        g.setFont (BrowserStyle::FontAt (mFontName, 0.6f * t));
        g.setColour (GetTextColour());
        for (int r = first; r < last; ++r)
            g.drawText (juce::String (r + 1), juce::Rectangle<int> (h / 4, r * h, h / 2, h),
                        juce::Justification::centredRight, false);
    }
}

void PresetBrowserResultList::paintRow (juce::Graphics& g, int r, int width, int h, int m, float t) const
{
    const auto& row = GetRow (r);
    const bool selected = IsRowSelected (r);
    const bool hover = r == mHoverRow || r == mHighlightedRow;
    const juce::Colour textColour = selected ? mSelectedTextColour : hover ? mHoverTextColour
                                                                           : GetTextColour();
    const int y = r * h;

    g.setFont (BrowserStyle::FontAt (mFontName, t));
    g.setColour (textColour);
    // At width 400 the margin is 20, so the name gets x 30 to 210 and the second text 220 to 400.
    // Text that does not fit ends in an ellipsis.
    g.drawText (row.name, juce::Rectangle<int> (m + 10, y, width / 2 - m, h), juce::Justification::centredLeft, true);
    g.drawText (row.secondText, juce::Rectangle<int> (width / 2 + m, y, width / 2 - m, h),
                juce::Justification::centredLeft, true);

    if (mProduct == kInstrumentToneField && ! row.name.empty())
    {
        const int diameter = h / 3;
        // With width 400, margin 20 and rows of 30 the circle is 10 wide at x 365 and vertically
        // centred. For productMulti a second one at 360 overlaps it by half.
        const int x = width - (m + h / 3 + h / 6);
        const int circleY = y + h / 2 - h / 6;
        g.drawEllipse (juce::Rectangle<int> (x, circleY, diameter, diameter).toFloat(), 1.5f);
        if (row.productMulti)
            g.drawEllipse (juce::Rectangle<int> (x - h / 6, circleY, diameter, diameter).toFloat(), 1.5f);
    }

    if (row.featured)
    {
        g.setFont (BrowserStyle::FontAt (kIconFont, 1.5f * t));
        g.drawText (juce::String::fromUTF8 (FA::kQuorvelLogo.c_str()), juce::Rectangle<int> (width / 2 - h, y, h, h),
                    juce::Justification::centredLeft, false);
    }

    const RowZones zones (width, h);
    const auto favouriteZone = zones.Favourite (y);
    // A favourite shows its star at all times, while another row shows a faint empty one only
    // under the mouse, as a hint of where to click.
    if (row.favorite)
    {
        g.setFont (BrowserStyle::FontAt (kIconFont, 2.0f * t));
        g.setColour (textColour);
        g.drawText (juce::String::fromUTF8 (FA::kFavorites.c_str()), favouriteZone, juce::Justification::centredLeft,
                    false);
    }
    else if (r == mHoverRow)
    {
        g.setFont (BrowserStyle::FontAt (kIconFont, 2.0f * t));
        g.setColour (mHoverTextColour.withAlpha (0.2f));
        g.drawText (juce::String::fromUTF8 (FA::kFavoritesEmpty.c_str()), favouriteZone,
                    juce::Justification::centredLeft, false);
    }

    if (mPlaylistMode && r == mHoverRow && ! row.name.empty())
    {
        g.setFont (BrowserStyle::FontAt (mFontName, 0.9f * t));
        g.setColour (GetTextColour());
        g.drawText ("X", zones.Remove (y), juce::Justification::centred, false);
    }
}

//==============================================================================
void PresetBrowserResultList::mouseMove (const juce::MouseEvent& e)
{
    const int row = GetRowIndexFromYPos (e.y);
    // Repaints only when the mouse enters another row, not for each movement within one.
    if (row != mHoverRow)
    {
        mHoverRow = row;
        repaint();
    }
    SmartComponent::mouseMove (e);
}

void PresetBrowserResultList::mouseExit (const juce::MouseEvent& e)
{
    if (mHoverRow != -1)
    {
        mHoverRow = -1;
        repaint();
    }
    SmartComponent::mouseExit (e);
}

void PresetBrowserResultList::mouseUp (const juce::MouseEvent& e)
{
    // The release that ends a drag is not a click. Clearing the flag here is also what lets the
    // next drag start.
    if (mDragInProgress)
    {
        mDragInProgress = false;
        return;
    }
    const auto now = mClock();
    // Drops the second release of a double click, which would otherwise toggle a star back. An
    // ignored release does not restart the interval: with a limit of 400 ms, clicks at 0, 300 and
    // 500 ms count as first, ignored, accepted.
    if (now - mLastClickTime < std::chrono::milliseconds (juce::MouseEvent::getDoubleClickTimeout()))
        return;
    const int row = GetRowIndexFromYPos (e.y);
    if (row < 0)
        return;

    const RowZones zones (getWidth(), GetRowHeight());
    const float x = static_cast<float> (e.x);
    // Modifier keys win over the zones, so a command-click on the star only changes the selection.
    // A shift-click with nothing selected has no anchor and is handled as a plain click.
    if (e.mods.isCommandDown())
        ToggleRowSelection (row);
    else if (e.mods.isShiftDown() && ! mSelectedRows.empty())
        AddRangeOfRows (row);
    else if (mPlaylistMode && zones.IsOnRemove (x))
    {
        // Removing blanks the row and keeps its place, so the rows below do not move up. Listeners
        // get source -1 for a row that was emptied.
        editRow (row).Reset();
        for (auto* listener : std::set<IListener*> (mListeners))
            listener->PresetBrowserRLRowChanged (row, -1, false);
        repaint();
    }
    else if (zones.IsOnFavourite (x))
    {
        auto& content = editRow (row);
        content.favorite = ! content.favorite;
        // The listeners get a copy, because content refers into mRows and would dangle if one of
        // them replaced the rows.
        const auto changed = content;
        for (auto* listener : std::set<IListener*> (mListeners))
            listener->PresetBrowserRLRowContentChanged (row, changed);
    }
    else if (! (mSelectedRows.size() == 1 && mSelectedRows.front() == row))
    {
        selectOnly (row);
        repaint();
    }
    // Reached by each accepted click, even on the star or on the row already selected, so
    // listeners must expect the same selection again.
    notifySelection();
    mLastClickTime = now;
}

void PresetBrowserResultList::mouseDoubleClick (const juce::MouseEvent& e)
{
    SmartComponent::mouseDoubleClick (e);
    // The signal carries no row; a receiver has to read the selection, which the first click has
    // already set.
    mSignalListDoubleClicked();
}

bool PresetBrowserResultList::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::deleteKey)
    {
        // Returning false passes the key on to the parent components, as it does below for keys
        // the list has no use for.
        if (! mPlaylistMode)
            return false;
        // Copied because listeners may change the selection. All rows are blanked before the first
        // callback, so a listener that reads the list sees the final state.
        const auto removed = mSelectedRows;
        for (const int row : removed)
            if (isValidRow (row))
                editRow (row).Reset();
        for (const int row : removed)
            for (auto* listener : std::set<IListener*> (mListeners))
                listener->PresetBrowserRLRowChanged (row, -1, false);
        ClearSelectedRows();
        notifySelection();
        return true;
    }
    const bool up = key.getKeyCode() == juce::KeyPress::upKey;
    const bool down = key.getKeyCode() == juce::KeyPress::downKey;
    if (! (up || down) || mSelectedRows.empty() || mRows.empty())
        return false;

    // Moves from the row selected last and wraps at both ends: with ten rows, up from 0 goes to 9
    // and down from 9 goes to 0.
    int target = mSelectedRows.back() + (up ? -1 : 1);
    bool wrapped = false;
    if (target < 0)
    {
        target = rowCount() - 1;
        wrapped = true;
    }
    else if (target >= rowCount())
    {
        target = 0;
        wrapped = true;
    }
    selectOnly (target);
    notifySelection();
    const int h = GetRowHeight();
    // A normal step scrolls by up to one and a half rows, but a wrap has to cross the list, so it
    // passes the full list height as the speed.
    ScrollToSeeIndex (target, 3 * h, wrapped ? rowCount() * h : static_cast<int> (1.5f * static_cast<float> (h)));
    repaint();
    return true;
}

//==============================================================================
void PresetBrowserResultList::mouseDrag (const juce::MouseEvent& e)
{
    if (mDragInProgress)
    {
        // The pointer has left the list during a single-row drag, so the row takes its own content
        // back in place of the preview. A blank mSavedRow means no preview has begun.
        if (mDraggedRows.size() == 1 && ! getLocalBounds().contains (e.getPosition()) && ! mSavedRow.name.empty())
        {
            const int dragged = mDraggedRows.front();
            if (isValidRow (dragged))
                editRow (dragged) = mSavedRow;
            repaint();
        }
        return;
    }
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (e.getDistanceFromDragStart() < 2 || container == nullptr)
        return;
    // Set before the checks below, so when no drag starts, as on a blank row, the release still
    // does not count as a click.
    mDragInProgress = true;
    // Dragging must not alter the selection: the modifier rules of a click are applied to
    // mSelectedRows only to work out the dragged rows, and the old selection is put back
    // afterwards.
    const auto kept = mSelectedRows;

    // Uses the position of the press, since the pointer may already have moved on to a
    // neighbouring row.
    const int row = GetRowIndexFromYPos (e.getMouseDownY());
    if (e.mods.isCommandDown())
        ToggleRowSelection (row);
    else if (e.mods.isShiftDown() && ! mSelectedRows.empty())
        AddRangeOfRows (row);
    else if (! IsRowSelected (row))
    {
        mSelectedRows.clear();
        if (isValidRow (row))
            mSelectedRows.push_back (row);
        mHighlightedRow = -1;
    }

    mDraggedRows = mSelectedRows;
    // Selection order is click order; sorting gives the image the order of the list and makes
    // front() the topmost dragged row.
    std::sort (mDraggedRows.begin(), mDraggedRows.end());
    juce::Point<int> offset;
    const auto image = CreateDragImage (e.getMouseDownPosition(), offset);
    mSelectedRows = kept;

    if (mDraggedRows.empty() || ! isValidRow (mDraggedRows.front())
        || GetRow (mDraggedRows.front()).name.empty())
        return;
    // A blank saved row tells itemDragMove that it still has to save the dragged content, so the
    // one from the previous drag must go first.
    mSavedRow.Reset();
    container->startDragging (juce::var (juce::String (kPresetDrag)), this, juce::ScaledImage (image), false, &offset);
    mSignalStartDraggingPresetList (static_cast<int> (mDraggedRows.size()));
    if (mDraggedRows.size() == 1)
        mSignalStartDraggingPreset (GetRow (mDraggedRows.front()).productMulti ? 1 : 0);
}

juce::Image PresetBrowserResultList::CreateDragImage (juce::Point<int> mouseDownPosition,
                                                      juce::Point<int>& imageOffset) const
{
    const int width = getWidth();
    const int h = GetRowHeight();
    const int m = margin();
    const int imageWidth = std::max (1, width - 2 * m);
    // At least one pixel each way, because a juce::Image needs a positive size even when no row is
    // dragged or the rows have no height.
    const int imageHeight = std::max (1, static_cast<int> (mDraggedRows.size()) * h);
    juce::Image image (juce::Image::ARGB, imageWidth, imageHeight, true);
    juce::Graphics g (image);
    g.fillAll (mSelectedFillColour);
    g.setColour (mDragSeparatorColour);
    g.drawVerticalLine (imageWidth / 2, 0.0f, static_cast<float> (imageHeight));
    g.setFont (BrowserStyle::FontAt (mFontName, textHeight()));
    g.setColour (mSelectedTextColour);
    for (std::size_t k = 0; k < mDraggedRows.size(); ++k)
    {
        const int row = mDraggedRows[k];
        if (! isValidRow (row))
            continue;
        const int y = static_cast<int> (k) * h;
        const auto& content = GetRow (row);
        g.drawText (content.name, juce::Rectangle<int> (m + 10, y, width / 2 - m, h), juce::Justification::centredLeft,
                    true);
        g.drawText (content.secondText, juce::Rectangle<int> (width / 2 + m, y, width / 2 - m, h),
                    juce::Justification::centredLeft, true);
    }
    // Places the image so that the pointer sits at its vertical middle: three rows of 25 are 75
    // high and give a y offset of -37.
    imageOffset = juce::Point<int> (-mouseDownPosition.x, -imageHeight / 2);
    return image;
}

//==============================================================================
bool PresetBrowserResultList::isInterestedInDragSource (const SourceDetails& details)
{
    if (details.description.toString().toStdString() != kPresetDrag || ! mPlaylistMode)
        return false;
    // Only a single row from a list of this class can be dropped; several dragged rows are
    // refused.
    const auto* source = dynamic_cast<PresetBrowserResultList*> (details.sourceComponent.get());
    return source != nullptr && source->GetDraggedRows().size() == 1;
}

int PresetBrowserResultList::dropTargetRow (const SourceDetails& details) const
{
    return GetRowIndexFromYPos (details.localPosition.y);
}

void PresetBrowserResultList::restoreSavedRow()
{
    // Leaves mSavedRow filled, so the preview can go on when the pointer returns to the rows.
    const int dragged = mDraggedRows.empty() ? -1 : mDraggedRows.front();
    if (isValidRow (dragged) && ! mSavedRow.name.empty())
        editRow (dragged) = mSavedRow;
}

void PresetBrowserResultList::itemDragMove (const SourceDetails& details)
{
    if (mDraggedRows.size() != 1 || ! isValidRow (mDraggedRows.front()))
        return;
    const int dragged = mDraggedRows.front();
    // Saved on the first move only, because later the dragged row already holds the preview of
    // another one.
    if (mSavedRow.name.empty())
        mSavedRow = GetRow (dragged);
    const int target = dropTargetRow (details);
    mHoverRow = target;
    if (target < 0)
    {
        // Below the last row nothing would move: show the list as it is.
        restoreSavedRow();
        repaint();
        return;
    }
    const int h = GetRowHeight();
    ScrollToSeeIndex (target, 2 * h, h / 2);
    // The preview changes the dragged row alone. Dragging row 0 of A, B, C over row 2 shows C, B,
    // C; moving on to row 1 shows B, B, C, and back on row 0 the saved A returns.
    const auto& shown = GetRow (target);
    if (target == dragged)
        editRow (dragged) = mSavedRow;
    else if (! shown.name.empty())
        editRow (dragged) = shown;
    else
        editRow (dragged).Reset();
    repaint();
}

void PresetBrowserResultList::itemDropped (const SourceDetails& details)
{
    if (mDraggedRows.size() != 1 || ! isValidRow (mDraggedRows.front()))
        return;
    const int dragged = mDraggedRows.front();
    const int target = dropTargetRow (details);
    if (target < 0 || target == dragged)
    {
        // A drop onto the dragged row itself or below the rows leaves the playlist as it was.
        restoreSavedRow();
        mSavedRow.Reset();
        repaint();
        return;
    }
    // Covers a drop that no itemDragMove preceded; the dragged row then still holds its own
    // content.
    if (mSavedRow.name.empty())
        mSavedRow = GetRow (dragged);
    // A copy, not a reference, because the next line overwrites the target row.
    const SRowContent previous = GetRow (target);
    editRow (target) = mSavedRow;
    logger().buildLog ("preset", eLogNotice, "source ", dragged, " itemDropped", " Add row ", mSavedRow.name,
                       " on idx ", target);
    // A filled target swaps: A, B, C with row 0 dropped on row 2 becomes C, B, A and is reported
    // once as (2, 0, true). A blank target makes it a move, reported as (2, 0, false) and then (0,
    // -1, false) for the emptied place.
    const bool swap = ! previous.name.empty();
    for (auto* listener : std::set<IListener*> (mListeners))
        listener->PresetBrowserRLRowChanged (target, dragged, swap);
    if (! swap)
    {
        editRow (dragged).Reset();
        for (auto* listener : std::set<IListener*> (mListeners))
            listener->PresetBrowserRLRowChanged (dragged, -1, false);
    }
    else
        editRow (dragged) = previous;
    mSavedRow.Reset();
    repaint();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
