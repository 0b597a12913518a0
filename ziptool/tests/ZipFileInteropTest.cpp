/*
 * Checks the zip code against other programs: unzip and Python's zipfile module must accept what
 * the writer makes, and the reader must handle what the zip tool makes. Each test first asks the
 * shell whether its tool exists and skips itself if not, then works in a folder of its own under
 * the test binary directory. Commands go through run, which returns exit status and output
 * together. The sample bytes are computed, so the expected content can be produced again for
 * comparison.
 */
#include "ZipTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace Quorvel::zip
{
namespace
{
namespace fs = std::filesystem;

struct CommandResult
{
    // Stays -1 when the command could not be started, and is -1 too when it ended without a normal
    // exit, so neither passes for success.
    int status = -1;
    std::string output;
};

/** Runs a fixed command line and collects its standard output and error. */
CommandResult run (const std::string& command)
{
    CommandResult result;
    FILE* pipe = popen ((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char chunk[4096];
    // The pipe is read until fread returns 0, which must come before pclose, or a command with
    // much output might not be able to finish writing.
    while (const auto got = std::fread (chunk, 1, sizeof (chunk), pipe))
        result.output.append (chunk, got);
    const int status = pclose (pipe);
    // pclose returns a wait status, not the exit code, so the code has to be extracted from it.
    result.status = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return result;
}

bool toolExists (const char* name)
{
    // The shell looks the name up without running the tool.
    return run (std::string ("command -v ") + name).status == 0;
}

std::string quoted (const fs::path& path)
{
    // The quotes keep a path with spaces in one shell word; the path itself must not contain a
    // single quote.
    return "'" + path.string() + "'";
}

fs::path freshFolder (const char* name)
{
    const auto folder = fs::path (TF_TEST_BINARY_DIR) / name;
    // The zip tool adds to an archive that already exists, so files left from an earlier run would
    // change the entries. Tests need different folder names, as each call empties its folder.
    fs::remove_all (folder);
    fs::create_directories (folder);
    return folder;
}

std::string sampleContent()
{
    std::string bytes;
    // 70000 bytes go beyond what a 16-bit length can count. The largest product, 69999 * 7919, is
    // about 554 million and fits an int.
    for (int i = 0; i < 70000; ++i)
        bytes.push_back (static_cast<char> ((i * 7919) >> 3));
    return bytes;
}

ZipFile sampleArchive()
{
    return test::archiveWith ({{"a.txt", "hello"}, {"Keys/Warm Pad", "<preset version=\"1\"/>\n"}, {"empty", ""}, {"binary.bin", sampleContent()}});
}

fs::path writeSample (const fs::path& folder)
{
    const auto path = folder / "written.zip";
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out << sampleArchive();
    // Closing flushes the buffered bytes, so the check below also sees late write errors and the
    // tools find a complete file.
    out.close();
    EXPECT_TRUE (out.good());
    return path;
}

TEST (ZipFileInterop, UnzipAcceptsAndExtractsWhatTheWriterMakes)
{
    if (! toolExists ("unzip"))
        GTEST_SKIP() << "unzip is not installed";

    const auto path = writeSample (freshFolder ("interop-unzip"));

    const auto tested = run ("unzip -t " + quoted (path));
    EXPECT_EQ (tested.status, 0) << tested.output;
    EXPECT_NE (tested.output.find ("No errors detected"), std::string::npos) << tested.output;

    const auto extracted = run ("unzip -p " + quoted (path) + " binary.bin");
    EXPECT_EQ (extracted.status, 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing 70000 bytes twice.
    EXPECT_TRUE (extracted.output == sampleContent()) << "extracted bytes differ";
}

TEST (ZipFileInterop, PythonsZipfileAcceptsWhatTheWriterMakes)
{
    if (! toolExists ("python3"))
        GTEST_SKIP() << "python3 is not installed";

    const auto path = writeSample (freshFolder ("interop-python"));

    const auto tested = run ("python3 -m zipfile -t " + quoted (path));
    EXPECT_EQ (tested.status, 0) << tested.output;
    EXPECT_EQ (tested.output.find ("corrupted"), std::string::npos) << tested.output;

    const auto listed = run ("python3 -m zipfile -l " + quoted (path));
    EXPECT_EQ (listed.status, 0) << listed.output;
    for (const char* name : {"a.txt", "Keys/Warm Pad", "empty", "binary.bin"})
        EXPECT_NE (listed.output.find (name), std::string::npos) << name;
}

TEST (ZipFileInterop, ArchivesOfTheZipToolAreRead)
{
    if (! toolExists ("zip"))
        GTEST_SKIP() << "zip is not installed";

    const auto folder = freshFolder ("interop-zip");
    fs::create_directories (folder / "sub");
    std::ofstream (folder / "a.txt", std::ios::binary) << "hello";
    std::ofstream (folder / "sub" / "b.bin", std::ios::binary) << sampleContent();
    // A run of one repeated character shrinks well, so the tool deflates it instead of storing it.
    std::ofstream (folder / "big.txt", std::ios::binary) << std::string (10000, 'z');

    // Stored entries with the tool's own extra fields, then one deflated entry.
    ASSERT_EQ (run ("cd " + quoted (folder) + " && zip -q -0 stored.zip a.txt sub/b.bin && zip -q -9 stored.zip big.txt").status, 0);

    std::ifstream in (folder / "stored.zip", std::ios::binary);
    ZipFile archive;
    archive << in;

    ASSERT_EQ (archive.directories.size(), 3u);
    EXPECT_FALSE (archive.directories[0].extraField.empty()) << "the tool writes extra fields";
    EXPECT_EQ (archive.datas.at ("a.txt"), "hello");
    EXPECT_TRUE (archive.datas.at ("sub/b.bin") == sampleContent());

    // Records come in the order in which the files were added, so the deflated file from the
    // second zip call is at index 2.
    const auto& big = archive.directories[2];
    EXPECT_EQ (big.fileName, "big.txt");
    EXPECT_EQ (big.compressionMethod, 8);
    EXPECT_EQ (archive.datas.at ("big.txt").size(), big.compressedSize) << "compressed entries come back as stored";
    EXPECT_LT (big.compressedSize, 10000u);
}

} // namespace
} // namespace Quorvel::zip
