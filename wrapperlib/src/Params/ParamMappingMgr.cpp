/*
 * Ties the player's mappable parameters (slot 0) to the internal parameters of each slot that
 * store which parameter they drive. Init reads the mapping families from XML and builds
 * mMappables; InitializeSlot then fills one controller tab with mapping, mappable and amount ids,
 * and LoadCurrentSlot resolves the stored destinations, listens to them and refreshes the selector
 * texts. mCurrentSlot is shared working state: lookups and listener bookkeeping depend on it, so
 * it has to be set before they run. Init comes before InitializeSlot, and Terminate undoes the
 * listening. A parameter that can't be found is carried as kNoParam, which the helpers accept and
 * pass through.
 */
#include "Params/ParamMappingMgr.h"
#include "Params/ParamMappingMgrHelpers.h"
#include "Params/MappingManagerRegistry.h"

#include "CLog.h"
#include "Params/IParamManager.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/InternalParamIds.h"
#include "Params/MappingDescription.h"
#include "Params/MappingSelector.h"
#include "Params/ParamIdSpace.h"
#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"
#include "Resources.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
using MappingDetail::logLine;
using MappingDetail::kMidiAssignId;
using MappingDetail::leadingNumber;


} // namespace

//==============================================================================
ParamMappingMgr::ParamMappingMgr (IParamManager& paramManager, InstrumentParamDescProxy& paramDescProxy)
    : mParamManager (paramManager)
    , mParamDescProxy (paramDescProxy)
{
    // Reserves capacity only; the list still grows past 100 entries.
    mBaseValues.reserve (100);
    // The processor accepts a hand-over address only while it names a live manager.
    MappingManagerRegistry::Register (this);
}

// The selectors are not owned here, so they are left alive, but their back pointer is cleared: it
// would otherwise dangle once this manager is gone.
ParamMappingMgr::~ParamMappingMgr()
{
    // Unregistered before the rest is taken down, so that the registry stops naming this address
    // while the object is still whole.
    MappingManagerRegistry::Unregister (this);
    for (auto& [id, selectors] : mParamSelectors)
        for (auto* selector : selectors)
            selector->mRecordedBy = nullptr;
}

//==============================================================================
std::string ParamMappingMgr::GetMappingFamily (const std::string& name)
{
    // Strips the trailing digits, so "Macro12" gives "Macro". A name made of digits alone, such as
    // "123", would leave nothing and is returned unchanged. The cast to unsigned char is needed
    // because isdigit is undefined for negative char values.
    auto end = name.size();
    while (end > 0 && std::isdigit (static_cast<unsigned char> (name[end - 1])))
        --end;
    return end == 0 ? name : name.substr (0, end);
}

