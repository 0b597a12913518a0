#pragma once

#include "Params/ControllerId.h"
#include "Params/IParametersModifier.h"
#include "PresetManager/IPresetParamWrapper.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
class PresetManager;

/** Moves values between presets and the plug-in's parameter model: a parameter
    of slot 0 is stored under its name, one of slot n under "_Slot<n>_" and its
    name; floats go to the preset's float values, data blocks to its data values.
    Which parameters take part is chosen by a flag set compared with each
    descriptor's persistence flags. Used on one thread at a time. */
class PresetParamWrapper : public JuceQuorvelLib::IPresetParamWrapper
{
public:
    /** Bits of mParamFlags that select parameters; the rest of the word stays 0. */
    static constexpr std::uint64_t kParamFlagsMask = 0x3FF;

    PresetParamWrapper (IParametersModifier& modifier, PresetManager* manager);
    ~PresetParamWrapper() override;

    /** No parameter takes part. */
    void ResetFlags() override;

    /** Parameters saved in states, set with origin kControllerIdState. */
    void UpdateFlagsToLoadState() override;

    /** Parameters saved in presets, set with origin kControllerIdPreset. */
    void UpdateFlagsToLoadPreset() override;
    void UpdateFlagsToSaveInPreset() override;

    void CopyValue_PresetToParam (const JuceQuorvelLib::PresetData& data, std::uint32_t paramId) override;
    void CopyValue_ParamToPreset (JuceQuorvelLib::PresetData& data, std::uint32_t paramId) const override;
    std::string GetParamName (std::uint32_t paramId) const override;
    std::int32_t GetParamSingleId (std::uint32_t paramId) const override;

    /** Slot n alone, or for 0 each occupied slot of 0, 1, 2; internal parameters
        first, then VST ones, in index order; only those having every flag bit. */
    std::vector<std::uint32_t> GetParamList (std::uint32_t slot) const override;

    /** Descriptor flag bits a parameter must all have to take part. The edit
        controller and the audio processor write the whole word before a state
        transfer; the origin is not touched then. */
    std::uint64_t mParamFlags = 0;

    /** The origin passed with every value set. A fresh wrapper sets values as
        coming from a state, which is what the audio processor uses it for. */
    ControllerId mControllerId = kControllerIdState;

private:
    /** The key of a parameter in presets; false when its slot cannot be decoded. */
    bool getStorageKey (std::uint32_t paramId, std::string& key) const;

    /** Sets a float, through the VST or the internal path as the id says. */
    void setFloat (std::uint32_t paramId, float value);
    void setDefault (std::uint32_t paramId, const ParameterDescriptor& descriptor);

    void setFlags (std::uint64_t flags) noexcept { mParamFlags = (mParamFlags & ~kParamFlagsMask) | flags; }

    IParametersModifier& mModifier;

    PresetParamWrapper (const PresetParamWrapper&) = delete;
    PresetParamWrapper& operator= (const PresetParamWrapper&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
