#pragma once

#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** A parameter object of the edit controller: its value, title, unit, items,
    reset value and the listeners told of every change with its origin.
    Used on the message thread; owned by the controller. */
class BaseParameter : public ParamInterface
{
public:
    BaseParameter (const std::uint32_t& paramId, const std::string& title, bool discrete,
                   const std::vector<std::string>& itemNames, const std::string& unit, float resetValue);
    ~BaseParameter() override;

    void AddListener (IParamListener* listener) override;
    bool RemoveListener (IParamListener* listener) override;
    const ParamValue& GetParamValue() const override = 0;
    const std::string& GetTitle() const override { return mTitle; }
    std::uint32_t GetParamId() const override { return mParamId; }
    float GetResetValue() const override { return mResetValue; }
    void Notify (ControllerId origin) override;
    void AddController (GuiParamController* controller) override;
    void RemoveController (GuiParamController* controller) override;
    void SetValueSpecialized (const ParamValue& value, ControllerId origin) override = 0;
    void SetTitle (const std::string& title) override { mTitle = title; }
    void SetResetValue (float value) override { mResetValue = value; }
    void NotifyFakeValue (const ParamValue& value, ControllerId origin) override;

    /** Stores value, lets the concrete parameter apply it, then tells every listener. */
    void SetValue (const ParamValue& value, ControllerId origin);

    const std::string& GetMeasurementUnit() const { return mUnit; }

    bool IsDiscrete() const noexcept { return mDiscrete; }
    const std::vector<std::string>& GetItemNames() const noexcept { return mItemNames; }

protected:
    /** Tells each listener value; the list is re-read at every step, so listeners
        may add or remove themselves during the pass. */
    void notifyListeners (const ParamValue& value, ControllerId origin);

    std::uint32_t mParamId;
    std::string mTitle;
    bool mDiscrete;
    std::vector<IParamListener*> mListeners;
    std::vector<std::string> mItemNames;
    std::string mUnit;
    ParamValue mValue;
    float mResetValue;

private:
    BaseParameter (const BaseParameter&) = delete;
    BaseParameter& operator= (const BaseParameter&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
