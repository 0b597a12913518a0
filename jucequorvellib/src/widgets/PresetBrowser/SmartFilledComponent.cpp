/*
 * Shows a list of names as a grid of toggle buttons whose selection becomes a filter for preset
 * queries. A fill sets the number of entries, then texts, then prunes the selection;
 * updateComponent derives each button's look from the sets of selected and matching names, which
 * hold the truth, and layOut places the visible buttons and adapts the grid's height. Changes of
 * selection are reported through signals, and the query text comes from FilterWidgetQueries with
 * the grid's binding. The derived grids change the query, let the user type new names, or show
 * images. Scaling starts only after InitAfterAllGUILoaded has recorded the reference width.
 */
#include "widgets/PresetBrowser/SmartFilledComponent.h"

#include "AColour.h"
#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetManager/IPresetManager.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

const std::string SmartFilledComponent::sTagNode = "smartfilledcomponent";
const std::string SmartFilledComponent::sTagAttribute_Table = "table";
const std::string SmartFilledComponent::sTagAttribute_ColumnName = "column";
const std::string SmartFilledComponent::sTagAttribute_DisplayName = "display-name";
const std::string SmartFilledComponent::sTagAttribute_FilterColumn = "filter-column";
const std::string SmartFilledComponent::sTagAttribute_FilterValue = "filter-value";
const std::string SmartFilledComponent::sTagAttribute_NbElemByRow = "elem-by-row";
const std::string SmartFilledComponent::sTagAttribute_Padding = "padding";
const std::string SmartFilledComponent::sTagAttribute_TextColorHover = "text-color-hover";
const std::string SmartFilledComponent::sTagAttribute_TextColorActive = "text-color-active";
const std::string SmartFilledComponent::sTagAttribute_NotMatching = "not-matching";
const std::string SmartFilledComponent::sTagAttribute_ItemActiveColor = "item-active-color";
const std::string SmartFilledComponent::sTagAttribute_ItemBgColor = "item-bg-color";
const std::string SmartFilledComponent::sTagAttribute_ItemHoverColor = "item-hover-color";
const std::string SmartFilledComponent::sTagAttribute_ItemHeight = "item-h";
const std::string SmartFilledComponent::sTagAttribute_MultipleSelection = "multiple-selection";
const std::string SmartFilledComponent::sNotMatching_Show = "show";
const std::string SmartFilledComponent::sNotMatching_Obscure = "obscure";
const std::string SmartFilledComponent::sNotMatching_Hide = "hide";
const std::string SmartFilledComponent::sSignal_UpdateListenersColor = "UpdateListenersColor";
const std::string SmartFilledComponent::sSignal_IsEmpty = "IsEmpty";
const std::string SmartFilledComponent::sSignal_SelectionChanged = "SelectionChanged";
const std::string SmartFilledComponent::sSlot_UpdateFilledComponent = "update-filled-component";
const std::string SmartFilledComponent::sSlot_UpdateComponentsView = "update-components-view";
const std::string SmartFilledComponent::sSlot_ClearSelection = "clear-selection";
const std::string SmartFilledComponent::sSlot_ClearSelectionVoid = "clear-selection-void";
// Text of the entry into which a new name is typed. It doubles as a marker, so it is kept out of
// the selection and is the only text that makes an entry editable.
const std::string SmartFilledComponent::kEditableCompText = " + ";

const std::string FilterCharacteristicsHolder::sTagNode = "filtercharacteristicsholder";
const std::string EditableSmartFilledComponent::sTagNode = "editablesmartfilledcomponent";
const std::string EditableSmartFilledComponent::sTagWidthEditBox = "edit-width";
const std::string SmartFilledIcon::sTagNode = "smartfilledicon";

namespace
{
using XmlNodeC = rapidxml::xml_node<char>;

/** Names of a widget's table and columns are spelled into statements: the
    element is refused when one is not the catalogue's. */
void checkIdentifiers (const SmartFilledComponent::SFilledComponentData& data, const std::string& element)
{
    // Throws, so the first bad attribute ends the check and the message names element, attribute
    // and value.
    auto refuse = [&element] (const std::string& attribute, const std::string& value, const char* what)
    {
        throw CException (element + ": attribute " + attribute + " (" + value + ") " + what, __FILE__, __LINE__);
    };
    if (! data.table.empty() && ! PresetBrowserModel::IsSchemaIdentifier (data.table, ""))
        refuse (SmartFilledComponent::sTagAttribute_Table, data.table, "is not a catalogue table");
    if (! data.column.empty())
    {
        // The column may be written with a qualifier, so the bare name is what gets looked up in
        // the schema.
        const std::string bare = FilterWidgetQueries::bareColumn (data.column);
        if (! PresetBrowserModel::IsSchemaIdentifier ("Preset_Id", bare))
            refuse (SmartFilledComponent::sTagAttribute_ColumnName, data.column, "is not a column of Preset_Id");
    }
    // The filter column is checked against the grid's own table, unlike the displayed column,
    // which must belong to Preset_Id.
    if (! data.filterColumn.empty() && ! PresetBrowserModel::IsSchemaIdentifier (data.table, data.filterColumn))
        refuse (SmartFilledComponent::sTagAttribute_FilterColumn, data.filterColumn,
                "is not a column of the grid's table");
    if (! data.filterValue.empty() && ! PresetBrowserModel::IsDecimalLiteral (data.filterValue))
        refuse (SmartFilledComponent::sTagAttribute_FilterValue, data.filterValue, "is not an integer");
}

juce::Colour withAlpha (juce::Colour colour, float alpha)
{
    return colour.withAlpha (alpha);
}
} // namespace

