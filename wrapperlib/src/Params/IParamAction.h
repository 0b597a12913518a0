#pragma once

#include "Params/IParamListener.h"

namespace Quorvel
{
namespace WrapperLib
{
/** A behaviour that a description attaches to a slot's parameters (a parameter
    info modifier, for example). The controller owns the slot's actions and
    deletes them when it rebuilds the slot. */
class IParamAction : public IParamListener
{
public:
    ~IParamAction() override = default;
};

} // namespace WrapperLib
} // namespace Quorvel
