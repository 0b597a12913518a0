#pragma once

#include <set>

namespace Quorvel
{
/** Receives the events of type E that a source raises. */
template <class E>
class IEventListener
{
public:
    virtual ~IEventListener() = default;

    /** Called synchronously on the thread that raises the event. */
    virtual void notify (const E& event) = 0;
};

/** Calls notify on every registered listener of E, in address order, on the
    raising thread. Listeners insert themselves and must remove themselves
    before they are destroyed: the source never owns them. */
template <class E>
class EventSource
{
public:
    using Listeners = std::set<IEventListener<E>*>;

    EventSource() = default;
    virtual ~EventSource() = default;

    /** Registers listener once; a second insertion changes nothing. */
    void addListener (IEventListener<E>* listener) { mListeners.insert (listener); }

    /** Forgets listener; unknown listeners are ignored. */
    void removeListener (IEventListener<E>* listener) { mListeners.erase (listener); }

    /** The set itself, for owners that manage it directly. */
    Listeners& listeners() { return mListeners; }

    /** Hands event to every listener; null entries are skipped. A listener may
        not add or remove listeners of this source while it is notified. */
    void notifyListeners (const E& event) const
    {
        for (auto* listener : mListeners)
            if (listener != nullptr)
                listener->notify (event);
    }

private:
    Listeners mListeners;

    EventSource (const EventSource&) = delete;
    EventSource& operator= (const EventSource&) = delete;
};

} // namespace Quorvel
