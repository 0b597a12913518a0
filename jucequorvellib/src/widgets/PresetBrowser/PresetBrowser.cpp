/*
 * Connects the preset browser's widgets to the shared controller: finds child widgets by title,
 * hands them over, and turns the model's results into list rows. UpdateAfterChildrenLoading must
 * run once the children exist, because the widget pointers stay null until then. Clicks, sort
 * changes, favourites and playlist edits change the controller or the sort members and then go
 * through filterResultList, which queries again and refills list, header and footer. Row numbers
 * are indices into the model's result list, so a selection that has to survive a query is carried
 * over as database keys. mBusy stops the controller's calls back from starting a rebuild inside a
 * rebuild.
 */
#include "widgets/PresetBrowser/PresetBrowser.h"

#include "AColour.h"
#include "CLog.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "PresetManager/IPresetManager.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "widgets/controls/Button.h"
#include "widgets/PresetBrowser/PlaylistComponent.h"
#include "widgets/PresetBrowser/PresetBrowserResultListFooter.h"
#include "widgets/PresetBrowser/SmartFilledComponent.h"
#include "widgets/PresetBrowser/SmartSearchBar.h"
#include "widgets/containers/ZoomableComponent.h"

#include <cstdlib>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;
using Row = PresetBrowserResultList::SRowContent;

const std::string PresetBrowser::sTagNode = "presetbrowser";
// Create reads these two attributes from the browser's element; an absent one leaves the member
// and the controller's static as they were.
const std::string PresetBrowser::sTagAttribute_HighlightColor = "highlight-color";
const std::string PresetBrowser::sTagAttribute_DarkerColorCoef = "darker-color-coef";
// The constructor registers the slots and signals under these texts, so whatever connects to them
// by name depends on the exact spelling.
const std::string PresetBrowser::sSlot_UpdateResults = "UpdateResult";
const std::string PresetBrowser::sSlot_UpdateResultsStr = "UpdateResultStr";
const std::string PresetBrowser::sSlot_UpdateResultsPlaylist = "UpdateResultPlaylist";
const std::string PresetBrowser::sSlot_SetSelectedPreset = "SetSelectedPreset";
const std::string PresetBrowser::sSignal_NewPresetSelected = "NewPresetSelected";
const std::string PresetBrowser::sSignal_NewPresetToDisplay = "NewPresetToDisplay";
const std::string PresetBrowser::sComponentMandatoryName = "Smart_preset_browser";
// Keys under which the chosen column kinds are saved. With a changed key the constructor would no
// longer find an earlier choice and would keep the member's default.
const std::string PresetBrowser::sPref_PresetBrowserResultList_Column1Type = "Pref_presetbrowserresultlist_column1_type";
const std::string PresetBrowser::sPref_PresetBrowserResultList_Column2Type = "Pref_presetbrowserresultlist_column2_type";

namespace
{
// Splits the kinds between the two columns: name and featured belong to the first, any other value
// counts as the second. The sort and column handlers use this test to decide which of the two
// orders a change applies to.
bool isFirstColumnKind (PresetOrderResult kind)
{
    return kind == kOrderName || kind == kOrderFeatured;
}

/** The same preset as far as the current preset and a row can tell. */
bool samePreset (const PresetDataId& a, const PresetDataId& b)
{
    return a.name == b.name && a.factory == b.factory && a.instrument == b.instrument;
}

// Builds a single left-over-nothing click for handlers called directly: no modifiers, position
// zero, not dragged. The target is both the event component and the originator, and one time
// serves as press and event time.
juce::MouseEvent syntheticEvent (juce::Component& target)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys(), 0.0f, 0.0f,
                             0.0f, 0.0f, 0.0f, &target, &target, now, {}, now, 1, false);
}

/** Sets the rebuild guard for its lifetime; whatever leaves through an
    exception, the guard must not stay set. */
class BusyWhileRebuilding
{
public:
    // Not meant to be nested: the destructor writes false instead of restoring an earlier value,
    // so an inner guard would lift the outer one. filterResultList tests the flag before it
    // creates one.
    explicit BusyWhileRebuilding (bool& busy)
        : mBusy (busy)
    {
        mBusy = true;
    }
    ~BusyWhileRebuilding() { mBusy = false; }

private:
    // A reference to the browser's own flag, so the guard must not outlive the browser.
    bool& mBusy;
    JUCE_DECLARE_NON_COPYABLE (BusyWhileRebuilding)
};
} // namespace

