/*
 * Checks how parameter values and the address of a mapping manager are packed into VST3 messages
 * and read back. A value travels under "setInternalParam" as id, size and bytes; a hand-over
 * travels under "ContToProc" as a plain record, and its address is accepted only while
 * MappingManagerRegistry knows it. Round trips use the SDK's host classes, while the fakes provide
 * what those do not: a null id, a missing attribute list, a refused store. The registry is shared
 * state, so a test must take out what it puts in. Refusals are checked by result, untouched
 * outputs and log lines.
 */
#include "Params/MappingManagerRegistry.h"
#include "VST3/SteinbergMessageHelper.h"

#include "TestSupport/LogCapture.h"

#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Quorvel::WrapperLib
{
namespace
{
using Steinberg::IPtr;
using Steinberg::owned;
using Steinberg::tresult;
using Steinberg::uint32;
namespace Vst = Steinberg::Vst;

using Helper = SteinbergMessageHelper;

// Held by their concrete type: calls on them then need no virtual dispatch.
IPtr<Vst::HostMessage> newMessage()
{
    // owned takes over the reference that comes with new instead of adding one, so the message is
    // deleted when the last IPtr goes.
    return owned (new Vst::HostMessage());
}

/** A message of ours whose "setInternalParam" attribute holds exactly these bytes. */
IPtr<Vst::HostMessage> messageWithRawPayload (const char* attrId, const std::vector<std::uint8_t>& bytes)
{
    // The message id is the right one, so a reader gets past that check and has to judge the
    // bytes. The attribute name is a parameter because hand-over records are tested the same way.
    auto message = newMessage();
    message->setMessageID (Helper::sMessageId);
    message->getAttributes()->setBinary (attrId, bytes.data(), static_cast<uint32> (bytes.size()));
    return message;
}

// Lays out a value as it travels: id in bytes 0 to 3, size in bytes 4 to 7, then the value, here
// filled with 0x5A. The stored size and the real number of value bytes are separate arguments, so
// that a test can make them disagree.
std::vector<std::uint8_t> paramPayload (std::uint32_t id, std::uint32_t storedSize, std::size_t valueBytes)
{
    std::vector<std::uint8_t> bytes (8 + valueBytes, 0x5A);
    std::memcpy (bytes.data(), &id, 4);
    std::memcpy (bytes.data() + 4, &storedSize, 4);
    return bytes;
}

/** Stands in for a mapping manager: only its address is used, never its contents. */
ParamMappingMgr* fakeManagerAddress (std::uint64_t& storage)
{
    return reinterpret_cast<ParamMappingMgr*> (&storage);
}

/** Registers an address for the length of one test. */
class ScopedRegistration
{
public:
    explicit ScopedRegistration (ParamMappingMgr* m)
        : manager (m)
    {
        MappingManagerRegistry::Register (manager);
    }
    // Runs also when a failing ASSERT leaves the test early, so no address of a dead local
    // variable stays in the shared registry.
    ~ScopedRegistration() { MappingManagerRegistry::Unregister (manager); }
    // A copy would unregister the same address when it goes, while the original still counts on
    // it.
    ScopedRegistration (const ScopedRegistration&) = delete;
    ScopedRegistration& operator= (const ScopedRegistration&) = delete;

private:
    ParamMappingMgr* manager;
};

//==============================================================================
/** A message whose attribute list can be missing or can refuse stores. */
class FakeAttributeList : public Vst::IAttributeList
{
public:
    // What setBinary answers. The fake stores nothing whatever the answer, and getBinary finds
    // nothing.
    tresult setBinaryResult = Steinberg::kResultOk;

    tresult PLUGIN_API setInt (AttrID, Steinberg::int64) override { return Steinberg::kNotImplemented; }
    tresult PLUGIN_API getInt (AttrID, Steinberg::int64&) override { return Steinberg::kNotImplemented; }
    tresult PLUGIN_API setFloat (AttrID, double) override { return Steinberg::kNotImplemented; }
    tresult PLUGIN_API getFloat (AttrID, double&) override { return Steinberg::kNotImplemented; }
    tresult PLUGIN_API setString (AttrID, const Vst::TChar*) override { return Steinberg::kNotImplemented; }
    tresult PLUGIN_API getString (AttrID, Vst::TChar*, uint32) override { return Steinberg::kNotImplemented; }
    tresult PLUGIN_API setBinary (AttrID, const void*, uint32) override { return setBinaryResult; }
    tresult PLUGIN_API getBinary (AttrID, const void*&, uint32&) override { return Steinberg::kResultFalse; }

    tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override { return Steinberg::kNoInterface; }
    // The fakes live on the stack or inside a test, so the reference count is a constant and
    // release never deletes.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// A message whose id can be null, which SDK code has to tell apart from an id that is merely
// different. The attribute list is a plain pointer, null until a test sets it; the fake does not
// own it, so the list must outlive its use here.
class FakeMessage : public Vst::IMessage
{
public:
    std::string id;
    bool hasId = true;
    Vst::IAttributeList* attributes = nullptr;

    const char* PLUGIN_API getMessageID() override { return hasId ? id.c_str() : nullptr; }
    void PLUGIN_API setMessageID (const char* newId) override
    {
        // Set before the string, because assigning a null pointer to a std::string is undefined.
        hasId = newId != nullptr;
        id = hasId ? newId : "";
    }
    Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes; }

    tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override { return Steinberg::kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

//==============================================================================
TEST (SteinbergMessageHelper, ParameterValuesRoundTripWithTheirExactWireLayout)
{
    struct Case
    {
        const char* name;
        std::uint32_t id;
        std::vector<std::uint8_t> value;
    };
    const float gain = 0.75f;
    std::vector<std::uint8_t> floatBytes (4);
    std::memcpy (floatBytes.data(), &gain, 4);
    // Bytes 0, 2, 4 up to 254, all different, so a shifted or shortened copy cannot pass for the
    // original.
    std::vector<std::uint8_t> curve (128);
    for (std::size_t i = 0; i < curve.size(); ++i)
        curve[i] = static_cast<std::uint8_t> (i * 2);

    const std::vector<Case> cases{
        {"empty value", 0x80000010u, {}},
        {"float of a host-visible parameter", 103u, floatBytes},
        {"data block of an internal parameter", 0x80001234u, curve},
    };

    auto scratch = owned (new Vst::HostAttributeList());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto message = newMessage();
        ASSERT_TRUE (Helper::ParamDataToSteinbergMessage (c.id, c.value.data(), c.value.size(), *message, *scratch));
        // Written out rather than taken from the helper's constant, so that changing the constant
        // makes this test fail. The attribute name below is spelled out for the same reason.
        EXPECT_STREQ (message->getMessageID(), "quorvelwrapperlibmsg");

        // The peer may be another build of ours: pin the bytes, not only the round trip.
        const void* raw = nullptr;
        uint32 rawSize = 0;
        ASSERT_EQ (message->getAttributes()->getBinary ("setInternalParam", raw, rawSize), Steinberg::kResultOk);
        // The header adds eight bytes: the empty value gives 8, the float 12 and the curve 136.
        ASSERT_EQ (rawSize, c.value.size() + 8);
        // Called with no value bytes, paramPayload yields just the header, to be compared with the
        // first eight bytes of the message.
        EXPECT_EQ (paramPayload (c.id, static_cast<std::uint32_t> (c.value.size()), 0),
                   std::vector<std::uint8_t> (static_cast<const std::uint8_t*> (raw),
                                              static_cast<const std::uint8_t*> (raw) + 8));

        std::uint32_t id = 0;
        const void* data = nullptr;
        // Starts at a wrong number, so the case with the empty value proves that the size is
        // really written as 0.
        std::size_t size = 99;
        ASSERT_TRUE (Helper::SteinbergMessageToParamData (*message, id, data, size));
        EXPECT_EQ (id, c.id);
        ASSERT_EQ (size, c.value.size());
        // The reader hands out a pointer and the test frees nothing. The bytes are compared while
        // the message is still alive.
        EXPECT_EQ (c.value, std::vector<std::uint8_t> (static_cast<const std::uint8_t*> (data), static_cast<const std::uint8_t*> (data) + size));
    }
}

TEST (SteinbergMessageHelper, AMessageKeepsItsValueWhenTheSharedScratchListIsReused)
{
    auto scratch = owned (new Vst::HostAttributeList());
    const float first = 0.25f;
    const float second = 0.5f;
    auto message1 = newMessage();
    auto message2 = newMessage();
    ASSERT_TRUE (Helper::ParamDataToSteinbergMessage (1, &first, 4, *message1, *scratch));
    // Overwrites the scratch list after the first message was made. If that message still referred
    // to the list, the read below would give 0.5 instead of 0.25.
    ASSERT_TRUE (Helper::ParamDataToSteinbergMessage (2, &second, 4, *message2, *scratch));

    std::uint32_t id = 0;
    const void* data = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE (Helper::SteinbergMessageToParamData (*message1, id, data, size));
    float read = 0.0f;
    std::memcpy (&read, data, 4);
    EXPECT_EQ (id, 1u);
    EXPECT_EQ (read, first);
}

TEST (SteinbergMessageHelper, MessagesThatAreNotOursAreRefusedByBothReaders)
{
    std::uint64_t storage = 0;
    // Registered so that the hand-over record below is acceptable in itself and cannot be refused
    // for its address.
    ScopedRegistration registration (fakeManagerAddress (storage));

    struct Case
    {
        const char* name;
        bool hasId;
        const char* id;
        const char* expectedLog;
    };
    // The second id is the right one with one more character, so comparing only the beginning
    // would let it through.
    const std::vector<Case> cases{
        {"no id", false, "", "this message has no id"},
        {"another id", true, "quorvelwrapperlibmsg2", "the msg id received is not correct"},
        {"empty id", true, "", "the msg id received is not correct"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Valid payloads under both attributes: only the id is wrong.
        auto payload = paramPayload (7, 0, 0);
        auto list = owned (new Vst::HostAttributeList());
        list->setBinary ("setInternalParam", payload.data(), 8);
        SControllerToProcessor record{fakeManagerAddress (storage)};
        list->setBinary ("ContToProc", &record, sizeof record);
        FakeMessage message;
        message.hasId = c.hasId;
        message.id = c.id;
        // The list stays owned by the IPtr above, which is declared before the message and so
        // outlives it.
        message.attributes = list;

        TestSupport::LogCapture log;
        std::uint32_t id = 0;
        const void* data = nullptr;
        std::size_t size = 0;
        EXPECT_FALSE (Helper::SteinbergMessageToParamData (message, id, data, size));
        SControllerToProcessor out;
        EXPECT_FALSE (Helper::SteinbergMessageToControllerToProcessor (message, out));
        EXPECT_EQ (out.mParamMappingMgr, nullptr);
        // One line from each of the two readers.
        EXPECT_EQ (log.Count (c.expectedLog), 2u);
    }
}

TEST (SteinbergMessageHelper, PayloadsWhoseSizesDisagreeAreRefusedWithoutTouchingTheOutputs)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // A payload is right when its length is the stored size N plus 8. With N = 4 that is 12 bytes;
    // the cases with 5 and 3 value bytes have 13 and 11. Payloads under 8 bytes must be refused
    // before the header is read at all.
    const std::vector<Case> cases{
        {"3 bytes: no room for the header", std::vector<std::uint8_t> (3, 1)},
        {"7 bytes: header cut short", std::vector<std::uint8_t> (7, 1)},
        {"one byte longer than N + 8", paramPayload (5, 4, 5)},
        {"one byte shorter than N + 8", paramPayload (5, 4, 3)},
        {"header only, N claims a block", paramPayload (5, 128, 0)},
        {"N near 4 GiB", paramPayload (5, 0xFFFFFFFFu, 4)},
        {"N + 8 wraps to the length in 32 bits", paramPayload (5, 0xFFFFFFFCu, 4)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto message = messageWithRawPayload ("setInternalParam", c.bytes);
        TestSupport::LogCapture log;
        // The three outputs start with values the test can recognise. A caller may go on using its
        // own variables after a refusal, so none of them may be half filled.
        std::uint32_t id = 42;
        const void* data = &id;
        std::size_t size = 42;
        EXPECT_FALSE (Helper::SteinbergMessageToParamData (*message, id, data, size));
        EXPECT_EQ (id, 42u);
        EXPECT_EQ (data, &id);
        EXPECT_EQ (size, 42u);
        EXPECT_EQ (log.Count ("incoherent data sizes "), 1u);
    }
}

TEST (SteinbergMessageHelper, SizeMismatchLogNamesTheThreeNumbers)
{
    // Eight header bytes and five value bytes, with 4 stored as the size.
    auto message = messageWithRawPayload ("setInternalParam", paramPayload (0x80000004u, 4, 5));
    TestSupport::LogCapture log;
    std::uint32_t id = 0;
    const void* data = nullptr;
    std::size_t size = 0;
    ASSERT_FALSE (Helper::SteinbergMessageToParamData (*message, id, data, size));
    // The text contains line breaks, but it is logged in one call and captured as one entry.
    ASSERT_EQ (log.GetLines().size(), 1u);
    const auto line = log.GetLines().front();
    // The first number is the count of bytes after the header, 13 - 8 = 5, not the length of the
    // whole attribute. The id is printed in decimal.
    EXPECT_NE (line.find ("incoherent data sizes \n[LOG] ## size = 5\n[LOG] ## uintdata[1] = 4\n[LOG] ## paramid = "
                          + std::to_string (0x80000004u)),
               std::string::npos)
        << line;
}

TEST (SteinbergMessageHelper, EachReaderQuietlyIgnoresTheOtherKindOfMessage)
{
    std::uint64_t storage = 0;
    ScopedRegistration registration (fakeManagerAddress (storage));
    auto scratch = owned (new Vst::HostAttributeList());

    auto handOver = newMessage();
    ASSERT_TRUE (Helper::ControllerToProcessorToSteinbergMessage ({fakeManagerAddress (storage)}, *handOver));
    auto value = newMessage();
    const float v = 1.0f;
    ASSERT_TRUE (Helper::ParamDataToSteinbergMessage (3, &v, 4, *value, *scratch));

    TestSupport::LogCapture log;
    std::uint32_t id = 0;
    const void* data = nullptr;
    std::size_t size = 0;
    // The id is right but the attribute is the other kind's, so the reader answers false and
    // leaves the message to the other reader.
    EXPECT_FALSE (Helper::SteinbergMessageToParamData (*handOver, id, data, size));
    SControllerToProcessor out;
    EXPECT_FALSE (Helper::SteinbergMessageToControllerToProcessor (*value, out));
    // A receiver tries both readers on every message: nothing may reach the error level.
    for (const auto& line : log.GetLines())
        EXPECT_EQ (line.find ("error"), std::string::npos) << line;

    // Trying the wrong reader first must not use up or change the message. The address is accepted
    // because it is still registered.
    ASSERT_TRUE (Helper::SteinbergMessageToControllerToProcessor (*handOver, out));
    EXPECT_EQ (out.mParamMappingMgr, fakeManagerAddress (storage));
}

TEST (SteinbergMessageHelper, HandOverIsAcceptedOnlyForALiveMappingManagerAndExactSize)
{
    std::uint64_t live = 0;
    std::uint64_t gone = 0;
    std::uint64_t never = 0;
    ScopedRegistration registration (fakeManagerAddress (live));
    MappingManagerRegistry::Register (fakeManagerAddress (gone));
    // Registered once and then taken out, like a manager that has been destroyed: having been
    // known earlier must not count.
    MappingManagerRegistry::Unregister (fakeManagerAddress (gone));

    const auto recordBytes = [] (ParamMappingMgr* address, std::size_t length)
    {
        std::vector<std::uint8_t> bytes (length, 0xEE);
        // Copies no more than fits. A record of 4 bytes gets half of the address, and one of 16
        // gets the whole address followed by 0xEE bytes.
        std::memcpy (bytes.data(), &address, std::min (length, sizeof address));
        return bytes;
    };

    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool accepted;
        const char* expectedLog;
    };
    // The short and long records are made from the live address, so it is their length that gets
    // them refused. The length 8 is that of the record where pointers have eight bytes.
    const std::vector<Case> cases{
        {"live manager", recordBytes (fakeManagerAddress (live), 8), true, ""},
        {"destroyed manager", recordBytes (fakeManagerAddress (gone), 8), false, "not a live mapping manager"},
        {"address never registered", recordBytes (fakeManagerAddress (never), 8), false,
         "not a live mapping manager"},
        {"null address", recordBytes (nullptr, 8), false, "not a live mapping manager"},
        {"short record", recordBytes (fakeManagerAddress (live), 4), false, "incoherent data sizes "},
        {"long record", recordBytes (fakeManagerAddress (live), 16), false, "incoherent data sizes "},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto message = messageWithRawPayload ("ContToProc", c.bytes);
        TestSupport::LogCapture log;
        std::uint64_t untouched = 0;
        // Starts with an address that belongs to none of the cases. A refusal must leave it in
        // place, and an accepted record must replace it with the live one.
        SControllerToProcessor out{fakeManagerAddress (untouched)};
        EXPECT_EQ (Helper::SteinbergMessageToControllerToProcessor (*message, out), c.accepted);
        EXPECT_EQ (out.mParamMappingMgr, c.accepted ? fakeManagerAddress (live) : fakeManagerAddress (untouched));
        if (! c.accepted)
        {
            EXPECT_EQ (log.Count (c.expectedLog), 1u);
        }
    }
}

TEST (SteinbergMessageHelper, WritersReportAMissingOrRefusingAttributeList)
{
    auto scratch = owned (new Vst::HostAttributeList());
    const float v = 0.5f;
    SControllerToProcessor record;

    {
        // The fake starts without an attribute list, so both writers have nowhere to store.
        FakeMessage message;
        TestSupport::LogCapture log;
        EXPECT_FALSE (Helper::ParamDataToSteinbergMessage (1, &v, 4, message, *scratch));
        EXPECT_FALSE (Helper::ControllerToProcessorToSteinbergMessage (record, message));
        EXPECT_EQ (log.Count ("could not retrive attributes"), 2u);

        // The reader checks the id first. With the right id set, its refusal comes from the
        // missing list.
        message.setMessageID (Helper::sMessageId);
        std::uint32_t id = 0;
        const void* data = nullptr;
        std::size_t size = 0;
        EXPECT_FALSE (Helper::SteinbergMessageToParamData (message, id, data, size));
        EXPECT_EQ (Helper::getAttributes (message), nullptr);
    }

    // Only success counts: an out-of-memory or invalid-argument answer has not stored the value either.
    for (const tresult refusal : {Steinberg::kResultFalse, Steinberg::kOutOfMemory, Steinberg::kInvalidArgument})
    {
        SCOPED_TRACE (refusal);
        FakeAttributeList list;
        list.setBinaryResult = refusal;
        FakeMessage message;
        // The scratch list is a working one from the SDK, so the failure is that of the message's
        // own list.
        message.attributes = &list;
        TestSupport::LogCapture log;
        EXPECT_FALSE (Helper::ParamDataToSteinbergMessage (1, &v, 4, message, *scratch));
        EXPECT_EQ (log.Count ("set binary of vst3 message to processor failed: "), 1u);
        EXPECT_FALSE (Helper::ControllerToProcessorToSteinbergMessage (record, message));
        EXPECT_EQ (log.Count ("set binary of ControllerToProcessor message failed"), 1u);
    }
}

TEST (SteinbergMessageHelper, AValueWithoutBytesOrTooLargeToDescribeIsNotSent)
{
    auto scratch = owned (new Vst::HostAttributeList());
    auto message = newMessage();
    // A null pointer is refused because four bytes are announced. With size 0 it has to be
    // allowed: an empty vector, as in the round-trip test, may give a null data pointer.
    EXPECT_FALSE (Helper::ParamDataToSteinbergMessage (1, nullptr, 4, *message, *scratch));
    const char byte = 0;
    // Adding the 8 header bytes gives 0x100000007, which no longer fits the 32-bit size of an
    // attribute. The refusal must come before any copying, since there is just one byte behind the
    // pointer.
    EXPECT_FALSE (Helper::ParamDataToSteinbergMessage (1, &byte, std::size_t{0xFFFFFFFFu}, *message, *scratch));
}

TEST (MappingManagerRegistry, TracksLiveAddressesOnly)
{
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    EXPECT_FALSE (MappingManagerRegistry::IsRegistered (nullptr));
    // Registering null is ignored, so a null address in a message can never count as live.
    MappingManagerRegistry::Register (nullptr);
    EXPECT_FALSE (MappingManagerRegistry::IsRegistered (nullptr));

    MappingManagerRegistry::Register (fakeManagerAddress (a));
    // Registered twice but taken out once below, after which it must be gone: the registry keeps a
    // set of addresses and does not count registrations.
    MappingManagerRegistry::Register (fakeManagerAddress (a));
    MappingManagerRegistry::Register (fakeManagerAddress (b));
    EXPECT_TRUE (MappingManagerRegistry::IsRegistered (fakeManagerAddress (a)));
    EXPECT_TRUE (MappingManagerRegistry::IsRegistered (fakeManagerAddress (b)));

    MappingManagerRegistry::Unregister (fakeManagerAddress (a));
    EXPECT_FALSE (MappingManagerRegistry::IsRegistered (fakeManagerAddress (a)));
    EXPECT_TRUE (MappingManagerRegistry::IsRegistered (fakeManagerAddress (b)));
    MappingManagerRegistry::Unregister (fakeManagerAddress (b));
    // Taking out an address that is no longer there does nothing.
    MappingManagerRegistry::Unregister (fakeManagerAddress (b));
    EXPECT_FALSE (MappingManagerRegistry::IsRegistered (fakeManagerAddress (b)));
}

} // namespace
} // namespace Quorvel::WrapperLib
