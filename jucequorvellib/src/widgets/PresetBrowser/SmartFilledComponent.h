#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/PresetBrowser/EditableButton.h"
#include "PresetBrowser/FilterWidgetQueries.h"
#include "PresetBrowser/Database.h"
#include "PresetBrowser/FilterInfo.h"
#include "PresetBrowser/ISmartFilledComponent.h"
#include "widgets/controls/Button.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;
class PresetBrowserController;

namespace DeclarativeUI
{
struct SShared;
}

/** A filter grid of the preset browser: the names of one catalogue column
    (packs, types, instruments, variations...) as toggle entries. The selected
    entries become a condition of the browser's query; the catalogue fills the
    grid, tells it which names still have presets under the other filters, and
    asks it for its condition and its name query. Names that no longer match are
    shown, greyed ("obscure") or hidden, as the grid's "not-matching" says.

    Entries are created on demand and hidden, never destroyed, when a fill needs
    fewer. Message thread only, like the catalogue that drives it. */
class SmartFilledComponent : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
    , public ISmartFilledComponent
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_Table;
    static const std::string sTagAttribute_ColumnName;
    static const std::string sTagAttribute_DisplayName;
    static const std::string sTagAttribute_FilterColumn;
    static const std::string sTagAttribute_FilterValue;
    static const std::string sTagAttribute_NbElemByRow;
    static const std::string sTagAttribute_Padding;
    static const std::string sTagAttribute_TextColorHover;
    static const std::string sTagAttribute_TextColorActive;
    static const std::string sTagAttribute_NotMatching;
    static const std::string sTagAttribute_ItemActiveColor;
    static const std::string sTagAttribute_ItemBgColor;
    static const std::string sTagAttribute_ItemHoverColor;
    static const std::string sTagAttribute_ItemHeight;
    static const std::string sTagAttribute_MultipleSelection;
    static const std::string sNotMatching_Show;
    static const std::string sNotMatching_Obscure;
    static const std::string sNotMatching_Hide;
    static const std::string sSignal_UpdateListenersColor;
    static const std::string sSignal_IsEmpty;
    static const std::string sSignal_SelectionChanged;
    static const std::string sSlot_UpdateFilledComponent;
    static const std::string sSlot_UpdateComponentsView;
    static const std::string sSlot_ClearSelection;
    static const std::string sSlot_ClearSelectionVoid;

    /** The add entry of editable grids; never a selectable name. */
    static const std::string kEditableCompText;

    enum NotMatchingMode
    {
        kShow = 0,
        kObscure = 1,
        kHide = 2
    };

    /** What the element says of the grid. */
    struct SFilledComponentData
    {
        std::string table;
        std::string column;
        std::string displayName;
        std::string filterColumn;
        std::string filterValue;
        int entriesPerRow = 0;
        int padding = 1;
        juce::Colour itemActiveColour = juce::Colours::transparentWhite;
        juce::Colour textColourHover = juce::Colours::transparentWhite;
        juce::Colour textColourActive = juce::Colours::transparentWhite;
        juce::Colour itemHoverColour = juce::Colours::transparentWhite;
        juce::Colour itemBgColour = juce::Colours::transparentWhite;
        NotMatchingMode notMatching = kObscure;
        Button::SIconInfo iconInfo;
        int itemHeight = 0;
        bool multipleSelection = true;
    };

    SmartFilledComponent (const std::string& title, const SFilledComponentData& data,
                          PresetBrowserController& controller);
    ~SmartFilledComponent() override;

    /** The element "smartfilledcomponent"; throws CException on a malformed element. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title, IPresetManager& presets,
                                                  const DeclarativeUI::SShared& shared);

    /** Reads the element; throws CException for a missing "item-h", a lone
        "filter-column" or "filter-value", or a table or column the catalogue
        does not have. */
    static SFilledComponentData CreateComponentData (const void* node, const DeclarativeUI::SShared& shared);

    /** The catalogue controller behind the preset manager; throws when it is not the browser's. */
    static PresetBrowserController& ControllerOf (IPresetManager& presets);

    //==========================================================================
    // Filling and appearance.
    virtual void fillWithComponents (const std::vector<std::string>& names, bool resetMatching, bool untouched);
    /** Runs sql (a name query) on the catalogue with values bound to its
        parameters and fills the grid with the names of its rows, as the catalogue
        does when it refreshes its widgets. */
    void fillFromQuery (const std::string& sql, const std::vector<SqlValue>& values = {});
    void createFillingComponents (const std::vector<std::string>& names, bool resetMatching);
    void setComponentsNumber (int count);
    void updateComponent (int index, const std::string& text);
    void updateComponent (int index) override;
    void UpdateComponents();
    void SetMatchingNames (const std::vector<std::string>& names) override;
    void SetHeaderName (const std::string& text) { mHeaderName = text; }
    void SetAlias (const std::string& name, const std::string& text);
    void SetConstFilter (const std::string& column, const std::string& value);
    void SetFilterOrder (bool ordered) { mBinding.filterOrder = ordered; }
    void setSrcTable (const std::string& table) { mBinding.table = table; }
    const std::string& getSrcTable() const { return mBinding.table; }
    void SetInputRestrictions (int maxLength, const std::string& allowedCharacters);
    void forceBounds();
    void reorganizeComponentsBounds() { forceBounds(); }
    int GetYForIndex (int index) const;
    int GetRowHeight() const;

    //==========================================================================
    // Selection.
    void SetSelected (std::vector<std::string> names) override;
    void addSelected (const std::vector<std::string>& names);
    void addSelected (const std::string& name);
    void RemoveSelected (const std::string& name);
    std::string SelectFirst();
    void clearSelection() override;
    bool HasSelectedNames() const { return ! mSelectedNames.empty(); }
    std::vector<std::string> GetSelectedNames() const override;
    int getCountActive() const override { return static_cast<int> (mSelectedNames.size()); }
    bool AllowMultipleSelection() const { return mMultipleSelection; }
    void SetAllowMultipleSelection (bool allow);
    void AddOrRemoveSelected (EditableButton& entry, const std::string& name);
    bool IsSelectionUntouched() const { return mSelectionUntouched; }

    //==========================================================================
    // Catalogue queries.
    void buildFilter (const std::string& combinator, std::string& conditions, std::string& joins) override;
    void buildANDFilter (std::string& conditions, std::string& joins) { buildFilter (" AND ", conditions, joins); }
    void buildORFilter (std::string& conditions, std::string& joins) { buildFilter (" OR ", conditions, joins); }
    std::string BuildMatchingQuery (const std::string& joins, const std::string& conditions,
                                    const std::string& alias) const override;
    FilterWidgetQueries::KeyedNamesQuery BuildKeyedNamesQuery() const override;
    virtual bool IsFilterActive() const { return true; }

    //==========================================================================
    // Hardware browsing.
    void SetHighlightedIndex (int index);
    int GetHighlightedIndex() const { return mHighlightedIndex; }
    int getHighlightedIndex() const override { return mHighlightedIndex; }
    void setHighlightedIndex (int index) override { mHighlightedIndex = index; }
    void ToggleHighlightedIndex() override;
    /** The highlighted entry's shown text, the grid's display name and whether the entry is selected. */
    FilterInfo GetHighlightedFilterInfo() const override;
    std::vector<int> GetMatchingIndex() const override;

    void setFilterVisible (bool visible) override { setVisible (visible); }
    bool isFilterVisible() const override { return isVisible(); }
    bool isFilterParentVisible() const override;

    //==========================================================================
    // Entries.
    int GetComponentsNumber() const { return mComponentsNumber; }
    std::size_t GetCreatedComponentsNumber() const { return mComponents.size(); }
    EditableButton* GetEntry (int index) const;
    /** The name an entry stands for (its text, or the alias name for the alias text). */
    std::string GetUnderlyingName (const EditableButton& entry) const;
    std::vector<std::string> GetMatchingNames() const override { return {mMatchingNames.begin(), mMatchingNames.end()}; }
    NotMatchingMode GetNotMatchingMode() const { return mNotMatching; }
    const std::string& GetDisplayName() const { return mDisplayName; }

    void AskBrowserToRefilterPlaylist() { mSignalMouseDownVoid(); }
    void UpdateListenersColor();

    //==========================================================================
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded (DeclarativeUI::SmartComponent* root) override;
    void BoundsChanged() override;

    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDoubleClicked (DeclarativeUI::SmartComponent* component,
                                        const juce::MouseEvent& event) override;

