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
    // A shared entry makes a function that calls into this object, as a
    // stored slot would: the lookup is const, the slot is not.
    if (FindNamedEntry (mSlots, mSharedSlots, &SSharedSlot::make, const_cast<Slots&> (*this), name, out))
        return true;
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