//==============================================================================
SmartFilledComponent::SmartFilledComponent (const std::string& title, const SFilledComponentData& data,
                                            PresetBrowserController& controller)
    : SmartComponent (title)
    , ISmartComponentListener (data.table + data.column + "_Listener")
    , mController (controller)
    , mBinding{data.table, data.column, data.filterColumn, data.filterValue, true}
    , mDisplayName (data.displayName.empty() ? data.table : data.displayName)
    , mEntriesPerRow (data.entriesPerRow)
    , mPadding (data.padding)
    , mItemHeight (data.itemHeight)
    , mItemActiveColour (data.itemActiveColour)
    , mTextColourHover (data.textColourHover)
    , mTextColourActive (data.textColourActive)
    , mItemHoverColour (data.itemHoverColour)
    , mItemBgColour (data.itemBgColour)
    , mIconInfo (data.iconInfo)
    , mNotMatching (data.notMatching)
    , mMultipleSelection (data.multipleSelection)
{
    // The grid scales the fonts of its entries itself, in setComponentsNumber.
    SetResizeFont (false);
    setSize (getWidth(), mItemHeight);
    RegisterSignal (sSignal_UpdateListenersColor, DeclarativeUI::e_void_string, &mSignalUpdateListenersColor);
    RegisterSignal (sSignal_IsEmpty, DeclarativeUI::e_void_int, &mSignalIsEmpty);
    RegisterSignal (sSignal_SelectionChanged, DeclarativeUI::e_void_int, &mSignalSelectionChanged);
    // The text sent to this slot is ignored; its arrival alone triggers a new layout at the
    // current scale.
    RegisterSlot (sSlot_UpdateFilledComponent,
                  std::function<void (const std::string&)> ([this] (const std::string&)
                                                            { forceBounds(); }));
    RegisterSlot (sSlot_UpdateComponentsView, std::function<void()> ([this]
                                                                     { UpdateComponents(); }));
    // Takes a number so that a signal with an int can drive it: 0 leaves the selection alone, any
    // other value clears it.
    RegisterSlot (sSlot_ClearSelection, std::function<void (int)> ([this] (int value)
                                                                   {
                                                if (value != 0)
                                                    clearSelection(); }));
    RegisterSlot (sSlot_ClearSelectionVoid, std::function<void()> ([this]
                                                                   { clearSelection(); }));
}

SmartFilledComponent::~SmartFilledComponent()
{
    // Covers the whole pool, including entries hidden at the moment, because each of them was
    // given this grid as listener when it was created.
    for (auto& entry : mComponents)
        entry->RemoveListener (this);
}

PresetBrowserController& SmartFilledComponent::ControllerOf (IPresetManager& presets)
{
    // Casting the address gives null on a wrong type, where casting the reference would throw
    // std::bad_cast; this way the caller gets an error with a readable message.
    auto* controller = dynamic_cast<PresetBrowserController*> (&presets.GetPresetBrowserController());
    if (controller == nullptr)
        throw std::runtime_error ("The preset catalogue is not the browser's catalogue");
    return *controller;
}

SmartFilledComponent::SFilledComponentData SmartFilledComponent::CreateComponentData (const void* handle,
                                                                                      const DeclarativeUI::SShared& shared)
{
    const auto* node = AsXmlNode (handle);
    const auto* style = GetElementStyle (node, shared);
    // Each value is looked up through the element and its style together, so a style can supply
    // what the element leaves out. The helpers below all go through this one.
    auto attribute = [node, style] (const std::string& name)
    { return GetFirstAttribute (name, node, style); };
    auto text = [&] (const std::string& name)
    { return SubstituteText (AttributeText (attribute (name)), shared); };
    auto number = [&] (const std::string& name, int fallback)
    {
        const auto* a = attribute (name);
        if (a == nullptr)
            return fallback;
        return static_cast<int> (ElementAttributes (node, shared, style).SubstitutedIntExpression (a));
    };
    // An absent colour becomes transparent white. Its alpha of 0 matters for the hover colour:
    // setComponentsNumber then leaves repainting on mouse activity off.
    auto colour = [&] (const std::string& name)
    {
        const auto* a = attribute (name);
        return a == nullptr ? juce::Colours::transparentWhite : AColour::GetColorFromAttribute (a, shared);
    };

    SFilledComponentData data;
    data.table = text (sTagAttribute_Table);
    data.column = text (sTagAttribute_ColumnName);
    data.displayName = attribute (sTagAttribute_DisplayName) != nullptr ? text (sTagAttribute_DisplayName) : data.table;

    const auto* filterColumn = attribute (sTagAttribute_FilterColumn);
    const auto* filterValue = attribute (sTagAttribute_FilterValue);
    // The two null tests differ exactly when one attribute is given without the other. Half a
    // filter is refused, while both or neither pass.
    if ((filterColumn == nullptr) != (filterValue == nullptr))
        throw CException ("SmartFilledComponent: attribute " + sTagAttribute_FilterValue
                              + " is required if attribute " + sTagAttribute_FilterColumn
                              + " is present (and vice-versa)",
                          __FILE__, __LINE__);
    data.filterColumn = text (sTagAttribute_FilterColumn);
    data.filterValue = text (sTagAttribute_FilterValue);

    data.entriesPerRow = number (sTagAttribute_NbElemByRow, 0);
    data.padding = number (sTagAttribute_Padding, 1);
    data.itemActiveColour = colour (sTagAttribute_ItemActiveColor);
    data.textColourHover = colour (sTagAttribute_TextColorHover);
    data.textColourActive = colour (sTagAttribute_TextColorActive);
    data.itemHoverColour = colour (sTagAttribute_ItemHoverColor);
    data.itemBgColour = colour (sTagAttribute_ItemBgColor);

    // Only "show" and "hide" are recognised. An absent attribute, "obscure" and a misspelt word
    // all end up as kObscure.
    const std::string mode = text (sTagAttribute_NotMatching);
    if (mode == sNotMatching_Show)
        data.notMatching = kShow;
    else if (mode == sNotMatching_Hide)
        data.notMatching = kHide;
    else
        data.notMatching = kObscure;

    data.iconInfo = Button::GetIconAttribute (handle, shared);

    const auto* itemHeight = attribute (sTagAttribute_ItemHeight);
    // Checked before it is read, because the fallback of 0 in the next step is no usable height.
    check_required_attribute (itemHeight, __FILE__, __LINE__, sTagAttribute_ItemHeight, "");
    data.itemHeight = number (sTagAttribute_ItemHeight, 0);

    if (const auto* multiple = attribute (sTagAttribute_MultipleSelection))
        data.multipleSelection = ElementAttributes (node, shared, style).Bool (multiple);

    // Last, because it needs the table, column and filter with their constants already
    // substituted.
    checkIdentifiers (data, NodeName (node) + " " + AttributeText (node->first_attribute ("title")));
    return data;
}

