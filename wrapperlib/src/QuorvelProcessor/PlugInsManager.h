#pragma once

#include "QuorvelProcessor/AudioTryLock.h"
#include "Params/IParametersModifier.h"
#include "Params/ParamIdSpace.h"
#include "QuorvelProcessor/PlugInHandler.h"
#include "QuorvelProcessor/SharedObject.h"
#include "Description/ProcessorDescriptors.h"
#include "interfaces/ProcessorSDK.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** The engine slots of one audio processor: loads every engine library of the
    processor registry once, keeps one factory per processor id, and puts engine
    instances into the slots (slot 0 the main engine, slots 1 and 2 the engines of
    a multi), binding each slot's parameters to its engine.

    Slots are changed on the message (or loading) thread under the slot's lock;
    the audio thread reaches a slot's engine only through a SlotAccess, which
    try-locks that lock and skips a slot being changed, so an engine is never
    freed or replaced while it renders. */
class PlugInsManager
{
public:
    /** The most slots there are: the main slot and two for a multi. */
    static constexpr std::uint32_t kMaxSlots = ParamIdSpace::kNbSlots;

    /** The registry defaults to the process-wide one; tests pass their own. */
    explicit PlugInsManager (ProcessorDescriptors& descriptors = *ProcessorDescriptors::getInstance());

    /** Handlers from the last slot to the first, then factories, then libraries. */
    ~PlugInsManager();

    /** Binds the parameter model and sizes the slots (1 for a single processor
        entry, else 3); false (logged) when the registry is inconsistent. */
    bool Init (IParametersModifier* model);

    /** Loads every engine library once and puts the main engine into slot 0. A
        library that fails is logged and skipped. */
    bool LoadPlugIns();

    /** (Re)loads the library and factory of one processor id. */
    bool LoadProcessorFactory (int processorId);

    /** Puts a new instance of the processor's engine into a slot (-1 empties the
        slot), initialises it, sets it up and binds the slot's parameters. */
    bool PutProcessorInstanceInSlot (int processorId, std::uint32_t slot);

    /** Binds one parameter of a slot to its engine parameter and sends it the
        current value. index: the parameter's index in the description, bit 31
        set for an internal parameter. */
    bool InitBindingParamId (std::uint32_t paramId, std::uint32_t slot, std::uint32_t index,
                             InstrumentParamDesc& description);

    /** Stores the set-up and passes it to every engine; true when all took it. */
    bool SetUpProcessing (const Processor::SetUp& setUp);

    /** The packet for a normalised value of a slot's parameter. Called on the
        message thread, or on the audio thread inside that slot's SlotAccess. */
    bool CreateParameterPacket (std::uint32_t slot, const ParameterDescriptor& descriptor, float value,
                                Processor::ParameterPacket& packet) const;

    /** Number of processor ids with a factory entry. */
    std::uint32_t GetPluginsCount() const noexcept { return static_cast<std::uint32_t> (mPlugInFactories.size()); }

    /** 1 or 3 once initialised. */
    std::uint32_t GetSlotsCount() const noexcept { return mSlotsCount; }

    /** The processor id in a slot, -1 for an empty slot; -1 (logged) out of range. */
    std::int32_t GetProcessorIdFromSlot (std::uint32_t slot) const;

    /** The slot's handler, null for an empty slot; null (logged) out of range.
        Message thread only: the audio thread uses SlotAccess. */
    PlugInHandler* GetPlugInHandler (std::uint32_t slot) const;

    /** The last set-up given. */
    const Processor::SetUp& GetSetUp() const noexcept { return mSetUp; }

    /** Audio thread: holds a slot's engine for the time of one block. Never waits:
        when the slot is being changed GetHandler() is null and the block skips it. */
    class SlotAccess
    {
    public:
        SlotAccess (const PlugInsManager& manager, std::uint32_t slot) noexcept;

        /** The slot's handler while held, else null. */
        PlugInHandler* GetHandler() const noexcept { return mHandler; }

    private:
        AudioTryLock mLock;
        PlugInHandler* mHandler = nullptr;
    };

private:
    struct FactoryDeleter
    {
        void operator() (Processor::IProcessorFactory* factory) const noexcept { delete factory; }
    };

    using FactoryPointer = std::unique_ptr<Processor::IProcessorFactory, FactoryDeleter>;

    bool logInvalidSlot (std::uint32_t slot) const;
    bool resolveLibraryPath (const std::string& libPath, std::string& fullPath) const;
    void emptySlotsHolding (std::int32_t processorId);
    void emptySlotLocked (std::uint32_t slot);
    bool sendCurrentValue (PlugInHandler& handler, std::uint32_t paramId, std::uint32_t engineParamId,
                           const ParameterDescriptor& descriptor);

    ProcessorDescriptors& mDescriptors;
    IParametersModifier* mModel = nullptr;
    Processor::SetUp mSetUp;
    std::uint32_t mSlotsCount = 0;
    std::array<std::atomic<std::int32_t>, kMaxSlots> mSlotIdToProcessorIdCache;
    bool mLoaded = false;
    std::map<std::int32_t, FactoryPointer> mPlugInFactories;
    std::vector<std::unique_ptr<SharedObject>> mLibraries;
    std::array<std::unique_ptr<PlugInHandler>, kMaxSlots> mPluginSlots;
    mutable std::array<std::mutex, kMaxSlots> mSlotLocks;

    PlugInsManager (const PlugInsManager&) = delete;
    PlugInsManager& operator= (const PlugInsManager&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
