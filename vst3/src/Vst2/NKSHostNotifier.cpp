/*
 * Carries NKS traffic both ways over the VST2 vendor-specific call. Outgoing, the notify methods
 * pack one or two bytes and pass them to notifyNKSHost, which asks the host for its capability
 * before it sends. Incoming, vendorSpecific splits the index into a request kind and a property id
 * and picks the read, describe or set method; that method's bool becomes the 1 or 0 the host gets.
 * The object keeps just the effect and the callback, so property answers are constants and a set
 * request leaves nothing behind but a line of output.
 */
#include "Vst2/NKSHostNotifier.h"

#include "CLog.h"
#include "Vst2/Vst2Abi.h"

#include <cstring>
#include <string>

namespace Quorvel
{
namespace
{
/** The properties a host may read, and what the plug-in answers. */
enum Property : std::uint32_t
{
    kPropertyVersion = 12,
    kPropertyViewMode = 13,
    kPropertyHasKeyColours = 22,
    kPropertyFlagA = 28,
    kPropertyFlagB = 29,
    kPropertyHostVersion = 32,
};

// The target is a bare void*, so the bytes are copied instead of assigned through a cast pointer,
// which would need alignment. Exactly sizeof (T) bytes are written: the template argument at each
// call fixes how much of the host's buffer is touched.
template <typename T>
void writeValue (void* out, T value)
{
    std::memcpy (out, &value, sizeof value);
}
} // namespace

NKSHostNotifier::NKSHostNotifier (_fstEffect* effect, Vst2HostCallback host)
    : mEffect (effect)
    , mHost (host)
{
}

bool NKSHostNotifier::CanHostDoNKS() const
{
    if (mEffect == nullptr || mHost == nullptr)
        return false;
    // Any positive answer counts as yes; 0 and negative answers count as no. The const_cast is
    // there because the callback takes a plain void*.
    return mHost (mEffect, audioMasterCanDo, 0, 0, const_cast<char*> (kHostCapability), 0.0f) > 0;
}

bool NKSHostNotifier::notifyNKSHost (int opcode, void* data, std::size_t size)
{
    // The capability is asked again for each notification and not cached, so a sent notification
    // costs two host calls.
    if (mHost == nullptr || ! CanHostDoNKS())
        return false;
    // The number goes into the low bits of the index and the byte count into value: kNotePressed
    // (19, 0x13) is sent as index 0x4B490013 with value 2.
    return mHost (mEffect, Vst2Abi::kHostOpcodeVendorSpecific, kNotificationBase | opcode, static_cast<long> (size), data,
                  0.0f)
        == 1;
}

bool NKSHostNotifier::notifyNotePressed (int note, bool pressed)
{
    // Only the low byte of the note is sent: note 60 pressed becomes {60, 1}. The payload lives on
    // the stack, so it is valid only until the host call returns.
    std::uint8_t payload[2] = {static_cast<std::uint8_t> (note & 0xFF), static_cast<std::uint8_t> (pressed ? 1 : 0)};
    return notifyNKSHost (kNotePressed, payload, sizeof payload);
}

bool NKSHostNotifier::notifyNoteColor (int note, std::uint8_t colour)
{
    std::uint8_t payload[2] = {static_cast<std::uint8_t> (note & 0xFF), colour};
    return notifyNKSHost (kNoteColor, payload, sizeof payload);
}

bool NKSHostNotifier::notifyControlsPressedState (bool pressed)
{
    std::uint8_t payload[1] = {static_cast<std::uint8_t> (pressed ? 1 : 0)};
    return notifyNKSHost (kControlsPressed, payload, sizeof payload);
}

// On false, size and settable are left as the caller set them.
bool NKSHostNotifier::getVendorSpecificPropertyInfo (std::uint32_t id, std::size_t& size, bool& settable) const
{
    switch (id)
    {
        case kPropertyVersion:
            size = 4;
            settable = false;
            return true;
        case kPropertyViewMode:
            size = 4;
            settable = true;
            return true;
        case kPropertyHasKeyColours:
        case kPropertyFlagA:
            size = 1;
            settable = false;
            return true;
        case kPropertyHostVersion:
            size = 8;
            settable = true;
            return true;
        default:
            return false;
    }
}

bool NKSHostNotifier::getVendorSpecificProperty (std::uint32_t id, void* out) const
{
    if (out == nullptr)
        return false;
    switch (id)
    {
        case kPropertyVersion:
            writeValue<std::int32_t> (out, 3);
            return true;
        case kPropertyViewMode:
            writeValue<std::int32_t> (out, 0);
            return true;
        case kPropertyFlagA:
        case kPropertyFlagB:
            writeValue<std::uint8_t> (out, 1);
            return true;
        case kPropertyHostVersion:
            writeValue<std::uint64_t> (out, 1);
            return true;
        default:
            return false;
    }
}

bool NKSHostNotifier::setVendorSpecificProperty (std::uint32_t id, const void* data, std::size_t size)
{
    if (data == nullptr)
        return false;

    // A set request must carry exactly the size that getVendorSpecificPropertyInfo reports for the
    // property; any other size ends in false.
    if (id == kPropertyViewMode && size == 4)
    {
        std::int32_t mode = 0;
        std::memcpy (&mode, data, sizeof mode);
        // Modes other than 1 and 2, negative ones included, are printed as "not embedded".
        const char* name = mode == 2 ? "compact" : mode == 1 ? "big"
                                                             : "not embedded";
        // Meant for whoever watches the host's console, as the host changes the view.
        logger().printToStandardOutput (std::string ("Set the plugin to ") + name + " view\n");
        return true;
    }
    if (id == kPropertyHostVersion && size == 8)
    {
        std::uint64_t version = 0;
        std::memcpy (&version, data, sizeof version);
        // The host's version is news for whoever reads the plug-in's log.
        logger().printLine ("Current host version is: " + std::to_string (version));
        return true;
    }
    return false;
}

long NKSHostNotifier::vendorSpecific (int index, long value, void* ptr, float)
{
    // Index 0x4E49000D, for example, splits into kind 0x4E490000 (kReadProperty) and id 13, so the
    // view mode is read and 0 is written to ptr.
    const auto kind = static_cast<std::uint32_t> (index) & 0xFFFF0000u;
    const auto id = static_cast<std::uint32_t> (index) & 0xFFFFu;

    if (kind == kReadProperty)
        return getVendorSpecificProperty (id, ptr) ? 1 : 0;

    if (kind == kDescribeProperty)
    {
        std::size_t size = 0;
        bool settable = false;
        if (! getVendorSpecificPropertyInfo (id, size, settable))
            return 0;
        // A null ptr still gets 1 for a known id, so a host can ask whether a property exists
        // without passing a buffer.
        if (ptr != nullptr)
        {
            // The description is nine bytes without padding: the size as 64 bits at offset 0, the
            // settable flag as one byte at offset 8. For id 13 that is 4 followed by 1.
            writeValue<std::uint64_t> (ptr, size);
            writeValue<std::uint8_t> (static_cast<char*> (ptr) + 8, settable ? 1 : 0);
        }
        return 1;
    }

    // For a set request value is the byte count. A negative one is refused before the cast, which
    // would turn it into a huge size.
    if (kind == kSetProperty)
        return value >= 0 && setVendorSpecificProperty (id, ptr, static_cast<std::size_t> (value)) ? 1 : 0;

    return 0;
}

int NKSHostNotifier::canDo (const char* text) const
{
    return text != nullptr && std::strcmp (text, kPluginCapability) == 0 ? 1 : 0;
}

} // namespace Quorvel
