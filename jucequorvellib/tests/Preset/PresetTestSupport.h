/*
 * Gives preset tests whole-file reading and writing, a sorted folder listing, and a fixture that
 * captures log lines. The fixture writes its own configuration with the file helper, has a fresh
 * logger parse it, then points that logger at a sink the test can search. The logger is
 * process-wide, so it is replaced before each test and destroyed after it.
 */
#pragma once

#include "CLog.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace PresetTestSupport
{
using TestSupport::LogCapture;
using TestSupport::TemporaryFolder;

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same to the caller.
inline std::string readWholeFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeWholeFile (const std::string& path, const std::string& text)
{
    std::filesystem::create_directories (std::filesystem::path (path).parent_path());
    std::ofstream out (path, std::ios::binary);
    out << text;
}

/** Every file below folder, as paths relative to it, sorted. */
inline std::vector<std::string> listFiles (const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator (folder))
        if (entry.is_regular_file())
            files.push_back (std::filesystem::relative (entry.path(), folder).string());
    std::sort (files.begin(), files.end());
    return files;
}

/** A fixture whose logger passes every line of the preset categories into a sink. */
class LoggingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSingleton<CLog>::destroyInstance();
        writeWholeFile (mConfFolder.file ("log.conf"), "preset debug\ndescription debug\n");
        auto* log = CSingleton<CLog>::getInstance();
        log->parseConfFile (mConfFolder.file ("log.conf"));
        log->setOutput (&mSink);
    }

    void TearDown() override
    {
        // The sink is a member and dies after this method, so the logger has to let go of it
        // first.
        logger().setOutput (nullptr);
        CSingleton<CLog>::destroyInstance();
    }

    TemporaryFolder mConfFolder;
    LogCapture mSink{LogCapture::Attach::byTest};
};

} // namespace PresetTestSupport
} // namespace JuceQuorvelLib
} // namespace Quorvel
