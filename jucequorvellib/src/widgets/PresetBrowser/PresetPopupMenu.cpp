/*
 * Builds nested popup menus of presets by pack, type and preset, and steps to a neighbouring
 * preset without showing a menu. Both uses rest on mEntries, a flat list filled in the order the
 * submenus are built, where the item with id n stands for entry n - 1. ShowPopupMenu clears and
 * refills that list, then turns the chosen id into mSelected. GetNext and GetPrevious look up
 * mSelected in the same list, building it first when it is empty. Whatever adds an item must
 * therefore append its entry straight afterwards, or ids and entries drift apart.
 */
#include "widgets/PresetBrowser/PresetPopupMenu.h"

#include "CLog.h"
#include "CTiming.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "widgets/containers/PopupMenuRunner.h"

#include <algorithm>
#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string PresetPopupMenu::kAllPacks = "ALL PACKS";
const std::string PresetPopupMenu::kAllTypes = "ALL TYPES";
const std::string PresetPopupMenu::kFilter = "FILTER";

namespace
{
constexpr int kMaxColumns = 5;

juce::String textOf (const std::string& text)
{
    // Names are decoded as UTF-8 because juce::String's plain char pointer constructor expects
    // ASCII, which would garble accented names.
    return juce::String::fromUTF8 (text.c_str());
}

/** The part index that ends a multi of instrument in single mode: stepping on
    from it leaves the multi. -1 when the instrument's multis have no parts. */
int lastPartOf (InstrumentId instrument)
{
    const auto parts = static_cast<int> (GetNbChildrenInMulti (instrument));
    // Part indices start at 0, so an instrument with 4 parts gives 3.
    return parts > 0 ? parts - 1 : -1;
}
} // namespace

PresetPopupMenu::PresetPopupMenu (IPresetManager& presetManager, PresetDataId::Mode mode)
    : mPresetManager (presetManager)
    , mMode (mode)
{
    // The manager must outlive this menu, as the destructor deregisters through the same
    // reference.
    mPresetManager.AddListener (this);
}

PresetPopupMenu::~PresetPopupMenu()
{
    mPresetManager.RemoveListener (this);
}

PresetBrowserController& PresetPopupMenu::controller() const
{
    // The cast gives null both when there is no catalogue and when it is of another type, so
    // building a menu throws in either case.
    auto* catalogue = dynamic_cast<PresetBrowserController*> (mPresetManager.GetPresetCatalogue());
    if (catalogue == nullptr)
        throw std::runtime_error ("The preset Browser Controller hasn't been created yet");
    return *catalogue;
}

void PresetPopupMenu::computeListingInstrument()
{
    // Must run before any submenu is built: the catalogue queries, the part counts and the later
    // stepping all read mInstrument. An edited preset without an instrument lists the presets of
    // any instrument.
    mInstrument = mPresetManager.GetEditedPresetDataId().instrument;
    if (mInstrument == kInstrumentNone)
        mInstrument = PresetBrowserController::kAnyInstrument;
}

//==============================================================================
int PresetPopupMenu::ShowPopupMenu (PopupType type, bool show)
{
    mEntries.clear();
    computeListingInstrument();

    juce::PopupMenu menu;
    if (type == kPacksMenu)
        CreatePackPopupMenu (menu);
    else if (type == kTypesMenu)
        CreateTypePopupMenu ({}, PresetBrowserController::kAllPacks, menu);

    // The entries are complete by now, which is all that fillIfEmpty needs; -1 tells the caller
    // that nothing was shown.
    if (! show)
        return -1;

    auto options = juce::PopupMenu::Options();
    if (mAttachedComponent != nullptr)
        options = options.withTargetComponent (mAttachedComponent)
                      .withMinimumWidth (mItemWidth)
                      .withMaximumNumColumns (kMaxColumns)
                      .withStandardItemHeight (mItemHeight);
    else
        options = options.withMousePosition();

    const int result = PopupMenuSeam::Get().Show (menu, options);
    // JUCE reports a dismissed menu as 0, which is why item ids start at 1. The previous selection
    // stays as it was.
    if (result <= 0)
        return result;
    // Guards the index below: with 12 entries, a result of 13 is logged and returned as 0, like a
    // dismissal.
    if (result > static_cast<int> (mEntries.size()))
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "could not find the preset from index ", result);
        return 0;
    }
    mSelected = mEntries[static_cast<std::size_t> (result - 1)];
    logger().buildLog ("gui", eLogNotice, "presetselected on popupmenu : Name [ ", mSelected.first.name,
                       " ] - Pack [ ", mSelected.first.pack, " ] - Idx [ ", mSelected.second, " ]");
    return result;
}

