#pragma once

#include "Params/IParametersModifier.h"
#include "Preset/IPresetManagerHost.h"
#include "PresetManager/IPresetManager.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** The plug-in's preset manager. On top of the preset model's manager it runs
    the engine preload handshake (the internal parameter "EngineLoading", which
    the audio processor sets back to 0 once the engines of a preset are in),
    raises the loading parameters around every load, keeps "PresetMode" and
    "BuildNumber" up to date and knows the sound-design mode.

    Every parameter change goes through the edit controller; the audio
    processor's short-lived managers have none and skip all of it.
    Message thread only. */
class PresetManager : public JuceQuorvelLib::IPresetManager
{
public:
    /** The value "BuildNumber" is given before every save (single-precision 0x3A51B717). */
    static constexpr float kBuildNumberValue = 0.0008f;

    /** The marker file, found through the resource folders, that turns on sound-design mode. */
    static const std::string kSoundDesignModeFile;

    /** controller: the edit controller, or null in the audio processor. */
    PresetManager (IParametersModifier& modifier, IPresetManagerHost* controller);
    ~PresetManager() override;

    bool IsSoundDesignModeActive() const override { return mSoundDesignMode; }
    bool IsLoadingPreset() const override { return mLoadingPreset; }

    /** Stores the flag and raises or lowers "VST_PresetLoading" and the "PresetLoading"
        parameters of slot 0 and of the slots concerned (0: slots 1 and 2). */
    void SetLoadingPreset (bool loading, std::uint32_t slot) override;

    /** Sets "PresetMode" of the slot from the mode of the preset (slot 0) or of child slot - 1. */
    void SetPresetMode (std::uint32_t slot) override;

    /** For an instrument of the product, the version its description gives. */
    std::string GetInstrumentVersion (JuceQuorvelLib::InstrumentId id) override;

    void SetCurrentPreset (const JuceQuorvelLib::PresetData& data, std::uint32_t slot) override;

    /** True when the engines are ready for data; the first call of a new
        preload posts "EngineLoading" and tells the controller the slots' instruments. */
    bool PreLoad (const JuceQuorvelLib::PresetData& data, std::uint32_t slot) override;

    bool Load (const JuceQuorvelLib::PresetData& data, std::uint32_t slot) override;

    /** Saves without product ids and texts, after stamping "BuildNumber". */
    bool Save (const JuceQuorvelLib::PresetData& data, std::uint32_t slot) override;

    void ConvertSingleToMultiUsingSlots() override;

    /** Also builds the instrument panel of the slot. */
    void SetSlotEdited (std::uint32_t slot) override;

    void ConvertCurrentEditedPresetFromSingleToMulti (bool copyValues) override;

    bool GetPrefGuiValue (const std::string& name, float& value) const override;
    void SetPrefGuiValue (const std::string& name, float value) override;

    /** Forgets a running preload and sets "EngineLoading" to 0 at once. */
    virtual void ResetEngineLoadingParameter();

    /** Empties a slot of a current preset that has a name and a pack. */
    virtual void ResetSlot (std::uint32_t slot);

    /** Whether a preload was asked for and not yet confirmed. */
    virtual bool IsLoadingEngine() const { return mLoadingEngine; }

    /** The preset whose engines are being loaded. */
    void SetPresetToLoad (const JuceQuorvelLib::PresetData& data) { mPresetToLoad = data; }
    const JuceQuorvelLib::PresetData& GetPresetToLoad() const noexcept { return mPresetToLoad; }

    /** Takes data's children and groups into the current preset; values and identity stay. */
    void PushOnCurrentState (const JuceQuorvelLib::PresetData& data);

private:
    /** Posts a float through the controller as an edit (type 1). */
    void postFloat (std::uint32_t paramId, float value, ControllerId origin);

    /** The id of "EngineLoading" in slot 0, when declared. */
    bool getEngineLoadingId (std::uint32_t& id) const;

    /** Whether the preset to load carries the instruments data asks for in the slot. */
    bool hasSameInstrumentsAsPresetToLoad (const JuceQuorvelLib::PresetData& data, std::uint32_t slot) const;

    void startPreload (const JuceQuorvelLib::PresetData& data, std::uint32_t slot, std::uint32_t engineLoadingId);

    IParametersModifier& mModifier;
    IPresetManagerHost* const mController;
    bool mSoundDesignMode = false;
    bool mLoadingPreset = false;
    bool mLoadingEngine = false;
    JuceQuorvelLib::PresetData mPresetToLoad;

    PresetManager (const PresetManager&) = delete;
    PresetManager& operator= (const PresetManager&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