SmartComponent* SmartFilledComponent::Create (const void* node, const std::string& title, IPresetManager& presets,
                                              const DeclarativeUI::SShared& shared)
{
    const auto data = CreateComponentData (node, shared);
    return new SmartFilledComponent (title, data, ControllerOf (presets));
}

//==============================================================================
void SmartFilledComponent::fillWithComponents (const std::vector<std::string>& names, bool resetMatching,
                                               bool untouched)
{
    // Entries must exist and have their texts before the layout measures them. Until the grid is
    // initialised BoundsChanged lays out nothing, so an early fill is placed later by
    // InitAfterAllGUILoaded.
    createFillingComponents (names, resetMatching);
    BoundsChanged();
    mSelectionUntouched = untouched;
}

// An empty statement runs no query and empties the grid. The matching names are left as they are,
// so new entries are judged by the last set given to SetMatchingNames.
void SmartFilledComponent::fillFromQuery (const std::string& sql, const std::vector<SqlValue>& values)
{
    std::vector<std::string> names;
    if (! sql.empty())
        mController.getDatabase().getResultsAsVector (sql, values, names);
    forceBounds();
    fillWithComponents (names, false, false);
}

void SmartFilledComponent::createFillingComponents (const std::vector<std::string>& names, bool resetMatching)
{
    std::vector<std::string> list;
    list.reserve (names.size() + 1);
    // The header takes index 0 and counts as an entry: with a header and two names, three buttons
    // are in use and the names sit at 1 and 2.
    if (! mHeaderName.empty())
        list.push_back (mHeaderName);
    list.insert (list.end(), names.begin(), names.end());

    // The count comes first, because updateComponent throws for an index outside the pool and
    // hides entries beyond the count. The matching names come before the texts for a similar
    // reason: each update reads them.
    setComponentsNumber (static_cast<int> (list.size()));
    if (resetMatching)
        mMatchingNames = std::set<std::string> (list.begin(), list.end());
    for (std::size_t i = 0; i < list.size(); ++i)
        updateComponent (static_cast<int> (i), list[i]);

    // A selected name that the new list lacks has no button to deselect it, so it is dropped. Both
    // signals go out after this, and therefore describe the pruned selection.
    const std::set<std::string> present (list.begin(), list.end());
    for (auto it = mSelectedNames.begin(); it != mSelectedNames.end();)
        it = present.count (*it) == 0 ? mSelectedNames.erase (it) : std::next (it);
    UpdateListenersColor();
    mSignalSelectionChanged (getCountActive());
}

// Buttons are pooled: the pool grows but does not shrink, and mComponentsNumber says how many from
// the front are in use. Going from 5 entries to 3 hides indexes 3 and 4; going on to 4 shows index
// 3 again and creates nothing.
void SmartFilledComponent::setComponentsNumber (int count)
{
    count = std::max (0, count);
    // Remembered before the loop adds entries. It tells reused buttons from new ones below, and
    // whether an older entry exists from which width and icon size can be taken.
    const int existed = static_cast<int> (mComponents.size());
    while (static_cast<int> (mComponents.size()) < count)
    {
        const int index = static_cast<int> (mComponents.size());
        auto entry = std::make_unique<EditableButton> (mBinding.table + " filters button " + std::to_string (index),
                                                       false);
        entry->SetTextColour (GetTextColour());
        entry->SetToggleColours (mItemActiveColour, mItemBgColour, mTextColourActive, mTextColourHover,
                                 GetTextColour());
        entry->SetDisableColour (juce::Colours::transparentWhite);
        entry->SetBorderColor (mBorderColour);
        entry->SetBorderThickness (mBorderThickness);
        entry->SetDisplayBorder (mBorderThickness > 0.0f);
        entry->SetHoverColour (mItemHoverColour);
        // Without a visible hover colour there is nothing to redraw when the mouse moves over the
        // entry.
        entry->setRepaintsOnMouseActivity (mItemHoverColour.getAlpha() != 0);
        entry->SetJustificationType (GetJustificationType());
        entry->GetTextBox().SetInputRestrictions (mMaxLength, mAllowedCharacters);
        entry->AddListener (this);
        // New entries take the current width of the first one; the very first batch uses the
        // default width, which an editable grid sets to its edit width.
        const int width = existed > 0 ? mComponents.front()->getWidth() : mDefaultComponentWidth;
        entry->setSize (width, static_cast<int> (static_cast<float> (mItemHeight) * mScale));
        auto font = GetFont();
        font.setHeight (font.getHeight() * mScale);
        entry->SetFont (font);
        auto icon = mIconInfo;
        icon.font.setHeight (existed > 0 ? mComponents.front()->GetIconInfo().font.getHeight()
                                         : GetFont().getHeight() * mScale);
        entry->SetIconInfo (icon);
        entry->SetRoundedCorners (mRoundedCorners);
        entry->SetRoundedCornersSize (mRoundedCornersSize);
        entry->SetResizeFont (true);
        entry->SetTextDisplay (mEntryTextDisplay);
        entry->UpdateTextBoxAttribute();
        // Each entry gets copies, so the templates remain available for entries created later.
        for (const auto& drawable : mTemplateDrawables)
            entry->AddDrawable (CopyDrawable (drawable.get()));
        entry->BoundsChanged();
        addAndMakeVisible (entry.get());
        mComponents.push_back (std::move (entry));
    }

    // Only reused buttons need showing, hence the limit at existed: from 3 in use and 5 in the
    // pool to 7, this loop covers 3 and 4, while 5 and 6 became visible when they were added.
    if (mComponentsNumber < count)
        for (int i = mComponentsNumber; i < std::min (count, existed); ++i)
            mComponents[static_cast<std::size_t> (i)]->setVisible (true);
    else
        for (int i = count; i < mComponentsNumber; ++i)
            mComponents[static_cast<std::size_t> (i)]->setVisible (false);

    mComponentsNumber = count;
    mSignalIsEmpty (count == 0 ? 1 : 0);
}

