/*
 * Builds a dispatcher from its XML element and routes the calls that reach its slots to the slots
 * of its targets. Create reads the attributes, resolves each target and ends with
 * CheckAndRecordSlots, which looks the mode up, checks table and targets against it and registers
 * lambdas as the dispatcher's own slots. Such a lambda enters a routing method, which picks from
 * mChildren and goes through call to the std::function copied there during the check. Errors in
 * the element throw while building; a bad index or a missing target during a call is logged and
 * the call dropped.
 */
#include "DeclarativeUI/SignalDispatcher.h"

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "DeclarativeUI/SmartComponent.h"

#include "CException.h"
#include "CLog.h"
#include "stlutils.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string SignalDispatcher::sTagNode = "signal_dispatcher";
const std::string SignalDispatcher::sTargetTagNode = "target";
const std::string SignalDispatcher::sTagAttribute_SlotTransfered = "slot_transfered";
const std::string SignalDispatcher::sTagAttribute_NbGeneratedSlots = "nb-generated-slots";
const std::string SignalDispatcher::sTagAttribute_Arguments = "arguments";
// The slot strings serve twice: as the mode text that findMode matches and as the name, or name
// prefix, of the slot the dispatcher registers. A changed value therefore breaks both the mode and
// the connections written with it.
const std::string SignalDispatcher::sSlot_TransfertVoidToChildren = "TransfertVoidToChildren";
const std::string SignalDispatcher::sSlot_TransfertIntToChildren = "TransfertIntToChildren";
const std::string SignalDispatcher::sSlot_TransfertStringToChildren = "TransfertStringToChildren";
const std::string SignalDispatcher::sSlot_SignalAllVoid = "SignalAllVoid";
const std::string SignalDispatcher::sSlot_SignalAllInt = "SignalAllInt";
const std::string SignalDispatcher::sSlot_SignalAllString = "SignalAllString";
const std::string SignalDispatcher::sSlot_VoidAddIdx = "Void_AddIdx";
const std::string SignalDispatcher::sSlot_StringAddIdx = "String_AddIdx";
const std::string SignalDispatcher::sSlot_ReindexVoid = "ReindexVoid";
const std::string SignalDispatcher::sSlot_ReindexInt1 = "ReindexInt1";
const std::string SignalDispatcher::sSlot_ReindexInt2 = "ReindexInt2";
const std::string SignalDispatcher::sSlot_ReindexString = "ReindexString";

namespace
{
using Text = const std::string&;

/** What a mode asks of its targets and of its table. */
struct SMode
{
    const std::string* name;
    // The type each target slot must have, which can differ from the dispatcher's own:
    // TransfertVoidToChildren takes an int itself and calls void(void) targets.
    FunctionType targetType;
    const char* typeText;
    // True still admits no target at all; the routing methods test for that when called.
    bool atMostOneTarget;
    bool reindex;
};

// Answers the row for a mode text, or null when no row has it. A mode added here also needs a
// branch in registerSlots; without one the checks would pass and no slot would be registered.
const SMode* findMode (const std::string& name)
{
    using D = SignalDispatcher;
    // In the order the names are matched; the first match decides.
    static const SMode modes[] = {
        {&D::sSlot_TransfertVoidToChildren, e_void_void, "void(void)", false, false},
        {&D::sSlot_TransfertIntToChildren, e_void_int, "void(int)", false, false},
        {&D::sSlot_TransfertStringToChildren, e_void_string, "void(string)", false, false},
        {&D::sSlot_VoidAddIdx, e_void_int, "void(int)", true, false},
        {&D::sSlot_StringAddIdx, e_void_string_int, "void(string,int)", true, false},
        {&D::sSlot_SignalAllVoid, e_void_void, "void(void)", false, false},
        {&D::sSlot_SignalAllInt, e_void_int, "void(int)", false, false},
        {&D::sSlot_SignalAllString, e_void_string, "void(string)", false, false},
        {&D::sSlot_ReindexVoid, e_void_int, "void(int)", true, true},
        {&D::sSlot_ReindexInt1, e_void_int_int, "void(int,int)", true, true},
        {&D::sSlot_ReindexInt2, e_void_int_int, "void(int,int)", true, true},
        {&D::sSlot_ReindexString, e_void_string_int, "void(string,int)", true, true},
    };
    for (const auto& mode : modes)
        if (*mode.name == name)
            return &mode;
    return nullptr;
}

// Accepts "_" or one or more decimal digits: "0" and "12" pass, while "", "-1" and " 4" fail.
// reindexed relies on this when it converts an entry without an error test.
bool isTableEntry (const std::string& entry)
{
    if (entry == "_")
        return true;
    if (entry.empty())
        return false;
    for (const char c : entry)
        if (c < '0' || c > '9')
            return false;
    return true;
}
} // namespace

