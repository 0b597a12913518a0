/*
 * Copies parameter values between a preset and the plug-in's model, one id at a time, after
 * picking the ids by descriptor flags. The flags have to be chosen before GetParamList, which
 * returns the ids that each CopyValue call then takes. The CopyValue methods do not test the
 * flags, so an id from elsewhere is copied just the same. The origin set along with the flags goes
 * with each value written to the model. Both directions take their key from getStorageKey, so a
 * value is looked up under the name it was saved with.
 */
#include "Preset/PresetParamWrapper.h"

#include "CLog.h"
#include "Params/ParamIdSpace.h"
#include "Preset/PresetManager.h"

#include <cstring>

namespace Quorvel
{
namespace WrapperLib
{
using JuceQuorvelLib::PresetData;

namespace
{
constexpr const char* kCategory = "preset";

bool isFloat (const ParameterDescriptor& descriptor) noexcept
{
    return descriptor.mData.GetType() == kType_Float;
}
} // namespace

PresetParamWrapper::PresetParamWrapper (IParametersModifier& modifier, PresetManager* manager)
    : IPresetParamWrapper (manager)
    , mModifier (modifier)
{
}

PresetParamWrapper::~PresetParamWrapper() = default;

void PresetParamWrapper::ResetFlags()
{
    // GetParamList returns an empty list from here on; the origin keeps its last value.
    setFlags (0);
}

void PresetParamWrapper::UpdateFlagsToLoadState()
{
    setFlags (ParameterDescriptor::kFlagSavedInState);
    mControllerId = kControllerIdState;
}

void PresetParamWrapper::UpdateFlagsToLoadPreset()
{
    setFlags (ParameterDescriptor::kFlagSavedInPreset);
    mControllerId = kControllerIdPreset;
}

void PresetParamWrapper::UpdateFlagsToSaveInPreset()
{
    setFlags (ParameterDescriptor::kFlagSavedInPreset);
    mControllerId = kControllerIdPreset;
}

std::vector<std::uint32_t> PresetParamWrapper::GetParamList (std::uint32_t slot) const
{
    std::vector<std::uint32_t> list;
    // Bits outside the mask are dropped first, so a word of 0x400 counts as empty and gives no
    // ids.
    const std::uint64_t flags = mParamFlags & kParamFlagsMask;
    if (flags == 0)
        return list;

    const auto& proxy = mModifier.GetInstrumentParamDescProxy();

    // A slot other than 0 is taken without asking whether it holds an instrument. Slot 0 widens
    // the search: with instruments in slots 0 and 2, the list covers both and skips slot 1.
    std::vector<std::uint32_t> slots;
    if (slot != 0)
        slots.push_back (slot);
    else
        for (std::uint32_t s = 0; s < ParamIdSpace::kNbSlots; ++s)
            if (proxy.HasInstrumentInSlot (s))
                slots.push_back (s);

    const auto addList = [&] (std::uint32_t s, bool isVst)
    {
        const auto size = isVst ? proxy.GetVstParametersSize (s) : proxy.GetInternalParametersSize (s);
        for (std::uint32_t index = 0; index < size; ++index)
        {
            // An index that has no id in the slot is passed over, so the list can be shorter than
            // the sizes suggest.
            std::uint32_t paramId = 0;
            if (proxy.GetParamIdFromSlotParamIdx (s, index, isVst, paramId)
                && proxy.GetDescriptor (paramId).HasFlags (flags))
                list.push_back (paramId);
        }
    };

    for (const auto s : slots)
    {
        addList (s, false);
        addList (s, true);
    }

    return list;
}

std::string PresetParamWrapper::GetParamName (std::uint32_t paramId) const
{
    return mModifier.GetDescriptor (paramId).Name();
}

std::int32_t PresetParamWrapper::GetParamSingleId (std::uint32_t paramId) const
{
    return mModifier.GetDescriptor (paramId).mSingleId;
}

bool PresetParamWrapper::getStorageKey (std::uint32_t paramId, std::string& key) const
{
    const auto& proxy = mModifier.GetInstrumentParamDescProxy();
    std::uint32_t slot = 0;
    if (! proxy.GetSlotIdFromParamId (paramId, slot))
        return false;

    // A parameter "Gain" gets the key "_Slot2_Gain" in slot 2 and plain "Gain" in slot 0.
    key = InstrumentParamDescProxy::GetPrefixedName (slot, mModifier.GetDescriptor (paramId).Name());
    return true;
}

void PresetParamWrapper::setFloat (std::uint32_t paramId, float value)
{
    if (ParamIdSpace::IsInternal (paramId))
        mModifier.SetInternalValue (paramId, sizeof (float), &value, mControllerId);
    else
        mModifier.SetVstValue (paramId, value, mControllerId);
}

void PresetParamWrapper::setDefault (std::uint32_t paramId, const ParameterDescriptor& descriptor)
{
    const auto& value = descriptor.mData;
    // A data block takes the internal path whatever its id, because the VST path carries a single
    // float only.
    if (isFloat (descriptor))
        setFloat (paramId, value.GetValue());
    else
        mModifier.SetInternalValue (paramId, static_cast<std::uint32_t> (value.GetDataSize()), value.GetData(),
                                    mControllerId);
}

void PresetParamWrapper::CopyValue_PresetToParam (const PresetData& data, std::uint32_t paramId)
{
    std::string key;
    if (! getStorageKey (paramId, key))
        return;

    const auto& descriptor = mModifier.GetDescriptor (paramId);

    if (isFloat (descriptor))
    {
        const auto floatValue = data.floatValues.find (key);
        if (floatValue != data.floatValues.end())
        {
            // For a parameter with the reset flag the stored number is ignored: a stored 0.7 with
            // a reset value of 0 sets 0. The origin is not looked at, so this holds for states as
            // well as presets.
            const bool reset = descriptor.HasFlags (ParameterDescriptor::kFlagResetOnPresetLoad);
            setFloat (paramId, reset ? descriptor.mResetValueNormalized : floatValue->second);
        }
        else if (data.dataValues.count (key) != 0)
        {
            // The parameter keeps the value it has: neither the stored block nor the default is
            // set.
            logger().buildLog (kCategory, eLogNotice, "This preset [", data.id.ToString(),
                               "] is deprecated. [Vst/Internal map has been changed to Float/Data]");
        }
        else
        {
            // Setting the default keeps a value of the preceding preset from lingering when this
            // one lacks the key.
            setDefault (paramId, descriptor);
        }
        return;
    }

    const auto dataValue = data.dataValues.find (key);
    if (dataValue == data.dataValues.end())
    {
        setDefault (paramId, descriptor);
        return;
    }

    // The descriptor's size decides, not the preset's. With 16 bytes expected, 12 stored ones are
    // logged and gain 4 zero bytes, and 20 are logged and lose their last 4.
    const auto size = static_cast<std::uint32_t> (descriptor.mData.GetDataSize());
    std::string bytes = dataValue->second;
    if (! bytes.empty() && bytes.size() != size)
        logger().buildLog (kCategory, eLogError, "Unexpected data size for parameter ", key, " in preset: ",
                           data.id.name, ", in bank: ", data.id.pack);

    // An empty text stands for a block of zeros; a wrong size is cut or padded.
    bytes.resize (size, '\0');
    mModifier.SetInternalValue (paramId, size, bytes.data(), mControllerId);
}

void PresetParamWrapper::CopyValue_ParamToPreset (PresetData& data, std::uint32_t paramId) const
{
    std::string key;
    if (! getStorageKey (paramId, key))
        return;

    const auto& descriptor = mModifier.GetDescriptor (paramId);

    if (! ParamIdSpace::IsInternal (paramId))
    {
        data.floatValues[key] = mModifier.GetVstParameterValue (paramId);
        return;
    }

    if (isFloat (descriptor))
    {
        // These start values count as "no readable value" below, should the call leave them alone.
        std::uint32_t size = 0;
        const void* bytes = nullptr;
        mModifier.GetInternalParamDataAndSize (paramId, size, bytes);

        // A parameter without a readable value is stored with its default, so the
        // preset never lacks a value the model declares.
        float value = descriptor.mData.GetValue();
        // The size is checked before the copy so that exactly one float is read; memcpy needs no
        // alignment of the source.
        if (bytes != nullptr && size == sizeof (float))
            std::memcpy (&value, bytes, sizeof (float));
        data.floatValues[key] = value;
        return;
    }

    // The index operator creates the entry before the call runs, so the key is in the preset
    // whatever the call writes.
    mModifier.GetInternalParamValue (paramId, data.dataValues[key]);
}

} // namespace WrapperLib
} // namespace Quorvel