EditableButton* SmartFilledComponent::GetEntry (int index) const
{
    // The limit is the pool, not the entries in use, so a hidden spare button can be returned as
    // well.
    if (index < 0 || index >= static_cast<int> (mComponents.size()))
        return nullptr;
    return mComponents[static_cast<std::size_t> (index)].get();
}

// Turns the displayed text back into the catalogue's name. The selected and matching sets hold
// names, not aliases, so comparisons with them must go through here.
std::string SmartFilledComponent::GetUnderlyingName (const EditableButton& entry) const
{
    const std::string& text = entry.GetText();
    if (! mAliasText.empty() && text == mAliasText)
        return mAliasName;
    return text;
}

void SmartFilledComponent::updateComponent (int index, const std::string& text)
{
    auto* entry = GetEntry (index);
    if (entry == nullptr)
        throw std::out_of_range ("SmartFilledComponent: index out of range");
    // The text is set before the state is refreshed, since the name looked up in the two sets is
    // derived from it. A pooled button may have been the add entry before, so editability is
    // written both ways.
    entry->SetText (text);
    const bool add = text == kEditableCompText;
    entry->GetTextBox().SetEditable (add);
    entry->SetEditable (add);
    updateComponent (index);
}

void SmartFilledComponent::updateComponent (int index)
{
    auto* entry = GetEntry (index);
    if (entry == nullptr)
        throw std::out_of_range ("SmartFilledComponent: index out of range");

    // Setting text and toggle state from here must not pass for user input: while the flag is up,
    // the editable grid ignores change notices from its entries.
    mUpdatingComponent = true;
    if (! mAliasName.empty() && entry->GetText() == mAliasName)
        entry->SetText (mAliasText);
    const std::string name = GetUnderlyingName (*entry);
    bool selected = mSelectedNames.count (name) != 0;
    // The add entry is no name of the catalogue and always usable.
    const bool matching = mMatchingNames.count (name) != 0 || name == kEditableCompText;
    const bool inUse = index < mComponentsNumber;

    // The header is a caption: dimmed, disabled and treated alike in all three modes, so it cannot
    // be toggled.
    if (index == 0 && ! mHeaderName.empty())
    {
        entry->setVisible (inUse);
        entry->SetTextColourOff (withAlpha (GetTextColour(), 0.4f));
        entry->setEnabled (false);
    }
    else if (mNotMatching == kHide)
    {
        entry->setVisible (inUse && matching);
        // Hiding also deselects, so that no invisible entry keeps filtering. This happens without
        // a signal; callers that report the selection do so after the update.
        if (! matching)
        {
            entry->SetToggleState (false);
            mSelectedNames.erase (name);
            selected = false;
        }
        else
        {
            entry->SetToggleState (selected);
        }
        entry->setEnabled (true);
    }
    else if (mNotMatching == kObscure)
    {
        entry->setVisible (inUse);
        entry->SetToggleState (selected);
        entry->SetForegroundColour (index == mHighlightedIndex ? juce::Colours::white.withAlpha (0.25f)
                                                               : juce::Colours::transparentWhite);
        // A selected entry stays usable even when it no longer matches, otherwise the user could
        // not switch it off. Only entries that are neither selected nor matching are dimmed and
        // disabled.
        const bool usable = selected || matching;
        entry->SetTextColourOff (usable ? GetTextColour() : withAlpha (GetTextColour(), 0.4f));
        entry->setEnabled (usable);
    }
    else
    {
        entry->setVisible (inUse);
        entry->SetToggleState (selected);
        entry->SetForegroundColour (juce::Colours::transparentWhite);
        entry->SetTextColourOff (GetTextColour());
        entry->setEnabled (true);
    }

    // Hook for derived grids, which receive the underlying name and not the alias; the icon grid
    // loads its image here.
    updateComponentSpecific (*entry, name, selected, matching);
    entry->repaint();
    mUpdatingComponent = false;
}

void SmartFilledComponent::UpdateComponents()
{
    for (int i = 0; i < mComponentsNumber; ++i)
        updateComponent (i);
}

void SmartFilledComponent::SetMatchingNames (const std::vector<std::string>& names)
{
    // The update must precede the layout, because in hide mode it decides which entries are
    // visible and the layout skips the others.
    mMatchingNames = std::set<std::string> (names.begin(), names.end());
    UpdateComponents();
    // In every mode: what is laid out around the grid hears of its size from this.
    BoundsChanged();
}

void SmartFilledComponent::SetAlias (const std::string& name, const std::string& text)
{
    // The old alias is needed after the new one is stored, to recognise entries still showing it.
    // Changing the alias of "A" from "B" to "C": the entry showing "B" gets the text "A" back, and
    // the same update then replaces "A" with "C".
    const std::string previousName = mAliasName;
    const std::string previousText = mAliasText;
    mAliasName = name;
    mAliasText = text;
    for (int i = 0; i < mComponentsNumber; ++i)
    {
        const std::string& shown = mComponents[static_cast<std::size_t> (i)]->GetText();
        if (! previousText.empty() && shown == previousText)
            updateComponent (i, previousName);
        else if (shown == name)
            updateComponent (i);
    }
}