protected:
    virtual void updateComponentSpecific (EditableButton&, const std::string& /*name*/, bool /*selected*/,
                                          bool /*matching*/)
    {
    }

    int FillRowFixed (int perRow);
    int FillRowMax();
    /** Lays the entries out and sets the grid height; recomputes the scale when asked. */
    void layOut (bool rescale);
    int indexOf (const DeclarativeUI::SmartComponent* component) const;
    void emitSelectionChanged();

    PresetBrowserController& mController;
    FilterWidgetQueries::Binding mBinding;
    std::string mDisplayName;
    int mEntriesPerRow;
    int mPadding;
    int mItemHeight;
    juce::Colour mItemActiveColour, mTextColourHover, mTextColourActive, mItemHoverColour, mItemBgColour;
    Button::SIconInfo mIconInfo;
    NotMatchingMode mNotMatching;
    bool mMultipleSelection;

    std::vector<std::unique_ptr<EditableButton>> mComponents;
    int mComponentsNumber = 0;
    std::set<std::string> mSelectedNames;
    std::set<std::string> mMatchingNames;
    int mHighlightedIndex = -1;
    std::string mHeaderName;
    std::string mAliasName, mAliasText;
    bool mExclusiveClick = true;
    bool mSelectionUntouched = false;
    int mDefaultComponentWidth = 100;
    float mReferenceWidth = 1.0f;
    float mScale = 1.0f;
    bool mInitialised = false;
    bool mLayoutGuard = false;
    bool mUpdatingComponent = false;
    bool mEntryTextDisplay = true;
    int mMaxLength = 0;
    std::string mAllowedCharacters;
    std::vector<std::unique_ptr<IDrawable>> mTemplateDrawables;

    DeclarativeUI::SignalOf<void (const std::string&)> mSignalUpdateListenersColor;
    DeclarativeUI::SignalOf<void (int)> mSignalIsEmpty;
    DeclarativeUI::SignalOf<void (int)> mSignalSelectionChanged;

