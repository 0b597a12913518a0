/*
 * Finds well-known parameters by name once per slot, keeps their ids in tables, and builds the
 * slot-choice conversions and the slot transfer on top of them. LoadAllOptionalParametersIds
 * writes the tables through findIdInSlot, and the id getters read them back through readCache.
 * Until that load has run for a slot, its entries are kInvalid and the getters return false.
 * Values are not stored here: reads and writes end in the owner's virtual operations, and names
 * and descriptors come from mProxy.
 */
#include "Params/IParametersModifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
constexpr std::uint32_t kInvalid = ParamIdSpace::kInvalidParamId;

// Works on tables of any row length, since the three caches differ in theirs.
template <class Rows>
void fillInvalid (Rows& rows)
{
    for (auto& row : rows)
        row.fill (kInvalid);
}
} // namespace

// The id tables have no initialiser of their own, so without these fills a getter called before
// the first load would hand out indeterminate ids as if they were declared.
IParametersModifier::IParametersModifier (InstrumentParamDescArray& store)
    : mProxy (ParamIdSpace::kNbSlots, store)
{
    fillInvalid (mOptionalIds);
    fillInvalid (mVstReservedIds);
    fillInvalid (mInternalReservedIds);
}

IParametersModifier::~IParametersModifier() = default;

// A name hit counts only when the id maps back to the slot that was asked for; an id belonging to
// another slot is reported as kInvalid.
std::uint32_t IParametersModifier::findIdInSlot (std::uint32_t slot, const std::string& name) const
{
    std::uint32_t id = kInvalid;
    std::uint32_t idSlot = 0;

    if (mProxy.GetParamIdFromName (slot, name, id) && mProxy.GetSlotIdFromParamId (id, idSlot) && idSlot == slot)
        return id;

    return kInvalid;
}

void IParametersModifier::LoadAllOptionalParametersIds (std::uint32_t slot)
{
    if (slot >= ParamIdSpace::kNbSlots)
        return;

    // An emptied slot must lose its old ids, or the getters would go on returning those of the
    // instrument that was there before.
    if (! mProxy.HasInstrumentInSlot (slot))
    {
        mOptionalIds[slot].fill (kInvalid);
        mVstReservedIds[slot].fill (kInvalid);
        mInternalReservedIds[slot].fill (kInvalid);
        return;
    }

    // Each entry is overwritten, with kInvalid where the name is not declared, so nothing of the
    // previous instrument survives a reload.
    for (std::uint32_t i = 0; i < OptionalParamIds::kNbOptional; ++i)
        mOptionalIds[slot][i] = findIdInSlot (slot, OptionalParamIds::kOptionalNames[static_cast<OptionalParamIds::Optional> (i)]);

    for (std::uint32_t i = 0; i < VSTParamIds::kNbReserved; ++i)
        mVstReservedIds[slot][i] = findIdInSlot (slot, VSTParamIds::kVSTReservedNames[static_cast<VSTParamIds::Reserved> (i)]);

    for (std::uint32_t i = 0; i < InternalParamIds::kNbReserved; ++i)
        mInternalReservedIds[slot][i] =
            findIdInSlot (slot, InternalParamIds::kInternalReservedNames[static_cast<InternalParamIds::Reserved> (i)]);
}

// N is deduced from the table passed in, so each of the three getters is checked against its own
// table's length. An undeclared entry still writes kInvalid to id, which lets callers test either
// the result or the id.
template <std::size_t N>
bool IParametersModifier::readCache (const IdRows<N>& rows, std::uint32_t which, std::uint32_t& id,
                                     std::uint32_t slot) noexcept
{
    if (which >= N || slot >= ParamIdSpace::kNbSlots)
        return false;

    id = rows[slot][which];
    return id != kInvalid;
}

bool IParametersModifier::GetOptionalParamId (OptionalParamIds::Optional which, std::uint32_t& id,
                                              std::uint32_t slot) const noexcept
{
    return readCache (mOptionalIds, which, id, slot);
}

bool IParametersModifier::GetReservedParamId (VSTParamIds::Reserved which, std::uint32_t& id,
                                              std::uint32_t slot) const noexcept
{
    return readCache (mVstReservedIds, which, id, slot);
}

bool IParametersModifier::GetReservedParamId (InternalParamIds::Reserved which, std::uint32_t& id,
                                              std::uint32_t slot) const noexcept
{
    return readCache (mInternalReservedIds, which, id, slot);
}