void SmartFilledComponent::SetConstFilter (const std::string& column, const std::string& value)
{
    mBinding.filterColumn = column;
    mBinding.filterValue = value;
}

void SmartFilledComponent::SetInputRestrictions (int maxLength, const std::string& allowedCharacters)
{
    // Stored for entries created later and applied to the whole pool at once, so the call may come
    // before or after a fill.
    mMaxLength = maxLength;
    mAllowedCharacters = allowedCharacters;
    for (auto& entry : mComponents)
        entry->SetInputRestrictions (maxLength, allowedCharacters);
}

//==============================================================================
int SmartFilledComponent::FillRowFixed (int perRow)
{
    if (perRow <= 0)
        return 0;
    const float width = static_cast<float> (getWidth());
    float gap = std::max (1.0f, static_cast<float> (mPadding) * mScale);
    // The width is cut to whole pixels and the gap then takes up the remainder. With a width of
    // 312, 3 per row and a gap of 5, w is 302 / 3 = 100 and the gap becomes (312 - 300) / 2 = 6,
    // so the columns start at 0, 106 and 212 and end flush at 312.
    const int w = static_cast<int> ((width - static_cast<float> (perRow - 1) * gap) / static_cast<float> (perRow));
    if (perRow >= 2)
        gap = (width - static_cast<float> (perRow * w)) / static_cast<float> (perRow - 1);
    const float itemHeight = static_cast<float> (mItemHeight) * mScale;

    int placed = 0;
    int rows = 0;
    for (int i = 0; i < mComponentsNumber; ++i)
    {
        auto& entry = *mComponents[static_cast<std::size_t> (i)];
        // Hidden entries take no cell; placed counts the visible ones, so the grid closes up
        // without holes.
        if (! entry.isVisible())
            continue;
        const int column = placed % perRow;
        const int row = placed / perRow;
        if (column == 0)
            ++rows;
        entry.setBounds (static_cast<int> (static_cast<float> (column) * (static_cast<float> (w) + gap)),
                         static_cast<int> (static_cast<float> (row) * itemHeight + static_cast<float> (row) * gap), w,
                         static_cast<int> (itemHeight));
        entry.BoundsChanged();
        ++placed;
    }
    return rows;
}

// Flows the entries from left to right, each as wide as its text. Width 200, gap 2 and entries of
// 90, 90 and 60: the first two start at 0 and 92, the third would need 184 + 60 + 2 = 246 and
// opens row 2. The count starts at 1, so a grid without entries still reports one row.
int SmartFilledComponent::FillRowMax()
{
    const float gap = std::max (1.0f, static_cast<float> (mPadding) * mScale);
    const float h = static_cast<float> (mItemHeight) * mScale;
    int rows = 1;
    int x = 0;
    for (int i = 0; i < mComponentsNumber; ++i)
    {
        auto& entry = *mComponents[static_cast<std::size_t> (i)];
        entry.setSize (entry.getWidth(), static_cast<int> (h));
        if (entry.GetText().empty())
            continue;
        int w = entry.GetFont().getStringWidth (juce::String::fromUTF8 (entry.GetText().c_str())) + 10;
        // The add entry may have been widened for typing, so it does not shrink below its present
        // width.
        if (entry.GetText() == kEditableCompText)
            w = std::max (w, entry.getWidth());
        if (! entry.isVisible())
            continue;
        if (static_cast<float> (w + x) + gap > static_cast<float> (getWidth()))
        {
            x = 0;
            ++rows;
        }
        entry.setBounds (x, static_cast<int> (static_cast<float> (rows - 1) * gap + static_cast<float> (rows - 1) * h),
                         w, static_cast<int> (h));
        entry.BoundsChanged();
        x += w + static_cast<int> (gap);
    }
    return rows;
}

void SmartFilledComponent::layOut (bool rescale)
{
    // Setting the bounds below can lead back here through BoundsChanged; the guard ends that
    // recursion.
    if (mLayoutGuard)
        return;
    if (rescale)
        mScale = static_cast<float> (getWidth()) / mReferenceWidth;
    mLayoutGuard = true;
    const int rows = mEntriesPerRow >= 1 ? FillRowFixed (mEntriesPerRow) : FillRowMax();
    // Padding lies between rows and not after the last. With 3 rows, item height 20, padding 2 and
    // scale 1.5 this is 1.5 * (3 * 22 - 2) = 96. When no row is filled, the height shrinks to the
    // scale itself, cut to a whole number.
    const int height = rows > 0 ? static_cast<int> (mScale * static_cast<float> (rows * (mItemHeight + mPadding) - mPadding))
                                : static_cast<int> (mScale);
    setBounds (getX(), getY(), getWidth(), height);
    mLayoutGuard = false;
}

// Lays out again after a change of content or selection and keeps the scale, since the width has
// not changed.
void SmartFilledComponent::forceBounds()
{
    layOut (false);
}

void SmartFilledComponent::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    // Before initialisation there is no reference width to divide by. The guard test also stops
    // the call that comes from the layout's own change of bounds.
    if (! mInitialised || mLayoutGuard || mReferenceWidth <= 0.0f)
        return;
    layOut (true);
}

int SmartFilledComponent::GetYForIndex (int index) const
{
    // An index outside the entries in use gives 0, which is also the position of the first row.
    if (index < 0 || index >= mComponentsNumber)
        return 0;
    return mComponents[static_cast<std::size_t> (index)]->getY();
}

int SmartFilledComponent::GetRowHeight() const
{
    // Without padding, and cut to whole pixels: item height 25 at scale 1.5 gives 37.
    return static_cast<int> (static_cast<float> (mItemHeight) * mScale);
}

