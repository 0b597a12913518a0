#include "PresetBrowser/PresetBrowserController.h"

#include "CLog.h"
#include "CTiming.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string PresetBrowserController::sFilterSelectParam =
    " pi.name AS pName, t.name AS tName, p.name AS pkName, pi.key_id AS pKey, pi.file_path AS pPath, sd.name AS "
    "sdName, p.name AS packName, t.name AS typeName, i.name AS iName, pi.key_id AS pID, pi.instrument_key, "
    "pi.favorite, p.factory, pi.mode, pi.featured_idx ";
const std::string PresetBrowserController::sFilterResultSelectDistinct =
    "SELECT DISTINCT(pi.key_id)," + PresetBrowserController::sFilterSelectParam;
const std::string PresetBrowserController::sFilterResultQuery =
    PresetBrowserController::sFilterResultSelectDistinct + " FROM Preset_Id pi ";
const std::string PresetBrowserController::sFilterResultJoinQuery =
    "INNER JOIN Types t ON t.key_id = pi.type INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN "
    "Packs p ON p.key_id = pi.pack INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id INNER JOIN "
    "Sound_Designers sd ON sd.key_id = pi.sound_designer ";

namespace
{
/** A stream that goes on writing behind text, as a copy of a conditions stream. */
std::ostringstream continuing (const std::string& text)
{
    return std::ostringstream (text, std::ios::out | std::ios::ate);
}

/** Runs a widget's name query and hands it the names found, the first column of
    each row; an empty statement (a widget bound to no table) hands none. */
std::vector<std::string> matchingNames (const Database& database, const std::string& sql)
{
    std::vector<std::string> names;
    if (sql.empty())
        return names;
    database.execute (sql,
                      [&names] (int columns, char** cells, char**)
                      {
                          if (columns >= 1 && cells[0] != nullptr)
                              names.emplace_back (cells[0]);
                          return 0;
                      });
    return names;
}

void requireWidget (const ISmartFilledComponent* widget, const std::string& message)
{
    if (widget == nullptr)
        throw std::runtime_error (message);
}
} // namespace

//==============================================================================
std::string PresetBrowserController::GetOderByTableAlias (PresetOrderResult order)
{
    switch (order)
    {
        case kOrderName:
            return "LOWER(pi.name)";
        case kOrderType:
            return "LOWER(t.name)";
        case kOrderSoundDesigner:
            return "LOWER(sd.name)";
        case kOrderFavorite:
            return "pi.favorite";
        case kOrderInstrument:
            return "LOWER(i.name)";
        case kOrderPack:
            return "LOWER(p.name)";
        case kOrderFeatured:
            return "pi.featured_idx, LOWER(pi.name)";
        case kOrderNone:
        default:
            return {};
    }
}

std::string PresetBrowserController::BuildOrderByQueryPart (bool descending, const std::string& expression)
{
    if (expression.empty())
        return {};
    return expression + (descending ? " DESC " : " ASC ");
}

std::string PresetBrowserController::BuildOrderByQueryPart (PresetOrderResult order, bool orderDescending,
                                                            PresetOrderResult secondOrder,
                                                            bool secondOrderDescending)
{
    const std::string first = BuildOrderByQueryPart (orderDescending, GetOderByTableAlias (order));
    if (first.empty())
        return {};
    const std::string second = BuildOrderByQueryPart (secondOrderDescending, GetOderByTableAlias (secondOrder));
    return second.empty() ? " ORDER BY " + first : " ORDER BY " + first + ", " + second;
}

void PresetBrowserController::whereAndCase (std::ostream& stream, const std::string& condition)
{
    if (condition.empty())
        return;
    if (stream.fail() || stream.tellp() != std::streampos (0))
        stream << " AND ";
    else
        stream << " WHERE ";
    stream << condition;
}

std::string PresetBrowserController::GetHiddenPresetsFilter (bool) const
{
    return "(pi.hide_in_browser = 0)";
}