// Reads the saved columns and registers signals and slots, but does not touch the children or
// register with the controller; that waits for UpdateAfterChildrenLoading.
PresetBrowser::PresetBrowser (const std::string& name, IPresetManager& presetManager, InstrumentId product)
    : SmartComponent (name)
    , ISmartComponentListener (name + "_Listener")
    , mPresetManager (presetManager)
    , mController (SmartFilledComponent::ControllerOf (presetManager))
    , mProduct (product)
{
    // PresetBrowserRLColChanged saves a kind as a float, so it comes back through int to the enum.
    // A preference that can't be read leaves the default order, and a number outside the known
    // kinds is caught later by secondColumnKind.
    float value = 0.0f;
    if (mPresetManager.GetPrefGuiValue (sPref_PresetBrowserResultList_Column1Type, value))
        mPrimaryOrder = static_cast<PresetOrderResult> (static_cast<int> (value));
    if (mPresetManager.GetPrefGuiValue (sPref_PresetBrowserResultList_Column2Type, value))
        mSecondaryOrder = static_cast<PresetOrderResult> (static_cast<int> (value));

    RegisterSignal (sSignal_NewPresetSelected, DeclarativeUI::e_void_string_int, &mSignalNewPresetSelected);
    RegisterSignal (sSignal_NewPresetToDisplay, DeclarativeUI::e_void_string_int, &mSignalNewPresetToDisplay);
    RegisterSlot (sSlot_UpdateResults, std::function<void()> ([this]
                                                              { mController.FilterSelected(); }));
    RegisterSlot (sSlot_UpdateResultsStr, std::function<void (const std::string&)> ([this] (const std::string&)
                                                                                    {
                                                  // The slot's string is ignored: the text to search
                                                  // for is read from the search bar during the
                                                  // rebuild.
                                                  filterResultList (true);
                                                  const auto& model = mController.getModel();
                                                  // Copies: the selection is stored again from them.
                                                  const PresetDataId id = model.getSelectedPreset();
                                                  const std::string path = model.getSelectedPresetPath();
                                                  // The new query may have moved the preset to another
                                                  // row or dropped it, so it is looked up again by
                                                  // path instead of by its old row.
                                                  setSelectedPreset (id, path); }));
    RegisterSlot (sSlot_UpdateResultsPlaylist, std::function<void()> ([this]
                                                                      {
                                                       mController.SetPlaylistMode (true);
                                                       if (mResultList != nullptr
                                                           && ! mController.getModel().getSelectedPresetPath().empty())
                                                       {
                                                           // Highlighting row 0 scrolls the list to its top.
                                                           mResultList->SetHighlightedRow (0);
                                                           mResultList->repaint();
                                                           // Only the scroll is wanted, so the highlight goes
                                                           // back to no row.
                                                           mResultList->SetHighlightedRow (-1);
                                                       } }));
    // The string is ignored here too; the int is the row to select.
    RegisterSlot (sSlot_SetSelectedPreset, std::function<void (const std::string&, int)> ([this] (const std::string&, int row)
                                                                                          { setSelectedPreset (row); }));
}

// Takes this listener off the buttons, list and header so that they can't call a destroyed
// browser. The controller is reset only if this instance registered itself and is still its view;
// otherwise the end of an inert second panel would unregister the first one.
PresetBrowser::~PresetBrowser()
{
    for (auto& component : mListenedTo)
        if (component != nullptr)
            component->RemoveListener (this);
    if (mResultList != nullptr)
        mResultList->GetListeners().erase (this);
    if (mHeader != nullptr)
        mHeader->GetListeners().erase (this);
    // The controller outlives the editor: left registered, its timers and the
    // hardware browsing would reach this view and its widgets after they are gone.
    if (mRegistered && mController.GetPresetBrowserView() == this)
        mController.SetPresetBrowserGUIInitialized (false);
}

// Returns a new object through a raw pointer, so whoever calls this takes over its ownership.
PresetBrowser* PresetBrowser::Create (const void* xmlNode, const std::string& name, IPresetManager& presetManager,
                                      const DeclarativeUI::SShared& shared)
{
    const auto* node = AsXmlNode (xmlNode);
    auto* browser = new PresetBrowser (name, presetManager, shared.mProduct);
    const ElementAttributes read (node, name, shared);
    if (const auto* attribute = read.Find (sTagAttribute_HighlightColor))
        browser->SetHighlightColor (read.Colour (attribute));
    if (const auto* attribute = read.Find (sTagAttribute_DarkerColorCoef))
        browser->SetDarkerColorCoef (read.Leniently().Float (attribute));
    return browser;
}

// The colour is also written to a static of the controller, so it is shared by all browsers in the
// process and the last one set wins. The coefficient below works the same way.
void PresetBrowser::SetHighlightColor (juce::Colour colour)
{
    mHighlightColour = colour;
    PresetBrowserController::sHighlightColor = colour.getARGB();
}

void PresetBrowser::SetDarkerColorCoef (float coefficient)
{
    mDarkerColorCoef = coefficient;
    PresetBrowserController::sDarkerColorCoef = coefficient;
}

//==============================================================================
template <class T>
T* PresetBrowser::findChild (const std::string& title) const
{
    // Gives null both when no child has the title and when the child has another type, so callers
    // can't tell the two cases apart.
    return dynamic_cast<T*> (GetChild (title, true, 0));
}

// The order matters: the header pointer exists only after initMandatoryComponents, and the first
// fill needs the list, header and footer. In a panel that stayed inert the list pointer is still
// null, so the final call returns without doing anything.
void PresetBrowser::UpdateAfterChildrenLoading()
{
    for (const char* title : {"filter_button", "clear_filter_button", "sort_button"})
        addButtonListener (title);
    initMandatoryComponents();
    if (mHeader != nullptr)
    {
        mHeader->InitCol1Type (mPrimaryOrder);
        mHeader->InitCol2Type (mSecondaryOrder);
    }
    filterResultList (true);
}

