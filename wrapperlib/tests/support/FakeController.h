#pragma once

#include "Params/BaseParameter.h"
#include "Params/IControllerServices.h"
#include "Params/IParamManager.h"
#include "Params/IParametersModifier.h"
#include "Params/Preferences.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace TestSupport
{
/** A stand-in for the edit controller: a parameter model over a description
    store of the test's own, one parameter object per parameter of each slot
    that holds an instrument, and records of what was asked of it (restarts,
    edit gestures, internal sets). The rules it follows for display names,
    edits and registration are those of the real controller, and its values
    are read, checked and stored by the same code (Params/ParamValueChecks.h). */
class FakeController : public WrapperLib::IParametersModifier
    , public WrapperLib::IParamManager
    , public WrapperLib::IControllerServices
{
public:
    explicit FakeController (WrapperLib::InstrumentParamDescArray& store);
    ~FakeController() override;

    /** Shows instrument index in slot (-1 empties it; slot 0 is always 0), then
        rebuilds the slot's parameter objects and cached ids. */
    void SetSlotInstrument (std::uint32_t slot, std::int32_t index);

    /** Rebuilds the parameter objects of a slot from its description. */
    void CreateAllParameters (std::uint32_t slot);

    /** The parameter object of an id, or null. */
    WrapperLib::BaseParameter* FindParameter (std::uint32_t paramId) const;

    // IParametersModifier
    float GetVstParameterValue (std::uint32_t paramId) const override;
    void SetVstValue (std::uint32_t paramId, float value, WrapperLib::ControllerId origin) override;
    void GetInternalParamDataAndSize (std::uint32_t paramId, std::uint32_t& size, const void*& data) const override;
    bool SetInternalValue (std::uint32_t paramId, std::uint32_t size, const void* data,
                           WrapperLib::ControllerId origin) override;

    // IControllerServices (GetParamInterface, SetParamDisplayName and
    // SetParamResetValue serve IParamManager too)
    WrapperLib::IParametersModifier& GetParametersModifier() override { return *this; }
    WrapperLib::ParamInterface* GetParamInterface (std::uint32_t paramId) const override;
    void SetParamDisplayName (std::uint32_t paramId, const std::string& name) override;
    void SetParamResetValue (std::uint32_t paramId, float value) override;
    bool RestartComponent (std::int32_t flags) override;
    bool GetPrefGuiValue (const std::string& name, float& value) const override;
    void SetPrefGuiValue (const std::string& name, float value) override;

    // IParamManager
    WrapperLib::IMidiAssignmentManager* GetMidiAssignmentManager() override { return nullptr; }
    void SetLastSelectedParameterId (std::uint32_t, bool, void*) override {}
    void SetParamEditionStart (WrapperLib::ControllerId origin, std::uint32_t paramId) override;
    void SetParamEditionEnd (WrapperLib::ControllerId origin, std::uint32_t paramId) override;
    bool SetParamFromX (WrapperLib::ControllerId origin, std::uint32_t paramId,
                        const WrapperLib::ParamValue& value) override;
    WrapperLib::ControllerId RegisterControllerAndGetId (std::uint32_t paramId,
                                                         WrapperLib::GuiParamController* controller) override;
    void UnregisterController (std::uint32_t paramId, WrapperLib::GuiParamController* controller) override;
    WrapperLib::ParamInterface* GetParamInterfaceForOptionalParamId (WrapperLib::OptionalParamIds::Optional which) const override;
    WrapperLib::ParamInterface* GetParamInterfaceForReservedParamId (WrapperLib::InternalParamIds::Reserved which) const override;
    WrapperLib::ParamInterface* GetParamInterfaceForReservedParamId (WrapperLib::VSTParamIds::Reserved which) const override;

    /** Whether the host has given a component handler and the controller is ready:
        only then are title changes reported. Both true by default. */
    bool mHasComponentHandler = true;
    bool mReady = true;

    /** What was asked of the fake, in call order. */
    std::vector<std::int32_t> mRestartFlags;
    std::vector<std::pair<std::uint32_t, bool>> mEditGestures; ///< (id, true = start)

    WrapperLib::Preferences mPreferences;

private:
    struct ParameterDeleter
    {
        void operator() (WrapperLib::BaseParameter* parameter) const;
    };

    using ParameterPtr = std::unique_ptr<WrapperLib::BaseParameter, ParameterDeleter>;

    void removeSlotParameters (std::uint32_t slot);
    WrapperLib::ParamInterface* findCached (bool found, std::uint32_t id) const;

    std::map<std::uint32_t, ParameterPtr> mParameters;
    std::uint32_t mNextControllerId = WrapperLib::kFirstGuiControllerId;
};

} // namespace TestSupport
} // namespace Quorvel
