#pragma once

#include "VST3/SControllerToProcessor.h"

#include <pluginterfaces/vst/ivstattributes.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace Steinberg
{
namespace Vst
{
class HostAttributeList;
}
} // namespace Steinberg

namespace Quorvel
{
namespace WrapperLib
{
/** The codec of the messages that travel between the audio processor and the
    edit controller through their VST3 connection points.

    Every message carries the one id sMessageId and one binary attribute: either
    a parameter value ("setInternalParam": u32 id, u32 size N, N value bytes, in
    native byte order) or the controller's hand-over record ("ContToProc").

    Readers check the id and every size before they touch a byte, and accept a
    hand-over record only when its address is a mapping manager alive in this
    process, because a message can come from any peer the host connects. Every
    failure is logged and answered with false (null); nothing is thrown.

    Stateless; used from the message thread only (messages are built there and
    received in notify). */
class SteinbergMessageHelper
{
public:
    /** The attributes a message can carry; indexes into sAttrIds. */
    enum AttrId
    {
        eSetInternalParam = 0, ///< one parameter value, in both directions
        eNotification = 1, ///< reserved: nothing writes or reads it
        eContToProc = 2, ///< the controller's hand-over record, controller to processor
        eAttrIdCount
    };

    /** The id of every message of ours; a message with another id is refused. */
    static constexpr const char* sMessageId = "quorvelwrapperlibmsg";

    /** The attribute texts, indexed by AttrId. */
    static constexpr std::array<const char*, eAttrIdCount> sAttrIds{"setInternalParam", "Notification",
                                                                    "ContToProc"};

    /** Bytes in front of a value: the parameter id and the value size. */
    static constexpr std::size_t kParamHeaderSize = 8;

    /** The attribute text of an id (empty for an id outside the table). */
    static const char* GetAttrId (AttrId id);

    /** The message's attribute list, once the message is known to be ours; null
        (logged) for a message without id, with another id or without attributes. */
    static Steinberg::Vst::IAttributeList* getAttributes (Steinberg::Vst::IMessage& message);

    /** Writes one parameter value into the message. The payload passes through the
        caller's scratch list, which keeps the last one sent. False (logged) when
        the value cannot be stored or is too large to describe. */
    static bool ParamDataToSteinbergMessage (std::uint32_t paramId, const void* data, std::size_t size,
                                             Steinberg::Vst::IMessage& message,
                                             Steinberg::Vst::HostAttributeList& scratch);

    /** Reads one parameter value. On success data points into the message's own
        storage (valid only while the message lives, i.e. inside notify) and size
        is the value's size. False, outputs untouched, when the message is not ours,
        carries no value (a quiet info line: receivers try both readers) or its
        sizes disagree. */
    static bool SteinbergMessageToParamData (Steinberg::Vst::IMessage& message, std::uint32_t& paramId,
                                             const void*& data, std::size_t& size);

    /** Writes the controller's hand-over record into the message. */
    static bool ControllerToProcessorToSteinbergMessage (const SControllerToProcessor& record,
                                                         Steinberg::Vst::IMessage& message);

    /** Reads a hand-over record. Refused, out untouched, unless the attribute is
        exactly one record long and its address is a live mapping manager of this
        process (MappingManagerRegistry). */
    static bool SteinbergMessageToControllerToProcessor (Steinberg::Vst::IMessage& message,
                                                         SControllerToProcessor& out);

    SteinbergMessageHelper() = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
