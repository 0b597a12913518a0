#pragma once

#include "CLog.h"
#include "DeclarativeUI/SmartComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A view of the log (element "logger_output"): every line the logger writes
    while the view is its output is appended to a read-only code editor, each
    line coloured by the highest log level it names.

    Lines arrive on whatever thread logs. That thread only queues the line and,
    when no update is pending, posts one to the message thread; it never waits
    for the message thread, so a thread that must not block is never held up
    by the user interface. The view leaves the logger before it goes away, and
    the logger answers only once no line is on its way to it; an update posted
    before holds a weak reference to the queue and then does nothing. */
class LoggerOutputView : public DeclarativeUI::SmartComponent
    , public CLog::Output
{
public:
    static const std::string sTagNode;

    /** Colours each line by the log levels it names ("debug" ... "assert"):
        the highest level named wins, and a line naming none keeps the colour
        of the line before (the rest of a message split over lines). */
    class CodeTok : public juce::CodeTokeniser
    {
    public:
        int readNextToken (juce::CodeDocument::Iterator& source) override;
        juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;

        int GetCurrentType() const { return mCurrentType; }

    private:
        int mCurrentType = 0;
    };

    /** Lines queued while the message thread is busy, at most; older ones are
        dropped first and the drop is told in the view. */
    static constexpr std::size_t kMaxQueuedLines = 2000;
    /** Characters the view keeps, at most: the oldest whole lines go first, so
        a long session neither grows the document without end nor slows every
        append (the editor measures all its lines after each change). */
    static constexpr int kMaxShownCharacters = 256 * 1024;

    explicit LoggerOutputView (const std::string& name);
    /** Leaves the logger when it is still its output; another view's place stays. */
    ~LoggerOutputView() override;

    /** Makes this view the logger's output, replacing any earlier one. */
    void Install();

    /** Any thread; never waits for the message thread. */
    void Print (const std::string& line) override;

    /** The text shown so far. */
    std::string GetShownText() const;

    juce::CodeEditorComponent& GetEditor() { return mEditor; }

    void BoundsChanged() override;

private:
    struct SQueue
    {
        std::mutex mutex;
        std::deque<std::string> lines;
        std::size_t dropped = 0;
        std::atomic<bool> updatePending{false};
        LoggerOutputView* view = nullptr; // message thread only
    };

    /** Appends the queued lines; message thread. */
    void appendQueued();

    CodeTok mTokeniser;
    juce::CodeDocument mDocument;
    juce::CodeEditorComponent mEditor{mDocument, &mTokeniser};
    std::shared_ptr<SQueue> mQueue;

    JUCE_DECLARE_NON_COPYABLE (LoggerOutputView)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
