#include "DeclarativeUI/Slots.h"

#include "CLog.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
bool Slots::GetSlot (const std::string& name, SignalInfo& out) const
{
    const auto found = mSlots.find (name);
    if (found != mSlots.end())
    {
        out = found->second;
        return true;
    }
    if (mSharedSlots != nullptr)
        if (const auto shared = mSharedSlots->find (name); shared != mSharedSlots->end())
        {
            // The function calls into this object, as a stored slot would: the
            // lookup is const, the slot is not.
            out = SignalInfo{name, shared->second.type, shared->second.make (const_cast<Slots&> (*this))};
            return true;
        }
    logger().buildLog ("internal", eLogWarning, "this slot is not registered: ", name);
    return false;
}

void Slots::logDuplicate (const std::string& name)
{
    logger().buildLog ("internal", eLogWarning, "slot is registered for the second time : ", name);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