//==============================================================================
void SmartFilledComponent::emitSelectionChanged()
{
    mSignalSelectionChanged (getCountActive());
}

void SmartFilledComponent::UpdateListenersColor()
{
    const juce::Colour colour = mSelectedNames.empty() ? GetTextColour() : mItemActiveColour;
    // The colour travels as hexadecimal text with alpha first, so opaque white is sent as
    // "FFFFFFFF".
    mSignalUpdateListenersColor (colour.toDisplayString (true).toUpperCase().toStdString());
}

// Replaces the selection; without multiple selection just the first name counts. Names are not
// checked against the entries, so one without a button stays selected until the next fill.
void SmartFilledComponent::SetSelected (std::vector<std::string> names)
{
    mSelectedNames.clear();
    if (mMultipleSelection)
        mSelectedNames.insert (names.begin(), names.end());
    else if (! names.empty())
        mSelectedNames.insert (names.front());
    mSelectedNames.erase (kEditableCompText);
    // Updating before reporting matters in hide mode, where the update removes names that do not
    // match; the colour and count sent afterwards include that.
    UpdateComponents();
    forceBounds();
    UpdateListenersColor();
    emitSelectionChanged();
}

void SmartFilledComponent::addSelected (const std::vector<std::string>& names)
{
    // The colour sent to listeners depends only on whether anything is selected, so adding to a
    // selection that was not empty needs no new colour.
    const bool wasEmpty = mSelectedNames.empty();
    if (mMultipleSelection)
        mSelectedNames.insert (names.begin(), names.end());
    else if (! names.empty())
        mSelectedNames = {names.front()};
    mSelectedNames.erase (kEditableCompText);
    UpdateComponents();
    forceBounds();
    if (wasEmpty)
        UpdateListenersColor();
    emitSelectionChanged();
}

void SmartFilledComponent::addSelected (const std::string& name)
{
    if (name.empty() || name == kEditableCompText)
        return;
    // Clearing sends the idle colour and a count of 0. wasEmpty is read after it, so the active
    // colour is then sent again for the new name.
    if (! mMultipleSelection && ! mSelectedNames.empty())
        clearSelection();
    const bool wasEmpty = mSelectedNames.empty();
    mSelectedNames.insert (name);
    for (int i = 0; i < mComponentsNumber; ++i)
        if (GetUnderlyingName (*mComponents[static_cast<std::size_t> (i)]) == name)
            updateComponent (i);
    forceBounds();
    if (wasEmpty)
        UpdateListenersColor();
    emitSelectionChanged();
}

void SmartFilledComponent::RemoveSelected (const std::string& name)
{
    mSelectedNames.erase (name);
    for (int i = 0; i < mComponentsNumber; ++i)
        if (GetUnderlyingName (*mComponents[static_cast<std::size_t> (i)]) == name)
            updateComponent (i);
    // The colour changes only when the last name goes; the count is reported each time.
    if (mSelectedNames.empty())
        UpdateListenersColor();
    emitSelectionChanged();
}

std::string SmartFilledComponent::SelectFirst()
{
    if (mComponentsNumber == 0)
        return {};
    // Answers the underlying name even if the first entry shows an alias. On a grid without
    // entries the result is empty and the selection stays as it was.
    const std::string name = GetUnderlyingName (*mComponents.front());
    SetSelected ({name});
    return name;
}

// Reports even if nothing was selected, and refreshes the buttons after the signals. It does not
// lay out again, which is left to the caller.
void SmartFilledComponent::clearSelection()
{
    mSelectedNames.clear();
    mSignalUpdateListenersColor (GetTextColour().toDisplayString (true).toUpperCase().toStdString());
    mSignalSelectionChanged (0);
    UpdateComponents();
}

std::vector<std::string> SmartFilledComponent::GetSelectedNames() const
{
    std::vector<std::string> names;
    for (const auto& name : mSelectedNames)
        if (name != kEditableCompText)
            names.push_back (name);
    return names;
}

void SmartFilledComponent::SetAllowMultipleSelection (bool allow)
{
    mMultipleSelection = allow;
    if (! allow && mSelectedNames.size() >= 2)
    {
        // Of several selected names the first in the set's own order survives, not the one chosen
        // first.
        mSelectedNames = {*mSelectedNames.begin()};
        UpdateListenersColor();
        emitSelectionChanged();
        UpdateComponents();
    }
}

void SmartFilledComponent::AddOrRemoveSelected (EditableButton& entry, const std::string& name)
{
    if (name.empty())
        return;
    // The button's toggle state decides the direction, so it must already reflect the click. The
    // add entry goes to the erase branch whatever its state and thus cannot enter the selection.
    if (entry.GetToggleState() && name != kEditableCompText)
    {
        if (! mMultipleSelection && ! mSelectedNames.empty())
            clearSelection();
        mSelectedNames.insert (name);
    }
    else
    {
        mSelectedNames.erase (name);
    }
    UpdateListenersColor();
    emitSelectionChanged();
}

//==============================================================================
void SmartFilledComponent::buildFilter (const std::string& combinator, std::string& conditions, std::string&)
{
    // Without a selection the condition stays empty, so this grid adds no restriction. The last
    // parameter is left alone here; the characteristics grid fills it with joins.
    conditions.clear();
    if (mSelectedNames.empty())
        return;
    conditions = FilterWidgetQueries::buildNameFilter (mController.getDatabase(), mBinding, GetSelectedNames(),
                                                       combinator);
}

std::string SmartFilledComponent::BuildMatchingQuery (const std::string& joins, const std::string& conditions,
                                                      const std::string& alias) const
{
    return FilterWidgetQueries::buildNameMatchingQuery (mBinding, joins, conditions, alias);
}

