#pragma once

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** What a standalone host application tells the plug-in. The edit controller
    implements it. */
class IStandaloneHostListener
{
public:
    enum HostToPluginNotification
    {
        /** data: a std::string, the MIDI input port the application listens to. */
        kMidiInputPortName = 0
    };

    virtual ~IStandaloneHostListener() = default;

    /** Reacts to one notification; unknown types are ignored. */
    virtual void HostNotification (HostToPluginNotification type, void* data) = 0;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