// Turns both kNoParam and an exception from the parameter manager into a null pointer, so callers
// have a single "not there" case to test and can pass unresolved ids freely.
ParamInterface* ParamMappingMgr::findParam (std::uint32_t paramId) const
{
    if (paramId == kNoParam)
        return nullptr;
    try
    {
        return mParamManager.GetParamInterface (paramId);
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

ParamInterface* ParamMappingMgr::optionalParam (OptionalParamIds::Optional which) const
{
    return mParamManager.GetParamInterfaceForOptionalParamId (which);
}

// A description may leave an optional parameter out; its id is then kNoParam, which setFloat and
// findParam ignore. Callers therefore need no check of their own.
std::uint32_t ParamMappingMgr::optionalId (OptionalParamIds::Optional which) const
{
    const auto* parameter = optionalParam (which);
    return parameter != nullptr ? parameter->GetParamId() : kNoParam;
}

// A missing parameter and one holding something other than a float both read as 0, so a caller
// can't tell them from a real 0 and has to test the pointer first when that matters.
float ParamMappingMgr::floatValueOf (const ParamInterface* parameter) const
{
    if (parameter == nullptr)
        return 0.0f;
    const auto& value = parameter->GetParamValue();
    return value.GetType() == kType_Float ? value.GetValue() : 0.0f;
}

float ParamMappingMgr::floatValueOf (std::uint32_t paramId) const
{
    return floatValueOf (findParam (paramId));
}

void ParamMappingMgr::setFloat (std::uint32_t paramId, float value, ControllerId origin)
{
    if (paramId != kNoParam)
        mParamManager.SetParamFromX (origin, paramId, ParamValue (value));
}

// Writes with the plug-in itself as origin, and does nothing when the description lacks the
// parameter.
void ParamMappingMgr::setOptional (OptionalParamIds::Optional which, float value)
{
    setFloat (optionalId (which), value, kControllerIdPlugIn);
}

// A mapping parameter keeps its destination as four raw bytes. The result is either a full
// parameter id or an index within a slot, depending on the family, so it has to go through
// resolveStored before use.
std::uint32_t ParamMappingMgr::readStoredDestination (std::uint32_t mappingParamId) const
{
    const auto* parameter = findParam (mappingParamId);
    if (parameter == nullptr)
        return kNoParam;

    const auto& value = parameter->GetParamValue();
    // For a float the bit pattern is wanted, not the number, hence the address of the float
    // instead of its value.
    const void* bytes = value.GetType() == kType_Float ? value.GetFloatAddress() : value.GetData();
    if (bytes == nullptr || value.GetDataSize() < 4)
        return kNoParam;

    // Copied with memcpy because the payload need not be aligned for a 32-bit read.
    std::uint32_t stored = kNoParam;
    std::memcpy (&stored, bytes, 4);
    return stored;
}

// The range checks matter because MakeParamId is plain arithmetic: an index past the slot's list
// would otherwise give a well-formed id that names no parameter.
std::uint32_t ParamMappingMgr::vstParamOfSlot (std::int32_t slot, std::uint32_t index) const
{
    if (slot < 0 || slot > kLastSlot || index >= mParamDescProxy.GetVstParametersSize (static_cast<std::uint32_t> (slot)))
        return kNoParam;
    return ParamIdSpace::MakeParamId (static_cast<std::uint32_t> (slot), index, false);
}

// With destSlot -2 the stored value is already a complete id. Otherwise it is an index into the
// VST list of destSlot: stored 12 with slot 1 gives 1 * 60000 + 12 = 60012, or kNoParam if that
// list has 12 entries or fewer.
std::uint32_t ParamMappingMgr::resolveStored (std::uint32_t stored, std::int32_t destSlot) const
{
    if (stored == kNoParam || destSlot == -2)
        return stored;
    return vstParamOfSlot (destSlot, stored);
}

// A negative mMappedSlot means "whichever slot is current", so the answer changes with
// mCurrentSlot.
std::int32_t ParamMappingMgr::slotOfMappable (const SMappableInfo& info) const
{
    return info.mMappedSlot < 0 ? static_cast<std::int32_t> (mCurrentSlot) : info.mMappedSlot;
}

const SMappingParamInfo* ParamMappingMgr::findFamily (const std::string& name) const
{
    for (const auto& family : mMappingParamInfos)
        if (family.mName == name)
            return &family;
    return nullptr;
}

const SMappableInfo* ParamMappingMgr::findMappable (std::uint32_t id) const
{
    const auto found = mMappables.find (id);
    return found != mMappables.end() ? &found->second : nullptr;
}

bool ParamMappingMgr::lookUpSlot0 (const std::string& name, std::uint32_t& id) const
{
    return mParamDescProxy.GetParamIdFromName (0, name, id);
}

void ParamMappingMgr::listenTo (std::uint32_t paramId)
{
    if (auto* parameter = findParam (paramId))
        parameter->AddListener (this);
}

void ParamMappingMgr::stopListening (std::uint32_t paramId)
{
    if (auto* parameter = findParam (paramId))
        parameter->RemoveListener (this);
}

// Adds or removes this manager on the same set of ids, so a call with true has to be matched by
// one with false. Ids of absent optional parameters may enter the list as kNoParam; findParam
// filters them out.
void ParamMappingMgr::forEachModeParameter (bool listen)
{
    std::vector<std::uint32_t> ids{kMidiAssignId};
    for (auto which : {OptionalParamIds::kMapAssignModeOn, OptionalParamIds::kMapControllerTab,
                       OptionalParamIds::kMacroEdited, OptionalParamIds::kMacroAssignIndex})
        ids.push_back (optionalId (which));

    // The tab selectors are consecutive instances of one optional entry, so the ids of the others
    // follow from the first. The check keeps kNoParam + b from being taken for an id.
    const auto tab = optionalId (OptionalParamIds::kControllerTabSelect);
    if (tab != kNoParam)
        for (std::uint32_t b = 0; b < ParamIdSpace::kNbSlots; ++b)
            ids.push_back (tab + b);

    for (auto id : ids)
        listen ? listenTo (id) : stopListening (id);
}

void ParamMappingMgr::updateAllSelectorTexts (const std::string& text)
{
    // Copied: a selector may go away while its text is set.
    const auto selectors = mParamSelectors;
    for (const auto& [id, list] : selectors)
        for (auto* selector : list)
            selector->UpdateText (text);
}

void ParamMappingMgr::showAllCurrentMappings()
{
    // Copied: a selector may go away while its text is set.
    const auto selectors = mParamSelectors;
    for (const auto& [id, list] : selectors)
        for (auto* selector : list)
            showCurrentMapping (id, *selector);
}

// False without a preset manager, as well as for every other preset mode.
bool ParamMappingMgr::isSinglePreset() const
{
    return mPresetManager != nullptr
        && mPresetManager->GetCurrentPreset().id.mode == JuceQuorvelLib::PresetDataId::Single;
}

// Base values live in two places, this manager's list and the current snapshot, if there is one.
// storeBase and eraseBase change both so that they stay in step.
void ParamMappingMgr::storeBase (std::uint32_t mappedId, float base)
{
    UpdateBaseValueForMappedIdAndInitBaseValueIfNeeded (mappedId, base, mBaseValues);
    if (const auto* snapshot = mSnapshots.GetCurrent())
        snapshot->StoreBase (mappedId, base);
}

void ParamMappingMgr::eraseBase (std::uint32_t mappedId)
{
    // remove_if only moves the kept entries forward; the erase call then drops the tail. An id
    // that isn't in the list changes nothing.
    mBaseValues.erase (std::remove_if (mBaseValues.begin(), mBaseValues.end(),
                                       [mappedId] (const auto& entry)
                                       { return entry.first == mappedId; }),
                       mBaseValues.end());
    if (const auto* snapshot = mSnapshots.GetCurrent())
        snapshot->ClearBase (mappedId);
}

//==============================================================================
bool ParamMappingMgr::LoadConfig()
{
    // The first two checks only log and carry on; the result of ReadXml and the presence of
    // "rootnode" decide whether loading fails.
    auto folder = CSingleton<Resources>::getInstance()->GetResourcesFolder();
    if (folder.empty())
        logLine ("description", 4, "Resources Folder not yet defined");

    const auto path = folder + MappingDescription::kParamMappingDefaultFile;

    if (! std::ifstream (path).is_open())
        logLine ("parameters", 1, QUORVEL_HERE, " Cannot open file : ", path);

    try
    {
        // The document owns the nodes that root points to, so it has to stay in scope until
        // LoadMappedParams has read them.
        std::unique_ptr<XmlDocument> document = std::make_unique<XmlDocument>();
        std::string buffer;
        const XmlNode* root = nullptr;
        if (ReadXml (path, document, buffer, false))
            root = document->first_node ("rootnode");

        if (root == nullptr)
        {
            logLine ("parameters", 4, QUORVEL_HERE, " Error on opening mapping XML file : ", path);
            return false;
        }

        return MappingDescription::LoadMappedParams (*root, "", mMappingParamInfos);
    }
    catch (const std::exception& e)
    {
        logLine ("parameters", 4, "[XML] Error on parse mapping file ", path, " : ", e.what());
    }
    catch (...)
    {
        logLine ("parameters", 4, "[XML] Error on parse mapping file ", path);
    }
    return false;
}

//==============================================================================
void ParamMappingMgr::Init (JuceQuorvelLib::IPresetManager* presetManager)
{
    // The batch covers the whole of Init, as it does in the other methods that change many
    // mappings in a row.
    SnapshotBatch batch (*this);

    mPresetManager = presetManager;
    if (mPresetManager != nullptr)
        mPresetManager->AddListener (this);

    for (std::size_t s = 0; s < mControllerTabs.size(); ++s)
        mControllerTabs[s].mSlot = static_cast<std::int32_t> (s);

    // Has to run before the loop over the VST parameters, which looks up each family by name. The
    // result is ignored: with no families loaded, mMappables stays empty and InitializeSlot
    // returns at once.
    LoadConfig();

    mMappables.clear();
    // Selectors dropped from the record must not keep calling this manager back.
    for (auto& [id, selectors] : mParamSelectors)
        for (auto* selector : selectors)
            selector->mRecordedBy = nullptr;
    mParamSelectors.clear();
    mMacroParamIds.clear();

    for (std::uint32_t i = 0; i < mParamDescProxy.GetVstParametersSize (0); ++i)
    {
        const auto id = ParamIdSpace::MakeParamId (0, i, false);
        const auto& descriptor = mParamDescProxy.GetDescriptor (id);
        if (! descriptor.mMappable)
            continue;

        // Families are stored under their name without a number, so a parameter's mapping name is
        // stripped of its trailing digits before the lookup.
        const auto familyName = GetMappingFamily (descriptor.MappingParamName());
        if (const auto* family = findFamily (familyName))
        {
            SMappableInfo info;
            // Points into mMappingParamInfos, so that container must not drop or move its entries
            // while mMappables is in use.
            info.mMappingParamInfo = family;
            info.mMappingParamName = descriptor.MappingParamName();
            info.mAmountParamName = descriptor.AmountParamName();
            // A negative count in a description means no mapping at all, not billions.
            info.mNbMapping = static_cast<std::uint64_t> (std::max (descriptor.mNbMapping, 0));
            info.mMappedSlot = descriptor.mMappedSlot;
            mMappables[id] = info;
            // Creates an empty selector list on purpose: RecordParamSelector accepts only ids that
            // already have an entry here.
            mParamSelectors[id];
        }
        else
        {
            logLine ("parameters", 4, "Couldn't find parameter ", familyName, " in the list of mapped parameters.");
        }

        // A parameter that can drive two or more destinations counts as a macro, even if its
        // family was not found above.
        if (descriptor.mNbMapping >= 2)
            mMacroParamIds.push_back (id);
    }

    mMacroNameParamIds.clear();
    for (std::uint32_t i = 0; i < mParamDescProxy.GetInternalParametersSize (0); ++i)
    {
        const auto id = ParamIdSpace::MakeParamId (0, i, true);
        if (mParamDescProxy.GetDescriptor (id).mIsMacroNameParam)
        {
            mMacroNameParamIds.push_back (id);
            AddNewParamAsListener (id);
        }
    }

    // mMacroNameParamIds runs parallel to mMacroParamIds, so both need the same length. No name
    // parameters at all is accepted silently; any other difference is logged, then the list is cut
    // or padded with kNoParam. With 8 macros and 6 names, the last two macros get kNoParam.
    if (mMacroNameParamIds.empty())
        mMacroNameParamIds.assign (mMacroParamIds.size(), kNoParam);
    else if (mMacroNameParamIds.size() != mMacroParamIds.size())
    {
        logLine ("parameters", 4, "There is ", mMacroParamIds.size(), " macro parameters, but there is ",
                 mMacroNameParamIds.size(),
                 " parameters to give the name of these macros. These numbers should be equal.");
        mMacroNameParamIds.resize (mMacroParamIds.size(), kNoParam);
    }

    mMacroNames.resize (mMacroParamIds.size());

    if (! mMappables.empty())
    {
        if (optionalParam (OptionalParamIds::kMapAssignModeOn) == nullptr
            || optionalParam (OptionalParamIds::kMapControllerTab) == nullptr)
            logLine ("parameters", 4,
                     "Mappable parameters need the parameters MapAssignModeOn and MapControllerTab; "
                     "map-assign mode and controller tabs are off");

        // Tied to a non-empty mMappables, the same condition under which Terminate removes these
        // listeners again.
        forEachModeParameter (true);
    }
}

void ParamMappingMgr::Terminate()
{
    SnapshotBatch batch (*this);

    // The slots go first, while the mode parameters and the preset manager are still connected;
    // those two links are cut afterwards.
    TerminateSlot (0);
    TerminateSlot (1);
    TerminateSlot (2);

    if (! mMappables.empty())
        forEachModeParameter (false);

    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener (this);
}

// Clears a slot in three passes: its own tab, then mappings of the other tabs that lead into the
// slot, then listeners that the other tabs hold on its parameters. A slot number out of range
// counts as nothing to do and gives true.
bool ParamMappingMgr::TerminateSlot (std::uint32_t slot)
{
    if (slot >= ParamIdSpace::kNbSlots)
        return true;

    SnapshotBatch batch (*this);
    updateAllSelectorTexts (std::string());

    auto& tab = mControllerTabs[slot];
    // Each id in a tab's set stands for one AddListener call, so one removal per id keeps the
    // count right even when another tab listens to the same parameter.
    for (auto id : tab.mListenedParamIds)
    {
        stopListening (id);
        eraseBase (id);
    }
    tab.mListenedParamIds.clear();
    tab.mMappings.clear();

    // This slot's own mappings were emptied just above, so only those of the other tabs are met
    // here.
    for (auto& record : mControllerTabs)
        for (const auto& [familyName, mapping] : record.mMappings)
        {
            const auto* family = findFamily (familyName);
            for (std::size_t k = 0; k < mapping.mMappingParamIds.size() && k < mapping.mMappableParamIds.size(); ++k)
            {
                const auto* mappable = findMappable (mapping.mMappableParamIds[k]);
                if (mappable == nullptr)
                    continue;

                // The family's destination slot wins unless it is -1; then the mappable's own slot
                // is used if it has one, and finally the slot being terminated.
                const auto familyDest = family != nullptr ? family->mDestSlot
                                                          : mappable->mMappingParamInfo->mDestSlot;
                const std::int32_t d = familyDest != -1 ? familyDest
                    : mappable->mMappedSlot >= 0        ? mappable->mMappedSlot
                                                        : static_cast<std::int32_t> (slot);

                bool reset = d == static_cast<std::int32_t> (slot);
                // Needed for d == -2, where the slot shows only in the stored id: 60012 / 60000
                // gives slot 1. For any other d the resolved id lies in slot d itself, which was
                // already compared.
                if (! reset)
                {
                    const auto destination = resolveStored (readStoredDestination (mapping.mMappingParamIds[k]), d);
                    reset = destination != kNoParam && ParamIdSpace::GetSlot (destination) == slot;
                }

                if (reset)
                    SetMappedParamId (mapping.mMappingParamIds[k], d, kNoParam);
            }
        }

    // Other tabs may still listen to parameters of this slot as destinations. GetSlot masks the
    // internal flag, so internal ids are matched too.
    for (auto& record : mControllerTabs)
        for (auto it = record.mListenedParamIds.begin(); it != record.mListenedParamIds.end();)
        {
            if (ParamIdSpace::GetSlot (*it) != slot)
            {
                ++it;
                continue;
            }
            stopListening (*it);
            eraseBase (*it);
            // erase returns the next element, so the iterator must not also be advanced on this
            // path.
            it = record.mListenedParamIds.erase (it);
        }

    return true;
}

// Rebuilds the slot's tab from the internal parameters of its description, then loads it. Without
// mappables there is nothing to set up and the call succeeds; a slot number out of range fails.
bool ParamMappingMgr::InitializeSlot (std::uint32_t slot, JuceQuorvelLib::InstrumentId instrument)
{
    if (mMappables.empty())
        return true;
    if (slot >= ParamIdSpace::kNbSlots)
        return false;

    SnapshotBatch batch (*this);
    // Set before the scan below, because mappables without a fixed slot resolve to mCurrentSlot
    // and AddNewParamAsListener records into the tab of that slot.
    mCurrentSlot = slot;
    auto& tab = mControllerTabs[slot];
    tab.mMappings.clear();

    auto effective = instrument;
    // Slot 0 is the player itself and is set up even when no instrument is given, so it gets an id
    // that can select a mapping page.
    if (slot == 0 && effective == JuceQuorvelLib::kInstrumentNone)
        effective = JuceQuorvelLib::kInstrumentToneField;

    // A slot without an instrument keeps empty mappings, but is still loaded below so that the
    // selector texts are refreshed.
    if (effective != JuceQuorvelLib::kInstrumentNone)
    {
        for (std::uint32_t i = 0; i < mParamDescProxy.GetInternalParametersSize (slot); ++i)
        {
            const auto id = ParamIdSpace::MakeParamId (slot, i, true);
            const auto& descriptor = mParamDescProxy.GetDescriptor (id);
            std::uint32_t mappable = kNoParam;

            if (descriptor.mIsMappingParam)
            {
                // Mapping and mappable ids are pushed together, so entry k of one list belongs to
                // entry k of the other. An unmatched mapping parameter gets kNoParam instead of
                // being skipped, which would shift the later entries.
                auto& mapping = tab.mMappings[GetMappingFamily (descriptor.Name())];
                mapping.mMappingParamIds.push_back (id);
                if (! GetMappableParamIdFromMappingParam (descriptor.Name(), mappable, slot))
                    mappable = kNoParam;
                mapping.mMappableParamIds.push_back (mappable);
            }
            else if (descriptor.mIsMappingAmountParam
                     && GetMappableParamIdFromAmountParam (descriptor.Name(), mappable, slot))
            {
                // at can't throw here, since the id was just taken from mMappables. The family
                // name is the same key that the mapping branch uses, so the amounts join the right
                // entry.
                const auto& info = mMappables.at (mappable);
                tab.mMappings[info.mMappingParamInfo->mName].mAmountParamIds.push_back (id);
                AddNewParamAsListener (id);
            }
        }

        // Brings the amounts to the length of the mapping list, so a mapping without an amount
        // parameter reads kNoParam. Entries pair up by position, in the order the description
        // lists them.
        for (auto& [name, mapping] : tab.mMappings)
            mapping.mAmountParamIds.resize (mapping.mMappingParamIds.size(), kNoParam);
    }

    // Stored before loading, because families mapped per instrument choose their page by this id.
    tab.mInstrumentId = effective;
    LoadCurrentSlot();

    // The slot was current only for the setup; from here on mCurrentSlot follows the controller
    // tab again.
    mCurrentSlot = static_cast<std::uint32_t> (mCurrentControllerTab);
    setOptional (OptionalParamIds::kMapControllerTab, static_cast<float> (mCurrentControllerTab) * 0.5f);
    return true;
}

// Chooses the page of a family: the first one, one per slot or one per instrument. The result
// isn't checked against the number of pages, which is left to the caller. An unknown type is
// logged and throws std::out_of_range.
std::uint32_t ParamMappingMgr::GetCurrentMappingPage (SMappingParamInfo::MappingType type) const
{
    switch (type)
    {
        case SMappingParamInfo::kMappingDefault: return 0;
        case SMappingParamInfo::kMappingSlot: return mCurrentSlot;
        case SMappingParamInfo::kMappingInstrument:
            return static_cast<std::uint32_t> (mControllerTabs[std::min<std::uint32_t> (mCurrentSlot, 2)].mInstrumentId);
    }

    logLine ("parameters", 4, QUORVEL_HERE, "unknown param mapping type", static_cast<std::int32_t> (type));
    throw std::out_of_range ("unknown param mapping type" + std::to_string (static_cast<std::int32_t> (type)));
}

// Resolves the destinations stored for the current slot, fills in defaults where a family has
// them, listens to the destinations and then refreshes values and texts. Values and texts are
// handled after the loop, once all mappings are known.
void ParamMappingMgr::LoadCurrentSlot()
{
    SnapshotBatch batch (*this);
    updateAllSelectorTexts (std::string());

    // In a single preset the instrument sits in slot 1, so that slot and tab are loaded whatever
    // slot the caller had set.
    if (isSinglePreset())
    {
        mCurrentControllerTab = 1;
        mCurrentSlot = 1;
    }

    const auto s = std::min<std::uint32_t> (mCurrentSlot, 2);
    struct Triple
    {
        std::uint32_t mappable, destination;
        std::int32_t index;
    };
    std::vector<Triple> triples;
    // A set, because several mappings may drive the same parameter and its value needs to be
    // passed on just once.
    std::set<std::uint32_t> destinations;

    for (auto& [familyName, mapping] : mControllerTabs[s].mMappings)
    {
        const auto* family = findFamily (familyName);
        if (family == nullptr)
        {
            logLine ("parameters", 4, QUORVEL_HERE, "Can't find mapping family ", familyName);
            continue;
        }

        // -1 in the family means the current slot, -2 means that the stored value is a full id,
        // and 0 or more names a fixed slot.
        const std::int32_t d = family->mDestSlot == -1 ? static_cast<std::int32_t> (mCurrentSlot) : family->mDestSlot;

        // Families mapped per slot follow the tab being shown: loading slot 2 while tab 0 is
        // selected skips them.
        if (family->mMappingType == SMappingParamInfo::kMappingSlot
            && static_cast<std::int32_t> (mCurrentSlot) != mCurrentControllerTab)
            continue;

        const auto page = GetCurrentMappingPage (family->mMappingType);
        if (page >= family->mPages.size())
        {
            if (family->mMappingType == SMappingParamInfo::kMappingSlot)
                logLine ("parameters", 4, QUORVEL_HERE, "No mapping for param ", familyName, " in slot ", page);
            else if (family->mMappingType == SMappingParamInfo::kMappingInstrument)
                logLine ("parameters", 4, QUORVEL_HERE, "No mapping for param ", familyName, " in instrument ",
                         JuceQuorvelLib::GetInstrumentName (static_cast<JuceQuorvelLib::InstrumentId> (page)));
            else
                logLine ("parameters", 4, QUORVEL_HERE, "No mapping for param ", familyName);
            continue;
        }

        const auto& pageEntries = family->mPages[page];
        std::uint32_t previous = kNoParam;
        std::int32_t index = 0;

        for (std::size_t k = 0; k < mapping.mMappingParamIds.size(); ++k)
        {
            // index counts the mappings within a run of the same mappable. Mappables A, A, A, B
            // get 0, 1, 2, 0, so the entries of one mappable have to be adjacent.
            const auto mappable = k < mapping.mMappableParamIds.size() ? mapping.mMappableParamIds[k] : kNoParam;
            if (mappable != kNoParam && mappable == previous)
                ++index;
            else
            {
                index = 0;
                previous = mappable;
            }

            auto destination = resolveStored (readStoredDestination (mapping.mMappingParamIds[k]), d);
            if (destination != kNoParam)
            {
                const auto& name = mParamDescProxy.GetDescriptor (destination).Name();
                const bool onPage = std::any_of (pageEntries.begin(), pageEntries.end(),
                                                 [&name] (const auto& entry)
                                                 { return entry.first == name; });
                // A stored destination that the page doesn't list is kept as an extra name rather
                // than rejected.
                if (! onPage)
                    mapping.mExtraParamNames.insert (name);
            }

            // Defaults are matched by position: mapping k takes entry k of the page, and a stored
            // destination takes precedence over it.
            if (destination == kNoParam && family->mDefaultMapping && k < pageEntries.size())
            {
                const auto& name = pageEntries[k].first;
                std::int32_t lookupSlot = d;
                // With full ids the family gives no slot in which to look up the name, so the
                // mappable's own slot is used, or the current one if the mappable is unknown.
                if (d == -2)
                {
                    const auto* info = findMappable (mappable);
                    lookupSlot = info != nullptr ? slotOfMappable (*info) : static_cast<std::int32_t> (mCurrentSlot);
                }

                std::uint32_t id = kNoParam;
                if (lookupSlot >= 0 && mParamDescProxy.GetParamIdFromName (static_cast<std::uint32_t> (lookupSlot), name, id))
                    SetMappedParamId (mapping.mMappingParamIds[k], lookupSlot, id);
                else
                    logLine ("parameters", 4, "ParamMappingMgr: Can't find parameter '", name, "' in slot ", mCurrentSlot);
            }
            else if (destination == kNoParam)
            {
                const auto found = mParamSelectors.find (mappable);
                if (found != mParamSelectors.end())
                {
                    // Copied so that the loop doesn't depend on the recorded list, which
                    // ForgetParamSelector may shorten while a text is being set.
                    const auto selectors = found->second;
                    for (auto* selector : selectors)
                        selector->UpdateText (kParamMappingEmpty);
                }
                continue;
            }

            AddNewParamAsListener (destination);
            triples.push_back ({mappable, destination, index});
            if (destination != kNoParam)
                destinations.insert (destination);
        }
    }

    // A destination's current value is passed on by hand, because a listener added just now hears
    // only of later changes.
    for (auto id : destinations)
        if (const auto* parameter = findParam (id))
            UpdateMappablesValue (id, parameter->GetParamValue());

    for (const auto& triple : triples)
    {
        UpdateText (triple.mappable, triple.destination, triple.index);
        UpdateDisplayName (triple.mappable);
    }
    // The texts were blanked above for every selector, this slot's or not: a
    // selector of the player's tree, which stays while the slots change and
    // load, shows what its macro drives whichever slot the load was of.
    showAllCurrentMappings();
}

// Shows tab 0 for a multi preset and tab 1 otherwise, also when there is no preset manager.
void ParamMappingMgr::PresetCurrentChanged()
{
    SnapshotBatch batch (*this);
    const bool multi = mPresetManager != nullptr
        && mPresetManager->GetCurrentPreset().id.mode == JuceQuorvelLib::PresetDataId::Multi;
    mCurrentControllerTab = multi ? 0 : 1;

    for (std::uint32_t slot = 0; slot < ParamIdSpace::kNbSlots; ++slot)
    {
        // The shown tab is left for last, so that the state and texts that remain after the loop
        // are its own.
        if (static_cast<std::int32_t> (slot) == mCurrentControllerTab)
            continue;
        mCurrentSlot = slot;
        LoadCurrentSlot();
    }
    mCurrentSlot = static_cast<std::uint32_t> (mCurrentControllerTab);
    LoadCurrentSlot();

    setOptional (OptionalParamIds::kMapControllerTab, static_cast<float> (mCurrentControllerTab) / 3.0f);

    // Macro editing belongs to tab 0. When another tab is shown, a value above 0 is put back to 0;
    // a value already at 0 is not written again.
    if (auto* macroEdited = optionalParam (OptionalParamIds::kMacroEdited))
        if (floatValueOf (macroEdited) > 0.0f && mCurrentControllerTab != 0)
            setFloat (macroEdited->GetParamId(), 0.0f, kControllerIdPlugIn);
}

void ParamMappingMgr::AddNewParamAsListener (std::uint32_t paramId)
{
    if (paramId == kNoParam)
        return;
    // The set lets each tab add this manager once per parameter. AddListener accepts duplicates
    // and calls each of them, so adding without this check would deliver every change several
    // times.
    if (mControllerTabs[std::min<std::uint32_t> (mCurrentSlot, 2)].mListenedParamIds.insert (paramId).second)
        listenTo (paramId);
}

// The name is looked up in slot 0, where the mappable parameters live. A null selector, an unknown
// name or a parameter that isn't mappable is ignored, and mRecordedBy then stays as it was.
void ParamMappingMgr::RecordParamSelector (const std::string& mappableName, MappingSelector* selector)
{
    std::uint32_t id = kNoParam;
    if (selector == nullptr || ! lookUpSlot0 (mappableName, id))
        return;

    const auto found = mParamSelectors.find (id);
    if (found == mParamSelectors.end())
        return;

    found->second.push_back (selector);
    selector->mRecordedBy = this;
    // The mappings were most likely loaded before this selector's editor opened:
    // nothing else would tell it what it drives until the next change.
    showCurrentMapping (id, *selector);
}

// Removes the selector from every list, including repeated entries. The selector itself must not
// be null, as its back pointer is cleared at the end.
void ParamMappingMgr::ForgetParamSelector (MappingSelector* selector)
{
    for (auto& [id, selectors] : mParamSelectors)
        selectors.erase (std::remove (selectors.begin(), selectors.end(), selector), selectors.end());
    selector->mRecordedBy = nullptr;
}

std::int32_t ParamMappingMgr::GetMacroEdited() const
{
    const auto* parameter = optionalParam (OptionalParamIds::kMacroEdited);
    if (parameter == nullptr)
        return -1;
    // Nine macros share the range 0 to 1. SetMacroEdited stores macro / 8, so macro 7 is 0.875 and
    // reads back as 7.875, cut to 7. Macro 8 is 1.0 and would give 9, hence the limit of 8.
    // Without the parameter the answer is -1.
    return std::min (static_cast<std::int32_t> (floatValueOf (parameter) * 9.0f), 8);
}

void ParamMappingMgr::SetMacroEdited (std::uint32_t macro)
{
    setOptional (OptionalParamIds::kMacroEdited, static_cast<float> (macro) * 0.125f);
}

// Finds the mappable of this slot that a mapping or amount parameter belongs to, by exact name or
// by a number within its range. The first match wins, and mappableId is left untouched when there
// is none.
bool ParamMappingMgr::findMappableForParam (const std::string& name, std::uint32_t& mappableId, std::uint32_t slot,
                                            bool amount) const
{
    for (const auto& [id, info] : mMappables)
    {
        if (slotOfMappable (info) != static_cast<std::int32_t> (slot))
            continue;

        const auto& own = amount ? info.mAmountParamName : info.mMappingParamName;
        bool match = own == name;

        // A mappable with several mappings names just its first parameter; the others continue the
        // numbering. With "Map3" and mNbMapping 4, the names "Map3" to "Map6" match and "Map7"
        // does not.
        if (! match && info.mNbMapping >= 2)
        {
            const auto stem = GetMappingFamily (own);
            if (GetMappingFamily (name) == stem)
            {
                const auto a = leadingNumber (own, stem.size());
                const auto n = leadingNumber (name, stem.size());
                // n >= a is tested first so that the difference can't fall below zero and pass for
                // a huge count.
                match = n >= a && n - a < info.mNbMapping;
            }
        }

        if (match)
        {
            mappableId = id;
            return true;
        }
    }
    return false;
}

bool ParamMappingMgr::GetMappableParamIdFromMappingParam (const std::string& name, std::uint32_t& mappableId,
                                                          std::uint32_t slot) const
{
    return findMappableForParam (name, mappableId, slot, false);
}

bool ParamMappingMgr::GetMappableParamIdFromAmountParam (const std::string& name, std::uint32_t& mappableId,
                                                         std::uint32_t slot) const
{
    return findMappableForParam (name, mappableId, slot, true);
}

} // namespace WrapperLib
} // namespace Quorvel
