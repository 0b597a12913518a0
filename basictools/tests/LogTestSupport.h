#pragma once

#include "CLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace Quorvel::TestSupport
{
/** A fresh folder under the system's temporary folder, removed at the end. */
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tf-basictools-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }

    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }

    void write(const std::string& name, const std::string& text) const
    {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        std::ofstream(file(name), std::ios::binary) << text;
    }

private:
    std::string mPath;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/** Sends std::cout into a string for its lifetime, then gives the stream back
    the buffer it had. */
class StdoutCapture
{
public:
    StdoutCapture() : mPrevious(std::cout.rdbuf(mBuffer.rdbuf())) {}
    ~StdoutCapture() { std::cout.rdbuf(mPrevious); }

    std::string text() const { return mBuffer.str(); }

private:
    std::ostringstream mBuffer;
    std::streambuf* mPrevious;
};

/** Records every line the logger hands to its sink. */
class RecordingSink : public CLog::Output
{
public:
    void Print(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    }

    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }

    std::string all() const
    {
        std::string text;
        for (const auto& line : lines())
            text += line;
        return text;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

/** Sets an environment variable for a scope. */
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const std::string& value) : mName(name)
    {
        if (const char* previous = std::getenv(name))
        {
            mHadValue = true;
            mPrevious = previous;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (mHadValue)
            ::setenv(mName.c_str(), mPrevious.c_str(), 1);
        else
            ::unsetenv(mName.c_str());
    }

private:
    std::string mName;
    std::string mPrevious;
    bool mHadValue = false;
};

/** Checks the fixed prefix of a log line ("[LOG] ", elapsed milliseconds padded
    to 6, " | ", thread handle as "0x..." padded to 5, " | ") and answers what
    follows it: the category, level and message fields. */
inline bool splitLogLine(const std::string& line, std::string& rest)
{
    const std::string start = "[LOG] ";
    if (line.compare(0, start.size(), start) != 0)
        return false;
    auto separator = line.find(" | ", start.size());
    if (separator == std::string::npos || separator - start.size() < 6)
        return false;
    const auto elapsed = line.substr(start.size(), separator - start.size());
    const auto digits = elapsed.find_first_not_of("0123456789");
    if (digits == 0 || (digits != std::string::npos && elapsed.find_first_not_of(' ', digits) != std::string::npos))
        return false;

    const auto threadStart = separator + 3;
    separator = line.find(" | ", threadStart);
    if (separator == std::string::npos || separator - threadStart < 5 || line.compare(threadStart, 2, "0x") != 0)
        return false;
    const auto thread = line.substr(threadStart + 2, separator - threadStart - 2);
    const auto hex = thread.find_first_not_of("0123456789abcdef");
    if (hex == 0 || (hex != std::string::npos && thread.find_first_not_of(' ', hex) != std::string::npos))
        return false;

    rest = line.substr(separator + 3);
    return true;
}

/** The fields after the prefix of a log line, or "<not a log line>". */
inline std::string logLineBody(const std::string& line)
{
    std::string rest;
    return splitLogLine(line, rest) ? rest : "<not a log line: " + line + ">";
}

/** The lines of a text, each with its line feed. */
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size())
    {
        const auto end = text.find('\n', start);
        const auto next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

inline bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

inline std::size_t countOf(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size()))
        ++count;
    return count;
}

} // namespace Quorvel::TestSupport
