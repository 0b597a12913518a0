#pragma once

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The standalone application that hosts the plug-in and owns the MIDI input
    ports; the plug-in tells it what it needs to know about its hardware
    controller. Implemented outside the plug-in. */
class IStandaloneHost
{
public:
    enum PluginToHostNotification
    {
        kNone = 0,
        /** data: a std::string, the MIDI input port of the current hardware controller. */
        kCurrentControllerInputName = 1
    };

    virtual ~IStandaloneHost() = default;

    /** Receives one notification; data's type depends on type. */
    virtual void PluginNotification (PluginToHostNotification type, void* data) = 0;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
