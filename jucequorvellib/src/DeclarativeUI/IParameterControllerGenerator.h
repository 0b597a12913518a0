#pragma once

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IParameterController;

namespace DeclarativeUI
{
class SmartComponent;
class IViewControlled;

/** Hands out parameter controllers; the UI builder implements it. */
class IParameterControllerGenerator
{
public:
    virtual ~IParameterControllerGenerator() = default;

    /** A new controller of the parameter, owned by the caller. component and
        view are the widget it serves, or both null for a caller that only reads
        the parameter and deletes the controller after use. */
    virtual IParameterController* CreateParameterController (unsigned paramId, SmartComponent* component,
                                                             IViewControlled* view) const = 0;

    /** Writes what the generator knows about its parameters to the log. */
    virtual void LogParametersInfo (bool /*verbose*/) {}
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
