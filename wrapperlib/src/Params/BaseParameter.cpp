/*
 * Holds one parameter's data and spreads its changes to listeners. SetValue stores, runs the
 * specialised handling and notifies, in that order, while NotifyFakeValue reaches the same
 * listeners without storing anything. Listeners are kept as plain pointers, so each must be
 * removed before it is destroyed.
 */
#include "Params/BaseParameter.h"

#include "CLog.h"
#include "Params/GuiParamController.h"

#include <algorithm>

namespace Quorvel
{
namespace WrapperLib
{
BaseParameter::BaseParameter (const std::uint32_t& paramId, const std::string& title, bool discrete,
                              const std::vector<std::string>& itemNames, const std::string& unit, float resetValue)
    : mParamId (paramId)
    , mTitle (title)
    , mDiscrete (discrete)
    , mItemNames (itemNames)
    , mUnit (unit)
    , mResetValue (resetValue)
{
}

BaseParameter::~BaseParameter() = default;

void BaseParameter::AddListener (IParamListener* listener)
{
    mListeners.push_back (listener);
}

bool BaseParameter::RemoveListener (IParamListener* listener)
{
    // Takes out the first match only, so a listener added twice needs two removals.
    const auto found = std::find (mListeners.begin(), mListeners.end(), listener);
    if (found == mListeners.end())
    {
        logger().buildLog ("internal", eLogWarning, "could not find listener to remove ",
                           "BaseParameter", ":", 104, " [ ", "RemoveListener", " ] ");
        return false;
    }

    mListeners.erase (found);
    return true;
}

void BaseParameter::Notify (ControllerId origin)
{
    // Passes on what the concrete parameter's GetParamValue returns, which need not be mValue.
    notifyListeners (GetParamValue(), origin);
}

void BaseParameter::NotifyFakeValue (const ParamValue& value, ControllerId origin)
{
    notifyListeners (value, origin);
}

void BaseParameter::notifyListeners (const ParamValue& value, ControllerId origin)
{
    // An index stays usable when a callback's AddListener reallocates the vector; an iterator
    // would not.
    for (std::size_t i = 0; i < mListeners.size(); ++i)
        mListeners[i]->ParamChangedNotification (mParamId, value, origin);
}

void BaseParameter::AddController (GuiParamController* controller)
{
    AddListener (controller);
}

void BaseParameter::RemoveController (GuiParamController* controller)
{
    // The result is dropped, so an unknown controller leaves only the warning in the log.
    RemoveListener (controller);
}

void BaseParameter::SetValue (const ParamValue& value, ControllerId origin)
{
    mValue = value;
    SetValueSpecialized (value, origin);
    Notify (origin);
}

} // namespace WrapperLib
} // namespace Quorvel