float IParametersModifier::GetFloatValue (std::uint32_t paramId) const
{
    if (! ParamIdSpace::IsInternal (paramId))
        return GetVstParameterValue (paramId);

    // An internal value that cannot be read becomes -1, which differs from a real 0: the transfer
    // below blocks on exactly 0, so such a switch counts as on.
    float value = 0.0f;
    return GetInternalFloat (paramId, value) ? value : -1.0f;
}

void IParametersModifier::SetVstValueFromAudioThread (std::uint32_t paramId, float value)
{
    SetVstValue (paramId, value, kControllerIdEngine);
}

// The size passed is that of a float, the 4 bytes GetInternalFloat insists on when the value is
// read back.
void IParametersModifier::SetInternalFloatFromAudioThread (std::uint32_t paramId, float value)
{
    SetInternalValue (paramId, sizeof (value), &value, kControllerIdEngine);
}

bool IParametersModifier::GetInternalFloat (std::uint32_t paramId, float& value) const
{
    std::uint32_t size = 0;
    const void* data = nullptr;
    GetInternalParamDataAndSize (paramId, size, data);

    if (data == nullptr || size != 4)
        return false;

    // Copied byte by byte because data is an untyped pointer with no promise of float alignment.
    std::memcpy (&value, data, 4);
    return true;
}

// The item's position is spread over [0, 1]: the third of five items gives 2 / 4 = 0.5. A single
// item gives 0, which avoids dividing by zero. If an instrument is listed twice the first position
// wins, and one that is not listed yields the descriptor's own value.
float IParametersModifier::GetSlotChoiceValueFromInstrumentId (const ParameterDescriptor& descriptor,
                                                               JuceQuorvelLib::InstrumentId instrument)
{
    const auto& values = descriptor.ItemProcessorValues();
    const auto count = values.size();

    for (std::size_t i = 0; i < count; ++i)
    {
        if (values[i] == static_cast<std::uint32_t> (instrument))
            return count == 1 ? 0.0f : static_cast<float> (i) / static_cast<float> (count - 1);
    }

    return descriptor.mData.GetValue();
}

JuceQuorvelLib::InstrumentId
IParametersModifier::GetInstrumentIdFromSlotChoiceNormalizedValue (const ParameterDescriptor& descriptor, float value)
{
    const auto& values = descriptor.ItemProcessorValues();
    // With no items, count - 1 would be -1 and there would be nothing to index.
    if (values.empty())
        return JuceQuorvelLib::kInstrumentNone;

    const auto count = static_cast<std::int64_t> (values.size());
    // Splits [0, 1] into count equal bands: with four items 0.6 gives 2.4, hence index 2. It also
    // undoes GetSlotChoiceValueFromInstrumentId: the third of five items is 0.5, which scales to
    // 2.5 and returns to index 2.
    const float scaled = static_cast<float> (count) * value;

    // Limit before converting: a value far outside [0, 1] must not overflow the integer.
    std::int64_t index = 0;
    // The value 1.0 scales to count itself, one past the end, and belongs to the last item.
    // Negative values and NaN fail both comparisons and keep index 0.
    if (scaled >= static_cast<float> (count))
        index = count - 1;
    else if (scaled > 0.0f)
        index = static_cast<std::int64_t> (scaled);

    index = std::clamp<std::int64_t> (index, 0, count - 1);
    return static_cast<JuceQuorvelLib::InstrumentId> (values[static_cast<std::size_t> (index)]);
}

JuceQuorvelLib::InstrumentId
IParametersModifier::GetInstrumentIdFromSlotChoiceDiscreteValue (const ParameterDescriptor& descriptor,
                                                                 std::uint32_t index)
{
    // The index is taken as it is, without scaling; past the end it means no instrument.
    const auto& values = descriptor.ItemProcessorValues();
    return index < values.size() ? static_cast<JuceQuorvelLib::InstrumentId> (values[index])
                                 : JuceQuorvelLib::kInstrumentNone;
}

JuceQuorvelLib::InstrumentId IParametersModifier::GetInstrumentIdFromSlotChoiceNormalizedValue (float value) const
{
    // The slot choice is looked up in slot 0. The getter's result can be ignored because id stays
    // or becomes kInvalid whenever it returns false.
    std::uint32_t id = kInvalid;
    GetOptionalParamId (OptionalParamIds::kSlotChoice, id, 0);
    if (id == kInvalid)
        return JuceQuorvelLib::kInstrumentNone;

    return GetInstrumentIdFromSlotChoiceNormalizedValue (GetDescriptor (id), value);
}

