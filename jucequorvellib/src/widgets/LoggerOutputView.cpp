/*
 * Shows log lines in a text box, passing them from the logging thread to the message thread
 * through a shared queue. Print stores a line under the mutex and posts an update, and
 * appendQueued later takes all waiting lines at once. Install must be called before the logger
 * writes here.
 */
#include "widgets/LoggerOutputView.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string LoggerOutputView::sTagNode = "logger_output";

LoggerOutputView::LoggerOutputView (const std::string& name)
    : SmartComponent (name)
    , mQueue (std::make_shared<SQueue>())
{
    mQueue->view = this;
    mEditor.setMultiLine (true);
    mEditor.setReadOnly (true);
    mEditor.setCaretVisible (false);
    addAndMakeVisible (mEditor);
}

LoggerOutputView::~LoggerOutputView()
{
    // Another output may have been installed since; that one is left in place.
    if (logger().getOutput() == this)
        logger().setOutput (nullptr);
    std::lock_guard<std::mutex> lock (mQueue->mutex);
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
        mQueue->lines.push_back (line);
    }
    // exchange returns the previous value: true means an update is already posted and will take
    // this line too, so a burst of 100 lines can cost a single post.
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
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock (mQueue->mutex);
        // Swapping keeps the lock short: the slow text insertion below runs without it, so logging
        // threads don't wait for the editor.
        lines.swap (mQueue->lines);
        // Cleared under the lock: a line queued after the swap posts a new update.
        mQueue->updatePending.store (false, std::memory_order_release);
    }
    for (const auto& line : lines)
    {
        // The caret may be elsewhere in the text, and insertion happens at the caret. No line
        // break is added here.
        mEditor.moveCaretToEnd();
        mEditor.insertTextAtCaret (juce::String (line));
    }
}

std::string LoggerOutputView::GetShownText() const
{
    return mEditor.getText().toStdString();
}

void LoggerOutputView::resized()
{
    SmartComponent::resized();
    mEditor.setBounds (getLocalBounds());
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