SignalDispatcher* SignalDispatcher::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                            const SShared& shared)
{
    const std::string mode = RequiredAttributeText (node, sTagAttribute_SlotTransfered);

    // Without the attribute the count stays 0, and an AddIdx mode then registers no slot; the
    // other modes never use it.
    std::uint32_t count = 0;
    if (const auto* attribute = node->first_attribute (sTagAttribute_NbGeneratedSlots.c_str()))
    {
        // Range-checked: the count is unsigned, and a negative text would
        // otherwise ask for about four billion slots.
        const std::string text (attribute->value(), attribute->value_size());
        const std::int32_t value = ElementAttributes (node, title, shared).Leniently().Int (attribute);
        if (value < 0 || value > kMaxGeneratedSlots)
            QUORVEL_THROW ("SignalDispatcher " + title + ": \"" + sTagAttribute_NbGeneratedSlots
                           + "\" must be between 0 and " + std::to_string (kMaxGeneratedSlots) + ", not " + text);
        count = static_cast<std::uint32_t> (value);
    }

    std::vector<std::string> arguments;
    if (const auto* attribute = node->first_attribute (sTagAttribute_Arguments.c_str()))
        stlutils::tokenize (std::string (attribute->value(), attribute->value_size()), arguments, ",", true);

    // Held by a unique_ptr until the end, so a throw from a check below frees the half-built
    // dispatcher.
    auto dispatcher = std::make_unique<SignalDispatcher> (title, mode, count, std::move (arguments));

    for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string childName (child->name(), child->name_size());
        if (childName != sTargetTagNode)
            throw CException ("[SIGNAL DISPATCHER] Unknown node " + childName, "Create", __LINE__);

        const std::string target = RequiredAttributeText (child, "title");
        // Components are tried first, so a component hides an action of the same title; without a
        // root component only mListeners is searched.
        Slots* slots = shared.mRootComponent != nullptr ? shared.mRootComponent->GetChild (target, true, 0) : nullptr;
        if (slots == nullptr)
        {
            const auto found = shared.mListeners.find (target);
            if (found == shared.mListeners.end())
                QUORVEL_THROW ("The SignalDispatcher target component " + target + " has not been found.");
            // A cross-cast at run time: null when the listener's object does not also derive from
            // Slots.
            slots = dynamic_cast<Slots*> (found->second);
            if (slots == nullptr)
                QUORVEL_THROW ("The SignalDispatcher target component " + target + " has no slots.");
        }
        dispatcher->addTarget (slots, target, RequiredAttributeText (child, "slot"));
    }

    dispatcher->CheckAndRecordSlots();
    return dispatcher.release();
}

SignalDispatcher::SignalDispatcher (const std::string& name, const std::string& slotTransfered,
                                    std::uint32_t nbGeneratedSlots, std::vector<std::string> arguments)
    : ISmartComponentListener (name)
    , mSlotTransfered (slotTransfered)
    , mNbGeneratedSlots (nbGeneratedSlots)
    , mArguments (std::move (arguments))
{
}

SignalDispatcher::~SignalDispatcher() = default;

// Stores only the slot's name; its type and function stay at their defaults until checkTargets
// fills them, so a target added after that would never be resolved. A null target is accepted here
// and refused there.
void SignalDispatcher::addTarget (Slots* target, const std::string& componentName, const std::string& slotName)
{
    ChildrenDispatcher child;
    child.mSlots = target;
    child.mComponentName = componentName;
    child.mSlotInfo.name = slotName;
    mChildren.push_back (std::move (child));
}

//==============================================================================
void SignalDispatcher::CheckAndRecordSlots()
{
    const SMode* mode = findMode (mSlotTransfered);
    if (mode == nullptr)
        QUORVEL_THROW ("The SignalDispatcher " + mListenerName + " cannot handle slot " + mSlotTransfered);

    // The checks all come before registerSlots, so a rejected dispatcher has registered none of
    // its slots.
    if (! mode->reindex)
        checkNoArguments();
    if (mode->atMostOneTarget)
        checkAtMostOneTarget();
    if (mode->reindex)
        checkArgumentTable();
    checkTargets (mode->targetType, mode->typeText);
    registerSlots();
}