JuceQuorvelLib::InstrumentId IParametersModifier::GetInstrumentIdFromSlotChoiceDiscreteValue (std::uint32_t index) const
{
    std::uint32_t id = kInvalid;
    GetOptionalParamId (OptionalParamIds::kSlotChoice, id, 0);
    if (id == kInvalid)
        return JuceQuorvelLib::kInstrumentNone;

    return GetInstrumentIdFromSlotChoiceDiscreteValue (GetDescriptor (id), index);
}

float IParametersModifier::GetSynchroStateValue (ESynchroState state) const noexcept
{
    // Indexed by the enum's numbers, so the order must follow ESynchroState: kSynchroStep3 gives
    // 0.3 and kSynchroDone 1.0. The literals are returned untouched, which is what makes exact
    // comparison possible. A number outside the enum gives the idle value.
    static constexpr std::array<float, 6> kValues{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 1.0f};
    const auto index = static_cast<std::uint32_t> (state);
    return index < kValues.size() ? kValues[index] : 0.0f;
}

void IParametersModifier::GetSlotParamIdToTransferParamChanged (std::uint32_t paramId,
                                                                std::vector<std::uint32_t>& ids) const
{
    // Cleared before the early returns, so an empty list reliably means there is nothing to
    // transfer.
    ids.clear();

    std::uint32_t slot = 0;
    // Changes in slots 1 and 2 stop here, so a transferred value is not transferred again.
    if (! mProxy.GetSlotIdFromParamId (paramId, slot) || slot != 0)
        return;

    const std::string& name = GetDescriptor (paramId).Name();

    const bool isController = std::find (VSTParamIds::VST3_ParamNames.begin(), VSTParamIds::VST3_ParamNames.end(),
                                         name)
        != VSTParamIds::VST3_ParamNames.end();
    const bool isPanic = name == OptionalParamIds::kPanic;

    if (! isController && ! isPanic)
        return;

    // The switch name "SlotTransfer<i>_<name>" is built on the stack: this runs
    // for every controller change, also on the audio thread.
    std::array<char, 256> switchName{};
    const auto& prefix = OptionalParamIds::kSlotTransferName;
    // The 2 stands for the slot digit and the underscore. No terminator is counted, since the view
    // carries its length. A longer name takes the std::string path below.
    const bool switchFits = prefix.size() + 2 + name.size() <= switchName.size();

    for (std::uint32_t target = 1; target < ParamIdSpace::kNbSlots; ++target)
    {
        if (! mProxy.HasInstrumentInSlot (target))
            continue;

        // Panic has no switch and reaches each occupied slot that declares it.
        if (isController)
        {
            std::uint32_t switchId = kInvalid;
            bool hasSwitch = false;

            if (switchFits)
            {
                // Writes the complete name anew for each target; the single digit holds as long as
                // slot numbers stay below 10.
                auto* out = std::copy (prefix.begin(), prefix.end(), switchName.begin());
                *out++ = static_cast<char> ('0' + target);
                *out++ = '_';
                out = std::copy (name.begin(), name.end(), out);
                const std::string_view view (switchName.data(), static_cast<std::size_t> (out - switchName.data()));
                // The switches are looked up in slot 0, not in the target slot they control.
                hasSwitch = mProxy.GetParamIdFromName (0, view, switchId);
            }
            else
            {
                hasSwitch = mProxy.GetParamIdFromName (0, prefix + std::to_string (target) + "_" + name, switchId);
            }

            // A missing switch lets the change through; just a declared one at exactly 0 blocks
            // it.
            if (hasSwitch && GetFloatValue (switchId) == 0.0f)
                continue;
        }

        // A target that does not declare the name is skipped. One id at most is added per target,
        // which is why two entries are enough room.
        std::uint32_t targetId = kInvalid;
        if (mProxy.GetParamIdFromName (target, name, targetId))
            ids.push_back (targetId);
    }
}

bool IParametersModifier::GetInternalParamValue (std::uint32_t paramId, std::string& value) const
{
    std::uint32_t size = 0;
    const void* data = nullptr;
    GetInternalParamDataAndSize (paramId, size, data);

    if (data == nullptr)
        return false;

    // The explicit size keeps zero bytes inside the value. A non-null pointer with size 0 gives an
    // empty text and true, unlike a missing value.
    value.assign (static_cast<const char*> (data), size);
    return true;
}

} // namespace WrapperLib
} // namespace Quorvel