FilterWidgetQueries::KeyedNamesQuery SmartFilledComponent::BuildKeyedNamesQuery() const
{
    return FilterWidgetQueries::buildKeyedNamesQuery (mBinding);
}

//==============================================================================
void SmartFilledComponent::SetHighlightedIndex (int index)
{
    const int previous = mHighlightedIndex;
    // The new index is stored before the old entry is refreshed, because updateComponent compares
    // with it; in the other order the old entry would keep its highlight. An index outside the
    // pool, such as -1, just removes the highlight.
    mHighlightedIndex = index;
    if (previous >= 0 && previous < static_cast<int> (mComponents.size()))
        updateComponent (previous);
    if (index >= 0 && index < static_cast<int> (mComponents.size()))
        updateComponent (index);
}

void SmartFilledComponent::ToggleHighlightedIndex()
{
    if (mHighlightedIndex < 0 || mHighlightedIndex >= mComponentsNumber)
        return;
    auto& entry = *mComponents[static_cast<std::size_t> (mHighlightedIndex)];
    // The header and, in obscure mode, entries that neither match nor are selected are disabled,
    // so they cannot be switched this way either.
    if (! entry.isEnabled())
        return;
    const std::string name = GetUnderlyingName (entry);
    // No click has flipped the button here, so the set decides, and the update below brings the
    // toggle state into line with it.
    if (mSelectedNames.count (name) == 0)
    {
        if (! mMultipleSelection && ! mSelectedNames.empty())
            clearSelection();
        mSelectedNames.insert (name);
    }
    else
    {
        mSelectedNames.erase (name);
    }
    updateComponent (mHighlightedIndex);
    UpdateListenersColor();
    emitSelectionChanged();
}

FilterInfo SmartFilledComponent::GetHighlightedFilterInfo() const
{
    FilterInfo info;
    info.filterName = mDisplayName;
    // Without a valid highlight only the filter's name is filled in. Otherwise the item carries
    // the text on screen, while its selected state is looked up by the underlying name.
    if (mHighlightedIndex < 0 || mHighlightedIndex >= mComponentsNumber)
        return info;
    const auto& entry = *mComponents[static_cast<std::size_t> (mHighlightedIndex)];
    info.itemName = entry.GetText();
    info.isSelected = mSelectedNames.count (GetUnderlyingName (entry)) != 0;
    return info;
}

std::vector<int> SmartFilledComponent::GetMatchingIndex() const
{
    // Positions in ascending order, taken from the matching set alone: the add entry appears only
    // if its text is in that set, although updateComponent treats it as matching.
    std::vector<int> indexes;
    for (int i = 0; i < mComponentsNumber; ++i)
        if (mMatchingNames.count (GetUnderlyingName (*mComponents[static_cast<std::size_t> (i)])) != 0)
            indexes.push_back (i);
    return indexes;
}

bool SmartFilledComponent::isFilterParentVisible() const
{
    // Looks at the direct parent's own flag; a hidden ancestor further up does not count.
    const auto* parent = getParentComponent();
    return parent != nullptr && parent->isVisible();
}

//==============================================================================
void SmartFilledComponent::UpdateAfterChildrenLoading()
{
    // What the UI description drew into the grid serves as a template for its entries, so the grid
    // gives it up and does not paint it itself. Entries made before this point carry no copies.
    mTemplateDrawables = std::move (mDrawables);
    mDrawables.clear();
}

void SmartFilledComponent::InitAfterAllGUILoaded (SmartComponent*)
{
    // The width at this moment defines scale 1, so a grid loaded at 200 and later widened to 300
    // works at 1.5. The lower bound of 1 keeps the division in layOut valid for a grid without
    // width.
    mReferenceWidth = std::max (1.0f, static_cast<float> (getWidth()));
    mInitialised = true;
    BoundsChanged();
    // Repeated here so that whatever was connected after the last fill learns the present state
    // too.
    mSignalIsEmpty (mComponentsNumber == 0 ? 1 : 0);
}

// Searches the whole pool by address and gives -1 for any component that is not an entry, which
// the callers use to ignore foreign events.
int SmartFilledComponent::indexOf (const SmartComponent* component) const
{
    for (std::size_t i = 0; i < mComponents.size(); ++i)
        if (mComponents[i].get() == component)
            return static_cast<int> (i);
    return -1;
}

void SmartFilledComponent::onSmartComponentClicked (SmartComponent* component, const juce::MouseEvent&)
{
    const int index = indexOf (component);
    if (index >= 0)
    {
        auto& entry = *mComponents[static_cast<std::size_t> (index)];
        const std::string name = GetUnderlyingName (entry);
        // A plain click selects exclusively. The command key (Ctrl outside macOS) switches a
        // single entry when multiple selection is allowed, and a grid with mExclusiveClick off
        // does so on each click.
        const bool toggleMode =
            ! mExclusiveClick
            || (mMultipleSelection && juce::ModifierKeys::getCurrentModifiers().isCommandDown());
        if (! toggleMode)
        {
            // Switches off the buttons of the other selected entries; the clicked one is left out
            // because its toggle state is what AddOrRemoveSelected reads next.
            for (int i = 0; i < mComponentsNumber; ++i)
            {
                auto& other = *mComponents[static_cast<std::size_t> (i)];
                if (&other != &entry && mSelectedNames.count (GetUnderlyingName (other)) != 0)
                {
                    mUpdatingComponent = true;
                    other.SetToggleState (false);
                    mUpdatingComponent = false;
                }
            }
            mSelectedNames.clear();
        }
        AddOrRemoveSelected (entry, name);
    }
    mSelectionUntouched = false;
    mSignalMouseDownVoid();
}

void SmartFilledComponent::onSmartComponentDoubleClicked (SmartComponent*, const juce::MouseEvent& event)
{
    // Iterates over a copy, so a listener may subscribe or unsubscribe during the call without
    // upsetting the loop. The grid reports itself as the source, not the entry that was hit.
    const auto listeners = mListeners;
    for (auto* listener : listeners)
        listener->onSmartComponentDoubleClicked (this, event);
}