//==============================================================================
void PresetBrowserController::BuildFilterQueryParts (const std::string& searchText, bool favoritesOnly,
                                                     std::ostream& where, std::string& packsPart,
                                                     std::string& typesPart, std::string& instrumentsPart,
                                                     std::string& variationsPart, std::string& searchPart,
                                                     std::string& joinPart, bool withoutWidgetFilters) const
{
    searchPart.clear();

    std::string characteristicsPart, factoryPart, userPart, unusedJoins;
    if (withoutWidgetFilters)
    {
        typesPart.clear();
        instrumentsPart.clear();
    }
    else
    {
        auto ask = [] (ISmartFilledComponent* widget, const char* separator, std::string& condition,
                       std::string& joins)
        {
            condition.clear();
            if (widget != nullptr)
                widget->buildFilter (separator, condition, joins);
        };
        ask (mCharacteristicsComponent, " AND ", characteristicsPart, joinPart);
        ask (mFactoryPacksComponent, " OR ", factoryPart, unusedJoins);
        ask (mUserPacksComponent, " OR ", userPart, unusedJoins);
        ask (mTypesComponent, " OR ", typesPart, unusedJoins);
        ask (mInstrumentsComponent, " OR ", instrumentsPart, unusedJoins);
    }

    if (! factoryPart.empty() && ! userPart.empty())
        packsPart = "( " + factoryPart + " OR " + userPart + " )";
    else
        packsPart = factoryPart.empty() ? userPart : factoryPart;

    // With no instrument chosen a product sees only the instruments it serves.
    if (instrumentsPart.empty() && mModel.hasInstrumentIds())
        instrumentsPart = "(pi.instrument_key IN (" + mModel.getInstrumentIdsAsString() + "))";

    // An instrument whose variations are not filtered lets all its presets through.
    variationsPart.clear();
    if (! withoutWidgetFilters)
    {
        std::string joined;
        for (std::uint32_t i = 0; i < kInstrumentIdCount; ++i)
        {
            std::string condition;
            if (auto* widget = mVariationsComponents[i])
                widget->buildFilter (" OR ", condition, unusedJoins);
            if (condition.empty())
                condition = "(i.name = '" + Database::escapeParam (GetInstrumentName (static_cast<InstrumentId> (i)))
                    + "')";
            joined += (i == 0 ? "" : " OR ") + condition;
        }
        variationsPart = "( " + joined + " )";
    }

    whereAndCase (where, characteristicsPart);
    whereAndCase (where, favoritesOnly ? "(favorite='1')" : "");
    whereAndCase (where, GetHiddenPresetsFilter (withoutWidgetFilters));

    // Spelled into the statement with its quotes doubled; "%" and "_" keep their
    // pattern meaning, so a search for a_c finds "abc".
    if (! searchText.empty())
        searchPart = " LOWER(pi.name) LIKE LOWER('%" + Database::escapeParam (searchText) + "%') ";
}

std::string PresetBrowserController::BuildFilterQuery (const std::string& searchText, bool favoritesOnly,
                                                       bool withoutWidgetFilters) const
{
    std::ostringstream where;
    std::string packsPart, typesPart, instrumentsPart, variationsPart, searchPart, joinPart;
    BuildFilterQueryParts (searchText, favoritesOnly, where, packsPart, typesPart, instrumentsPart, variationsPart,
                           searchPart, joinPart, withoutWidgetFilters);
    for (const auto* part : {&packsPart, &typesPart, &instrumentsPart, &variationsPart, &searchPart})
        whereAndCase (where, *part);
    return sFilterResultJoinQuery + joinPart + where.str();
}

