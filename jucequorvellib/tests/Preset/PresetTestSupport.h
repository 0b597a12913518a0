#pragma once

#include "CLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace PresetTestSupport
{
/** A fresh folder under the test build tree, removed again at the end of the test. */
class TempFolder
{
public:
    TempFolder()
    {
        static std::atomic<int> counter { 0 };
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info != nullptr ? std::string(info->test_suite_name()) + "_" + info->name() : "preset";
        for (auto& c : name)
            if (c == '/')
                c = '_';
        mPath = std::filesystem::path(TF_TEST_BINARY_DIR) / "preset-tmp"
              / (name + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }

    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        std::filesystem::remove_all(mPath, error);
    }

    std::string path() const { return mPath.string(); }
    std::string file(const std::string& relative) const { return (mPath / relative).string(); }

private:
    std::filesystem::path mPath;
};

inline std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeWholeFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

/** Every file below folder, as paths relative to it, sorted. */
inline std::vector<std::string> listFiles(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

/** Collects the lines the logger lets through. */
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

    /** The lines that contain text. */
    std::vector<std::string> linesWith(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

    bool contains(const std::string& text) const { return ! linesWith(text).empty(); }

    void clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

/** A fixture whose logger passes every line of the preset categories into a sink. */
class LoggingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSingleton<CLog>::destroyInstance();
        writeWholeFile(mConfFolder.file("log.conf"), "preset debug\ndescription debug\n");
        auto* log = CSingleton<CLog>::getInstance();
        log->parseConfFile(mConfFolder.file("log.conf"));
        log->setOutput(&mSink);
    }

    void TearDown() override
    {
        CSingleton<CLog>::getInstance()->setOutput(nullptr);
        CSingleton<CLog>::destroyInstance();
    }

    TempFolder mConfFolder;
    RecordingSink mSink;
};

} // namespace PresetTestSupport
} // namespace JuceQuorvelLib
} // namespace Quorvel
