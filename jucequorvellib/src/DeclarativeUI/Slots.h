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
    functions are held by value; connecting copies them into the signal.

    The slots that every object of a class offers are described once per class
    (a SharedSlotTable) and made for an object only when a connection asks for
    one: an element that nobody connects to then costs no slot storage, which
    matters for UIs of many thousand elements. */
class Slots
{
public:
    /** A slot of every object of a class: its type and how to make the
        function for one object (the std::function<F> inside a boost::any). */
    struct SSharedSlot
    {
        FunctionType type = e_void_void;
        boost::any (*make) (Slots& owner) = nullptr;
    };
    using SharedSlotTable = std::map<std::string, SSharedSlot>;

    Slots() = default;
    virtual ~Slots() = default;

    /** Registers a slot; a second registration of a name keeps the first and
        logs a warning. The caller passes the FunctionType that matches F. */
    template <class F>
    void RegisterSlot (std::string name, FunctionType type, std::function<F> function)
    {
        if (IsExisting (name))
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
    bool IsExisting (const std::string& name) const
    {
        return IsNamedEntry (mSlots, mSharedSlots, name);
    }

    /** Copies the entry of a registered slot; an unknown name logs and answers false. */
    bool GetSlot (const std::string& name, SignalInfo& out) const;

protected:
    /** Offers the slots of the table, which must outlive this object (a
        static of the class); they count as registered before any other. */
    void UseSharedSlots (const SharedSlotTable& table) { mSharedSlots = &table; }

private:
    static void logDuplicate (const std::string& name);

    std::map<std::string, SignalInfo> mSlots;
    const SharedSlotTable* mSharedSlots = nullptr;

    Slots (const Slots&) = delete;
    Slots& operator= (const Slots&) = delete;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
