#include "IPCErrorCode.h"

namespace Quorvel
{
namespace IPC
{
const std::array<const char*, 7> IPCErrorCodeMessages = {
    "No error.",
    "Unknown error.",
    "Connection to server process failed. ",
    "Timeout while waiting for a reply.",
    "Another operation is in progress.",
    "Tried to receive a reply but not message was sent.",
    "The received message is malformed.",
};

const IPCErrorCode IPCErrorCode::ok;

std::string IPCErrorCode::GetErrorMessage (IPCErrorCodeEnum value)
{
    if (value >= 1 && value <= 6)
        return IPCErrorCodeMessages[static_cast<std::size_t> (value)];
    return {};
}

std::string IPCErrorCode::GetErrorMessage() const
{
    return GetErrorMessage (mValue) + mDetail;
}

} // namespace IPC
} // namespace Quorvel
