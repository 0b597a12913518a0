#pragma once

#include "Vst2/Vst2Types.h"

#include <cstddef>
#include <cstdint>

namespace Quorvel
{
/** Speaks the NKS protocol with a host over VST2 vendor-specific calls: tells
    it which keys are pressed and how to colour them, and answers its property
    queries.

    Owned by the VST2 adapter (a member, living exactly as long as it); the
    edit controller only keeps a pointer. Notifications are sent on the thread
    of the caller (the message thread); the host's requests arrive on the
    thread it uses for effVendorSpecific and effCanDo, and change nothing here. */
class NKSHostNotifier
{
public:
    /** The capability the host answers positively when it speaks NKS. */
    static constexpr const char* kHostCapability = "NIMKPIVendorSpecificCallbacks";
    /** The capability the plug-in answers with 1. */
    static constexpr const char* kPluginCapability = "NKSCallbacks";

    /** Notifications go to the host as 0x4B490000 | their number. */
    static constexpr std::int32_t kNotificationBase = 0x4B490000;
    static constexpr int kNotePressed = 19;
    static constexpr int kNoteColor = 20;
    static constexpr int kControlsPressed = 22;

    /** The upper 16 bits of a host request's index. */
    static constexpr std::uint32_t kReadProperty = 0x4E490000u;
    static constexpr std::uint32_t kDescribeProperty = 0x4E690000u;
    static constexpr std::uint32_t kSetProperty = 0x6E690000u;

    NKSHostNotifier (_fstEffect* effect, Vst2HostCallback host);

    virtual bool notifyNoteColor (int note, std::uint8_t colour);
    virtual bool notifyNotePressed (int note, bool pressed);
    virtual bool notifyControlsPressedState (bool pressed);
    /** Sends one notification; true exactly when an NKS host answered 1. */
    virtual bool notifyNKSHost (int opcode, void* data, std::size_t size);

    /** Whether the host answers the NKS capability positively. */
    bool CanHostDoNKS() const;

    bool getVendorSpecificPropertyInfo (std::uint32_t id, std::size_t& size, bool& settable) const;
    bool getVendorSpecificProperty (std::uint32_t id, void* out) const;
    bool setVendorSpecificProperty (std::uint32_t id, const void* data, std::size_t size);

    /** A host request through effVendorSpecific; 0 for what is not known. */
    long vendorSpecific (int index, long value, void* ptr, float opt);

    /** 1 for exactly "NKSCallbacks", else 0. */
    int canDo (const char* text) const;

private:
    _fstEffect* mEffect;
    Vst2HostCallback mHost;

    NKSHostNotifier (const NKSHostNotifier&) = delete;
    NKSHostNotifier& operator= (const NKSHostNotifier&) = delete;
};

} // namespace Quorvel
