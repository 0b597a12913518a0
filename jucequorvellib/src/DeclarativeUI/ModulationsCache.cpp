/*
 * Presents a run of consecutive parameters as modulation slots and converts between parameter
 * values and item indexes. Create checks the size of the run and lists its ids; a slot and a role
 * then map to an entry of that list through controllerOf, which the slot getters and setters go
 * through. Writes leave as gestures through writeItem, and parameter changes come back through
 * UpdateViewFromModel, which works out the slot and signals it. That way back needs consecutive
 * ids, since it finds the slot by subtraction and division.
 */
#include "DeclarativeUI/ModulationsCache.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "DeclarativeUI/ParameterGesture.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"

#include "CException.h"
#include "CLog.h"
#include "xml/xml_tools.h"

#include <cstdint>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string ModulationsCache::sTagNode = "modulations";
const std::string ModulationsCache::sTagAttribute_NbSlots = "nb-slots";
const std::string ModulationsCache::sTagAttribute_Quantize = "quantize";
const std::string ModulationsCache::sSignal_OneDestinationChanged = "OneDestinationChanged";
const std::string ModulationsCache::sSignal_OneSourceChanged = "OneSourceChanged";

using namespace DeclarativeUI;

ModulationsCache* ModulationsCache::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                            const SShared& shared)
{
    ElementAttributes read (node, title, shared);
    read.NameBooleanNodeAs (title);
    const long long slots = read.Leniently().Int (sTagAttribute_NbSlots);
    const bool quantize = read.Bool (sTagAttribute_Quantize, false);
    const int perSlot = quantize ? 4 : 3;

    const auto attributes = GetParameterAttribute (node, title, shared);
    const auto first = static_cast<std::uint32_t> (attributes.id);

    // The matrix is a run of consecutive ids: it must have a length and stay
    // below the last id (an unresolved first parameter reads as that id).
    if (slots < 0 || slots * perSlot > kMaxMultiParamCount)
        QUORVEL_THROW ("[Modulations] " + sTagAttribute_NbSlots + " must be between 0 and "
                       + std::to_string (kMaxMultiParamCount / perSlot) + ", not " + std::to_string (slots));
    // The sum is made in 64 bits so that it cannot wrap. With three parameters per slot and a
    // first id of 4294967290, one slot ends at id 4294967292 and passes, while two slots give a
    // sum of 4294967296 and are refused.
    const auto total = static_cast<std::uint64_t> (slots) * static_cast<std::uint64_t> (perSlot);
    if (static_cast<std::uint64_t> (first) + total > 0xFFFFFFFFull)
        QUORVEL_THROW ("[Modulations] the slots run past the last parameter id");

    std::vector<unsigned> ids;
    for (std::uint64_t i = 0; i < total; ++i)
        ids.push_back (static_cast<unsigned> (first + i));
    return new ModulationsCache (title, shared.mParamControllerGenerator, ids, perSlot);
}

// The empty-list tag lets a matrix of 0 slots exist. Otherwise 24 ids at 3 per slot give 8 slots,
// and ids short of a whole slot are not counted. A slot size of 0 or less gives 0 slots, so
// controllerOf refuses every slot number.
ModulationsCache::ModulationsCache (const std::string&, const IParameterControllerGenerator* generator,
                                    const std::vector<unsigned>& paramIds, int nbParamsPerSlot)
    : IViewControlled (generator, paramIds, nullptr, SEmptyListAllowed{})
    , mNbParamsPerSlot (nbParamsPerSlot)
    , mNbSlots (nbParamsPerSlot > 0 ? static_cast<int> (paramIds.size()) / nbParamsPerSlot : 0)
{
    RegisterSignal<void (int)> (sSignal_OneDestinationChanged, e_void_int, &mOneDestinationChanged);
    RegisterSignal<void (int)> (sSignal_OneSourceChanged, e_void_int, &mOneSourceChanged);
}

ModulationsCache::~ModulationsCache() = default;

IParameterController* ModulationsCache::controllerOf (int slot, int role) const
{
    if (slot < 0 || slot >= mNbSlots)
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "No modulation slot ", slot, " (slots: ", mNbSlots, ")");
        return nullptr;
    }
    // With three parameters per slot, the destination (role 1) of slot 2 is entry 2 * 3 + 1 = 7.
    return GetParameterController (GetParamIdFromIdx (slot * mNbParamsPerSlot + role));
}

