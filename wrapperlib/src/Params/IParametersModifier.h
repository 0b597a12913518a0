#pragma once

#include "Params/ControllerId.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/InternalParamIds.h"
#include "Params/OptionalParamIds.h"
#include "Params/ParamIdSpace.h"
#include "Params/VSTParamIds.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "jucequorvellib/src/Preset/PresetData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** The parameter model shared by the edit controller and the audio processor:
    the three-slot proxy of descriptions, per-slot caches of the ids the plug-in
    looks up by name, slot-choice conversions, the synchronisation values and the
    slot transfer of controller parameters. Values are read and written through
    four operations each owner implements its own way.

    The caches, GetFloatValue and GetSlotParamIdToTransferParamChanged are used
    on the audio thread: they take no lock and allocate nothing (the transfer
    needs an ids vector with room for two entries). */
class IParametersModifier
{
public:
    /** The steps of the controller-processor state synchronisation. */
    enum ESynchroState : std::uint32_t
    {
        kSynchroIdle = 0,
        kSynchroStep1 = 1,
        kSynchroStep2 = 2,
        kSynchroStep3 = 3,
        kSynchroStep4 = 4,
        kSynchroDone = 5
    };

    /** The store defaults to the process-wide one; tests pass their own. */
    explicit IParametersModifier (InstrumentParamDescArray& store = *InstrumentParamDescArray::getInstance());
    virtual ~IParametersModifier();

    /** The current normalised value of a host-visible parameter. */
    virtual float GetVstParameterValue (std::uint32_t paramId) const = 0;

    /** Sets a host-visible parameter. */
    virtual void SetVstValue (std::uint32_t paramId, float value, ControllerId origin) = 0;

    /** The bytes of an internal parameter's value (size 4 and the float for a
        float value); 0 and null when there is none. */
    virtual void GetInternalParamDataAndSize (std::uint32_t paramId, std::uint32_t& size,
                                              const void*& data) const = 0;

    /** Sets an internal parameter from raw bytes. */
    virtual bool SetInternalValue (std::uint32_t paramId, std::uint32_t size, const void* data,
                                   ControllerId origin) = 0;

    /** The audio thread's writes, for values the block itself changed (the
        host's changes, the engines' outputs). They must not block, allocate or
        log; the defaults forward to SetVstValue and SetInternalValue with the
        engine as origin, for owners whose values only one thread touches. */
    virtual void SetVstValueFromAudioThread (std::uint32_t paramId, float value);
    virtual void SetInternalFloatFromAudioThread (std::uint32_t paramId, float value);

    /** Refreshes the slot's cached ids from the instrument now in it; the owner
        calls it whenever it sets up a slot's parameters. */
    void LoadAllOptionalParametersIds (std::uint32_t slot);

    /** Cached ids: false (id untouched) for a bad entry or slot; otherwise id is
        the entry and the result tells whether the slot declares it. */
    bool GetOptionalParamId (OptionalParamIds::Optional which, std::uint32_t& id, std::uint32_t slot) const noexcept;
    bool GetReservedParamId (VSTParamIds::Reserved which, std::uint32_t& id, std::uint32_t slot) const noexcept;
    bool GetReservedParamId (InternalParamIds::Reserved which, std::uint32_t& id, std::uint32_t slot) const noexcept;

    /** The float value of an internal parameter; false, value untouched, when
        it holds no 4-byte value. Owners whose values are written on one thread
        and read on another answer from an atomic copy. */
    virtual bool GetInternalFloat (std::uint32_t paramId, float& value) const;

    /** The float value of any parameter; -1 for an internal one that is not a 4-byte value. */
    float GetFloatValue (std::uint32_t paramId) const;

    /** Slot-choice conversions: the items' processor values are InstrumentIds. */
    static float GetSlotChoiceValueFromInstrumentId (const ParameterDescriptor& descriptor,
                                                     JuceQuorvelLib::InstrumentId instrument);
    static JuceQuorvelLib::InstrumentId GetInstrumentIdFromSlotChoiceNormalizedValue (const ParameterDescriptor& descriptor,
                                                                                      float value);
    JuceQuorvelLib::InstrumentId GetInstrumentIdFromSlotChoiceNormalizedValue (float value) const;
    static JuceQuorvelLib::InstrumentId GetInstrumentIdFromSlotChoiceDiscreteValue (const ParameterDescriptor& descriptor,
                                                                                    std::uint32_t index);
    JuceQuorvelLib::InstrumentId GetInstrumentIdFromSlotChoiceDiscreteValue (std::uint32_t index) const;

    /** The "StateSynchronisation" value of a state; receivers compare it exactly. */
    float GetSynchroStateValue (ESynchroState state) const noexcept;

    /** The parameters of slots 1 and 2 a change of this slot-0 parameter is copied
        to (VST3 controller parameters, unless their slot's transfer switch is 0,
        and "Panic"). ids is cleared first; give it room for two entries. */
    void GetSlotParamIdToTransferParamChanged (std::uint32_t paramId, std::vector<std::uint32_t>& ids) const;

    /** The descriptor of a parameter id; the proxy's empty descriptor when out of range. */
    const ParameterDescriptor& GetDescriptor (std::uint32_t paramId) const { return mProxy.GetDescriptor (paramId); }

    InstrumentParamDescProxy& GetInstrumentParamDescProxy() noexcept { return mProxy; }
    const InstrumentParamDescProxy& GetInstrumentParamDescProxy() const noexcept { return mProxy; }

    /** Throws std::out_of_range for a bad or empty slot, as the proxy does. */
    InstrumentParamDesc& GetInstrumentParamDesc (std::uint32_t slot) { return mProxy.GetInstrumentParamDesc (slot); }
    const InstrumentParamDesc& GetInstrumentParamDesc (std::uint32_t slot) const
    {
        return mProxy.GetInstrumentParamDesc (slot);
    }

    /** The bytes of an internal parameter's value as a text of exactly that many
        bytes; false, value unchanged, when there is none. */
    bool GetInternalParamValue (std::uint32_t paramId, std::string& value) const;

    bool IsInitialised() const noexcept { return mInitialised; }

    /** Fills the default preset from the product's default preset file; true when one was read. */
    bool InitDefaultPreset();

    /** The product's default preset; empty until InitDefaultPreset() filled it. */
    const JuceQuorvelLib::PresetData& GetDefaultPreset() const noexcept { return mDefaultPreset; }

protected:
    /** The owner sets it in its initialise step and clears it in its terminate step. */
    void SetInitialised (bool initialised) noexcept { mInitialised = initialised; }

private:
    template <std::size_t N>
    using IdRows = std::array<std::array<std::uint32_t, N>, ParamIdSpace::kNbSlots>;

    template <std::size_t N>
    static bool readCache (const IdRows<N>& rows, std::uint32_t which, std::uint32_t& id, std::uint32_t slot) noexcept;

    /** The id of name in slot when the slot declares it, else kInvalidParamId. */
    std::uint32_t findIdInSlot (std::uint32_t slot, const std::string& name) const;

    bool mInitialised = false;
    IdRows<OptionalParamIds::kNbOptional> mOptionalIds;
    IdRows<VSTParamIds::kNbReserved> mVstReservedIds;
    IdRows<InternalParamIds::kNbReserved> mInternalReservedIds;
    InstrumentParamDescProxy mProxy;
    JuceQuorvelLib::PresetData mDefaultPreset;

    IParametersModifier (const IParametersModifier&) = delete;
    IParametersModifier& operator= (const IParametersModifier&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
