#pragma once

#include "CLogBuffers.h"
#include "CategoryLevels.h"
#include "ELogLevel.h"
#include "CSingleton.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel
{
/** The process-wide logger, reached through CSingleton<CLog>::getInstance().

    A line passes when its level reaches its category's threshold; it is then
    formatted with a fixed prefix and written to the log file (while one is
    open) and to the optional sink. Its own start, stop and flush notices,
    and what it reports of its configuration before the file opens, go to the
    standard output; it never redirects the process's standard output into
    its file: in a plug-in that stream is the host's (LogFile).

    A dropped line of a known category costs one lock-free lookup: the category
    thresholds are an immutable set published through an atomic pointer and
    replaced copy-on-write when a category is added or the configuration is
    reloaded. Replaced sets are kept until the logger dies, so a reader never
    sees one freed under it (categories are few, so this stays small). */
class CLog : public CLogBuffers
    , public CSingleton<CLog>
{
public:
    /** A receiver of every passing line, e.g. a log view. Its owner registers it
        with setOutput() and removes it with removeOutput() before it goes away;
        the logger never deletes it. Print is called on the logging thread, so
        it must not wait for another thread (the audio thread may log). */
    class Output
    {
    public:
        virtual void Print (const std::string& line) = 0;

    protected:
        ~Output() = default;
    };

    /** Logs the values, written one after another, when the level passes the
        category's threshold; a category seen for the first time gets threshold 3.
        A dropped line takes no lock and formats nothing; a passing line
        allocates and serialises its write, so the audio thread never logs. */
    template <class... Values>
    void buildLog (const char* category, ELogLevel level, const Values&... values)
    {
        if (! passes (category, level))
            return;

        std::ostringstream message;
        concat (message, values...);
        writeLine (getLogMsg (category, level, message));
    }

    /** The same with a level given as a plain number. */
    template <class... Values>
    void buildLog (const char* category, int level, const Values&... values)
    {
        buildLog (category, static_cast<ELogLevel> (level), values...);
    }

    /** Whether a line of this level would pass, registering an unknown category
        at threshold 3 exactly as buildLog does. */
    bool isLevelActive (const char* category, ELogLevel level) { return passes (category, level); }

    /** Whether a line of this level would pass now, without registering an
        unknown category (which would let it pass from warning on). Takes no lock
        and allocates nothing, so the audio thread may ask it. */
    bool wouldPass (const char* category, ELogLevel level) const noexcept
    {
        ELogLevel threshold = eLogWarning;
        mCategoryLevels.load (std::memory_order_acquire)->find (category, threshold);
        return level >= threshold;
    }

    /** When the condition is false: logs "assert fail  => " with the expression,
        file and line at level 4, stops the worker and throws std::logic_error
        carrying the expression, unless the category's threshold is 6. */
    template <class... Values>
    void cond_assert (bool condition, const char* expression, std::uint32_t line, const char* file,
                      const char* category, const Values&... values)
    {
        if (condition)
            return;

        logAssertion (expression, line, file, category, values...);
        StopWorkingThread();

        if (thresholdOf (category) < eLogAssert)
            throw std::logic_error (expression != nullptr ? expression : "");
    }

    /** The assertion report that goes on: logs like cond_assert when the condition
        is false, but neither stops the worker nor throws. Answers the condition. */
    template <class... Values>
    bool report_assert (bool condition, const char* expression, std::uint32_t line, const char* file,
                        const char* category, const Values&... values)
    {
        if (! condition)
            logAssertion (expression, line, file, category, values...);
        return condition;
    }

    /** Writes the values into the stream one after another, with no separator. */
    template <class... Values>
    static void concat (std::ostream& stream, const Values&... values)
    {
        (void) (stream << ... << values);
    }

    /** The complete line for a message: "[LOG] " elapsed ms | thread | category |
        level | message, line feed. */
    std::string getLogMsg (const char* category, ELogLevel level, const std::ostringstream& message) const;

    /** The line layout on its own, for a given elapsed time and thread handle. */
    static std::string formatLine (std::int64_t elapsedMilliseconds, const void* thread, const char* category,
                                   ELogLevel level, const std::string& message);

    /** Replaces the configuration: category thresholds from confPath (may be
        empty), then opens the log file (outputFile overrides the configured name). */
    void reloadConf (const std::string& confPath, const std::string& outputFile);

    /** Adds the settings of a log.conf file; a category already known keeps its
        threshold. Nothing happens when the file cannot be opened. */
    void parseConfFile (const std::string& confPath);

    /** Registers the sink (or clears it with nullptr). When it returns, no line
        reaches the sink it replaced any more: a Print already running on another
        thread has finished. So the replaced sink may be destroyed at once. Never
        call it from inside Print. */
    void setOutput (Output* output);
    /** Clears the sink when it is still output, with the same guarantee; a sink
        installed meanwhile by someone else stays. True when output was the sink. */
    bool removeOutput (Output* output);
    Output* getOutput() const { return mOutput.load (std::memory_order_acquire); }

    /** The threshold of a known category; false when the category is unknown. */
    bool getCategoryLevel (const std::string& category, ELogLevel& level) const;

    /** The log file's name as completed by reloadConf (empty when none). */
    std::string getOutputFileName() const;

    /** True once the log file is open. */
    bool isOutputFileOpen() const { return mLogFile.isOpen(); }

    /** Writes text and a line end to the log file, or to the standard output
        while no file is open, serialised with the log lines. */
    void printLine (const std::string& text) { writeConsole (text, true); }

    /** Writes text, as it is, to the process's standard output, flushed and
        serialised with the logger's own notices: for the few messages that are
        meant for whoever watches the program's console. */
    void printToStandardOutput (const std::string& text) { mLogFile.writeToStandardOutput (text); }

    /** "Signals.h" from "/some/folder/Signals.h", for located messages. */
    static const char* fileNameOf (const char* path);

    /** The time stamp reloadConf appends to the file name, e.g. "_2016_Mar__3_14-03-22". */
    static std::string makeTimeStamp (std::chrono::system_clock::time_point time);

private:
    friend class CSingleton<CLog>;

    CLog();
    ~CLog();

    using CategoryMap = CategoryLevels::Map;

    bool passes (const char* category, ELogLevel level)
    {
        ELogLevel threshold{};
        if (mCategoryLevels.load (std::memory_order_acquire)->find (category, threshold))
            return level >= threshold;
        return passesNewCategory (category, level);
    }

    bool passesNewCategory (const char* category, ELogLevel level);
    ELogLevel thresholdOf (const char* category);
    void publish (CategoryMap map);
    void writeLine (const std::string& line);
    void parseConfInto (const std::string& confPath, std::vector<std::pair<std::string, ELogLevel>>& settings);
    void mergeCategories (const std::vector<std::pair<std::string, ELogLevel>>& settings, bool replace);
    void writeConsole (const std::string& text, bool flush = true);

    template <class... Values>
    void logAssertion (const char* expression, std::uint32_t line, const char* file, const char* category,
                       const Values&... values)
    {
        buildLog (category, eLogError, "assert fail  => ", expression != nullptr ? expression : "", "\n",
                  "at file : ", file != nullptr ? file : "", " +", line, "\n", values...);
    }

    /** Waits until every Print that may have read the replaced sink has
        returned; called with mOutputWriteMutex held, after the new sink was stored. */
    void waitForOutputReaders();

    std::atomic<Output*> mOutput{nullptr};
    /** Lines being handed to the sink, counted in two generations: a new line
        counts in the current one, and a replacement waits for each generation
        to drain in turn while new lines count in the other, so a steady stream
        of lines never holds it up for long. */
    std::array<std::atomic<int>, 2> mOutputReaders{};
    std::atomic<unsigned> mOutputGeneration{0};
    std::mutex mOutputWriteMutex;
    std::atomic<const CategoryLevels*> mCategoryLevels{nullptr};
    std::mutex mCategoryWriteMutex;
    std::vector<std::unique_ptr<const CategoryLevels>> mCategoryMaps; // current and retired, under mCategoryWriteMutex
    std::string mOutputFileName;
    bool mExtendedFilename = true;
    std::chrono::system_clock::time_point mStartTime;
    mutable std::mutex mConfigMutex;

    CLog (const CLog&) = delete;
    CLog& operator= (const CLog&) = delete;
};

/** Writes the values into the stream one after another, with no separator. */
template <class... Values>
void concat (std::ostream& stream, const Values&... values)
{
    CLog::concat (stream, values...);
}

/** The process-wide logger, created on first use. */
inline CLog& logger()
{
    return *CSingleton<CLog>::getInstance();
}

} // namespace Quorvel