// Splits the range 0 to 1 into equal parts, one per item: with 5 items, 0.5 gives 2.5 and so item
// 2, while 1.0 gives 5 and is held at item 4. A NaN, a negative value and a refused slot all read
// as item 0.
int ModulationsCache::itemOf (int slot, int role) const
{
    const auto* controller = controllerOf (slot, role);
    if (controller == nullptr)
        return 0;
    const int count = controller->GetNbDiscreteValue();
    const float value = controller->GetValue();
    if (count < 1 || ! (value > 0.0f))
        return 0;
    return std::min (count - 1, static_cast<int> (std::min (value, 1.0f) * static_cast<float> (count)));
}

// Tests the raw values, not the items: with 5 items a source at 0.1 reads as item 0, yet its slot
// counts as in use. One check for null is enough, as both roles pass the same slot test.
bool ModulationsCache::IsModulationActive (int slot) const
{
    const auto* source = controllerOf (slot, kSource);
    if (source == nullptr)
        return false;
    // Written as negated equalities so that a NaN counts as in use.
    return ! (source->GetValue() == 0.0f) || ! (controllerOf (slot, kDestination)->GetValue() == 0.0f);
}

int ModulationsCache::GetModulationSrcIdx (int slot) const
{
    return itemOf (slot, kSource);
}

int ModulationsCache::GetModulationDestIdx (int slot) const
{
    return itemOf (slot, kDestination);
}

int ModulationsCache::GetNbDestination() const
{
    // Slot 0's destination answers for the whole matrix, so there must be a slot 0 to ask.
    if (mNbSlots < 1)
        return -1;
    return GetParameterController (GetParamIdFromIdx (kDestination))->GetNbDiscreteValue();
}

void ModulationsCache::writeItem (int slot, int role, int item)
{
    auto* controller = controllerOf (slot, role);
    if (controller == nullptr)
        return;
    const float value = ValueOfItem (item, controller->GetNbDiscreteValue());
    // The slot has passed controllerOf by now, so this entry lies inside the list. The id and the
    // value are copied into the gesture's function.
    const unsigned id = GetParamIdFromIdx (slot * mNbParamsPerSlot + role);
    ParameterGesture::Once (*this, controller,
                            [this, id, value]
                            { NotifyControllerThatOneParameterChange (id, value, true); });
}

void ModulationsCache::SetModulationSrcValue (int slot, int item)
{
    writeItem (slot, kSource, item);
}

void ModulationsCache::SetModulationDestValue (int slot, int item)
{
    writeItem (slot, kDestination, item);
}

int ModulationsCache::GetFirstSlotAvailable() const
{
    for (int slot = 0; slot < mNbSlots; ++slot)
        if (! IsModulationActive (slot))
            return slot;
    return -1;
}

bool ModulationsCache::AddSlot (int slot, int source, int destination)
{
    // Tested before writing, so a bad slot returns false without the error that each of the two
    // writes would log. Whether the slot is already in use is not tested: its source and
    // destination are overwritten.
    if (slot < 0 || slot >= mNbSlots)
        return false;
    SetModulationSrcValue (slot, source);
    SetModulationDestValue (slot, destination);
    return true;
}

bool ModulationsCache::RemoveSlot (int slot)
{
    if (slot < 0 || slot >= mNbSlots)
        return false;
    // Only the source and the destination are reset; the slot's amount and quantize parameters
    // keep their values.
    SetModulationSrcValue (slot, 0);
    SetModulationDestValue (slot, 0);
    return true;
}

void ModulationsCache::UpdateViewFromModel (unsigned paramId)
{
    if (! mIsCurrent || mNbParamsPerSlot <= 0)
        return;
    // Unsigned subtraction lets one comparison reject ids on both sides: with a first id of 100,
    // id 99 wraps to 4294967295. Id 107 gives entry 7, which at three per slot is slot 2, role 1,
    // a destination change. An empty matrix rejects every id.
    const unsigned entry = paramId - GetParamIdFromIdx (0);
    if (entry >= GetParamCount())
        return;
    const int slot = static_cast<int> (entry / static_cast<unsigned> (mNbParamsPerSlot));
    const auto role = static_cast<int> (entry % static_cast<unsigned> (mNbParamsPerSlot));
    // Changes of the amount or of quantize (roles 2 and 3) emit nothing.
    if (role == kSource)
        mOneSourceChanged (slot);
    else if (role == kDestination)
        mOneDestinationChanged (slot);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
