#pragma once

#include "CLog.h"
#include "TestSupport/FileText.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/StdoutCapture.h"
#include "TestSupport/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace Quorvel::TestSupport
{
/** Checks the fixed prefix of a log line ("[LOG] ", elapsed milliseconds padded
    to 6, " | ", thread handle as "0x..." padded to 5, " | ") and answers what
    follows it: the category, level and message fields. */
inline bool splitLogLine (const std::string& line, std::string& rest)
{
    const std::string start = "[LOG] ";
    if (line.compare (0, start.size(), start) != 0)
        return false;
    auto separator = line.find (" | ", start.size());
    if (separator == std::string::npos || separator - start.size() < 6)
        return false;
    const auto elapsed = line.substr (start.size(), separator - start.size());
    const auto digits = elapsed.find_first_not_of ("0123456789");
    if (digits == 0 || (digits != std::string::npos && elapsed.find_first_not_of (' ', digits) != std::string::npos))
        return false;

    const auto threadStart = separator + 3;
    separator = line.find (" | ", threadStart);
    if (separator == std::string::npos || separator - threadStart < 5 || line.compare (threadStart, 2, "0x") != 0)
        return false;
    const auto thread = line.substr (threadStart + 2, separator - threadStart - 2);
    const auto hex = thread.find_first_not_of ("0123456789abcdef");
    if (hex == 0 || (hex != std::string::npos && thread.find_first_not_of (' ', hex) != std::string::npos))
        return false;

    rest = line.substr (separator + 3);
    return true;
}

/** The fields after the prefix of a log line, or "<not a log line>". */
inline std::string logLineBody (const std::string& line)
{
    std::string rest;
    return splitLogLine (line, rest) ? rest : "<not a log line: " + line + ">";
}

/** The lines of a text, each with its line feed. */
inline std::vector<std::string> linesOf (const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size())
    {
        const auto end = text.find ('\n', start);
        const auto next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back (text.substr (start, next - start));
        start = next;
    }
    return lines;
}

inline bool endsWith (const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare (text.size() - end.size(), end.size(), end) == 0;
}

inline std::size_t countOf (const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (auto pos = text.find (what); pos != std::string::npos; pos = text.find (what, pos + what.size()))
        ++count;
    return count;
}

} // namespace Quorvel::TestSupport
