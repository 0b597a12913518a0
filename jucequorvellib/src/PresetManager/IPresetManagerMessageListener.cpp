/*
 * Unpacks a queued message into its id and hands that to the manager's DeliverNotification,
 * keeping no listener list of its own.
 */
#include "PresetManager/IPresetManagerMessageListener.h"

#include "PresetManager/IPresetManager.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
IPresetManagerMessageListener::IPresetManagerMessageListener (IPresetManager& manager) noexcept
    : mManager (manager)
{
}

IPresetManagerMessageListener::~IPresetManagerMessageListener() = default;

void IPresetManagerMessageListener::handleMessage (const juce::Message& message)
{
    // Unqualified Message means the nested class here, not juce::Message; casting a pointer gives
    // null for a foreign type instead of throwing.
    const auto* notification = dynamic_cast<const Message*> (&message);
    if (notification == nullptr)
        return;

    switch (notification->id)
    {
        case kPresetModified:
        case kPresetCurrentChanged:
        case kPresetManagerChanged:
            mManager.DeliverNotification (notification->id);
            break;
        default:
            break;
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
