#pragma once

#include "Params/ParamMappingMgr.h"
#include "support/FakeController.h"

namespace Quorvel
{
namespace TestSupport
{
/** The edit controller's part in propagation: every stored change of a mappable
    parameter is handed to the mapping manager, as the real controller does. */
class MappingController : public FakeController
{
public:
    using FakeController::FakeController;

    bool SetParamFromX (WrapperLib::ControllerId origin, std::uint32_t paramId,
                        const WrapperLib::ParamValue& value) override
    {
        const bool stored = FakeController::SetParamFromX (origin, paramId, value);
        if (stored && mManager != nullptr && GetDescriptor (paramId).mMappable)
            mManager->ApplyMappableParamValue (paramId, value, origin);
        return stored;
    }

    WrapperLib::ParamMappingMgr* mManager = nullptr;
};

} // namespace TestSupport
} // namespace Quorvel
