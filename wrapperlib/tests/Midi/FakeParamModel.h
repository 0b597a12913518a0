#pragma once

#include "Params/IParamManager.h"
#include "Params/InternalParam.h"
#include "Params/ParamValue.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Quorvel::WrapperLib::Testing
{
/** The edit controller's parameter manager reduced to what the hardware feedback
    uses: real parameter objects found by id (and by name for the description
    loader). Everything else answers neutrally. */
class FakeParamManager : public IParamManager
{
public:
    /** Adds a parameter holding value; its title is also its name. */
    InternalParam& add (std::uint32_t id, const std::string& title, const ParamValue& value = ParamValue (0.0f))
    {
        auto parameter = std::make_unique<InternalParam> (id, title, false, std::vector<std::string>{}, "", 0.0f);
        parameter->SetValue (value, kControllerIdPlugIn);
        auto& reference = *parameter;
        mParameters[id] = std::move (parameter);
        mIdsByName[title] = id;
        return reference;
    }

    InternalParam& at (std::uint32_t id) { return *mParameters.at (id); }

    /** The lookup the edit controller hands to the loader: 0xFFFFFFFF for an unknown name. */
    std::function<std::uint32_t (const std::string&)> nameLookup() const
    {
        return [this] (const std::string& name)
        {
            const auto found = mIdsByName.find (name);
            return found != mIdsByName.end() ? found->second : 0xFFFFFFFFu;
        };
    }

    ParamInterface* GetParamInterface (std::uint32_t paramId) const override
    {
        const auto found = mParameters.find (paramId);
        if (found == mParameters.end())
            throw std::out_of_range ("ParamInterface " + std::to_string (paramId) + " not found");
        return found->second.get();
    }

    IMidiAssignmentManager* GetMidiAssignmentManager() override { return nullptr; }
    void SetLastSelectedParameterId (std::uint32_t, bool, void*) override {}
    void SetParamEditionStart (ControllerId, std::uint32_t) override {}
    void SetParamEditionEnd (ControllerId, std::uint32_t) override {}

    bool SetParamFromX (ControllerId origin, std::uint32_t paramId, const ParamValue& value) override
    {
        mParameters.at (paramId)->SetValue (value, origin);
        return true;
    }

    ControllerId RegisterControllerAndGetId (std::uint32_t, GuiParamController*) override
    {
        return kFirstGuiControllerId;
    }
    void UnregisterController (std::uint32_t, GuiParamController*) override {}
    ParamInterface* GetParamInterfaceForOptionalParamId (OptionalParamIds::Optional) const override { return nullptr; }
    ParamInterface* GetParamInterfaceForReservedParamId (InternalParamIds::Reserved) const override { return nullptr; }
    ParamInterface* GetParamInterfaceForReservedParamId (VSTParamIds::Reserved) const override { return nullptr; }

private:
    std::map<std::uint32_t, std::unique_ptr<InternalParam>> mParameters;
    std::map<std::string, std::uint32_t> mIdsByName;
};

} // namespace Quorvel::WrapperLib::Testing