// The logger is reached the same way inside the namespace or not.
using Quorvel::CLog;
using Quorvel::CLogBuffers;
using Quorvel::ELogLevel;
using Quorvel::logger;

/** The located-message prefix: file name, ":", line, " [ ", function, " ] ". */
#define QUORVEL_HERE ::Quorvel::CLog::fileNameOf (__FILE__), ":", __LINE__, " [ ", __func__, " ] "

/** The same prefix naming the operation explicitly, for code inside a lambda
    (where __func__ names the lambda's call operator). */
#define QUORVEL_HERE_AS(operation) ::Quorvel::CLog::fileNameOf (__FILE__), ":", __LINE__, " [ ", operation, " ] "

/** A variable dump to append to a message: line feed, "[LOG] ## ", name, " = ", value. */
#define QUORVEL_VAR(variable) "\n[LOG] ## ", #variable, " = ", (variable)

/** cond_assert on the condition's own text: QUORVEL_COND_ASSERT(x > 0, "gui", "message", ...). */
#define QUORVEL_COND_ASSERT(condition, ...)                                     \
    ::Quorvel::logger().cond_assert (static_cast<bool> (condition), #condition, \
                                     static_cast<std::uint32_t> (__LINE__), __FILE__, __VA_ARGS__)

/** The assertion report that goes on (level 4, no throw): QUORVEL_ASSERT_REPORT(p != nullptr, "internal", ...). */
#define QUORVEL_ASSERT_REPORT(condition, ...)                                     \
    ::Quorvel::logger().report_assert (static_cast<bool> (condition), #condition, \
                                       static_cast<std::uint32_t> (__LINE__), __FILE__, __VA_ARGS__)