//==============================================================================
SmartComponent* FilterCharacteristicsHolder::Create (const void* node, const std::string& title,
                                                     IPresetManager& presets, const DeclarativeUI::SShared& shared)
{
    const auto data = CreateComponentData (node, shared);
    return new FilterCharacteristicsHolder (title, data, ControllerOf (presets));
}

// The combinator is ignored. Besides the condition this filter produces joins, which the condition
// relies on, so a caller has to use both; without a selection the joins are not touched.
void FilterCharacteristicsHolder::buildFilter (const std::string&, std::string& conditions, std::string& joins)
{
    conditions.clear();
    if (mSelectedNames.empty())
        return;
    conditions = FilterWidgetQueries::buildCharacteristicsFilter (mController.getDatabase(), GetSelectedNames(), joins);
}

std::string FilterCharacteristicsHolder::BuildMatchingQuery (const std::string& joins, const std::string& conditions,
                                                             const std::string& alias) const
{
    return FilterWidgetQueries::buildCharacteristicsMatchingQuery (joins, conditions, alias);
}

//==============================================================================
EditableSmartFilledComponent::EditableSmartFilledComponent (const std::string& title,
                                                            const SFilledComponentData& data,
                                                            PresetBrowserController& controller)
    : SmartFilledComponent (title, data, controller)
{
    // Each click toggles just the clicked entry, so several characteristics can be picked without
    // holding a key.
    mExclusiveClick = false;
}

SmartComponent* EditableSmartFilledComponent::Create (const void* node, const std::string& title,
                                                      IPresetManager& presets, const DeclarativeUI::SShared& shared)
{
    const auto data = CreateComponentData (node, shared);
    // Held by a unique_ptr because reading the edit width can still throw; the grid is released to
    // the caller once it is complete.
    auto grid = std::make_unique<EditableSmartFilledComponent> (title, data, ControllerOf (presets));
    grid->SetEditableInfo (GetEditableInfo (node));
    return grid.release();
}

EditableSmartFilledComponent::SEditableInfo EditableSmartFilledComponent::GetEditableInfo (const void* handle)
{
    SEditableInfo info;
    const SConstants noConstants;
    // The structure's own default serves as fallback when the element gives no width.
    info.editWidth = ElementAttributes (AsXmlNode (handle), noConstants).Int (sTagWidthEditBox, info.editWidth);
    return info;
}

void EditableSmartFilledComponent::SetEditableInfo (const SEditableInfo& info)
{
    mEditableInfo = info;
    // Used by setComponentsNumber for the first entries, so it has to be set before the first fill
    // to have an effect there.
    mDefaultComponentWidth = info.editWidth;
}

// The typed name takes over the slot of the add entry and a new add entry follows. With 4 entries
// and the add entry at 3, the count becomes 5, the name stays at 3 and the add entry moves to 4.
// Both sets get the name first, so the update shows it as selected and matching.
void EditableSmartFilledComponent::AddNewComponent (const std::string& name)
{
    mMatchingNames.insert (name);
    mSelectedNames.insert (name);
    setComponentsNumber (mComponentsNumber + 1);
    updateComponent (mComponentsNumber - 2, name);
    updateComponent (mComponentsNumber - 1, kEditableCompText);
}

void EditableSmartFilledComponent::onSmartComponentChanged (SmartComponent* component)
{
    const int index = indexOf (component);
    // Only the last entry in use accepts typing, and changes made by updateComponent itself are
    // filtered out by the flag.
    if (index < 0 || mUpdatingComponent || index != mComponentsNumber - 1)
        return;
    auto& entry = *mComponents[static_cast<std::size_t> (index)];
    // Toggled on means that typing begins, so the entry is tinted and widened to make room for the
    // text. Toggled off means that it has ended: a new text becomes an entry, an empty one gets
    // the marker text back, and an untouched marker changes nothing.
    if (entry.GetToggleState())
    {
        entry.SetBackgroundColor (entry.GetBackgroundColor().withAlpha (0.2f));
        entry.setSize (mEditableInfo.editWidth, entry.getHeight());
    }
    else
    {
        const std::string text = entry.GetText();
        if (! text.empty() && text != kEditableCompText)
            AddNewComponent (text);
        else if (text.empty())
            entry.SetText (kEditableCompText);
    }
    forceBounds();
}

//==============================================================================
SmartComponent* SmartFilledIcon::Create (const void* node, const std::string& title, IPresetManager& presets,
                                         const DeclarativeUI::SShared& shared)
{
    const auto data = CreateComponentData (node, shared);
    return new SmartFilledIcon (title, data, ControllerOf (presets));
}

void SmartFilledIcon::UpdateAfterChildrenLoading()
{
    SmartFilledComponent::UpdateAfterChildrenLoading();
    // Must be set before the first fill, because setComponentsNumber passes it to each entry as it
    // is created.
    mEntryTextDisplay = false;
    SetTextDisplay (false);
}

void SmartFilledIcon::updateComponentSpecific (EditableButton& entry, const std::string& name, bool, bool)
{
    // The name of an entry is the path of its image. This runs on each update, also for a mere
    // change of selection, so an image that is already shown is not loaded again.
    if (entry.GetBackgroundImagePath() == name)
        return;
    // The test for an absolute path comes first, since juce::File expects one. A relative path or
    // a file that does not exist leaves the entry without an image, and a reused button thus loses
    // the one it had.
    if (! juce::File::isAbsolutePath (juce::String::fromUTF8 (name.c_str()))
        || ! juce::File (juce::String::fromUTF8 (name.c_str())).existsAsFile())
        entry.RemoveBackgroundImage();
    else
        entry.SetBackgroundImage (name);
    entry.repaint();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
