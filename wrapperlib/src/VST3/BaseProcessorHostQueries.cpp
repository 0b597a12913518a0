// The host's queries that the SDK's component answers, behind the guard that
// keeps every exception inside the plug-in. The SDK's bus lists are indexed
// with at() after a test that lets a negative index through, and a class id is
// written to wherever the host points: both are checked here first.

#include "VST3/BaseProcessor.h"

#include "VST3/HostCallGuard.h"

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

namespace
{
// Audio and event are the two media types a bus list can exist for, so a value such as 7 is turned
// away before the SDK is asked for that list.
bool isMediaType (Vst::MediaType type) noexcept
{
    return type == Vst::kAudio || type == Vst::kEvent;
}

bool isDirection (Vst::BusDirection dir) noexcept
{
    return dir == Vst::kInput || dir == Vst::kOutput;
}
} // namespace

tresult PLUGIN_API BaseProcessor::getControllerClassId (TUID classId)
{
    // The lambda spells out its tresult return type because kInvalidArgument is an enum constant
    // and the SDK call returns tresult, so the two returns would not deduce to one type. The
    // AudioEffect:: qualifier matters too: an unqualified call would dispatch back to this
    // override and recurse without end.
    return HostCallGuard::run ("init", "getControllerClassId", tresult (kResultFalse), [&]() -> tresult
                               {
        // A TUID parameter is really a pointer to 16 bytes, so the host can pass null here.
        if (classId == nullptr)
            return kInvalidArgument;
        return AudioEffect::getControllerClassId (classId); });
}

tresult PLUGIN_API BaseProcessor::setIoMode (Vst::IoMode mode)
{
    return HostCallGuard::run ("init", "setIoMode", tresult (kResultFalse), [&]() -> tresult
                               {
        // The mode travels as a plain integer: 0 to 2 pass, while -1 and 3 are refused.
        if (mode < Vst::kSimple || mode > Vst::kOfflineProcessing)
            return kInvalidArgument;
        return AudioEffect::setIoMode (mode); });
}

int32 PLUGIN_API BaseProcessor::getBusCount (Vst::MediaType type, Vst::BusDirection dir)
{
    return HostCallGuard::run ("init", "getBusCount", int32 (0), [&]() -> int32
                               {
        // This call answers with a count, not a status, so an unknown type or direction yields 0
        // and a host looping up to the count asks for no bus.
        if (! isMediaType (type) || ! isDirection (dir))
            return 0;
        return AudioEffect::getBusCount (type, dir); });
}

tresult PLUGIN_API BaseProcessor::getBusInfo (Vst::MediaType type, Vst::BusDirection dir, int32 index,
                                              Vst::BusInfo& info)
{
    return HostCallGuard::run ("init", "getBusInfo", tresult (kResultFalse), [&]() -> tresult
                               {
        // Type and direction are tested first, so the count is asked only for a list that exists.
        // The index is signed and needs both bounds: with one bus, 0 passes while -1 and 1 fail,
        // and with no bus every index fails.
        if (! isMediaType (type) || ! isDirection (dir) || index < 0 || index >= AudioEffect::getBusCount (type, dir))
            return kInvalidArgument;
        return AudioEffect::getBusInfo (type, dir, index, info); });
}

tresult PLUGIN_API BaseProcessor::getRoutingInfo (Vst::RoutingInfo& inInfo, Vst::RoutingInfo& outInfo)
{
    return HostCallGuard::run ("init", "getRoutingInfo", tresult (kResultFalse),
                               [&]
                               { return AudioEffect::getRoutingInfo (inInfo, outInfo); });
}

tresult PLUGIN_API BaseProcessor::activateBus (Vst::MediaType type, Vst::BusDirection dir, int32 index, TBool state)
{
    return HostCallGuard::run ("init", "activateBus", tresult (kResultFalse), [&]() -> tresult
                               {
        // Activation looks up the same bus lists as getBusInfo, so the index has to pass the same
        // test.
        if (! isMediaType (type) || ! isDirection (dir) || index < 0 || index >= AudioEffect::getBusCount (type, dir))
            return kInvalidArgument;
        return AudioEffect::activateBus (type, dir, index, state); });
}

tresult PLUGIN_API BaseProcessor::getBusArrangement (Vst::BusDirection dir, int32 index,
                                                     Vst::SpeakerArrangement& arrangement)
{
    return HostCallGuard::run ("init", "getBusArrangement", tresult (kResultFalse), [&]() -> tresult
                               {
        // Speaker arrangements belong to audio buses only, hence no media type argument: the index
        // is measured against the audio buses, and an event bus's index means nothing here.
        if (! isDirection (dir) || index < 0 || index >= AudioEffect::getBusCount (Vst::kAudio, dir))
            return kInvalidArgument;
        return AudioEffect::getBusArrangement (dir, index, arrangement); });
}

tresult PLUGIN_API BaseProcessor::canProcessSampleSize (int32 symbolicSampleSize)
{
    // The sample size needs no range test, because the SDK compares it and does not use it as an
    // index.
    return HostCallGuard::run ("init", "canProcessSampleSize", tresult (kResultFalse),
                               [&]
                               { return AudioEffect::canProcessSampleSize (symbolicSampleSize); });
}

uint32 PLUGIN_API BaseProcessor::getLatencySamples()
{
    // Zero is a valid answer in VST3 as well: it means there is no delay for the host to
    // compensate.
    return HostCallGuard::run ("init", "getLatencySamples", uint32 (0),
                               [this]
                               { return AudioEffect::getLatencySamples(); });
}

uint32 PLUGIN_API BaseProcessor::getTailSamples()
{
    return HostCallGuard::run ("init", "getTailSamples", uint32 (0),
                               [this]
                               { return AudioEffect::getTailSamples(); });
}

uint32 PLUGIN_API BaseProcessor::getProcessContextRequirements()
{
    // The answer is a set of flag bits, and zero requests no field of the process context.
    return HostCallGuard::run ("init", "getProcessContextRequirements", uint32 (0),
                               [this]
                               { return AudioEffect::getProcessContextRequirements(); });
}

} // namespace WrapperLib
} // namespace Quorvel
