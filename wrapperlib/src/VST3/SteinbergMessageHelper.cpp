#include "VST3/SteinbergMessageHelper.h"

#include "Params/MappingManagerRegistry.h"

#include "CLog.h"

#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <cstring>
#include <limits>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

namespace
{
std::uint32_t readU32 (const void* bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy (&value, static_cast<const std::uint8_t*> (bytes) + offset, sizeof value);
    return value;
}
} // namespace

const char* SteinbergMessageHelper::GetAttrId (AttrId id)
{
    if (static_cast<int> (id) < 0 || static_cast<int> (id) >= eAttrIdCount)
        return "";
    return sAttrIds[static_cast<std::size_t> (id)];
}

Vst::IAttributeList* SteinbergMessageHelper::getAttributes (Vst::IMessage& message)
{
    const char* id = message.getMessageID();
    if (id == nullptr)
    {
        logger().buildLog ("message", eLogError, QUORVEL_HERE, "this message has no id");
        return nullptr;
    }

    if (std::strcmp (id, sMessageId) != 0)
    {
        logger().buildLog ("message", eLogError, QUORVEL_HERE, "the msg id received is not correct");
        return nullptr;
    }

    auto* attributes = message.getAttributes();
    if (attributes == nullptr)
        logger().buildLog ("message", eLogError, QUORVEL_HERE, "could not retrive attributes");

    return attributes;
}

bool SteinbergMessageHelper::ParamDataToSteinbergMessage (std::uint32_t paramId, const void* data, std::size_t size,
                                                          Vst::IMessage& message, Vst::HostAttributeList& scratch)
{
    // The size travels as a u32 and the attribute length is a u32 as well.
    if (size > std::numeric_limits<std::uint32_t>::max() - kParamHeaderSize || (data == nullptr && size > 0))
    {
        logger().buildLog ("internal", eLogError, QUORVEL_HERE,
                           "set binary of vst3 message to processor failed: ", "value cannot be sent",
                           QUORVEL_VAR (paramId), QUORVEL_VAR (size));
        return false;
    }

    message.setMessageID (sMessageId);

    auto* attributes = message.getAttributes();
    if (attributes == nullptr)
    {
        logger().buildLog ("message", eLogError, QUORVEL_HERE, "could not retrive attributes");
        return false;
    }

    const auto valueSize = static_cast<std::uint32_t> (size);
    std::vector<std::uint8_t> payload (kParamHeaderSize + size);
    std::memcpy (payload.data(), &paramId, sizeof paramId);
    std::memcpy (payload.data() + sizeof paramId, &valueSize, sizeof valueSize);
    if (size > 0)
        std::memcpy (payload.data() + kParamHeaderSize, data, size);

    const auto* attrId = sAttrIds[eSetInternalParam];
    const auto payloadSize = static_cast<std::uint32_t> (payload.size());

    const void* copy = nullptr;
    std::uint32_t copySize = 0;
    if (scratch.setBinary (attrId, payload.data(), payloadSize) != kResultOk
        || scratch.getBinary (attrId, copy, copySize) != kResultOk || copySize != payloadSize)
    {
        logger().buildLog ("internal", eLogError, QUORVEL_HERE, "set binary of vst3 message to processor failed: ",
                           "scratch list refused the value", QUORVEL_VAR (paramId));
        return false;
    }

    // Any answer but success is a failure: a list that is out of memory or refuses
    // the argument has not stored the value either.
    const auto result = attributes->setBinary (attrId, copy, copySize);
    if (result != kResultOk)
    {
        logger().buildLog ("internal", eLogError, QUORVEL_HERE, "set binary of vst3 message to processor failed: ",
                           result);
        return false;
    }

    return true;
}