// A missing button is skipped without an error. The ones found are remembered so that the
// destructor can take the listener off again.
void PresetBrowser::addButtonListener (const std::string& title)
{
    if (auto* child = GetChild (title, true, 0))
    {
        child->AddListener (this);
        mListenedTo.emplace_back (child);
    }
}

// Finds the widgets and hands them to the controller. Most missing widgets end in an exception,
// while the playlist widget may be absent, which is why users of playlists() test for null.
void PresetBrowser::initMandatoryComponents()
{
    // A second panel while the first is registered stays inert: it finds none of its children.
    if (mController.IsPresetBrowserGUIInitialized())
        return;
    // Registration comes before the lookups, since the controller refers back to its view during
    // the steps below. mRegistered tells the destructor that this instance has something to undo,
    // also when a later lookup throws.
    mController.SetPresetBrowserGUIInitialized (true);
    mController.SetPresetBrowserView (this);
    mRegistered = true;

    auto* factoryPacks = findChild<SmartFilledComponent> ("Factory Packs Filter");
    auto* userPacks = findChild<SmartFilledComponent> ("User Packs Filter");
    if (factoryPacks == nullptr || userPacks == nullptr)
        throw std::runtime_error ("Failed to load mandatory banks filters");
    mController.setPacksComponents (factoryPacks, userPacks);

    auto* types = findChild<SmartFilledComponent> ("Types Filter");
    if (types == nullptr)
        throw std::runtime_error ("Failed to load mandatory types filters");
    mController.setTypesComponent (types);

    auto* characteristics = findChild<FilterCharacteristicsHolder> ("Characteristics Filter");
    if (characteristics == nullptr)
        throw std::runtime_error ("Failed to load mandatory characteristcs filter");
    mController.setCharacteristicsComponent (characteristics);

    initVariationsFilters();

    // A null result is accepted here and simply means a browser without playlists.
    mController.setPlaylistsComponent (findChild<PlaylistComponent> ("Playlists Filter"));
    auto* instruments = findChild<SmartFilledComponent> ("Instruments Filter");
    mController.setInstrumentsComponent (instruments);
    if (auto* parent = instruments->getParentComponent())
        parent->setVisible (! isStandalone());

    // The controller passes the refill on to its view, so the filter widgets must have been set by
    // now. mResultList is still null at this point, hence a call into filterResultList has no
    // effect yet.
    mController.UpdateSmartFilledComponents();

    mClearFilterButton = findChild<Button> ("clear_filter_button");
    if (mClearFilterButton == nullptr)
        throw std::runtime_error ("Failed to load mandatory component clear_filter_button to clear filters");

    mResultList = findChild<PresetBrowserResultList> ("PRL Body");
    if (mResultList == nullptr)
        throw std::runtime_error ("Failed to load mandatory component PRL Body");
    // The list keeps a plain pointer to this browser, which the destructor erases.
    mResultList->GetListeners().insert (this);
    // Rows dragged out of the list are dropped onto a playlist.
    if (auto* list = playlists())
    {
        // The lambda holds the list's pointer, not this browser, so the list has to stay alive for
        // as long as the playlist widget may ask for the dragged rows.
        auto* resultList = mResultList;
        list->SetPresetDragSource (resultList, [resultList]
                                   { return resultList->GetDraggedRows(); });
    }
    mController.initResultList();

    mHeader = findChild<PresetBrowserResultListHeader> ("PRL Header");
    if (mHeader == nullptr)
        throw std::runtime_error ("Failed to load mandatory component PRL Header");
    mHeader->GetListeners().insert (this);

    mFooter = findChild<PresetBrowserResultListFooter> ("PRL Footer");
    if (mFooter == nullptr)
        throw std::runtime_error ("Failed to load mandatory component PRL Footer");
    mSearchBar = findChild<SmartSearchBar> ("searchbar");
    if (mSearchBar == nullptr)
        throw std::runtime_error ("Failed to load mandatory component searchbar");
    mFilterViewport = findChild<ZoomableComponent> ("Filter Viewport");
    if (mFilterViewport == nullptr)
        throw std::runtime_error ("Failed to load mandatory component filter viewport");
}

void PresetBrowser::initVariationsFilters()
{
    // This product gets one filter for each instrument found in the variation map, where other
    // products get a single unnumbered one.
    if (mProduct == kInstrumentToneField)
    {
        // The product shows the variations of every instrument that has them, numbered in instrument order.
        int number = 0;
        for (int i = 1; i <= 26; ++i)
        {
            const auto instrument = static_cast<InstrumentId> (i);
            if (sInstrumentVariationMap.find (instrument) == sInstrumentVariationMap.end())
                continue;
            // The number counts filters, not instruments. If instruments 3 and 7 were the first
            // two in the map, they would get "Variations Filter 1" and "Variations Filter 2".
            // Adding an instrument to the map therefore shifts the titles expected for those after
            // it.
            auto* filter = findChild<SmartFilledComponent> ("Variations Filter " + std::to_string (++number));
            mController.setVariationsComponent (filter, instrument);
            mVariationsFilters.push_back (filter);
        }
        return;
    }
    auto* filter = findChild<SmartFilledComponent> ("Variations Filter");
    mController.setVariationsComponent (filter, mProduct);
    mVariationsFilters.push_back (filter);
    // The surrounding panel is hidden in just one case: a standalone product whose instrument has
    // no entry in the variation map.
    if (auto* parent = filter->getParentComponent())
        parent->setVisible (sInstrumentVariationMap.count (mProduct) != 0 || ! isStandalone());
}