void PresetBrowserController::filterPresetList (const std::string& searchText, bool favoritesOnly,
                                                PresetOrderResult order, bool orderDescending,
                                                PresetOrderResult secondOrder, bool secondOrderDescending)
{
    mLastQuery = {searchText, favoritesOnly, order, orderDescending, secondOrder, secondOrderDescending, -1};
    CTiming timing ("Time to filterPresetList");

    const auto& database = getDatabase();
    std::ostringstream where;
    std::string packsPart, typesPart, instrumentsPart, variationsPart, searchPart, joinPart;
    const bool widgetsRegistered = mCharacteristicsComponent != nullptr && mTypesComponent != nullptr
        && mFactoryPacksComponent != nullptr && mUserPacksComponent != nullptr
        && mInstrumentsComponent != nullptr;
    if (widgetsRegistered)
        BuildFilterQueryParts (searchText, favoritesOnly, where, packsPart, typesPart, instrumentsPart,
                               variationsPart, searchPart, joinPart, false);

    const std::string orderBy = BuildOrderByQueryPart (order, orderDescending, secondOrder, secondOrderDescending);

    // Each facet leaves its own widget's condition out, so a widget shows which
    // of its other names would still give presets.
    auto withoutInstruments = continuing (where.str());
    auto withoutTypes = continuing (where.str());
    auto withoutPacks = continuing (where.str());
    for (const auto* part : {&packsPart, &typesPart, &searchPart})
        whereAndCase (withoutInstruments, *part);
    for (const auto* part : {&packsPart, &instrumentsPart, &variationsPart, &searchPart})
        whereAndCase (withoutTypes, *part);
    for (const auto* part : {&typesPart, &instrumentsPart, &variationsPart, &searchPart})
        whereAndCase (withoutPacks, *part);

    mModel.resetValidResultSize();

    // The characteristics join gives one row per selected characteristic a preset
    // carries; a preset with all n of them gives n rows. The rule only applies
    // when the join is there: without the widgets no condition is built at all.
    const int selectedCharacteristics =
        mCharacteristicsComponent != nullptr ? mCharacteristicsComponent->getCountActive() : 0;
    if (widgetsRegistered && selectedCharacteristics > 0 && ! joinPart.empty())
        where << " GROUP BY pi.key_id  HAVING COUNT(pi.key_id) = " << selectedCharacteristics << " ";
    for (const auto* part : {&packsPart, &typesPart, &instrumentsPart, &variationsPart, &searchPart})
        whereAndCase (where, *part);

    const std::string joinText = sFilterResultJoinQuery + joinPart;
    if (mCharacteristicsComponent != nullptr)
        mCharacteristicsComponent->SetMatchingNames (
            matchingNames (database, mCharacteristicsComponent->BuildMatchingQuery (joinText, where.str(), "c")));

    const std::string statement = sFilterResultQuery + joinText + where.str() + orderBy;
    logger().buildLog ("database", eLogDebug, "[Filter Query] ", statement);
    database.execute (statement, &PresetBrowserController::dbFilterFunc, &mModel);

    // Read before the instruments facet: the variation widgets follow this selection.
    std::vector<std::string> selectedInstruments;
    if (mInstrumentId == kInstrumentToneField && mInstrumentsComponent != nullptr)
        selectedInstruments = mInstrumentsComponent->GetSelectedNames();

    if (mInstrumentsComponent != nullptr)
        mInstrumentsComponent->SetMatchingNames (
            matchingNames (database, mInstrumentsComponent->BuildMatchingQuery (joinText, withoutInstruments.str(), "i")));

    if (mTypesComponent != nullptr && mFactoryPacksComponent != nullptr && mUserPacksComponent != nullptr)
    {
        auto types = matchingNames (database, mTypesComponent->BuildMatchingQuery (joinText, withoutTypes.str(), "t"));
        auto factory =
            matchingNames (database, mFactoryPacksComponent->BuildMatchingQuery (joinText, withoutPacks.str(), "p"));
        auto user = matchingNames (database, mUserPacksComponent->BuildMatchingQuery (joinText, withoutPacks.str(), "p"));
        mFactoryPacksComponent->SetMatchingNames (factory);
        mUserPacksComponent->SetMatchingNames (user);
        mTypesComponent->SetMatchingNames (types);
    }

    for (std::uint32_t i = 0; i < kInstrumentIdCount; ++i)
    {
        auto* widget = mVariationsComponents[i];
        if (widget == nullptr)
            continue;
        widget->SetMatchingNames (
            matchingNames (database, widget->BuildMatchingQuery (joinText, withoutInstruments.str(), "v")));

        if (mInstrumentId != kInstrumentToneField)
            continue;
        const std::string name = GetInstrumentName (static_cast<InstrumentId> (i));
        const bool shown =
            std::find (selectedInstruments.begin(), selectedInstruments.end(), name) != selectedInstruments.end();
        widget->setFilterVisible (shown);
        if (! shown)
        {
            // A hidden widget must not keep filtering the next query.
            widget->SetSelected ({});
            const int highlighted = widget->getHighlightedIndex();
            widget->setHighlightedIndex (-1);
            if (highlighted >= 0)
                widget->updateComponent (highlighted);
        }
    }
}

//==============================================================================
void PresetBrowserController::FilterSelected()
{
    mPlaylistMode = false;
    if (mPresetBrowser != nullptr)
        mPresetBrowser->filterResultList (true);
    else
        filterPresetListFromLastQuery();
}

void PresetBrowserController::filterPresetListFromLastQuery()
{
    const LastQuery last = mLastQuery;
    filterPresetList (last.searchText, last.favoritesOnly, last.order, last.orderDescending, last.secondOrder,
                      last.secondOrderDescending);
}

