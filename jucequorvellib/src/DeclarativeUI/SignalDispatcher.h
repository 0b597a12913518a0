#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SignalInfo.h"
#include "DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
struct SShared;

/** The "signal_dispatcher" action: one slot (or a numbered family of slots)
    whose calls are handed on to slots of other elements, chosen by an index,
    all of them, one with the index added, or one with the index translated
    through a table. So one indexed signal drives one of many targets, and one
    signal drives many. The dispatcher is a Slots object itself, so dispatchers
    chain. Message thread only; the targets belong to the same built UI and
    outlive it. */
class SignalDispatcher : public ISmartComponentListener
    , public Slots
{
public:
    static const std::string sTagNode;
    static const std::string sTargetTagNode;
    static const std::string sTagAttribute_SlotTransfered;
    static const std::string sTagAttribute_NbGeneratedSlots;
    static const std::string sTagAttribute_Arguments;
    static const std::string sSlot_TransfertVoidToChildren;
    static const std::string sSlot_TransfertIntToChildren;
    static const std::string sSlot_TransfertStringToChildren;
    static const std::string sSlot_SignalAllVoid;
    static const std::string sSlot_SignalAllInt;
    static const std::string sSlot_SignalAllString;
    static const std::string sSlot_VoidAddIdx;
    static const std::string sSlot_StringAddIdx;
    static const std::string sSlot_ReindexVoid;
    static const std::string sSlot_ReindexInt1;
    static const std::string sSlot_ReindexInt2;
    static const std::string sSlot_ReindexString;

    /** The most slots one AddIdx dispatcher may generate: far beyond any real
        layout, small enough that a mistyped count cannot exhaust the memory. */
    static constexpr std::int64_t kMaxGeneratedSlots = 100000;

    /** Reads the element, finds its targets among the components and the
        actions built before it, and registers its slots. Throws CException on
        every error of the element; the caller owns the result. */
    static SignalDispatcher* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                     const SShared& shared);

    SignalDispatcher (const std::string& name, const std::string& slotTransfered, std::uint32_t nbGeneratedSlots,
                      std::vector<std::string> arguments);
    ~SignalDispatcher() override;

    void addTarget (Slots* target, const std::string& componentName, const std::string& slotName);

    /** Checks the targets and the table against the mode and registers the
        dispatcher's own slots; throws CException on the first mismatch. Call
        once, after the last addTarget. */
    void CheckAndRecordSlots();

    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}

    const std::string& GetMode() const { return mSlotTransfered; }
    std::size_t GetTargetCount() const { return mChildren.size(); }

private:
    /** One target: its slot table, its title as written and the copy of its slot. */
    struct ChildrenDispatcher
    {
        Slots* mSlots = nullptr;
        std::string mComponentName;
        SignalInfo mSlotInfo;
    };

    template <class F, class... Args>
    static void call (const ChildrenDispatcher& child, Args&&... arguments);

    template <class F, class... Args>
    void TransfertToChild (int index, Args&&... arguments);
    template <class F, class... Args>
    void AddIntOnChild (Args&&... arguments);
    template <class F, class... Args>
    void SignalAll (Args&&... arguments);
    /** Calls the target with the leading arguments and the translated index last. */
    template <class F, class... Args>
    void Reindex (int index, Args&&... leading);
    /** Calls the target with the translated index first, then the value. */
    void Reindex_IdxFirst (int index, int value);
    /** The target's argument for an incoming index; false (logged under label)
        when nothing is to be called. */
    bool reindexed (int index, const char* label, int& out) const;

    void checkNoArguments() const;
    void checkAtMostOneTarget() const;
    void checkArgumentTable() const;
    void checkTargets (FunctionType type, const char* typeText);
    void registerSlots();

    std::string mSlotTransfered;
    std::uint32_t mNbGeneratedSlots;
    std::vector<std::string> mArguments;
    std::vector<ChildrenDispatcher> mChildren;

    JUCE_DECLARE_NON_COPYABLE (SignalDispatcher)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
