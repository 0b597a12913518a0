#pragma once

#include "Standalone/IStandaloneHost.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Holds the standalone application that hosts the plug-in, if any, and passes
    notifications to it. The host is not owned; with none set, notifications are
    dropped. Message thread only. */
class StandaloneHostNotifier
{
public:
    StandaloneHostNotifier() = default;
    virtual ~StandaloneHostNotifier() = default;

    /** Stores the host; derived classes may tell it what it needs at once. */
    virtual void SetHost (IStandaloneHost* host) { mHost = host; }

    /** Forgets the host. */
    void RemoveHost() noexcept { mHost = nullptr; }

    IStandaloneHost* GetHost() const noexcept { return mHost; }

    /** Passes a notification to the host when one is set. */
    void NotifyHost (IStandaloneHost::PluginToHostNotification type, void* data) const
    {
        if (mHost != nullptr)
            mHost->PluginNotification (type, data);
    }

private:
    IStandaloneHost* mHost = nullptr;

    StandaloneHostNotifier (const StandaloneHostNotifier&) = delete;
    StandaloneHostNotifier& operator= (const StandaloneHostNotifier&) = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
