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
    if (found == mSlots.end())
    {
        logger().buildLog ("internal", eLogWarning, "this slot is not registered: ", name);
        return false;
    }
    out = found->second;
    return true;
}

void Slots::logDuplicate (const std::string& name)
{
    logger().buildLog ("internal", eLogWarning, "slot is registered for the second time : ", name);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