bool SteinbergMessageHelper::SteinbergMessageToParamData (Vst::IMessage& message, std::uint32_t& paramId,
                                                          const void*& data, std::size_t& size)
{
    auto* attributes = getAttributes (message);
    if (attributes == nullptr)
        return false;

    const void* payload = nullptr;
    std::uint32_t length = 0;
    if (attributes->getBinary (sAttrIds[eSetInternalParam], payload, length) != kResultOk)
    {
        logger().buildLog ("internal", eLogInfo, QUORVEL_HERE,
                           "get binary of vst3 message to processor failed, maybe no attribute of this type ");
        return false;
    }

    if (payload == nullptr || length < kParamHeaderSize)
    {
        // Too short to hold the header: there is no stored size to compare with.
        const auto size = static_cast<std::int64_t> (payload == nullptr ? 0 : length)
            - static_cast<std::int64_t> (kParamHeaderSize);
        logger().buildLog ("message", eLogError, QUORVEL_HERE, "incoherent data sizes ", QUORVEL_VAR (size));
        return false;
    }

    const auto paramid = readU32 (payload, 0);
    const auto storedSize = readU32 (payload, sizeof (std::uint32_t));
    const auto valueSize = static_cast<std::uint64_t> (length) - kParamHeaderSize;

    // Compared in 64 bits: N + 8 must not wrap around for a forged N.
    if (valueSize != storedSize)
    {
        logger().buildLog ("message", eLogError, QUORVEL_HERE, "incoherent data sizes ", "\n[LOG] ## size = ",
                           valueSize, "\n[LOG] ## uintdata[1] = ", storedSize, "\n[LOG] ## paramid = ", paramid);
        return false;
    }

    paramId = paramid;
    data = static_cast<const std::uint8_t*> (payload) + kParamHeaderSize;
    size = static_cast<std::size_t> (valueSize);
    return true;
}

bool SteinbergMessageHelper::ControllerToProcessorToSteinbergMessage (const SControllerToProcessor& record,
                                                                      Vst::IMessage& message)
{
    message.setMessageID (sMessageId);

    auto* attributes = message.getAttributes();
    if (attributes == nullptr)
    {
        logger().buildLog ("message", eLogError, QUORVEL_HERE, "could not retrive attributes");
        return false;
    }

    if (attributes->setBinary (sAttrIds[eContToProc], &record, sizeof record) != kResultOk)
    {
        logger().buildLog ("internal", eLogError, QUORVEL_HERE, "set binary of ControllerToProcessor message failed");
        return false;
    }

    return true;
}

bool SteinbergMessageHelper::SteinbergMessageToControllerToProcessor (Vst::IMessage& message,
                                                                      SControllerToProcessor& out)
{
    auto* attributes = getAttributes (message);
    if (attributes == nullptr)
        return false;

    const void* payload = nullptr;
    std::uint32_t length = 0;
    if (attributes->getBinary (sAttrIds[eContToProc], payload, length) != kResultOk)
    {
        logger().buildLog ("internal", eLogInfo, QUORVEL_HERE,
                           "get binary of ControllerToProcessor message failed, maybe no attribute of this type ");
        return false;
    }

    if (payload == nullptr || length != sizeof (SControllerToProcessor))
    {
        const auto size = payload == nullptr ? 0u : length;
        logger().buildLog ("message", eLogError, QUORVEL_HERE, "incoherent data sizes ", QUORVEL_VAR (size),
                           "\n[LOG] ## sizeof(SControllerToProcessor) = ", sizeof (SControllerToProcessor));
        return false;
    }

    SControllerToProcessor record;
    std::memcpy (&record, payload, sizeof record);

    // The processor will dereference this address on the audio thread: only a
    // mapping manager that exists in this process right now is acceptable.
    if (! MappingManagerRegistry::IsRegistered (record.mParamMappingMgr))
    {
        logger().buildLog ("message", eLogError, QUORVEL_HERE,
                           "ControllerToProcessor refused: the address is not a live mapping manager of this process");
        return false;
    }

    out = record;
    return true;
}

} // namespace WrapperLib
} // namespace Quorvel
