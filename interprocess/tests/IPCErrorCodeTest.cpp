/*
 * Checks how an error code's message is built from a fixed table of texts and an optional detail,
 * and what its comparisons and bool conversion look at. The first test runs a table of value,
 * detail and expected message; the second compares codes directly.
 */
#include "IPCErrorCode.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace IPC
{
namespace
{
TEST (IPCErrorCodeTest, MessagesJoinTheTableTextAndTheDetail)
{
    // The last two rows lie outside the table: 7 yields just its detail, and -1 with no detail
    // yields an empty message.
    const struct
    {
        IPCErrorCodeEnum value;
        std::string detail;
        std::string message;
    } cases[] = {
        {kIPCNoError, "", ""},
        {kIPCNoError, "note", "note"},
        {kIPCUnknownError, "", "Unknown error."},
        {kIPCConnectionFailed, "", "Connection to server process failed. "},
        {kIPCConnectionFailed, "gone", "Connection to server process failed. gone"},
        {kIPCTimeout, "", "Timeout while waiting for a reply."},
        {kIPCOperationInProgress, "", "Another operation is in progress."},
        {kIPCNoMessageSent, "", "Tried to receive a reply but not message was sent."},
        {kIPCMalformedMessage, "", "The received message is malformed."},
        {static_cast<IPCErrorCodeEnum> (7), "other", "other"},
        {static_cast<IPCErrorCodeEnum> (-1), "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const IPCErrorCode code (c.value, c.detail);
        EXPECT_EQ (code.GetErrorMessage(), c.message);
        // Out-of-range values such as 7 and -1 convert to true too, since just kIPCNoError means
        // success.
        EXPECT_EQ (static_cast<bool> (code), c.value != kIPCNoError);
        EXPECT_EQ (code.GetValue(), c.value);
    }
    EXPECT_EQ (IPCErrorCode::GetErrorMessage (kIPCNoError), "");
    EXPECT_EQ (IPCErrorCode::GetErrorMessage (kIPCNoMessageSent), IPCErrorCodeMessages[5]);
    // The table does hold a text for kIPCNoError, yet the messages above leave it out.
    EXPECT_EQ (IPCErrorCodeMessages[0], std::string ("No error."));
}

TEST (IPCErrorCodeTest, EqualityComparesValuesOnly)
{
    EXPECT_EQ (IPCErrorCode (kIPCConnectionFailed, "a"), IPCErrorCode (kIPCConnectionFailed, "b"));
    EXPECT_NE (IPCErrorCode (kIPCConnectionFailed), IPCErrorCode (kIPCUnknownError));
    EXPECT_EQ (IPCErrorCode::ok, IPCErrorCode());
    EXPECT_FALSE (IPCErrorCode::ok);
    EXPECT_TRUE (IPCErrorCode::ok.GetDetail().empty());
}

} // namespace
} // namespace IPC
} // namespace Quorvel
