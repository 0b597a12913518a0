/*
 * Stands in for the parameter model, the concrete manager and a listener, so that manager code
 * runs without a real plug-in. The manager creates the fake wrapper, hands its ownership to the
 * base class and keeps a plain pointer through which tests set and read parameters. Calls are
 * written down as short strings in call order, so a test can compare whole sequences. Some
 * overrides only record, while Load and SetSlotEdited record and then run the base class.
 */
#pragma once

#include "PresetManager/IPresetManager.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A parameter model of a few float parameters behind the wrapper interface.
    An id's slot is id / 60000, its key the stored name (slot prefix included).
    GetParamList(0) lists every parameter, GetParamList(n) those of slot n. */
class FakePresetParamWrapper : public IPresetParamWrapper
{
public:
    // The key is the name under which a preset stores the value. singleId counts parts from 0, so
    // Voice1 has 0, and -1 marks a parameter without a part.
    struct Param
    {
        std::string key;
        std::int32_t singleId = -1;
        float value = 0.0f;
        float defaultValue = 0.0f;
    };

    using IPresetParamWrapper::IPresetParamWrapper;

    void Add (std::uint32_t id, const std::string& key, std::int32_t singleId = -1, float defaultValue = 0.0f)
    {
        // The value starts at the default, and adding an id again replaces the whole parameter.
        params[id] = {key, singleId, defaultValue, defaultValue};
    }

    // An unknown id throws instead of adding an empty parameter, as params[id] would do.
    float Value (std::uint32_t id) const { return params.at (id).value; }

    void UpdateFlagsToLoadPreset() override { calls.push_back ("LoadPreset"); }
    void UpdateFlagsToSaveInPreset() override { calls.push_back ("SaveInPreset"); }

    void CopyValue_PresetToParam (const PresetData& data, std::uint32_t paramId) override
    {
        auto& param = params.at (paramId);
        const auto found = data.floatValues.find (param.key);
        // A key missing from the preset resets the parameter to its default and does not keep the
        // old value: with default 0.5 and value 0.1 it becomes 0.5.
        param.value = found != data.floatValues.end() ? found->second : param.defaultValue;
        ++setCount;
    }

    void CopyValue_ParamToPreset (PresetData& data, std::uint32_t paramId) const override
    {
        const auto& param = params.at (paramId);
        data.floatValues[param.key] = param.value;
    }

    std::string GetParamName (std::uint32_t paramId) const override { return params.at (paramId).key; }

    std::int32_t GetParamSingleId (std::uint32_t paramId) const override { return params.at (paramId).singleId; }

    std::vector<std::uint32_t> GetParamList (std::uint32_t slot) const override
    {
        std::vector<std::uint32_t> list;
        // The map is sorted, so ids come in ascending order. The division drops the remainder:
        // 120004 / 60000 is 2.
        for (const auto& [id, param] : params)
            if (slot == 0 || id / 60000 == slot)
                list.push_back (id);
        return list;
    }

    std::map<std::uint32_t, Param> params;
    std::vector<std::string> calls;
    int setCount = 0;
};

/** A manager with the fake wrapper, recording its hooks in call order. */
class TestPresetManager : public IPresetManager
{
public:
    TestPresetManager()
    {
        auto owned = std::make_unique<FakePresetParamWrapper> (this);
        // Taken before the move, which leaves owned empty; the object itself stays put.
        wrapper = owned.get();
        mPresetParamWrapper = std::move (owned);
    }

    void SetLoadingPreset (bool loading, std::uint32_t slot) override
    {
        // Only records, as "loading+2" or "loading-2"; the base class is not called.
        hooks.push_back (std::string (loading ? "loading+" : "loading-") + std::to_string (slot));
    }

    void SetPresetMode (std::uint32_t slot) override { hooks.push_back ("mode" + std::to_string (slot)); }

    bool PreLoad (const PresetData& data, std::uint32_t slot) override
    {
        // Counted before the comparison: with preloadAnswersAfter 2, calls 1 and 2 answer false
        // and call 3 answers true.
        ++preloadCalls;
        preloadSlots.push_back (slot);
        juce::ignoreUnused (data);
        return preloadAnswersAfter >= 0 && preloadCalls > preloadAnswersAfter;
    }

    bool Load (const PresetData& data, std::uint32_t slot) override
    {
        // Recorded ahead of the base call, so a load that fails there still leaves its data and
        // slot to inspect.
        ++loadCalls;
        loaded = data;
        loadedSlot = slot;
        return IPresetManager::Load (data, slot);
    }

    void SetSlotEdited (std::uint32_t slot) override
    {
        hooks.push_back ("edited" + std::to_string (slot));
        IPresetManager::SetSlotEdited (slot);
    }

    /** Removes the wrapper, to check the operations that need one. */
    void DropWrapper()
    {
        mPresetParamWrapper.reset();
        // Cleared together with the owner, or it would point to the deleted wrapper.
        wrapper = nullptr;
    }

    FakePresetParamWrapper* wrapper = nullptr;
    std::vector<std::string> hooks;
    int preloadCalls = 0;
    int preloadAnswersAfter = 0; ///< PreLoad answers true from call n + 1 on; -1 never
    std::vector<std::uint32_t> preloadSlots;
    int loadCalls = 0;
    PresetData loaded;
    // Starts at 99 so that a load into slot 0 can be told from no load at all.
    std::uint32_t loadedSlot = 99;
};

/** Records what the manager tells it. */
class RecordingListener : public IPresetManager::IListener
{
public:
    void PresetManagerChanged() override { events.push_back ("manager"); }
    void PresetCurrentChanged() override { events.push_back ("current"); }
    void PresetModified (const PresetDataId& id, bool flag) override
    {
        events.push_back ("modified:" + id.name + (flag ? ":1" : ":0"));
        // Filled by this callback alone, so its indices follow the modified events, not the whole
        // of events.
        onMessageThread.push_back (juce::MessageManager::getInstance()->isThisTheMessageThread());
    }

    std::vector<std::string> events;
    std::vector<bool> onMessageThread;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