void PresetPopupMenu::CreatePackPopupMenu (juce::PopupMenu& menu)
{
    CTiming timing ("Popup Menu : Pack");
    auto& catalogue = controller();
    const auto factoryPacks =
        catalogue.GetPacks (PresetBrowserController::kFactoryPacks, PresetBrowserController::kAnyMode, mInstrument);
    const auto userPacks =
        catalogue.GetPacks (PresetBrowserController::kUserPacks, PresetBrowserController::kAnyMode, mInstrument);

    juce::PopupMenu built;
    {
        juce::PopupMenu all;
        // Built ahead of the packs so that its entries precede theirs. The same presets are listed
        // again further down, and stepping stops at the first match.
        CreateTypePopupMenu ({}, PresetBrowserController::kAllPacks, all);
        if (all.containsAnyActiveItems())
            built.addSubMenu (textOf (kAllPacks), all);
    }

    const auto addPacks = [this, &built] (const std::vector<std::string>& packs,
                                          PresetBrowserController::PacksFilter filter, bool factory)
    {
        built.addSeparator();
        for (const auto& pack : packs)
        {
            juce::PopupMenu types;
            CreateTypePopupMenu (pack, filter, types);
            // A skipped pack leaves out its submenu but keeps any entries it appended, so the ids
            // handed out afterwards still match their positions.
            if (! types.containsAnyActiveItems())
                continue;
            // The factory flag is compared too, since a user pack may bear the same name as a
            // factory pack.
            const bool ticked = pack == mSelected.first.pack && mSelected.first.factory == factory;
            built.addSubMenu (textOf (pack), types, true, nullptr, ticked);
        }
    };
    addPacks (factoryPacks, PresetBrowserController::kFactoryPacks, true);
    addPacks (userPacks, PresetBrowserController::kUserPacks, false);
    menu = std::move (built);
}

void PresetPopupMenu::CreateTypePopupMenu (const std::string& pack, PresetBrowserController::PacksFilter filter,
                                           juce::PopupMenu& menu)
{
    CTiming timing ("Popup Menu : Types");
    const auto types = controller().GetTypesByPack (PresetBrowserController::kAnyMode, pack, filter, mInstrument);

    juce::PopupMenu built;
    if (mShowFilter)
    {
        juce::PopupMenu filtered;
        CreateFilterPresetPopupMenu (filtered);
        if (filtered.containsAnyActiveItems())
            built.addSubMenu (textOf (kFilter), filtered);
    }

    // The entries are listed whether or not the submenu shows: stepping relies on them.
    mAllTypesStart = mEntries.size();
    {
        juce::PopupMenu all;
        CreatePresetPopupMenu (pack, filter, {}, all);
        if (all.containsAnyActiveItems())
            built.addSubMenu (textOf (kAllTypes), all);
    }
    // Counts entries rather than presets: a multi listed part by part adds one for each part, and
    // a nameless preset adds one as well.
    mAllTypesCount = mEntries.size() - mAllTypesStart;

    built.addSeparator();
    for (const auto& type : types)
    {
        juce::PopupMenu presets;
        CreatePresetPopupMenu (pack, filter, type, presets);
        if (presets.containsAnyActiveItems())
            built.addSubMenu (textOf (type), presets, true, nullptr, type == mSelected.first.type);
    }
    menu = std::move (built);
}

void PresetPopupMenu::CreatePresetPopupMenu (const std::string& pack, PresetBrowserController::PacksFilter filter,
                                             const std::string& type, juce::PopupMenu& menu)
{
    auto& catalogue = controller();
    // The unfiltered query serves the listing of all packs and all types. A named pack with an
    // empty type, as its all-types submenu passes, goes through the second query.
    const auto presets = filter == PresetBrowserController::kAllPacks && pack.empty() && type.empty()
        ? catalogue.GetPresets (PresetBrowserController::kAnyMode, mInstrument)
        : catalogue.GetPresetsByTypesAndPacks (PresetBrowserController::kAnyMode, pack, filter,
                                               type, mInstrument);
    FillPresetPopupMenu (presets, menu);
}

