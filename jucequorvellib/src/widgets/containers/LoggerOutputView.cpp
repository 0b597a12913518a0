/*
 * Shows log lines in a code editor, taking them from whichever thread logs and writing them on the
 * message thread. Print puts a line into a queue guarded by a mutex and posts at most one pending
 * update; appendQueued later takes the whole queue in one swap and writes it to the document in
 * one insertion. The tokeniser and its colour scheme share the level index as token type, so both
 * must follow the order of DicoLog. The queue is held by a shared pointer, which lets a posted
 * update find out that the view has gone.
 */
#include "widgets/containers/LoggerOutputView.h"

#include "ELogLevel.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string LoggerOutputView::sTagNode = "logger_output";

// Takes a whole line as one token. The levels are tried from lowest to highest without stopping at
// a match, so a line naming levels 1 and 4 ends with type 4.
int LoggerOutputView::CodeTok::readNextToken (juce::CodeDocument::Iterator& source)
{
    juce::String line;
    while (! source.isEOF() && source.peekNextChar() != '\n')
        line += juce::String::charToString (source.nextChar());
    for (std::size_t level = 0; level < DicoLog.size(); ++level)
        if (line.contains (juce::String (DicoLog[level])))
            mCurrentType = static_cast<int> (level);
    // Steps over the newline; without this the next call would stop on it at once and the iterator
    // would never advance.
    source.skip();
    return mCurrentType;
}

juce::CodeEditorComponent::ColourScheme LoggerOutputView::CodeTok::getDefaultColourScheme()
{
    const juce::Colour colours[] = {juce::Colours::blue, juce::Colours::black, juce::Colours::black,
                                    juce::Colours::orange, juce::Colours::red, juce::Colours::purple,
                                    juce::Colours::red};
    static_assert (sizeof (colours) / sizeof (colours[0]) == std::tuple_size<decltype (DicoLog)>::value,
                   "one colour per log level");
    juce::CodeEditorComponent::ColourScheme scheme;
    // The editor looks a token type up by its position in the scheme, so the entries are added in
    // the same order that readNextToken counts.
    for (std::size_t level = 0; level < DicoLog.size(); ++level)
        scheme.set (juce::String (DicoLog[level]), colours[level]);
    return scheme;
}

LoggerOutputView::LoggerOutputView (const std::string& name)
    : SmartComponent (name)
    , mQueue (std::make_shared<SQueue>())
{
    mQueue->view = this;
    mEditor.setReadOnly (true);
    mEditor.setLineNumbersShown (false);
    mEditor.setScrollbarThickness (10);
    mEditor.setColour (juce::CodeEditorComponent::backgroundColourId, juce::Colours::white);
    addAndMakeVisible (mEditor);
}

LoggerOutputView::~LoggerOutputView()
{
    // Answers once no line is being handed to this view any more.
    logger().removeOutput (this);
    // Posted updates run on the message thread too, so none can be halfway through the view here;
    // a later one that still reaches the queue finds no view.
    mQueue->view = nullptr;
}

void LoggerOutputView::Install()
{
    logger().setOutput (this);
}

void LoggerOutputView::Print (const std::string& line)
{
    {
        std::lock_guard<std::mutex> lock (mQueue->mutex);
        // At the limit the oldest line makes room: the 2001st line pushes out the first and the
        // size stays at 2000.
        if (mQueue->lines.size() >= kMaxQueuedLines)
        {
            mQueue->lines.pop_front();
            ++mQueue->dropped;
        }
        mQueue->lines.push_back (line);
    }
    // Only the caller that turns the flag from false to true posts an update, so a burst of 500
    // lines costs one message.
    if (mQueue->updatePending.exchange (true, std::memory_order_acq_rel))
        return;
    std::weak_ptr<SQueue> weak = mQueue;
    juce::MessageManager::callAsync (
        [weak]
        {
            if (auto queue = weak.lock())
                if (queue->view != nullptr)
                    queue->view->appendQueued();
        });
}

void LoggerOutputView::appendQueued()
{
    std::deque<std::string> lines;
    std::size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock (mQueue->mutex);
        lines.swap (mQueue->lines);
        std::swap (dropped, mQueue->dropped);
        // Cleared under the lock: a line queued after the swap posts a new update.
        mQueue->updatePending.store (false, std::memory_order_release);
    }
    // Joined once into one buffer: appending line by line to a juce::String
    // copies the whole text at every line, which a full queue makes quadratic.
    std::string joined;
    if (dropped > 0)
        joined = "... " + std::to_string (dropped) + " log lines dropped while the view was busy\n";
    std::size_t size = joined.size();
    for (const auto& line : lines)
        size += line.size();
    joined.reserve (size);
    // Nothing is put between the lines, so each must bring its own newline.
    for (const auto& line : lines)
        joined += line;
    if (joined.empty())
        return;
    const auto text = juce::String::fromUTF8 (joined.data(), static_cast<int> (joined.size()));
    // The editor refuses typed text; the log goes into its document directly,
    // without an undo history that would grow with it.
    mDocument.insertText (mDocument.getNumCharacters(), text);
    if (const int excess = mDocument.getNumCharacters() - kMaxShownCharacters; excess > 0)
    {
        // With 100 characters too many, the cut falls at the start of the line after the one
        // holding character 100. Cutting at 100 itself could leave half a line at the top.
        const juce::CodeDocument::Position firstKept (mDocument, excess);
        const juce::CodeDocument::Position nextLine (mDocument, firstKept.getLineNumber() + 1, 0);
        mDocument.deleteSection (0, nextLine.getPosition());
    }
    mDocument.clearUndoHistory();
    mEditor.moveCaretToEnd (false);
}

std::string LoggerOutputView::GetShownText() const
{
    return mDocument.getAllContent().toStdString();
}

void LoggerOutputView::BoundsChanged()
{
    mEditor.setBounds (0, 0, getWidth(), getHeight());
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