void SignalDispatcher::checkNoArguments() const
{
    if (! mArguments.empty())
        QUORVEL_THROW ("SignalDispatcher " + mListenerName + ": \"arguments\" are useless for slot " + mSlotTransfered);
}

void SignalDispatcher::checkAtMostOneTarget() const
{
    // Only the first target would ever be called in these modes, so a second one is an error; zero
    // targets pass.
    if (mChildren.size() > 1)
        QUORVEL_THROW ("The SignalDispatcher " + mListenerName + " cannot have more than one child for slot "
                       + mSlotTransfered);
}

void SignalDispatcher::checkArgumentTable() const
{
    if (mArguments.empty())
        QUORVEL_THROW ("SignalDispatcher " + mListenerName + ": must have an \"arguments\" attribute for slot "
                       + mSlotTransfered);
    for (const auto& entry : mArguments)
        if (! isTableEntry (entry))
            QUORVEL_THROW ("SignalDispatcher " + mListenerName + ": bad argument \"" + entry + "\"  for "
                           + mSlotTransfered + ". Expected integer or \"_\".");
}

void SignalDispatcher::checkTargets (FunctionType type, const char* typeText)
{
    for (auto& child : mChildren)
    {
        // Copied first because GetSlot receives mSlotInfo, name included, as its output; the copy
        // keeps both the lookup and the error text on the requested name.
        const std::string slotName = child.mSlotInfo.name;
        if (child.mSlots == nullptr || ! child.mSlots->GetSlot (slotName, child.mSlotInfo))
            QUORVEL_THROW ("The SignalDispatcher " + mListenerName + " cannot connect to unknown slot " + slotName
                           + " for component " + child.mComponentName);
        if (child.mSlotInfo.type != type)
            QUORVEL_THROW ("The SignalDispatcher " + mListenerName + " should connect to a slot " + typeText
                           + " for component " + child.mComponentName);
    }
}

// Registers a lambda under the mode's own name, or a numbered family for the AddIdx modes. The
// lambdas capture this, so they and their copies in other dispatchers must not be called after
// this one is gone. The signature given to each routing method has to match targetType in
// findMode, and the exact type the target's any holds, or call skips the target.
void SignalDispatcher::registerSlots()
{
    const std::string& mode = mSlotTransfered;
    if (mode == sSlot_TransfertVoidToChildren)
        RegisterSlot (mode, std::function<void (int)> ([this] (int index)
                                                       { TransfertToChild<void()> (index); }));
    else if (mode == sSlot_TransfertIntToChildren)
        RegisterSlot (mode, std::function<void (int, int)> ([this] (int value, int index)
                                                            { TransfertToChild<void (int)> (index, value); }));
    else if (mode == sSlot_TransfertStringToChildren)
        RegisterSlot (mode, std::function<void (Text, int)> ([this] (Text text, int index)
                                                             { TransfertToChild<void (Text)> (index, text); }));
    else if (mode == sSlot_VoidAddIdx)
    {
        // A count of 3 yields Void_AddIdx_0 to Void_AddIdx_2, and a signal joined to Void_AddIdx_2
        // calls the target with 2.
        for (std::uint32_t k = 0; k < mNbGeneratedSlots; ++k)
        {
            // Captured by value, so each lambda keeps its own number; within Create's limit the
            // cast cannot overflow.
            const int index = static_cast<int> (k);
            RegisterSlot (mode + "_" + std::to_string (k),
                          std::function<void()> ([this, index]
                                                 { AddIntOnChild<void (int)> (index); }));
        }
    }
    else if (mode == sSlot_StringAddIdx)
    {
        for (std::uint32_t k = 0; k < mNbGeneratedSlots; ++k)
        {
            const int index = static_cast<int> (k);
            RegisterSlot (mode + "_" + std::to_string (k),
                          std::function<void (Text)> ([this, index] (Text text)
                                                      { AddIntOnChild<void (Text, int)> (text, index); }));
        }
    }
    else if (mode == sSlot_SignalAllVoid)
        RegisterSlot (mode, std::function<void()> ([this]
                                                   { SignalAll<void()>(); }));
    else if (mode == sSlot_SignalAllInt)
        RegisterSlot (mode, std::function<void (int)> ([this] (int value)
                                                       { SignalAll<void (int)> (value); }));
    else if (mode == sSlot_SignalAllString)
        RegisterSlot (mode, std::function<void (Text)> ([this] (Text text)
                                                        { SignalAll<void (Text)> (text); }));
    else if (mode == sSlot_ReindexVoid)
        RegisterSlot (mode, std::function<void (int)> ([this] (int index)
                                                       { Reindex<void (int)> (index); }));
    else if (mode == sSlot_ReindexInt1)
        RegisterSlot (mode, std::function<void (int, int)> ([this] (int index, int value)
                                                            { Reindex_IdxFirst (index, value); }));
    else if (mode == sSlot_ReindexInt2)
        RegisterSlot (mode, std::function<void (int, int)> ([this] (int value, int index)
                                                            { Reindex<void (int, int)> (index, value); }));
    else if (mode == sSlot_ReindexString)
        RegisterSlot (mode, std::function<void (Text, int)> ([this] (Text text, int index)
                                                             { Reindex<void (Text, int)> (index, text); }));
}