void PresetPopupMenu::FillPresetPopupMenu (const std::vector<PresetDataId>& presets, juce::PopupMenu& menu)
{
    menu = juce::PopupMenu();
    const std::size_t parts = GetNbChildrenInMulti (mInstrument);
    // An upper bound for the new entries: 10 presets with 4 parts reserve 40 more. The minimum of
    // 1 covers instruments without parts, where a preset still takes one entry.
    mEntries.reserve (mEntries.size() + presets.size() * std::max<std::size_t> (1, parts));

    for (const auto& preset : presets)
    {
        // A nameless preset takes an id without an item, so later ids still match the list.
        if (preset.name.empty())
        {
            mEntries.emplace_back (preset, 0);
            continue;
        }
        if (mMode != PresetDataId::Single || preset.mode != PresetDataId::Multi)
        {
            // The id has to be taken before the entry is appended, because it is matched to the
            // position that entry is about to fill. Part index 0 stands for the preset as a whole
            // here.
            menu.addItem (nextItemId(), textOf (preset.name), true, preset.name == mSelected.first.name);
            mEntries.emplace_back (preset, 0);
            continue;
        }

        // In single mode a multi is chosen part by part.
        juce::PopupMenu partsMenu;
        for (std::size_t part = 0; part < parts; ++part)
        {
            const int index = static_cast<int> (part);
            const bool ticked = preset.name == mSelected.first.name && index == mSelected.second;
            partsMenu.addItem (nextItemId(), textOf (GetMultiPrefix (static_cast<std::uint32_t> (part), mInstrument).second),
                               true, ticked);
            mEntries.emplace_back (preset, index);
        }
        menu.addSubMenu (textOf (preset.name), partsMenu, true, nullptr, preset.name == mSelected.first.name);
    }
}

void PresetPopupMenu::CreateFilterPresetPopupMenu (juce::PopupMenu& menu)
{
    menu = juce::PopupMenu();
    const auto& model = controller().getModel();
    const auto& rows = model.getResultList();
    // Bounded by both sizes: 50 valid results over 20 rows read 20.
    const auto count = std::min<std::size_t> (model.getValidResultSize(), rows.size());
    for (std::size_t row = 0; row < count; ++row)
    {
        const PresetDataId& id = rows[row].getDataId();
        if (! id.name.empty())
            menu.addItem (nextItemId(), textOf (id.name), true, false);
        // The index -1 marks a search result, for which no part was chosen. Nameless rows are
        // appended too, keeping later ids in step.
        mEntries.emplace_back (id, -1);
    }
}

//==============================================================================
void PresetPopupMenu::fillIfEmpty()
{
    // An existing list is reused, so stepping follows the order of the last menu built, be it by
    // packs or by types.
    if (mEntries.empty())
        ShowPopupMenu (kPacksMenu, false);
}

std::size_t PresetPopupMenu::GetNext()
{
    fillIfEmpty();
    const auto& selected = mSelected.first;
    const bool partByPart = mMode == PresetDataId::Single && selected.mode == PresetDataId::Multi;
    // Stepping on from any part of a multi leaves the multi: the entry to step
    // from is its last part.
    const int lastPart = lastPartOf (mInstrument);
    // With 4 parts, a multi at positions 5 to 8 and its part 1 selected, the match is position 8
    // and the step lands on 9. Outside that case the identity alone decides.
    const auto found = std::find_if (mEntries.begin(), mEntries.end(),
                                     [&] (const Entry& entry)
                                     { return entry.first == selected && (! partByPart || entry.second == lastPart); });
    // Returning the list size means no step was made: the selection is not listed or is the last
    // entry. There is no wrap-around, and mSelected is unchanged.
    if (found == mEntries.end() || found + 1 == mEntries.end())
        return mEntries.size();
    const auto position = static_cast<std::size_t> (found - mEntries.begin()) + 1;
    mSelected = {mEntries[position].first, 0};
    return position;
}

std::size_t PresetPopupMenu::GetPrevious()
{
    fillIfEmpty();
    const auto& selected = mSelected.first;
    const bool partByPart = mMode == PresetDataId::Single && selected.mode == PresetDataId::Multi;
    // Mirrors GetNext by leaving from the first part: for a multi at positions 5 to 8, any
    // selected part steps back to position 4.
    const auto found = std::find_if (mEntries.begin(), mEntries.end(),
                                     [&] (const Entry& entry)
                                     { return entry.first == selected && (! partByPart || entry.second == 0); });
    // The first entry has no predecessor, so the list size is returned here as well and mSelected
    // is kept.
    if (found == mEntries.end() || found == mEntries.begin())
        return mEntries.size();
    const auto position = static_cast<std::size_t> (found - mEntries.begin()) - 1;
    mSelected = {mEntries[position].first, 0};
    return position;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
