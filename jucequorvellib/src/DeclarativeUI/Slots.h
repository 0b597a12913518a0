#pragma once

#include "DeclarativeUI/SignalInfo.h"

#include <map>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** The named functions an element offers to be called by signals. Slot
    functions are held by value; connecting copies them into the signal. */
class Slots
{
public:
    Slots() = default;
    virtual ~Slots() = default;

    /** Registers a slot; a second registration of a name keeps the first and
        logs a warning. The caller passes the FunctionType that matches F. */
    template <class F>
    void RegisterSlot (std::string name, FunctionType type, std::function<F> function)
    {
        if (mSlots.count (name) != 0)
        {
            logDuplicate (name);
            return;
        }
        mSlots.emplace (name, SignalInfo{name, type, boost::any (std::move (function))});
    }

    /** The same, with the FunctionType taken from F. */
    template <class F>
    void RegisterSlot (std::string name, std::function<F> function)
    {
        RegisterSlot<F> (std::move (name), FunctionTypeOf<F>::value, std::move (function));
    }

    /** Whether a slot of that name is registered. */
    bool IsExisting (const std::string& name) const { return mSlots.count (name) != 0; }

    /** Copies the entry of a registered slot; an unknown name logs and answers false. */
    bool GetSlot (const std::string& name, SignalInfo& out) const;

private:
    static void logDuplicate (const std::string& name);

    std::map<std::string, SignalInfo> mSlots;

    Slots (const Slots&) = delete;
    Slots& operator= (const Slots&) = delete;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