private:
    JUCE_DECLARE_NON_COPYABLE (SmartFilledComponent)
};

/** The characteristics grid: a preset must carry every selected characteristic,
    through the characteristic link table. */
class FilterCharacteristicsHolder : public SmartFilledComponent
{
public:
    static const std::string sTagNode;

    using SmartFilledComponent::SmartFilledComponent;

    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title, IPresetManager& presets,
                                                  const DeclarativeUI::SShared& shared);

    void buildFilter (const std::string& combinator, std::string& conditions, std::string& joins) override;
    std::string BuildMatchingQuery (const std::string& joins, const std::string& conditions,
                                    const std::string& alias) const override;
    /** None: a preset carries several characteristics, held apart from its row. */
    FilterWidgetQueries::KeyedNamesQuery BuildKeyedNamesQuery() const override { return {}; }
};

/** A grid whose last entry " + " takes the name of a new entry, typed in place;
    every click adds or removes one entry from the selection. */
class EditableSmartFilledComponent : public SmartFilledComponent
{
public:
    static const std::string sTagNode;
    static const std::string sTagWidthEditBox;

    struct SEditableInfo
    {
        int editWidth = 100;
    };

    EditableSmartFilledComponent (const std::string& title, const SFilledComponentData& data,
                                  PresetBrowserController& controller);

    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title, IPresetManager& presets,
                                                  const DeclarativeUI::SShared& shared);
    static SEditableInfo GetEditableInfo (const void* node);
    void SetEditableInfo (const SEditableInfo& info);

    virtual void AddNewComponent (const std::string& name);
    void onSmartComponentChanged (DeclarativeUI::SmartComponent* component) override;

protected:
    SEditableInfo mEditableInfo;
};

/** A grid whose entries show the image whose path is their name, without text. */
class SmartFilledIcon : public SmartFilledComponent
{
public:
    static const std::string sTagNode;

    using SmartFilledComponent::SmartFilledComponent;

    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title, IPresetManager& presets,
                                                  const DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;

protected:
    void updateComponentSpecific (EditableButton& entry, const std::string& name, bool selected,
                                  bool matching) override;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