PlaylistComponent* PresetBrowser::playlists() const
{
    // The controller stores an interface pointer, so the concrete type is recovered at each call.
    // The result is null when no playlist widget was set.
    return dynamic_cast<PlaylistComponent*> (mController.getPlaylistsComponent());
}

int PresetBrowser::resultCount() const
{
    // Takes the model's count of valid results, not the size of the result list that fills the
    // rows.
    return static_cast<int> (mController.getModel().getValidResultSize());
}

void PresetBrowser::showFooter (int selected)
{
    if (mFooter != nullptr)
        mFooter->SetNumSelected (selected, resultCount());
}

void PresetBrowser::deselectPlaylist()
{
    // Both steps are needed: one clears the entries' selection, the other sets the playlist index
    // to none. filterResultList reads that index, so a leftover value would make the next rebuild
    // show the playlist again.
    if (auto* list = playlists())
    {
        list->clearSelection();
        list->SelectPlaylistOnGuiSide (-1);
    }
}

//==============================================================================
void PresetBrowser::UpdateSmartFilledComponents()
{
    // The catalogue hands the refill of its widgets to its view: every name of
    // each widget, then the catalogue tells each which names still match.
    auto* factoryPacks = mController.getFactoryPacksComponent();
    auto* userPacks = mController.getUserPacksComponent();
    auto* types = mController.getTypesComponent();
    auto* characteristics = mController.getCharacteristicsComponent();
    auto* instruments = mController.getInstrumentsComponent();
    auto* list = playlists();
    // Nothing is refilled unless all of these widgets exist, so a partly built browser is left
    // alone.
    if (factoryPacks == nullptr || userPacks == nullptr || types == nullptr || characteristics == nullptr
        || instruments == nullptr || list == nullptr)
        return;

    // Built once with empty search text and shared by the widgets below. The condition's text and
    // its values stay separate and are passed to the query side by side.
    const auto where = mController.BuildFilterStatement ("", false, true);
    auto fill = [&where] (ISmartFilledComponent* widget, const char* alias)
    {
        // The cast also covers a null widget, which is then skipped.
        if (auto* grid = dynamic_cast<SmartFilledComponent*> (widget))
            grid->fillFromQuery (grid->BuildMatchingQuery ("", where.text, alias), where.values);
    };
    fill (factoryPacks, "p");
    fill (userPacks, "p");
    fill (types, "t");
    fill (characteristics, "c");
    for (auto* variations : mVariationsFilters)
        fill (variations, "v");
    // The playlists are the instrument's whatever the filters.
    list->fillFromQuery (list->BuildMatchingQuery ("", "", "Playlists"));
    fill (instruments, "i");

    // The refill puts in the names; this step works out which of them match, from the current
    // playlist or from the last query, so it has to come last.
    if (mController.IsPlaylistMode())
        mController.filterPlaylist (mController.GetCurrentPlaylistIndex());
    else
        mController.filterPresetListFromLastQuery();
}

// Rebuilds the list from the model, either as a playlist or as filter results. With requery false
// the query at the end of each path is left out and the results already in the model are shown.
// Does nothing before the list exists or while a rebuild is running.
void PresetBrowser::filterResultList (bool requery)
{
    if (mResultList == nullptr || mBusy)
        return;
    const BusyWhileRebuilding busy (mBusy);

    auto* list = playlists();
    // The widget stores "none" as the largest unsigned 32-bit value, 4294967295, which the cast
    // turns into -1. Index and slot are both read up front because clearFilterPresetList, called
    // below, deselects the playlist.
    const int playlist = list != nullptr ? static_cast<int> (list->GetSelectedPlaylist()) : -1;
    const int rememberedSlot = list != nullptr ? static_cast<int> (list->GetSelectedSlot()) : -1;
    if (list == nullptr || playlist < 0)
        mController.FilterSelected(); // leaves playlist mode; its call back here returns at once
    else
        list->SelectPlaylistOnGuiSide (playlist);

    if (mController.IsPlaylistMode())
    {
        if (requery)
        {
            // Passes false because the rebuild is already under way; a nested one would be turned
            // away by mBusy anyway.
            clearFilterPresetList (false);
            // Must follow the clearing, which runs an unfiltered query of its own and would
            // otherwise replace the playlist's results. It uses the local index, since the
            // widget's has just been reset.
            mController.filterPlaylist (playlist);
        }
        std::vector<Row> rows;
        SetDataInRows (rows);
        std::string name;
        // Playlists are matched by their own index, not by their position in the vector. The name
        // stays empty when none has that index.
        for (const auto& info : mController.GetPlaylists())
            if (info.idx == playlist)
                name = info.name;
        if (mHeader != nullptr)
            mHeader->SetPlaylistMode (true, name);
        mResultList->SetPlaylistMode (true);
        mResultList->SetRows (std::move (rows));
        if (rememberedSlot < 0)
        {
            mResultList->SetSelectedRows ({}, false);
            showFooter (0);
        }
        else
        {
            // Goes through the full selection path, so the model is written and the selection
            // signals are sent again on each such rebuild.
            setSelectedPreset (rememberedSlot);
            showFooter (1);
            mResultList->SetHighlightedRow (-1);
        }
        return;
    }

    if (list != nullptr)
        list->clearSelection();
    // Must be read before the query, while the selected rows still refer to the old results. If
    // row 4 holds key 812 and a new sort puts that preset at row 9, the key finds it again where
    // the row number would point at another preset.
    const auto keys = GetSelectedDbId();
    if (requery)
        mController.filterPresetList (getFilterText(), false, mPrimaryOrder, mPrimaryDescending, mSecondaryOrder,
                                      mSecondaryDescending);
    showResultRows (keys);
}

