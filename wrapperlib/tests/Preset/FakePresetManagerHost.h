#pragma once

#include "Preset/IPresetManagerHost.h"
#include "support/FakeController.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace TestSupport
{
/** The edit controller as the preset manager sees it: the fake controller's
    parameter model, with records of the posted changes, slot changes and panel
    builds. A slot change shows the instrument (its description is the store's
    entry of that InstrumentId) and rebuilds the slot's parameters, as the real
    controller does before the processor loads the engine. */
class FakePresetManagerHost : public FakeController
    , public WrapperLib::IPresetManagerHost
{
public:
    struct Posted
    {
        ParamMessageType type;
        WrapperLib::ControllerId origin;
        std::uint32_t paramId;
        float value;
    };

    using FakeController::FakeController;

    bool SetInternalValue (std::uint32_t paramId, std::uint32_t size, const void* data,
                           WrapperLib::ControllerId origin) override;
    void postMessage (ParamMessageType type, WrapperLib::ControllerId origin, std::uint32_t paramId,
                      const WrapperLib::ParamValue& value) override;
    void NotifySlotChanged (std::uint32_t slot, JuceQuorvelLib::InstrumentId instrument) override;
    void LoadGuiOnSlot (std::uint32_t slot) override { mGuiSlots.push_back (slot); }
    bool RestartComponent (std::int32_t flags) override { return FakeController::RestartComponent (flags); }
    bool GetPrefGuiValue (const std::string& name, float& value) const override
    {
        return FakeController::GetPrefGuiValue (name, value);
    }
    void SetPrefGuiValue (const std::string& name, float value) override
    {
        FakeController::SetPrefGuiValue (name, value);
    }

    /** The posted values of one parameter, in order. */
    std::vector<float> PostedValues (std::uint32_t paramId) const;

    /** The float value of a parameter object (-1 when there is none). */
    float Value (std::uint32_t paramId) const;

    std::vector<Posted> mPosted;
    std::vector<std::pair<std::uint32_t, JuceQuorvelLib::InstrumentId>> mSlotChanges;
    std::vector<std::uint32_t> mGuiSlots;
};

/** The audio processor's side of the preload handshake: while "EngineLoading"
    is not 0 it counts its own ticks and sets it back to 0 after a few, as the
    processor does once the engines are in. Never answers when ticks is negative. */
class FakeEngineProcessor : public juce::Timer
{
public:
    FakeEngineProcessor (FakePresetManagerHost& host, int ticksBeforeReady, int tickMs = 5);
    ~FakeEngineProcessor() override;

    void timerCallback() override;

    int mAnswers = 0;

private:
    FakePresetManagerHost& mHost;
    const int mTicksBeforeReady;
    int mTicks = 0;
};

} // namespace TestSupport
} // namespace Quorvel
