#pragma once

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/containers/ZoomableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The body of the preset browser's result table: two columns of rows drawn by
    hand (never one component per row), as tall as all its rows and scrolled by
    the viewport around it, which is why only the rows in the viewport's view
    are painted. It keeps the rows to show, the selection, a hover row and a
    highlighted row (hardware browsing), turns gestures into selection changes,
    favourite toggles and playlist edits, and reports them to its listeners
    (the browser panel), which apply them to the catalogue: the list never talks
    to the catalogue itself. It is the drag source of presets and, in playlist
    mode, the drop target that reorders the playlist. Message thread only. */
class PresetBrowserResultList : public DeclarativeUI::SmartComponent
    , public juce::DragAndDropTarget
{
public:
    /** What one row shows. */
    struct SRowContent
    {
        std::string name;
        std::string secondText;
        bool productMulti = false;
        bool favorite = false;
        bool featured = false;

        void Reset() { *this = SRowContent(); }
    };

    /** The browser panel's side of the list; it inserts itself after finding the
        list and removes itself in its destructor. */
    class IListener
    {
    public:
        virtual ~IListener() = default;
        /** A playlist entry changed: source -1 removes the entry at position;
            otherwise row source's preset goes to position and, with swap, row
            position's preset goes to source. */
        virtual void PresetBrowserRLRowChanged (int position, int source, bool swap) = 0;
        /** After every handled click, key step and delete. */
        virtual void PresetBrowserRLSelectionChanged (const std::vector<int>& rows) = 0;
        /** A row's favourite flag was toggled; content holds the new flag. */
        virtual void PresetBrowserRLRowContentChanged (int row, const SRowContent& content) = 0;
    };

    static const std::string sTagNode;
    static const std::string kPresetDrag;
    static const std::string sSignal_ListChanged;
    static const std::string sSignal_ListDoubleClicked;
    static const std::string sSignal_StartDraggingPreset;
    static const std::string sSignal_StartDraggingPresetList;

    /** The style, in the order the constants are named in the description. */
    struct SStyle
    {
        juce::Colour textColour, hoverTextColour, selectedTextColour, backgroundColour;
        float fontSize = 0.0f, lineHeight = 0.0f;
        juce::Colour hoverFillColour, selectedFillColour, dragSeparatorColour;
        std::string fontName;
    };

    /** product: the one the tree is built for; its rows carry the single/multi rings. */
    PresetBrowserResultList (const std::string& name, const SStyle& style, InstrumentId product);
    ~PresetBrowserResultList() override;

    /** The style comes from named constants, not from the node; throws CException
        naming the first missing constant. */
    static PresetBrowserResultList* Create (const void* node, const std::string& name,
                                            const DeclarativeUI::SShared& shared);
    static SStyle ReadStyle (const SConstants& constants);

    std::set<IListener*>& GetListeners() { return mListeners; }

    //==============================================================================
    /** Shows rows, the list's own copy: each is kept as it is edited (a toggled
        favourite, a playlist's slots) until the next rows come. */
    void SetRows (std::vector<SRowContent>&& rows);
    /** The content of row; an empty row outside the list. */
    const SRowContent& GetRow (int row) const;
    int GetRowCount() const { return rowCount(); }
    const std::vector<SRowContent>& GetRows() const { return mRows; }
    void SetSelectedRows (const std::vector<int>& rows, bool scroll);
    const std::vector<int>& GetSelectedRows() const { return mSelectedRows; }
    void SetHighlightedRow (int row);
    int GetHighlightedRow() const { return mHighlightedRow; }
    int GetHoverRow() const { return mHoverRow; }
    void SetPlaylistMode (bool on) { mPlaylistMode = on; }
    bool IsPlaylistMode() const { return mPlaylistMode; }
    void ToggleSelectedRowsFavoriteButtons (bool on);
    /** The rows of the running drag, ascending; drop targets read them through the source. */
    const std::vector<int>& GetDraggedRows() const { return mDraggedRows; }

    int GetRowHeight() const;
    int GetRowIndexFromYPos (int y) const;
    int GetYPosFromRowIndex (int row) const;
    /** The painted range: first row, and one past the last. */
    int GetIdxFirstRowVisible() const;
    int GetIdxLastRowVisible() const;
    bool IsRowSelected (int row) const;
    void ToggleRowSelection (int row);
    void AddRangeOfRows (int row);
    void AddRowToSelection (int row);
    void RemoveRowFromSelection (int row);
    void ClearSelectedRows();
    void ScrollToSeeIndex (int row, int border, int speed);
    bool IsSwapOnDrag() const { return true; }
    bool IsCopyOnDrag() const { return false; }
    juce::Image CreateDragImage (juce::Point<int> mouseDownPosition, juce::Point<int>& imageOffset) const;
    ZoomableComponent* GetViewport() const { return mViewport.getComponent(); }
    /** Replaces the clock that times clicks against the double-click time-out. */
    void SetClock (std::function<std::chrono::system_clock::time_point()> clock) { mClock = std::move (clock); }
    bool IsLoaded() const { return mLoaded; }

    //==============================================================================
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded (DeclarativeUI::SmartComponent* root) override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;

private:
    bool isValidRow (int row) const { return row >= 0 && row < rowCount(); }
    int rowCount() const { return static_cast<int> (mRows.size()); }
    /** The row's content to change in place; valid rows only. */
    SRowContent& editRow (int row);
    int margin() const;
    float textHeight() const;
    void selectOnly (int row);
    void autoScrollToRow (int row);
    void findViewport();
    void notifySelection();
    /** The target row of a playlist drag, -1 when the pointer is below the rows. */
    int dropTargetRow (const SourceDetails& details) const;
    void restoreSavedRow();
    void paintRow (juce::Graphics& g, int row, int width, int rowHeight, int m, float t) const;

    std::set<IListener*> mListeners;
    bool mLoaded = false;
    std::chrono::system_clock::time_point mLastClickTime;
    juce::Colour mHoverTextColour;
    juce::Colour mSelectedTextColour;
    juce::Colour mHoverFillColour;
    juce::Colour mSelectedFillColour;
    juce::Colour mDragSeparatorColour;
    std::string mFontName;
    float mFontSize;
    float mLineHeight;
    InstrumentId mProduct;
    std::vector<SRowContent> mRows;
    std::vector<int> mSelectedRows;
    std::vector<int> mDraggedRows;
    SRowContent mSavedRow;
    bool mDragInProgress = false;
    int mHoverRow = -1;
    int mHighlightedRow = -1;
    bool mPlaylistMode = false;
    juce::Component::SafePointer<ZoomableComponent> mViewport;
    std::function<std::chrono::system_clock::time_point()> mClock;

    DeclarativeUI::SignalOf<void()> mSignalListChanged;
    DeclarativeUI::SignalOf<void()> mSignalListDoubleClicked;
    DeclarativeUI::SignalOf<void (int)> mSignalStartDraggingPreset;
    DeclarativeUI::SignalOf<void (int)> mSignalStartDraggingPresetList;

    JUCE_DECLARE_NON_COPYABLE (PresetBrowserResultList)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