void PresetBrowser::showResultRows (const std::vector<std::uint64_t>& keys)
{
    // The keys come from before the query. Presets that are no longer among the results drop out
    // of the selection, and the footer counts the ones that remain.
    std::vector<Row> rows;
    SetDataInRows (rows);
    mResultList->SetPlaylistMode (false);
    if (mHeader != nullptr)
        mHeader->SetPlaylistMode (false, {});
    // The rows first, so that the kept selection, and the scroll to it, refer
    // to the new rows.
    mResultList->SetRows (std::move (rows));
    const auto selected = GetSelectedResultIndex (keys);
    mResultList->SetSelectedRows (selected, true);
    showFooter (static_cast<int> (selected.size()));
    mResultList->SetHighlightedRow (-1);
}

PresetOrderResult PresetBrowser::secondColumnKind() const
{
    // Takes whichever order belongs to the second column, looking at the primary first. Name then
    // Type gives Type, and Type then Name gives Type as well; Name with Featured gives kOrderNone.
    const PresetOrderResult kind = ! isFirstColumnKind (mPrimaryOrder) ? mPrimaryOrder
        : ! isFirstColumnKind (mSecondaryOrder)                        ? mSecondaryOrder
                                                                       : kOrderNone;
    // The comparison relies on the second-column kinds lying between kOrderType and kOrderPack in
    // the enum. A value outside, as an old preference could hold, becomes kOrderNone.
    return kind < kOrderType || kind > kOrderPack ? kOrderNone : kind;
}

Row PresetBrowser::RowOf (const ResultListData& result, PresetOrderResult secondKind)
{
    Row row;
    row.name = result.name;
    // Kinds without a case leave the second text empty, as does a preset that is not a favourite
    // when that column is shown.
    switch (secondKind)
    {
        case kOrderSoundDesigner: row.secondText = result.soundDesigner; break;
        case kOrderType: row.secondText = result.type; break;
        case kOrderFavorite: row.secondText = result.favorite ? "Yes" : ""; break;
        case kOrderInstrument: row.secondText = GetInstrumentName (result.instrument); break;
        case kOrderPack: row.secondText = result.pack; break;
        default: break;
    }
    // The mark needs both conditions: a multi, and one that belongs to instrument number 1.
    row.productMulti = result.mode == PresetDataId::Multi && result.instrument == static_cast<InstrumentId> (1);
    row.favorite = result.favorite;
    row.featured = result.IsFeatured();
    return row;
}

void PresetBrowser::SetDataInRows (std::vector<Row>& rows) const
{
    rows.clear();
    const PresetOrderResult secondKind = secondColumnKind();
    if (secondKind == kOrderNone)
        return;
    const auto& results = mController.getModel().getResultList();
    rows.reserve (results.size());
    // Row i is made from result i without skipping or reordering. The handlers below use the
    // list's row numbers directly as result indices, so this must stay one to one.
    for (const auto& result : results)
        rows.push_back (RowOf (result, secondKind));
}

std::vector<std::uint64_t> PresetBrowser::GetSelectedDbId() const
{
    // Valid only while the model still holds the results the list is showing. Rows beyond them are
    // skipped.
    std::vector<std::uint64_t> keys;
    if (mResultList == nullptr)
        return keys;
    const auto& model = mController.getModel();
    for (const int row : mResultList->GetSelectedRows())
        if (model.isRow (row))
            keys.push_back (model.getResultList().keyAt (static_cast<std::size_t> (row)));
    return keys;
}

