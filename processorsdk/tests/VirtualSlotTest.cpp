// The engine interfaces are a binary contract: an engine built elsewhere finds
// each function by its position in the virtual table. These tests call through
// hand-made virtual tables (Itanium layout: the object's first word points at
// slot 0) and check which slot each call lands in.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "interfaces/ProcessorSDK.h"

using namespace Quorvel::Processor;

namespace
{
int gLastSlot = -1;
alignas (8) unsigned char gScratch[1024] = {};

template <int Slot>
uintptr_t RecordSlot (void*)
{
    gLastSlot = Slot;
    // Every answer is a pointer to valid memory, so a caller that reads a returned
    // reference or checks a bool reads something harmless.
    return reinterpret_cast<uintptr_t> (gScratch);
}

template <int... Slots>
struct HandMadeTable
{
    // Offset to top and type information precede slot 0.
    uintptr_t entries[2 + sizeof...(Slots)] = {0, 0, reinterpret_cast<uintptr_t> (&RecordSlot<Slots>)...};
    const uintptr_t* FirstSlot() const { return entries + 2; }
};

struct FakeObject
{
    const uintptr_t* vtable;
    unsigned char body[1024];
};

template <typename Interface>
Interface* Disguise (FakeObject& object)
{
    void* pointer = &object;
    // Keep the compiler from reasoning about the object's real type.
    asm volatile(""
                 : "+r"(pointer));
    return static_cast<Interface*> (pointer);
}

template <typename Call>
int SlotOf (Call&& call)
{
    gLastSlot = -1;
    call();
    return gLastSlot;
}
} // namespace

TEST (VirtualSlots, ProcessorCallsLandInTheirSlots)
{
    static const HandMadeTable<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14> table;
    FakeObject object{table.FirstSlot(), {}};
    auto* processor = Disguise<IProcessor> (object);

    ProcessData data;
    Quorvel::Processor::SetUp setUp;
    ParamInfo info;
    size_t stateSize = 0;
    uint32_t id = 0;
    uint32_t dataSize = 0;
    float value = 0.0f;

    struct Case
    {
        const char* name;
        int slot;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"GetInfo", 0, [&]
         { (void) processor->GetInfo(); }},
        {"Process", 1, [&]
         { (void) processor->Process (data); }},
        {"SetUp", 2, [&]
         { (void) processor->SetUp (setUp); }},
        {"Init", 3, [&]
         { (void) processor->Init (nullptr); }},
        {"Terminate", 4, [&]
         { (void) processor->Terminate(); }},
        {"SetState", 5, [&]
         { (void) processor->SetState (nullptr, 0); }},
        {"GetState", 6, [&]
         { (void) processor->GetState (nullptr, stateSize); }},
        {"GetParameter", 7, [&]
         { (void) processor->GetParameter (1, value); }},
        {"SetParameter", 8, [&]
         { (void) processor->SetParameter (1, 0.5f); }},
        {"GetParameterData", 9, [&]
         { (void) processor->GetParameterData (1, nullptr, dataSize); }},
        {"SetParameterData", 10, [&]
         { (void) processor->SetParameterData (1, nullptr, dataSize); }},
        {"Reserved11", 11, [&]
         { (void) processor->Reserved11(); }},
        {"GetParamInfo", 12, [&]
         { (void) processor->GetParamInfo (0, id, info); }},
        {"destructor", 13, [&]
         { processor->~IProcessor(); }},
        {"delete (releases the instance)", 14, [&]
         { delete processor; }},
    };

    for (const auto& c : cases)
        EXPECT_EQ (SlotOf (c.call), c.slot) << c.name;
}

TEST (VirtualSlots, FactoryCallsLandInTheirSlots)
{
    static const HandMadeTable<0, 1, 2, 3> table;
    FakeObject object{table.FirstSlot(), {}};
    auto* factory = Disguise<IProcessorFactory> (object);

    EXPECT_EQ (SlotOf ([&]
                       { (void) factory->Reserved0(); }),
               0);
    EXPECT_EQ (SlotOf ([&]
                       { (void) factory->CreateProcessor(); }),
               1);
    EXPECT_EQ (SlotOf ([&]
                       { factory->~IProcessorFactory(); }),
               2);
    EXPECT_EQ (SlotOf ([&]
                       { delete factory; }),
               3);
}

TEST (VirtualSlots, HandlerCallsLandInTheirSlots)
{
    static const HandMadeTable<0, 1, 2, 3> table;
    FakeObject object{table.FirstSlot(), {}};
    auto* handler = Disguise<IProcessorHandler> (object);

    EXPECT_EQ (SlotOf ([&]
                       { handler->Log128 ("text", IProcessorHandler::kLogError); }),
               0);
    EXPECT_EQ (SlotOf ([&]
                       { handler->Dump (nullptr, 0); }),
               1);
    EXPECT_EQ (SlotOf ([&]
                       { handler->~IProcessorHandler(); }),
               2);
    EXPECT_EQ (SlotOf ([&]
                       { delete handler; }),
               3);
}
