#pragma once

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include "TestHost/CountedReferences.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace Quorvel
{
namespace TestHost
{

/** The host's side of an edit controller (IComponentHandler and
    IComponentHandler2): records every edit gesture, restart request and dirty
    flag the controller reports, in call order, for a test to read back.

    Owned by the test; references are counted and never delete. Calls from any
    thread are recorded, and those not from the thread that made the handler are
    counted, since hosts expect them on the message thread.
*/
class ComponentHandler : public CountedReferences<Steinberg::Vst::IComponentHandler, Steinberg::Vst::IComponentHandler2>
{
public:
    /** One call as the controller made it. */
    struct Call
    {
        enum class Kind
        {
            beginEdit,
            performEdit,
            endEdit,
            restartComponent,
            setDirty,
            requestOpenEditor,
            startGroupEdit,
            finishGroupEdit
        };

        Kind kind;
        Steinberg::Vst::ParamID id = 0;
        Steinberg::Vst::ParamValue value = 0.0;
        Steinberg::int32 flags = 0;
    };

    ComponentHandler();
    virtual ~ComponentHandler() = default;

    /** A copy of the calls so far. */
    std::vector<Call> calls() const;

    /** The calls of one kind so far. */
    std::vector<Call> callsOf (Call::Kind kind) const;

    void clear();

    int callsFromOtherThreads() const { return fromOtherThreads.load(); }

    //---from IComponentHandler---
    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id,
                                               Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

    //---from IComponentHandler2---
    Steinberg::tresult PLUGIN_API setDirty (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API requestOpenEditor (Steinberg::FIDString name) override;
    Steinberg::tresult PLUGIN_API startGroupEdit() override;
    Steinberg::tresult PLUGIN_API finishGroupEdit() override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;

private:
    Steinberg::tresult record (const Call& call);

    mutable std::mutex lock;
    std::vector<Call> recorded;
    const std::thread::id owningThread;
    std::atomic<int> fromOtherThreads{0};

    ComponentHandler (const ComponentHandler&) = delete;
    ComponentHandler& operator= (const ComponentHandler&) = delete;
};

} // namespace TestHost
} // namespace Quorvel