std::vector<int> PresetBrowser::GetSelectedResultIndex (const std::vector<std::uint64_t>& keys) const
{
    // The rows come back in the order of the keys, not sorted. For keys 40, 70 and results with
    // keys 70, 40, 70 the answer is 1, 0: key 70 keeps row 0, and the repeat at row 2 is ignored.
    std::vector<int> rows;
    if (keys.empty())
        return rows;
    const auto& results = mController.getModel().getResultList();
    // A selection of the whole list is looked up in one pass, not one pass per key.
    std::unordered_map<std::uint64_t, int> firstRowOfKey;
    firstRowOfKey.reserve (keys.size());
    // Each key starts at -1, meaning not seen yet; emplace leaves a key that is given twice with
    // one entry.
    for (const auto key : keys)
        firstRowOfKey.emplace (key, -1);
    for (std::size_t row = 0; row < results.size(); ++row)
        if (auto found = firstRowOfKey.find (results.keyAt (row)); found != firstRowOfKey.end() && found->second < 0)
            found->second = static_cast<int> (row);
    rows.reserve (keys.size());
    // Each key was entered above, so the subscript never adds an entry. Keys still at -1 have no
    // row any more and are left out.
    for (const auto key : keys)
        if (const int row = firstRowOfKey[key]; row >= 0)
            rows.push_back (row);
    return rows;
}

//==============================================================================
void PresetBrowser::PresetBrowserRLSelectionChanged (const std::vector<int>& rows)
{
    // Only a single selected row becomes the current preset. An empty or multiple selection
    // updates the footer and leaves the model's preset as it was.
    if (rows.size() == 1)
    {
        const int row = rows.front();
        auto& model = mController.getModel();
        if (model.isRow (row))
        {
            const auto& result = model.getResultList()[static_cast<std::size_t> (row)];
            // Copies: the model's selection is written from them.
            const PresetDataId id = result.getDataId();
            const std::string path = result.getPresetPath();
            model.setSelectedPreset (id, path, row);
        }
        // Remembers the slot so that filterResultList can select the same row again after
        // rebuilding the playlist.
        if (auto* list = playlists())
            list->SetPresetOnPlaylistOnGuiSide (row);
        mSignalNewPresetSelected (model.getSelectedPresetPath(), 0);
    }
    showFooter (static_cast<int> (rows.size()));
    mSignalNewPresetToDisplay ("", 0);
}

void PresetBrowser::setSelectedPreset (int row)
{
    // The model is written first because the path to signal is read back from it. That path is a
    // copy, so a receiver that changes the selection can't alter the string while it is being
    // sent.
    mController.setSelectedPresetInModel (row);
    const std::string path = mController.getModel().getSelectedPresetPath();
    mSignalNewPresetSelected (path, 0);
    UpdateResultListSelect (row);
    mSignalNewPresetToDisplay ("", 0);
}

void PresetBrowser::setSelectedPreset (const PresetDataId& id, const std::string& path)
{
    // Both may be the model's own selection: keep copies before it is written.
    const PresetDataId keptId = id;
    const std::string keptPath = path;
    const int found = mController.findResultRowOfPath (keptPath);
    // A path that is not among the results gives a negative row: the list's selection is left
    // alone, yet the model below still takes the preset, with no row.
    if (found >= 0 && mResultList != nullptr)
        mResultList->SetSelectedRows ({found}, true);
    mController.getModel().setSelectedPreset (keptId, keptPath, found);
    mSignalNewPresetSelected (keptPath, 0);
    mSignalNewPresetToDisplay (keptPath, 0);
}

void PresetBrowser::UpdateResultListSelect (int row)
{
    // A negative row means an empty selection, and the footer count follows with 0 instead of 1.
    if (mResultList != nullptr)
        mResultList->SetSelectedRows (row < 0 ? std::vector<int>{} : std::vector<int>{row}, true);
    showFooter (row < 0 ? 0 : 1);
}

void PresetBrowser::PresetCurrentChanged (const PresetDataId& id)
{
    auto& model = mController.getModel();
    // A preset that is already the model's selection ends here, so a choice made in this browser
    // and reported back does not repeat the update.
    if (samePreset (model.getSelectedPreset(), id))
        return;
    const PresetDataId kept = id;
    // Stored with row -1 first, because the preset may not be among the current results. In that
    // case the list and its selection stay unchanged.
    model.setSelectedPreset (kept, mController.getPresetPath (kept), -1);
    // The same preset as samePreset tells, found by the catalogue.
    const int row = mController.findResultRowOfPreset (kept.name, kept.instrument, kept.factory);
    if (row >= 0)
    {
        UpdateResultListSelect (row);
        mSignalNewPresetToDisplay ("", 0);
    }
}

bool PresetBrowser::GetNext()
{
    // The controller picks the row and gives -1 when there is none, which leaves the list
    // untouched. Unlike setSelectedPreset, this sends only the display signal, not
    // NewPresetSelected.
    const int row = mController.getNext();
    if (row == -1)
        return false;
    UpdateResultListSelect (row);
    mSignalNewPresetToDisplay ("", 0);
    return true;
}

bool PresetBrowser::GetPrevious()
{
    // Mirrors GetNext, with the same result and signal.
    const int row = mController.getPrevious();
    if (row == -1)
        return false;
    UpdateResultListSelect (row);
    mSignalNewPresetToDisplay ("", 0);
    return true;
}

