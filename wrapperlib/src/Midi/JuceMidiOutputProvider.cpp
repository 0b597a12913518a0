/*
 * Lists the system's MIDI outputs through JUCE and opens one by name, reading the device list
 * afresh on each call, so a listed name may be gone when it is opened.
 */
#include "Midi/JuceMidiOutputProvider.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace Quorvel::WrapperLib
{
namespace
{
/** Owns one opened juce::MidiOutput; closing the port is destroying it. */
class JuceMidiOutputPort : public IMidiOutputPort
{
public:
    // The output must not be null, as sendMessageNow does not check; openDevice tests it first.
    explicit JuceMidiOutputPort (std::unique_ptr<juce::MidiOutput> output)
        : mOutput (std::move (output))
    {
    }

    void sendMessageNow (const juce::MidiMessage& message) override { mOutput->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> mOutput;

    JUCE_DECLARE_NON_COPYABLE (JuceMidiOutputPort)
};
} // namespace

std::vector<std::string> JuceMidiOutputProvider::getDeviceNames() const
{
    std::vector<std::string> names;
    for (const auto& device : juce::MidiOutput::getAvailableDevices())
        names.push_back (device.name.toStdString());
    return names;
}

std::unique_ptr<IMidiOutputPort> JuceMidiOutputProvider::openDevice (const std::string& name)
{
    // toStdString yields UTF-8, so decoding it the same way lets non-ASCII names match.
    const auto wanted = juce::String::fromUTF8 (name.c_str());
    for (const auto& device : juce::MidiOutput::getAvailableDevices())
    {
        if (device.name != wanted)
            continue;

        // The first match decides: if it fails to open, a later device of the same name is not
        // tried.
        auto output = juce::MidiOutput::openDevice (device.identifier);
        if (output == nullptr)
            return nullptr;
        return std::make_unique<JuceMidiOutputPort> (std::move (output));
    }
    return nullptr;
}

} // namespace Quorvel::WrapperLib
