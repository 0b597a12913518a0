// tonefield2 as a user has it after the install command: the bundle under
// ~/.vst3 holding code only, the resource set and presets under the user's
// program data. The bundle is made read-only and must stay untouched while the
// plug-in starts, plays and stops; everything it writes lands in program data
// and the log folder, and a reinstall keeps what the user made.

#include "TestHost/EventList.h"
#include "TestHost/HostProcessData.h"
#include "TestHost/PluginInstance.h"
#include "TestHost/PluginModule.h"
#include "TestHost/TestHostApplication.h"
#include "TestSupport/ChildProcess.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/FileText.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace Quorvel
{
namespace
{
namespace fs = std::filesystem;
using namespace Steinberg;
using TestSupport::ChildResult;
using TestSupport::ScopedEnvironment;
using TestSupport::TemporaryFolder;

constexpr int kBlock = 256;
constexpr double kAudible = 1.0e-3;

/** One entry of a folder tree as far as a change to it shows. */
struct EntryState
{
    fs::file_type type = fs::file_type::none;
    std::uintmax_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    bool operator== (const EntryState& other) const
    {
        return type == other.type && size == other.size && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }
};

/** Every entry below root (root itself included) with its type, size and times:
    a write, a new file or a removed one changes it even where permissions do not
    stop a root user. */
std::map<std::string, EntryState> snapshot (const fs::path& root)
{
    std::map<std::string, EntryState> entries;
    const auto record = [&entries, &root] (const fs::path& path)
    {
        struct stat info
        {
        };
        if (::lstat (path.c_str(), &info) != 0)
            return;
        EntryState state;
        state.type = fs::symlink_status (path).type();
        state.size = static_cast<std::uintmax_t> (info.st_size);
        state.modifiedNs = static_cast<std::int64_t> (info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        state.changedNs = static_cast<std::int64_t> (info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
        entries[fs::relative (path, root).string()] = state;
    };
    record (root);
    for (const auto& entry : fs::recursive_directory_iterator (root))
        record (entry.path());
    return entries;
}

std::string describeChanges (const std::map<std::string, EntryState>& before, const std::map<std::string, EntryState>& after)
{
    std::ostringstream text;
    for (const auto& [path, state] : after)
    {
        const auto old = before.find (path);
        if (old == before.end())
            text << "added " << path << "\n";
        else if (! (old->second == state))
            text << "changed " << path << "\n";
    }
    for (const auto& [path, state] : before)
        if (after.count (path) == 0)
            text << "removed " << path << "\n";
    return text.str();
}

void setWritable (const fs::path& root, bool writable)
{
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto option = writable ? fs::perm_options::add : fs::perm_options::remove;
    fs::permissions (root, writable ? fs::perms::owner_write : write, option);
    for (const auto& entry : fs::recursive_directory_iterator (root))
        if (! entry.is_symlink())
            fs::permissions (entry.path(), writable ? fs::perms::owner_write : write, option);
}

using TestSupport::readFile;

double rms (const float* samples, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += static_cast<double> (samples[i]) * samples[i];
    return std::sqrt (sum / n);
}

bool allFinite (const float* samples, int n)
{
    for (int i = 0; i < n; ++i)
        if (! std::isfinite (samples[i]))
            return false;
    return true;
}

/** The component class of a factory, found by category as a host finds it. */
std::optional<PClassInfo> audioModuleClass (IPluginFactory& factory)
{
    for (int32 i = 0; i < factory.countClasses(); ++i)
    {
        PClassInfo info;
        if (factory.getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            return info;
    }
    return std::nullopt;
}

/** Loads the installed bundle, starts an instance, plays a note with nothing
    set but what the instance loaded itself, and stops it again. Runs in the
    child process; answers the exit code and writes what failed. */
int playInstalledBundle (const std::string& bundle)
{
    TestHost::PluginModule module;
    if (! module.load (bundle))
    {
        std::cerr << "load: " << module.error() << std::endl;
        return 2;
    }
    const auto processorClass = audioModuleClass (*module.factory());
    if (! processorClass)
    {
        std::cerr << "no audio module class" << std::endl;
        return 3;
    }

    int failures = 0;
    {
        TestHost::TestHostApplication hostApplication;
        TestHost::PluginInstance instance;
        if (! instance.create (*module.factory(), processorClass->cid, &hostApplication, nullptr, true))
        {
            std::cerr << "create: " << instance.error() << std::endl;
            return 4;
        }

        TestHost::HostProcessData host (*instance.component(), kBlock, 48000.0);
        TestHost::EventList events;
        host.setEvents (&events);
        auto setup = host.processSetup();
        instance.processor()->setupProcessing (setup);
        instance.component()->setActive (true);
        instance.processor()->setProcessing (true);

        events.addNoteOn (0, 60, 0.9f);
        double left = 0.0, right = 0.0;
        for (int block = 0; block < 8; ++block)
        {
            if (instance.processor()->process (host.prepare (kBlock)) != kResultOk)
            {
                std::cerr << "process failed at block " << block << std::endl;
                ++failures;
            }
            events.clear();
            if (! allFinite (host.outputChannel (0, 0), kBlock) || ! allFinite (host.outputChannel (0, 1), kBlock))
            {
                std::cerr << "non-finite output at block " << block << std::endl;
                ++failures;
            }
            left = std::max (left, rms (host.outputChannel (0, 0), kBlock));
            right = std::max (right, rms (host.outputChannel (0, 1), kBlock));
        }
        if (left <= kAudible || right <= kAudible)
        {
            std::cerr << "the default preset does not play: rms " << left << " / " << right << std::endl;
            ++failures;
        }

        instance.processor()->setProcessing (false);
        instance.component()->setActive (false);
        instance.destroy();
    }

    if (! module.unload())
    {
        std::cerr << "ModuleExit failed" << std::endl;
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

class InstalledLayoutTest : public ::testing::Test
{
protected:
    fs::path bundle() const { return mHome.file (".vst3/tonefield2.vst3"); }
    fs::path productData() const { return mHome.file (".local/share/Quorvel/tonefield2"); }
    fs::path presetsRoot() const { return mHome.file (".local/share/Quorvel/Presets"); }
    fs::path logFolder() const { return mHome.file (".local/state/Quorvel/logs"); }

    /** What the user's environment says when only HOME is set. */
    std::map<std::string, std::string> environment() const
    {
        return {{"HOME", mHome.path()}, {"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", ""}};
    }

    void install() const
    {
        const auto result = TestSupport::RunProgram (
            {TF_CMAKE_COMMAND, "-DBUNDLE_DIR=" TF_TONEFIELD2_BUNDLE, "-DBUNDLE_NAME=tonefield2",
             "-DRESOURCES_DIR=" TF_TONEFIELD2_RESOURCES, "-DPRESETS_DIR=" TF_TONEFIELD2_PRESETS, "-P", TF_INSTALL_SCRIPT},
            environment());
        ASSERT_TRUE (result.succeeded()) << result.describe();
    }

    /** Plays the installed bundle in a child process with the user's environment,
        the bundle read-only; checks that nothing inside it changed. */
    void playReadOnly() const
    {
        const bool rootUser = ::geteuid() == 0;
        setWritable (bundle(), false);
        const auto before = snapshot (bundle());

        const auto bundlePath = bundle().string();
        const auto result = TestSupport::RunInChildProcess ([this, &bundlePath]
                                                            {
            // Only the user's own folders: the test runner's XDG folders are unset.
            ScopedEnvironment home ("HOME", mHome.path());
            ScopedEnvironment data ("XDG_DATA_HOME");
            ScopedEnvironment state ("XDG_STATE_HOME");
            return playInstalledBundle (bundlePath); });
        EXPECT_TRUE (result.succeeded()) << result.describe();

        // Permissions do not stop root; the snapshot shows a write either way.
        EXPECT_EQ (describeChanges (before, snapshot (bundle())), "")
            << (rootUser ? "(running as root: writes were not refused)" : "");
        setWritable (bundle(), true);
    }

    TemporaryFolder mHome;
};

TEST_F (InstalledLayoutTest, ReadOnlyBundlePlaysAndEverythingWrittenLandsInTheUsersFolders)
{
    install();
    ASSERT_FALSE (HasFatalFailure());
    ASSERT_TRUE (fs::exists (productData() / "resources/tonefield2.xml"));
    ASSERT_TRUE (fs::exists (presetsRoot() / "presets.featured.xml"));

    playReadOnly();

    // What the plug-in writes lands beside the resources: the controller saves
    // the preferences and the MIDI assignments when it stops.
    EXPECT_TRUE (fs::is_regular_file (productData() / "tmp/plugin.pref.xml"));
    EXPECT_TRUE (fs::is_regular_file (productData() / "tmp/plugin.prefmidi.xml"));

    // The log file lies in the log folder, with no doubled "/" in its name, and
    // nothing was dropped into the home folder itself.
    std::vector<std::string> logs;
    if (fs::is_directory (logFolder()))
        for (const auto& entry : fs::directory_iterator (logFolder()))
            logs.push_back (entry.path().filename().string());
    ASSERT_EQ (logs.size(), 1u);
    EXPECT_EQ (logs[0].rfind ("tonefield2.log_", 0), 0u) << logs[0];
    const auto log = readFile (logFolder() / logs[0]);
    EXPECT_NE (log.find ("#### Log written to file " + (logFolder() / logs[0]).string() + "\n"), std::string::npos)
        << log.substr (0, 2000);

    // The XDG folders only (.cache is the desktop libraries' own, made when the
    // toolkit meets the display).
    for (const auto& entry : fs::directory_iterator (mHome.path()))
    {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE (name == ".vst3" || name == ".local" || name == ".cache") << "written into the home folder: " << name;
    }
}

TEST_F (InstalledLayoutTest, ReinstallKeepsTheUsersPresetsPreferencesAndPlaylists)
{
    install();
    ASSERT_FALSE (HasFatalFailure());
    playReadOnly();

    const std::map<fs::path, std::string> userFiles{
        {presetsRoot() / "Tone Field 2/User/Mine/My Lead", "a user preset"},
        {productData() / "tmp/plugin.pref.xml", "preferences"},
        {productData() / "tmp/plugin.prefmidi.xml", "assignments"},
        {productData() / "User/plugin.playlist.xml", "playlists"},
    };
    for (const auto& [path, content] : userFiles)
    {
        fs::create_directories (path.parent_path());
        std::ofstream (path, std::ios::binary) << content;
    }
    // A shipped file the user damaged comes back whole.
    const auto description = productData() / "resources/tonefield2.xml";
    const auto shipped = readFile (description);
    std::ofstream (description, std::ios::binary | std::ios::trunc) << "damaged";

    install();
    ASSERT_FALSE (HasFatalFailure());
    for (const auto& [path, content] : userFiles)
        EXPECT_EQ (readFile (path), content) << path;
    EXPECT_EQ (readFile (description), shipped);

    playReadOnly();
}

} // namespace
} // namespace Quorvel