void PresetBrowser::UnselectedPreset()
{
    mController.getModel().unselectedPreset();
    UpdateResultListSelect (-1);
}

void PresetBrowser::ExitPlaylist()
{
    // Starts no rebuild itself; the playlist index is reset, and filterResultList acts on that the
    // next time it runs.
    deselectPlaylist();
}

void PresetBrowser::addNewPreset (const PresetDataId& id, const std::string& path)
{
    mController.addNewPreset (id, path, 0, true);
    // The widgets are refilled before the results, as the new preset may bring a name that their
    // filters do not list yet.
    UpdateSmartFilledComponents();
    filterResultList (true);
}

std::string PresetBrowser::buildFilterQuery (const std::string& text) const
{
    // Ends with the same four sort members that filterResultList passes on, so the query has the
    // order of the list.
    return mController.BuildFilterQuery (text, false, false)
        + PresetBrowserController::BuildOrderByQueryPart (mPrimaryOrder, mPrimaryDescending, mSecondaryOrder,
                                                          mSecondaryDescending);
}

//==============================================================================
void PresetBrowser::PresetBrowserRLColChanged (PresetOrderResult kind)
{
    // Replaces whichever order belongs to the changed column and keeps its place as primary or
    // secondary. With Type as primary and Name as secondary, choosing Featured turns the secondary
    // into Featured, and Type still sorts first. The directions are not changed.
    if (isFirstColumnKind (kind))
    {
        mPresetManager.SetPrefGuiValue (sPref_PresetBrowserResultList_Column1Type, static_cast<float> (kind));
        (isFirstColumnKind (mPrimaryOrder) ? mPrimaryOrder : mSecondaryOrder) = kind;
    }
    else
    {
        mPresetManager.SetPrefGuiValue (sPref_PresetBrowserResultList_Column2Type, static_cast<float> (kind));
        (! isFirstColumnKind (mPrimaryOrder) ? mPrimaryOrder : mSecondaryOrder) = kind;
    }
    filterResultList (true);
}

void PresetBrowser::PresetBrowserRLSortChanged (PresetOrderResult kind, bool ascending)
{
    // A sort on the other column makes it primary and moves the old primary, with its direction,
    // to second place. From Name ascending, a descending sort on Type gives Type descending, then
    // Name ascending. A sort on the column that is already primary changes just the direction.
    if (isFirstColumnKind (kind) != isFirstColumnKind (mPrimaryOrder))
    {
        mSecondaryOrder = mPrimaryOrder;
        mSecondaryDescending = mPrimaryDescending;
        mPrimaryOrder = kind;
    }
    // The header reports ascending while the members store descending, hence the inversion.
    mPrimaryDescending = ! ascending;
    filterResultList (true);
}

void PresetBrowser::PresetBrowserRLRowContentChanged (int row, const Row& content)
{
    const auto& model = mController.getModel();
    if (! model.isRow (row))
        return;
    // The row is turned into its key while the results are still the ones on display; the query
    // below may reorder them.
    const auto key = model.getResultList().keyAt (static_cast<std::size_t> (row));
    // Only the favourite flag is taken from the changed row; its other fields are ignored.
    mController.SetFavorite ({std::to_string (key)}, content.favorite);
    filterResultList (true);
}

void PresetBrowser::PresetBrowserRLRowChanged (int position, int source, bool swap)
{
    const auto& model = mController.getModel();
    if (! model.isRow (position))
        return;
    auto* list = playlists();
    const int playlist = list != nullptr ? static_cast<int> (list->GetSelectedPlaylist()) : 0;
    std::string entryPath;
    std::string swapPath;
    // A source of -1 means the slot is being emptied: entryPath stays empty and is written to the
    // position as it is.
    if (source == -1)
    {
        logger().buildLog ("preset", eLogNotice, "Clean preset on playlist ", playlist, " at idx ", position);
    }
    else
    {
        if (! model.isRow (source))
            return;
        const ResultListData& moved = model.getResultList()[static_cast<std::size_t> (source)];
        entryPath = mController.getPresetPath (moved.getDataId());
        // Both paths are read before anything is written. With position 2, source 5 and swap set,
        // the preset of row 5 goes to slot 2 and the former one of row 2 goes to slot 5; without
        // swap, slot 5 is not written here.
        swapPath = mController.getPresetPath (model.getResultList()[static_cast<std::size_t> (position)].getDataId());
        logger().buildLog ("preset", eLogNotice, "Update preset ", moved.ToString(), " on playlist ", playlist,
                           " at idx ", position);
    }
    mController.AddPresetToPlaylist (entryPath, playlist, position);
    if (source != -1 && swap)
        mController.AddPresetToPlaylist (swapPath, playlist, source);
    filterResultList (true);
}

