#pragma once

#include "Midi/IMidiOutputProvider.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quorvel::WrapperLib::Testing
{
/** MIDI outputs for tests: lists the port names it was given and records every
    message sent through a port it opened, in order, with the port's name. */
class FakeMidiOutputProvider : public IMidiOutputProvider
{
public:
    struct Sent
    {
        std::string port;
        std::vector<std::uint8_t> bytes;
    };

    explicit FakeMidiOutputProvider (std::vector<std::string> deviceNames = {})
        : mState (std::make_shared<State>())
    {
        mState->deviceNames = std::move (deviceNames);
    }

    /** The recordings outlive the provider, which the manager owns. */
    struct State
    {
        std::vector<std::string> deviceNames;
        std::set<std::string> unopenable;
        std::vector<std::string> opened;
        std::vector<Sent> sent;
        int openPorts = 0;
    };

    std::shared_ptr<State> state() const { return mState; }

    std::vector<std::string> getDeviceNames() const override { return mState->deviceNames; }

    std::unique_ptr<IMidiOutputPort> openDevice (const std::string& name) override
    {
        bool present = false;
        for (const auto& device : mState->deviceNames)
            present = present || device == name;
        if (! present || mState->unopenable.count (name) != 0)
            return nullptr;

        mState->opened.push_back (name);
        return std::make_unique<Port> (mState, name);
    }

private:
    class Port : public IMidiOutputPort
    {
    public:
        Port (std::shared_ptr<State> state, std::string name)
            : mState (std::move (state))
            , mName (std::move (name))
        {
            ++mState->openPorts;
        }

        ~Port() override { --mState->openPorts; }

        void sendMessageNow (const juce::MidiMessage& message) override
        {
            const auto* data = message.getRawData();
            mState->sent.push_back ({mName, std::vector<std::uint8_t> (data, data + message.getRawDataSize())});
        }

    private:
        std::shared_ptr<State> mState;
        std::string mName;
    };

    std::shared_ptr<State> mState;
};

} // namespace Quorvel::WrapperLib::Testing
