#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Quorvel::WrapperLib
{
/** An open MIDI output port. The feedback manager owns the one open for the
    current hardware controller and closes it by destroying it. */
class IMidiOutputPort
{
public:
    virtual ~IMidiOutputPort() = default;

    /** Sends at once, on the calling thread; failures of the device go unnoticed. */
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
};

} // namespace Quorvel::WrapperLib
