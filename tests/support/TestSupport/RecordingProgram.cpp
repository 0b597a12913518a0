/*
 * Generates a shell script that logs its own arguments, and reads that log back. Each run of the
 * script appends one record to a file beside it, which is the only link between the script's
 * processes and the test. calls() parses that whole file afresh each time, and lastCall() builds
 * on it.
 */
#include "TestSupport/RecordingProgram.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Quorvel
{
namespace TestSupport
{
namespace
{
std::string singleQuoted (const std::string& text)
{
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and reopens it: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return quoted + "'";
}
} // namespace

RecordingProgram::RecordingProgram (const std::string& folder, const std::string& name, int exitStatus,
                                    const std::string& body)
    : mPath ((std::filesystem::absolute (folder) / name).string())
    , mRecordPath (mPath + ".calls")
{
    std::ofstream script (mPath, std::ios::binary | std::ios::trunc);
    // Every call appends its argument count and its arguments, each ended by a NUL byte.
    script << "#!/bin/sh\n"
           << "printf '%s\\0' \"$#\" \"$@\" >> " << singleQuoted (mRecordPath) << "\n"
           << body << "\n"
           << "exit " << exitStatus << "\n";
    // Closing flushes the buffered text, so a late write error still shows in the check that
    // follows.
    script.close();
    if (! script)
        throw std::runtime_error ("cannot write the program " + mPath);

    namespace fs = std::filesystem;
    fs::permissions (mPath, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

std::vector<std::vector<std::string>> RecordingProgram::calls() const
{
    std::ifstream file (mRecordPath, std::ios::binary);
    const std::string bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());

    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find ('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back (bytes.substr (start, end - start));

    std::vector<std::vector<std::string>> result;
    // A record is a count and then that many fields: "2", "a b", "" is one call with two
    // arguments, the second empty. A call without arguments is just "0" and gives an empty vector.
    for (std::size_t i = 0; i < fields.size();)
    {
        const auto count = static_cast<std::size_t> (std::stoul (fields[i++]));
        if (i + count > fields.size())
            throw std::runtime_error ("truncated call record in " + mRecordPath);
        result.emplace_back (fields.begin() + static_cast<std::ptrdiff_t> (i),
                             fields.begin() + static_cast<std::ptrdiff_t> (i + count));
        i += count;
    }
    return result;
}

std::vector<std::string> RecordingProgram::lastCall() const
{
    auto all = calls();
    return all.empty() ? std::vector<std::string>{} : all.back();
}

} // namespace TestSupport
} // namespace Quorvel
