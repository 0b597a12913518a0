#include "install/InstallThread.h"
#include "install/Installer.h"

#include "InstallTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>

using namespace Quorvel;
using namespace Quorvel::UpdateManager;
using namespace Quorvel::UpdateManager::Testing;
using Quorvel::TestSupport::LogCapture;
using Quorvel::TestSupport::TemporaryFolder;
using namespace std::chrono_literals;

namespace
{
/** Pops every finished installer that arrives within the time. */
std::vector<Installer*> collect (InstallThread& thread, std::size_t expected, std::chrono::seconds limit = 20s)
{
    std::vector<Installer*> finished;
    TestSupport::waitUntil ([&]
                            {
        // No more than expected: the caller may pop the rest itself.
        while (finished.size() < expected)
        {
            auto* installer = thread.PopOutputCommand();
            if (installer == nullptr)
                return false;
            finished.push_back (installer);
        }
        return true; },
                            limit);
    return finished;
}
} // namespace

TEST (InstallThreadTest, StepsRunInOrderAndComeBackThroughTheOutputRing)
{
    TemporaryFolder folder;
    StubInstallTools tools (folder, {});
    std::deque<Installer> installers;
    for (int i = 0; i < 3; ++i)
    {
        const auto file = folder.file ("p" + std::to_string (i) + ".zip");
        WriteFile (file, StoredZip ({{"f" + std::to_string (i), "x"}}));
        installers.emplace_back ("u", file, "", kStatusUnknown);
        installers.back().SetInstallDirectory (folder.file ("install"));
        installers.back().SetStatus (kStatusInstalling);
    }
    installers[1].SetStatus (kStatusInstallerAvailable); // no step for this status

    InstallThread thread;
    EXPECT_FALSE (thread.HasOutputCommand());
    EXPECT_EQ (thread.PopOutputCommand(), nullptr);
    thread.ScheduleInstall (nullptr);
    for (auto& installer : installers)
        thread.ScheduleInstall (&installer);

    const auto finished = collect (thread, 3);
    ASSERT_EQ (finished.size(), 3u);
    EXPECT_EQ (finished, (std::vector<Installer*>{&installers[0], &installers[1], &installers[2]}));
    EXPECT_EQ (installers[0].GetStatus(), kStatusInstallComplete);
    EXPECT_EQ (installers[1].GetStatus(), kStatusInstallerAvailable);
    EXPECT_EQ (installers[2].GetStatus(), kStatusInstallComplete);
    EXPECT_FALSE (std::filesystem::exists (folder.file ("install/f1")));
    thread.ExitAndJoin();
}

TEST (InstallThreadTest, RequestBeyondThirtyTwoWaitingIsDroppedAsAFailedInstall)
{
    InstallThread thread;
    thread.ExitAndJoin(); // nothing consumes the ring now

    std::deque<Installer> installers;
    for (std::size_t i = 0; i <= InstallThread::kRingCapacity; ++i)
    {
        installers.emplace_back ("u", "/nowhere/p" + std::to_string (i) + ".pkg", "", kStatusUnknown);
        installers.back().SetStatus (kStatusInstalling);
    }

    LogCapture capture;
    for (auto& installer : installers)
        thread.ScheduleInstall (&installer);

    for (std::size_t i = 0; i < InstallThread::kRingCapacity; ++i)
        EXPECT_EQ (installers[i].GetStatus(), kStatusInstalling) << i;
    EXPECT_EQ (installers.back().GetStatus(), kStatusError);
    EXPECT_EQ (capture.Count ("Install queue full"), 1u);
    EXPECT_TRUE (capture.Contains ("install", "error", "/nowhere/p32.pkg was dropped"));
    EXPECT_FALSE (thread.HasOutputCommand());
}

TEST (InstallThreadTest, StopIsSeenBetweenStepsAndLeavesTheRestQueued)
{
    TemporaryFolder folder;
    // The launcher takes a while, so the stop request arrives during the first step.
    StubInstallTools tools (folder, {});
    {
        auto settings = InstallerTools::Get();
        const Quorvel::TestSupport::RecordingProgram slow (folder.path(), "slow-open", 0, "sleep 1");
        settings.system.SetOpenTool (slow.path());
        InstallerTools::Set (settings);

        std::deque<Installer> installers;
        for (int i = 0; i < 2; ++i)
        {
            const auto file = folder.file ("p" + std::to_string (i) + ".pkg");
            WriteFile (file, "x");
            installers.emplace_back ("u", file, "", kStatusUnknown);
            installers.back().SetStatus (kStatusInstalling);
        }

        InstallThread thread;
        for (auto& installer : installers)
            thread.ScheduleInstall (&installer);
        EXPECT_TRUE (TestSupport::waitUntil ([&]
                                             { return ! slow.calls().empty(); }));
        thread.ExitAndJoin();

        EXPECT_EQ (installers[0].GetStatus(), kStatusInstallComplete);
        EXPECT_EQ (installers[1].GetStatus(), kStatusInstalling);
        EXPECT_EQ (thread.PopOutputCommand(), &installers[0]);
        EXPECT_EQ (thread.PopOutputCommand(), nullptr);
    }
}
