#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;

/** Delivers the preset manager's notifications to its listeners on the message
    thread. A notification raised on another thread is posted here and handled
    later; JUCE drops a posted message whose listener has gone, so a manager may
    be destroyed with notifications still queued. */
class IPresetManagerMessageListener : public juce::MessageListener
{
public:
    /** What a message tells the listeners. */
    enum MessageIds : std::uint32_t
    {
        kPresetModified = 0, ///< PresetModified(last notified identity, last notified flag)
        kPresetCurrentChanged = 1, ///< PresetCurrentChanged()
        kPresetManagerChanged = 2 ///< PresetManagerChanged()
    };

    /** A notification: the id only. A PresetModified delivered later reads the
        manager's last notified identity and flag as they are at delivery time. */
    class Message : public juce::Message
    {
    public:
        explicit Message (MessageIds messageId) noexcept
            : id (messageId)
        {
        }

        const MessageIds id;
    };

    explicit IPresetManagerMessageListener (IPresetManager& manager) noexcept;
    ~IPresetManagerMessageListener() override;

    /** Tells every listener of the manager; other message types and unknown ids are ignored. */
    void handleMessage (const juce::Message& message) override;

private:
    IPresetManager& mManager;

    JUCE_DECLARE_NON_COPYABLE (IPresetManagerMessageListener)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