//==============================================================================
void PresetBrowser::clearFilterPresetList (bool refresh)
{
    clearSearchBar();
    for (auto* widget : {mController.getFactoryPacksComponent(), mController.getUserPacksComponent(),
                         mController.getTypesComponent(), mController.getCharacteristicsComponent()})
        if (widget != nullptr)
            widget->clearSelection();
    for (auto* variations : mVariationsFilters)
        if (variations != nullptr)
            variations->clearSelection();
    if (auto* list = playlists())
        list->clearSelection();
    if (auto* instruments = mController.getInstrumentsComponent())
        instruments->clearSelection();
    // Runs after the search bar and widgets are cleared, so no old filter remains in the query.
    // The sort orders are kept on purpose as they are not filters.
    mController.filterPresetList ("", false, mPrimaryOrder, mPrimaryDescending, mSecondaryOrder, mSecondaryDescending);
    deselectPlaylist();
    // The query has just run, so the rebuild is asked not to repeat it. filterResultList itself
    // passes false, being in the middle of its own rebuild.
    if (refresh)
        filterResultList (false);
}

void PresetBrowser::onSmartComponentClicked (SmartComponent* component, const juce::MouseEvent&)
{
    if (component == nullptr)
        return;
    if (component->getName() == "filter_button")
    {
        filterResultList (true);
    }
    else if (component == mClearFilterButton)
    {
        // The component was tested for null above, so it can't match a clear button pointer that
        // was never set.
        deselectPlaylist();
        clearFilterPresetList (true);
    }
}

void PresetBrowser::SwitchInstrumentInStudioView (InstrumentId instrument)
{
    const std::string name = GetInstrumentName (instrument);
    auto* instruments = mController.getInstrumentsComponent();
    // Does nothing when this instrument is already the sole one selected, which keeps the current
    // results and the selected preset.
    if (name.empty() || instruments == nullptr || instruments->GetSelectedNames() == std::vector<std::string>{name})
        return;
    logger().buildLog ("preset", eLogNotice, "[STUDIO VIEW] Switching to instrument ", name);
    // The playlist has to be left first, or the rebuild below would show it again instead of the
    // instrument's presets.
    deselectPlaylist();
    instruments->SetSelected ({name});
    filterResultList (true);
    // Row 0 refers to the new results, so this has to follow the rebuild.
    setSelectedPreset (0);
}

//==============================================================================
std::string PresetBrowser::getFilterText() const
{
    // Without a search bar the text is empty, and the query is then not narrowed by any text.
    return mSearchBar != nullptr ? mSearchBar->GetTextBoxText() : std::string();
}

void PresetBrowser::clearSearchBar()
{
    if (mSearchBar != nullptr)
        mSearchBar->clearText();
}

std::vector<std::string> PresetBrowser::getUserPacks() const
{
    return mController.GetPacks (PresetBrowserController::kUserPacks);
}

void PresetBrowser::SetHighlightedPreset (int row)
{
    if (mResultList != nullptr)
        mResultList->SetHighlightedRow (row);
}

void PresetBrowser::AutoScrollFilters (int y, int border, int speed, const SmartComponent* from)
{
    if (mFilterViewport == nullptr)
        return;
    // Turns a y inside the given widget into a y inside the scrolled content by way of screen
    // positions. With y 20, the widget at screen 500 and the content at screen 200, the result is
    // 320. Scrolling moves both alike, so the difference holds at any scroll position. Without a
    // widget, y is taken as a content position already.
    if (from != nullptr)
        if (const auto* attached = mFilterViewport->GetAttachedComp())
            y += from->getScreenY() - attached->getScreenY();
    mFilterViewport->AutoScrollToSeePosition (0, y, border, speed);
}

void PresetBrowser::setClearFilterButtonHovered (bool hovered)
{
    if (mClearFilterButton == nullptr)
        return;
    // Calls the button's own handlers, so it reacts as it would to the mouse although the pointer
    // has not moved.
    const auto event = syntheticEvent (*mClearFilterButton);
    if (hovered)
        mClearFilterButton->mouseEnter (event);
    else
        mClearFilterButton->mouseExit (event);
}

void PresetBrowser::clickClearFilterButton()
{
    if (mClearFilterButton == nullptr)
        return;
    const auto event = syntheticEvent (*mClearFilterButton);
    // Press and release go to the button in the order of a real click. The exit afterwards leaves
    // it without a hovered look.
    mClearFilterButton->mouseDown (event);
    mClearFilterButton->mouseUp (event);
    mClearFilterButton->mouseExit (event);
}

int PresetBrowser::getClearFilterButtonTop() const
{
    // Relative to the button's parent, as getY is in JUCE, and 0 when there is no button.
    return mClearFilterButton != nullptr ? mClearFilterButton->getY() : 0;
}

int PresetBrowser::getClearFilterButtonHeight() const
{
    return mClearFilterButton != nullptr ? mClearFilterButton->getHeight() : 0;
}

void PresetBrowser::scrollFiltersToSee (const ISmartFilledComponent* widget, int y, int height)
{
    const auto* from = dynamic_cast<const SmartComponent*> (widget);
    // When the widget is null or not a SmartComponent, y is measured from the clear button
    // instead. If that is unset too, y is used unchanged.
    if (from == nullptr)
        from = mClearFilterButton;
    // The height serves as the border, and the speed is the largest 32-bit int, so it puts no
    // practical limit on the scroll.
    AutoScrollFilters (y, height, 2147483647, from);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