//==============================================================================
template <class F, class... Args>
void SignalDispatcher::call (const ChildrenDispatcher& child, Args&&... arguments)
{
    // The build compared the slot types, so a mismatch cannot arise; it is
    // skipped rather than thrown at the caller's signal.
    if (const auto* function = boost::any_cast<std::function<F>> (&child.mSlotInfo.value))
        if (*function)
            (*function) (std::forward<Args> (arguments)...);
}

// The index chooses the target and is not passed on; the other arguments are. With three targets,
// 0 to 2 are valid, and -1 or 3 is logged and calls nothing.
template <class F, class... Args>
void SignalDispatcher::TransfertToChild (int index, Args&&... arguments)
{
    if (index < 0 || static_cast<std::size_t> (index) >= mChildren.size())
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE_AS ("TransfertToChild"), "The SignalDispatcher ",
                           mListenerName, " doesnt have children index ", index);
        return;
    }
    call<F> (mChildren[static_cast<std::size_t> (index)], std::forward<Args> (arguments)...);
}

template <class F, class... Args>
void SignalDispatcher::AddIntOnChild (Args&&... arguments)
{
    // The build accepts an AddIdx dispatcher without a target; its calls have
    // nowhere to go and are reported like a missing child.
    if (mChildren.empty())
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE_AS ("AddIntOnChild"), "The SignalDispatcher ",
                           mListenerName, " doesnt have children index ", 0);
        return;
    }
    call<F> (mChildren.front(), std::forward<Args> (arguments)...);
}

template <class F, class... Args>
void SignalDispatcher::SignalAll (Args&&... arguments)
{
    // Targets are called in the order they were added. The arguments are passed as lvalues, not
    // forwarded, because several targets share them and a move for the first could leave the next
    // an empty value.
    for (const auto& child : mChildren)
        call<F> (child, arguments...);
}

// Under ReindexInt2 with entries "5" and "7", an incoming (40, 1) arrives here as index 1 and
// leading 40, and calls the target with (40, 7).
template <class F, class... Args>
void SignalDispatcher::Reindex (int index, Args&&... leading)
{
    int translated = 0;
    // reindexed answers true only when a target exists, which is what makes front() valid here.
    if (reindexed (index, "Reindex", translated))
        call<F> (mChildren.front(), std::forward<Args> (leading)..., translated);
}

// Separate from Reindex because the translated index leads: with entries "5" and "7", an incoming
// (1, 40) calls the target with (7, 40).
void SignalDispatcher::Reindex_IdxFirst (int index, int value)
{
    int translated = 0;
    if (reindexed (index, "Reindex_IdxFirst", translated))
        call<void (int, int)> (mChildren.front(), translated, value);
}

// Translates by position in mArguments. With entries "2", "_" and "0", index 0 gives 2, index 1
// gives no call, index 2 gives 0, and index 3 or -1 is logged as out of range. When it answers
// false, out is left unwritten.
bool SignalDispatcher::reindexed (int index, const char* label, int& out) const
{
    // Compared as unsigned: a negative index is out of range too.
    if (mChildren.empty() || static_cast<std::size_t> (static_cast<unsigned> (index)) >= mArguments.size())
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE_AS (label), "Index ", index,
                           " out of range for SignalDispatcher ", mListenerName, " in Reindex mode.");
        return false;
    }
    const auto& entry = mArguments[static_cast<std::size_t> (index)];
    // An entry of "_" swallows the call without a log line, since it is a valid table value and
    // not an error.
    if (entry == "_")
        return false;
    // Digits only (checked at build time); a value past the int range saturates.
    const long long value = std::strtoll (entry.c_str(), nullptr, 10);
    // An entry of 3000000000 gives 2147483647; strtoll itself stops at the long long maximum for
    // longer digit strings, so the result stays non-negative.
    out = static_cast<int> (std::min<long long> (value, std::numeric_limits<int>::max()));
    return true;
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
