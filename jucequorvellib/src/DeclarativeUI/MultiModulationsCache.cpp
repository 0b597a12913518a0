/*
 * Groups several modulation matrices of equal size and keeps track of which one is current. Create
 * builds one matrix per copy of an "array" element, or a single one without it, and the
 * constructor ties the matching parameters of all matrices together with one ViewLinked each.
 * onChangeNotified then moves the current flag and passes the same index and state to every link,
 * so matrices and links switch together. The order of the matrices is therefore the meaning of the
 * index throughout.
 */
#include "DeclarativeUI/MultiModulationsCache.h"

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "DeclarativeUI/ViewLinked.h"

#include "CException.h"
#include "xml/xml_tools.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string MultiModulationsCache::sTagNode = "multimodulations";

using namespace DeclarativeUI;

MultiModulationsCache* MultiModulationsCache::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                                      IPresetManager& presetManager, const SShared& shared)
{
    // Each copy of an "array" writes its aliases into the text constants.
    SShared context = shared;
    std::vector<AliasCopy> copies;
    if (const auto* array = FirstChild (node, "array"))
        copies = ReplaceNodeGetListOfAliasMap (array, context);
    else
        copies.emplace_back (AliasMap(), node);

    std::vector<std::unique_ptr<ModulationsCache>> caches;
    for (const auto& [aliases, copy] : copies)
    {
        // Must come before the matrix is created, as its attributes are read with this context.
        UpdateAliasMap (aliases, context.mStringConstants);
        const auto* matrix = FirstChild (copy, ModulationsCache::sTagNode.c_str());
        check_required_node (matrix, __FILE__, __LINE__, ModulationsCache::sTagNode, std::string());
        caches.emplace_back (ModulationsCache::Create (matrix, "Modulations", context));
    }
    return new MultiModulationsCache (title, presetManager, shared.mParamControllerGenerator, std::move (caches));
}

MultiModulationsCache::MultiModulationsCache (const std::string& title, IPresetManager& presetManager,
                                              const IParameterControllerGenerator* generator,
                                              std::vector<std::unique_ptr<ModulationsCache>> caches)
    : mPresetManager (presetManager)
{
    if (caches.empty())
        QUORVEL_THROW ("One ModulationCache is mandatory");
    const int perSlot = caches.front()->GetNbParamsPerSlot();
    if (perSlot <= 2)
        QUORVEL_THROW ("Modulations parameters should be stored with src / dest / amount");
    // The links below pair the same slot of every matrix, so a shorter matrix would be asked for
    // entries it does not have.
    const int slots = caches.front()->GetNbSlots();
    for (auto& cache : caches)
    {
        if (cache->GetNbSlots() != slots)
            QUORVEL_THROW ("All ModulationCache should have the same size");
        // All matrices start as current and signal their changes until onChangeNotified picks one;
        // meanwhile GetCurrentModulationCache returns the first.
        cache->SetIsCurrent (true);
        mCaches.emplace_back (true, std::move (cache));
    }

    for (int slot = 0; slot < slots; ++slot)
        for (int role = 0; role < perSlot; ++role)
        {
            // One id per matrix, in matrix order. For two matrices of 8 slots at 3 per slot,
            // starting at ids 100 and 124, slot 2 role 1 gives 107 and 131; there are 24 such
            // links.
            std::vector<unsigned> ids;
            for (const auto& entry : mCaches)
                ids.push_back (entry.second->GetParamIdFromIdx (slot * entry.second->GetNbParamsPerSlot() + role));
            const auto name = title + "_Slot" + std::to_string (slot) + "_Param" + std::to_string (role);
            mViewLinks.push_back (std::make_unique<ViewLinked> (name, mPresetManager, generator, ids,
                                                                ViewLinked::kNotified));
        }
}

MultiModulationsCache::~MultiModulationsCache()
{
    // Drops the links while the matrices still exist, whatever the order of the members.
    mViewLinks.clear();
}

std::vector<ModulationsCache*> MultiModulationsCache::GetModulationsCache() const
{
    std::vector<ModulationsCache*> all;
    for (const auto& entry : mCaches)
        all.push_back (entry.second.get());
    return all;
}

ModulationsCache* MultiModulationsCache::GetCurrentModulationCache() const
{
    for (const auto& entry : mCaches)
        if (entry.first)
            return entry.second.get();
    // Reached when the current matrix was switched off and no other was chosen.
    return nullptr;
}

void MultiModulationsCache::onChangeNotified (int index, int state)
{
    // State 0 switches off only the entry at index, so "1 on" followed by "0 off" leaves matrix 1
    // current. Any other state first clears them all, and only a positive one then sets the entry
    // at index.
    if (state != 0)
        for (auto& entry : mCaches)
        {
            entry.first = false;
            entry.second->SetIsCurrent (false);
        }
    if (index >= 0 && static_cast<std::size_t> (index) < mCaches.size())
    {
        auto& chosen = mCaches[static_cast<std::size_t> (index)];
        // The flag in the pair and the matrix's own flag have to change together: the first
        // answers GetCurrentModulationCache, the second decides whether the matrix signals.
        chosen.first = state > 0;
        chosen.second->SetIsCurrent (state > 0);
    }
    for (auto& link : mViewLinks)
        link->ChangeParameterNotifiedState (index, state);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
