#include "Midi/JuceMidiOutputProvider.h"

#include <gtest/gtest.h>

namespace Quorvel::WrapperLib
{
namespace
{
// The system may have any MIDI outputs, or none at all (no sequencer on a build
// machine): whatever it lists, a name that no device has must not open.
TEST (JuceMidiOutputProvider, AnAbsentDeviceDoesNotOpen)
{
    JuceMidiOutputProvider provider;
    const auto names = provider.getDeviceNames();
    for (const auto& name : names)
        EXPECT_FALSE (name.empty());
    EXPECT_EQ (provider.openDevice ("no device is called this 7f3a"), nullptr);
}

} // namespace
} // namespace Quorvel::WrapperLib