void PresetBrowserController::ClearFilterPresetListKeepSort()
{
    if (mPresetBrowser != nullptr)
        mPresetBrowser->clearSearchBarText();

    std::vector<ISmartFilledComponent*> widgets{mFactoryPacksComponent, mUserPacksComponent, mTypesComponent,
                                                mCharacteristicsComponent};
    widgets.insert (widgets.end(), mVariationsComponents.begin(), mVariationsComponents.end());
    widgets.push_back (mPlaylistsComponent);
    widgets.push_back (mInstrumentsComponent);
    for (auto* widget : widgets)
        if (widget != nullptr)
            widget->clearSelection();

    const LastQuery last = mLastQuery;
    filterPresetList ("", false, last.order, last.orderDescending, last.secondOrder, last.secondOrderDescending);
    if (mPresetBrowser != nullptr)
    {
        mPresetBrowser->filterResultList (false);
        mPresetBrowser->setSelectedPreset (mModel.mSelectedPreset, mModel.mSelectedPresetPath);
    }
}

void PresetBrowserController::clearFilterPresetList (const std::string& searchText, bool favoritesOnly,
                                                     PresetOrderResult order, bool orderDescending,
                                                     PresetOrderResult secondOrder, bool secondOrderDescending)
{
    std::vector<ISmartFilledComponent*> widgets{mFactoryPacksComponent, mUserPacksComponent, mTypesComponent,
                                                mCharacteristicsComponent};
    widgets.insert (widgets.end(), mVariationsComponents.begin(), mVariationsComponents.end());
    widgets.push_back (mPlaylistsComponent);
    widgets.push_back (mInstrumentsComponent);
    for (auto* widget : widgets)
        if (widget != nullptr)
            widget->clearSelection();

    filterPresetList (searchText, favoritesOnly, order, orderDescending, secondOrder, secondOrderDescending);
}

void PresetBrowserController::ClearAllFilters()
{
    for (auto* widget : GetAllVisitableFilters())
        widget->clearSelection();
}

std::vector<ISmartFilledComponent*> PresetBrowserController::GetAllVisitableFilters() const
{
    std::vector<ISmartFilledComponent*> filters;
    for (auto* widget : {mTypesComponent, mFactoryPacksComponent, mUserPacksComponent})
        if (widget != nullptr)
            filters.push_back (widget);
    if (mCharacteristicsComponent != nullptr && mCharacteristicsComponent->isFilterParentVisible())
        filters.push_back (mCharacteristicsComponent);
    if (mInstrumentsComponent != nullptr && mInstrumentsComponent->isFilterParentVisible())
        filters.push_back (mInstrumentsComponent);
    for (auto* widget : mVariationsComponents)
        if (widget != nullptr && widget->isFilterVisible())
            filters.push_back (widget);
    return filters;
}

void PresetBrowserController::ClearUglyUIData()
{
    mPresetBrowser = nullptr;
    mFactoryPacksComponent = nullptr;
    mUserPacksComponent = nullptr;
    mTypesComponent = nullptr;
    mCharacteristicsComponent = nullptr;
    mVariationsComponents.fill (nullptr);
    mPlaylistsComponent = nullptr;
    mInstrumentsComponent = nullptr;
}

//==============================================================================
void PresetBrowserController::setPacksComponents (ISmartFilledComponent* factoryPacks,
                                                  ISmartFilledComponent* userPacks)
{
    if (factoryPacks == nullptr || userPacks == nullptr)
        throw std::runtime_error ("Failed to load mandatory banks filters");
    mFactoryPacksComponent = factoryPacks;
    mUserPacksComponent = userPacks;
}

void PresetBrowserController::setTypesComponent (ISmartFilledComponent* types)
{
    requireWidget (types, "Failed to load mandatory types filters");
    mTypesComponent = types;
}

void PresetBrowserController::setCharacteristicsComponent (ISmartFilledComponent* characteristics)
{
    requireWidget (characteristics, "Failed to load mandatory characteristcs filter");
    mCharacteristicsComponent = characteristics;
}

void PresetBrowserController::setVariationsComponent (ISmartFilledComponent* variations, InstrumentId instrument)
{
    requireWidget (variations, "Failed to load mandatory variations filter for instrument " + GetInstrumentName (instrument) + ". You should probably increment VARIATIONS_NB on "
                                                                                                                               "JQL/data/resources/gui_xml/gui-preset-browser.xml");
    mVariationsComponents.at (static_cast<std::size_t> (instrument)) = variations;
}

void PresetBrowserController::setPlaylistsComponent (ISmartFilledComponent* playlists)
{
    requireWidget (playlists, "Failed to load mandatory playlists filter");
    mPlaylistsComponent = playlists;
}

void PresetBrowserController::setInstrumentsComponent (ISmartFilledComponent* instruments)
{
    requireWidget (instruments, "Failed to load mandatory instrument filter");
    mInstrumentsComponent = instruments;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
