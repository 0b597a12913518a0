#pragma once

#include <pluginterfaces/vst/ivsthostapplication.h>
#include <public.sdk/source/vst/hosting/pluginterfacesupport.h>

#include "TestHost/CountedReferences.h"

#include <atomic>

namespace Quorvel
{
namespace TestHost
{

class HostRunLoop;

/** The host context a test passes to initialize(): names the host, creates the
    messages and attribute lists plug-ins send each other, and on Linux answers the
    run loop a plug-in registers its event descriptors and timers with.

    Owned by the test, which must keep it alive while a plug-in holds it; the
    references plug-ins take are counted (and never delete), so a test can check
    that a terminated plug-in let go of its host.
*/
class TestHostApplication : public CountedReferences<Steinberg::Vst::IHostApplication>
{
public:
    TestHostApplication();
    virtual ~TestHostApplication() = default;

    /** Makes queryInterface answer Linux::IRunLoop with runLoop (null: no run loop). */
    void setRunLoop (HostRunLoop* runLoop);

    /** Messages created through createInstance so far. */
    int messagesCreated() const { return messageCount.load(); }

    //---from IHostApplication---
    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    /** Creates an IMessage or an IAttributeList; the caller owns the one reference. */
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;

private:
    Steinberg::IPtr<Steinberg::Vst::PlugInterfaceSupport> interfaceSupport;
    HostRunLoop* runLoop = nullptr;
    std::atomic<int> messageCount{0};

    TestHostApplication (const TestHostApplication&) = delete;
    TestHostApplication& operator= (const TestHostApplication&) = delete;
};

} // namespace TestHost
} // namespace Quorvel
