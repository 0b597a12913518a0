#pragma once

#include "Midi/IMidiOutputProvider.h"

namespace Quorvel::WrapperLib
{
/** The system's MIDI outputs through juce::MidiOutput. Devices are found by name
    and opened by their identifier. */
class JuceMidiOutputProvider : public IMidiOutputProvider
{
public:
    JuceMidiOutputProvider() = default;
    ~JuceMidiOutputProvider() override = default;

    std::vector<std::string> getDeviceNames() const override;
    std::unique_ptr<IMidiOutputPort> openDevice (const std::string& name) override;

private:
    JUCE_DECLARE_NON_COPYABLE (JuceMidiOutputProvider)
};

} // namespace Quorvel::WrapperLib
