#include "install/ConfirmFile.h"
#include "install/Installer.h"

#include "InstallTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using namespace Quorvel;
using namespace Quorvel::UpdateManager;
using namespace Quorvel::UpdateManager::Testing;
using Quorvel::TestSupport::LogCapture;
using Quorvel::TestSupport::TemporaryFolder;
namespace fs = std::filesystem;

TEST (InstallerStatusTest, StatusFollowsVersionsFileAndConfirmFile)
{
    const struct
    {
        const char* name;
        const char* installed;
        const char* latest;
        std::optional<std::string> file;
        std::optional<std::string> confirm;
        UpdateStatus status;
        std::int64_t startingPosition;
        bool confirmKept;
    } cases[] = {
        {"no valid latest version", "1.0", "latest", "0123456789", R"({"size": "10"})", kStatusUnknown, 0, true},
        {"installed is the latest", "2.0.0", "2.0", "0123456789", std::nullopt, kStatusUpToDate, 0, false},
        {"installed is newer", "2.1", "2.0", std::nullopt, std::nullopt, kStatusUpToDate, 0, false},
        {"nothing downloaded", "1.0", "2.0", std::nullopt, std::nullopt, kStatusUpdateNeeded, 0, false},
        {"partial download", "1.0", "2.0", "0123456789", std::nullopt, kStatusDownloadPaused, 10, false},
        {"confirmed as a string", "1.0", "2.0", "0123456789", R"({"size": "10"})", kStatusInstallerAvailable, 0, true},
        {"confirmed as a number", "1.0", "2.0", "0123456789", R"({"size": 10, "checksum": "x"})",
         kStatusInstallerAvailable, 0, true},
        {"confirm of another size", "1.0", "2.0", "0123456789", R"({"size": "9"})", kStatusDownloadPaused, 10, false},
        {"confirm not an integer", "1.0", "2.0", "0123456789", R"({"size": "10.0"})", kStatusDownloadPaused, 10, false},
        {"confirm without size", "1.0", "2.0", "0123456789", R"({"checksum": "abc"})", kStatusDownloadPaused, 10,
         false},
        {"confirm not JSON", "1.0", "2.0", "0123456789", "size=10", kStatusDownloadPaused, 10, false},
        {"empty file never complete", "1.0", "2.0", "", R"({"size": "0"})", kStatusDownloadPaused, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder folder;
        const auto file = folder.file ("Tonefield.pkg");
        if (c.file)
            WriteFile (file, *c.file);
        if (c.confirm)
            WriteFile (file + ".confirm", *c.confirm);

        Installer installer ("https://h/Tonefield.pkg", file, "", kStatusUnknown, c.installed, c.latest);
        EXPECT_TRUE (installer.IsInitialized());
        EXPECT_EQ (installer.GetStatus(), c.status);
        EXPECT_EQ (installer.GetStartingPosition(), c.startingPosition);
        EXPECT_EQ (fs::exists (file + ".confirm"), c.confirmKept);
    }
}

TEST (InstallerStatusTest, DownloadInProgressIsLeftAloneAndAnUnreadableConfirmIsLogged)
{
    TemporaryFolder folder;
    const auto file = folder.file ("Tonefield.pkg");
    WriteFile (file, "0123456789");

    Installer installer ("u", file, "", kStatusDownloading, "1.0", "2.0");
    EXPECT_EQ (installer.GetStatus(), kStatusDownloading);
    EXPECT_EQ (installer.GetStartingPosition(), 0);

    LogCapture capture;
    WriteFile (file + ".confirm", "{");
    installer.SetStatus (kStatusInstallerAvailable);
    installer.ComputeStatus ("1.0", "2.0");
    EXPECT_EQ (installer.GetStatus(), kStatusDownloadPaused);
    EXPECT_TRUE (capture.Contains ("update_manager", "error", "Error reading confirm file " + file + ".confirm("));
}

TEST (InstallerStatusTest, DownloadLargerThanFourGigabytesIsComplete)
{
    TemporaryFolder folder;
    const auto file = folder.file ("Big.dmg");
    WriteFile (file, "");
    const std::uint64_t size = 5ull * 1024 * 1024 * 1024;
    std::error_code error;
    fs::resize_file (file, size, error); // sparse: no disk space is used
    if (error)
        GTEST_SKIP() << "cannot make a sparse file here: " << error.message();
    ASSERT_TRUE (ConfirmFile::Write (file + ".confirm", size, "x", ".dmg"));

    const Installer installer ("u", file, "", kStatusUnknown, "1.0", "2.0");
    EXPECT_EQ (installer.GetStatus(), kStatusInstallerAvailable);
}

TEST (InstallerStatusTest, ConfirmFileListsSizeChecksumAndExtensionInOrder)
{
    TemporaryFolder folder;
    const auto file = folder.file ("download.bin");
    WriteFile (file, "abc");
    Installer installer ("u", file, "", kStatusUnknown);

    ASSERT_TRUE (installer.ConfirmDownload ("0123abcd", ".dmg"));
    EXPECT_EQ (installer.GetConfirmFile(), file + ".confirm");
    EXPECT_EQ (folder.read ("download.bin.confirm"),
               "{\n    \"size\": \"3\",\n    \"checksum\": \"0123abcd\",\n    \"extension\": \".dmg\"\n}\n");

    // Nothing handed over: the file's own MD5 and extension.
    ASSERT_TRUE (installer.ConfirmDownload ("", ""));
    EXPECT_EQ (folder.read ("download.bin.confirm"),
               "{\n    \"size\": \"3\",\n    \"checksum\": \"900150983cd24fb0d6963f7d28e17f72\",\n"
               "    \"extension\": \".bin\"\n}\n");

    // Values are JSON-escaped, and the file reads back.
    ASSERT_TRUE (installer.ConfirmDownload ("a\"b\\c\n", ".zip"));
    EXPECT_EQ (ConfirmFile::ReadExtension (installer.GetConfirmFile()), ".zip");
    EXPECT_NE (folder.read ("download.bin.confirm").find (R"("checksum": "a\"b\\c\n")"), std::string::npos);
}

TEST (InstallerStatusTest, UnwritableConfirmFileIsReported)
{
    TemporaryFolder folder;
    const auto file = folder.file ("missing folder/download.pkg");
    LogCapture capture;
    Installer installer ("u", file, "", kStatusUnknown);
    EXPECT_FALSE (installer.ConfirmDownload ("x", ".pkg"));
    EXPECT_TRUE (capture.Contains ("update_manager", "error", "Failed to write confirm file "));
}

TEST (InstallerStatusTest, InstallerKindComesFromTheConfirmFileElseTheName)
{
    const struct
    {
        const char* file;
        std::optional<std::string> confirm;
        const char* kind;
    } cases[] = {
        {"setup.bin", R"({"extension": ".zip"})", ".zip"},
        {"setup.dmg", std::nullopt, ".dmg"},
        {"setup.ZIP", std::nullopt, ".ZIP"},
        {"setup.pkg", "not json", ".pkg"},
        {"setup.pkg", R"({"extension": ""})", ".pkg"},
        {"setup", std::nullopt, ""},
        {"v1.2/setup", std::nullopt, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        TemporaryFolder folder;
        const auto file = folder.file (c.file);
        WriteFile (file, "x");
        if (c.confirm)
            WriteFile (file + ".confirm", *c.confirm);
        EXPECT_EQ (Installer::GetInstallerExtension (file), c.kind);
    }
}
