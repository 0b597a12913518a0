#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;

/** The bridge between presets and the parameter model: moves values between a
    PresetData (stored by parameter name) and the parameters of one slot (known
    by global id), one parameter at a time. The preset manager owns one; the
    plug-in implements the per-parameter operations over its parameter model,
    and the whole-preset and per-part operations here are built on them.
    Message thread only; two transfers through one wrapper must not overlap. */
class IPresetParamWrapper
{
public:
    /** manager: the manager that owns this wrapper (not owned). */
    explicit IPresetParamWrapper (IPresetManager* manager) noexcept;
    virtual ~IPresetParamWrapper();

    /** Selects which parameters the next transfers cover; nothing in the interface. */
    virtual void ResetFlags() {}
    virtual void UpdateFlagsToLoadState() {}
    virtual void UpdateFlagsToLoadPreset() {}
    virtual void UpdateFlagsToSaveInPreset() {}

    /** Sets one parameter from data. */
    virtual void CopyValue_PresetToParam (const PresetData& data, std::uint32_t paramId) = 0;

    /** Stores one parameter's value into data; the wrapper itself does not change. */
    virtual void CopyValue_ParamToPreset (PresetData& data, std::uint32_t paramId) const = 0;

    /** The name under which the parameter is stored (without slot prefix). */
    virtual std::string GetParamName (std::uint32_t paramId) const = 0;

    /** The part of an engine multi the parameter belongs to; -1 for none. */
    virtual std::int32_t GetParamSingleId (std::uint32_t paramId) const = 0;

    /** The parameters a transfer of the slot covers (0 = every occupied slot). */
    virtual std::vector<std::uint32_t> GetParamList (std::uint32_t slot) const = 0;

    //==============================================================================
    /** GetParamList(slot) keeping, in order, the parameters of part single. */
    std::vector<std::uint32_t> FilterParamsAssignedToSingle (std::uint32_t single, std::uint32_t slot) const;

    /** Sets every parameter of the slot from data; a product Single always goes
        through slot 0. Always true. */
    bool LoadAllParametersFromPreset (const PresetData& data, std::uint32_t slot);

    /** A copy of the manager's current preset with every parameter of the slot written into it. */
    PresetData LoadAllParametersIntoPreset (std::uint32_t slot) const;

    /** An empty preset holding the values of part singleId of the slot. */
    PresetData CreatePresetDataFromModelForASingle (std::uint32_t singleId, std::uint32_t slot) const;

    /** Gives part to of the slot the sound of part from. Always true. */
    bool CopyDataInModelFromOneChildToAnotherChild (std::uint32_t from, std::uint32_t to, std::uint32_t slot);

    /** Loads part from (0xFFFFFFFF: the file is a single) of the catalogue's file
        for id into part to of the slot; values the file lacks take their defaults.
        False, nothing set, when the catalogue has no readable file for id. */
    bool LoadSingleFromFileIntoModel (const PresetDataId& id, std::uint32_t from, std::uint32_t to,
                                      std::uint32_t slot);

protected:
    IPresetManager* const mManager;

private:
    /** Reads the catalogue's file of id into data; false, data as it was, when there is none. */
    bool readPresetOfCatalogue (const PresetDataId& id, PresetData& data) const;

    IPresetParamWrapper (const IPresetParamWrapper&) = delete;
    IPresetParamWrapper& operator= (const IPresetParamWrapper&) = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
