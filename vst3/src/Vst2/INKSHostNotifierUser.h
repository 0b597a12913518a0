#pragma once

namespace Quorvel
{
class NKSHostNotifier;

/** An edit controller that tells an NKS host about keys and colours. The VST2
    adapter hands it the adapter's notifier before the controller initialises;
    under the VST3 entry nobody does, and the controller sends nothing. */
class INKSHostNotifierUser
{
public:
    /** Stores the notifier (not owned; it lives as long as the adapter). */
    virtual void setNKSHostNotifier (NKSHostNotifier* notifier) = 0;

protected:
    ~INKSHostNotifierUser() = default;
};

} // namespace Quorvel
