#pragma once

#include "CLog.h"
#include "DeclarativeUI/SmartComponent.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A view of the log: every line the logger writes while the view is its
    output is appended to a read-only text box.

    Lines arrive on whatever thread logs. That thread only queues the line and,
    when no update is pending, posts one to the message thread; it never waits
    for the message thread, so a thread that must not block is never held up
    by the user interface. The posted update holds a weak reference to the
    queue, so an update that arrives after the view is gone does nothing. */
class LoggerOutputView : public DeclarativeUI::SmartComponent
    , public CLog::Output
{
public:
    static const std::string sTagNode;

    explicit LoggerOutputView (const std::string& name);
    /** Clears the logger's output when it is still this view. */
    ~LoggerOutputView() override;

    /** Makes this view the logger's output, replacing any earlier one. */
    void Install();

    void Print (const std::string& line) override;

    /** The text shown so far. */
    std::string GetShownText() const;

    void resized() override;

private:
    struct SQueue
    {
        std::mutex mutex;
        std::vector<std::string> lines;
        std::atomic<bool> updatePending{false};
        LoggerOutputView* view = nullptr;
    };

    /** Appends the queued lines; message thread. */
    void appendQueued();

    std::shared_ptr<SQueue> mQueue;
    juce::TextEditor mEditor;

    JUCE_DECLARE_NON_COPYABLE (LoggerOutputView)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
