#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Quorvel
{
namespace IPC
{
/** Outcome values of the message client. */
enum IPCErrorCodeEnum : std::int32_t
{
    kIPCNoError = 0,
    kIPCUnknownError = 1, ///< a reply failed for another reason than a lost connection
    kIPCConnectionFailed = 2, ///< the connection was invalid or lost while a reply was awaited, or the wait timed out
    kIPCTimeout = 3, ///< kept for its message; a time-out is reported as kIPCConnectionFailed
    kIPCOperationInProgress = 4, ///< a send while a reply is still awaited
    kIPCNoMessageSent = 5, ///< a receive without a request awaiting its reply
    kIPCMalformedMessage = 6, ///< kept for its message
};

/** The message of each value, indexed by value. */
extern const std::array<const char*, 7> IPCErrorCodeMessages;

/** A message-client result: a value and a detail text (usually empty).
    True in a boolean context when it is an error. Copied freely. */
class IPCErrorCode
{
public:
    IPCErrorCode (IPCErrorCodeEnum value = kIPCNoError, std::string detail = {})
        : mValue (value)
        , mDetail (std::move (detail))
    {
    }
    virtual ~IPCErrorCode() = default;

    IPCErrorCode (const IPCErrorCode&) = default;
    IPCErrorCode& operator= (const IPCErrorCode&) = default;

    /** True when the value is not kIPCNoError. */
    explicit operator bool() const { return mValue != kIPCNoError; }

    /** Compares the values only; detail texts are ignored. */
    bool operator== (const IPCErrorCode& other) const { return mValue == other.mValue; }
    bool operator!= (const IPCErrorCode& other) const { return ! (*this == other); }

    IPCErrorCodeEnum GetValue() const { return mValue; }
    const std::string& GetDetail() const { return mDetail; }

    /** The table message of the value followed by the detail text, for values
        1 to 6; the detail text alone for any other value, 0 included (so a
        success with no detail reads as the empty text). */
    std::string GetErrorMessage() const;

    /** The table message of values 1 to 6; empty for any other value. */
    static std::string GetErrorMessage (IPCErrorCodeEnum value);

    /** Value 0 with an empty detail. */
    static const IPCErrorCode ok;

private:
    IPCErrorCodeEnum mValue;
    std::string mDetail;
};

} // namespace IPC
} // namespace Quorvel
