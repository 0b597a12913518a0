// The updater's verified download against the tools a user would reach for:
// BM_BackgroundDownloader fetches 256 MiB from the loopback server into a file
// and checks its MD5; BM_CurlThenMd5sum runs curl on the same URL into
// /dev/null and md5sum on the same bytes on disk. The ratio of the two real
// times is the figure to watch.

#include "download/BackgroundDownloader.h"

#include "Loopback/LoopbackServer.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
constexpr std::size_t kSize = 256u * 1024u * 1024u;

/** The server, the served bytes on disk and their MD5, made once. */
struct Fixture
{
    Fixture()
    {
        std::string body (kSize, '\0');
        std::uint64_t state = 0x9e3779b97f4a7c15ULL;
        for (std::size_t i = 0; i < kSize; i += 8)
        {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            std::memcpy (&body[i], &state, 8);
        }
        Poco::MD5Engine md5;
        md5.update (body.data(), static_cast<unsigned> (body.size()));
        checksum = Poco::DigestEngine::digestToHex (md5.digest());

        folder = std::filesystem::temp_directory_path() / ("tf-bench-download-" + std::to_string (::getpid()));
        std::filesystem::create_directories (folder);
        served = (folder / "served.bin").string();
        std::ofstream (served, std::ios::binary).write (body.data(), static_cast<std::streamsize> (body.size()));

        Quorvel::TestSupport::LoopbackResource resource;
        resource.body = std::move (body);
        server = std::make_unique<Quorvel::TestSupport::LoopbackServer> (nullptr, std::chrono::seconds (600));
        server->serve ("/Installer.pkg", std::move (resource));
        url = server->baseUrl() + "/Installer.pkg";
    }

    ~Fixture()
    {
        server.reset();
        std::error_code ignored;
        std::filesystem::remove_all (folder, ignored);
    }

    std::filesystem::path folder;
    std::string served;
    std::string checksum;
    std::string url;
    std::unique_ptr<Quorvel::TestSupport::LoopbackServer> server;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

/** Runs a program with its arguments (no shell), its output dropped. */
bool run (const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    std::vector<std::string> storage (arguments);
    for (auto& argument : storage)
        argv.push_back (argument.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int error = posix_spawnp (&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    if (error != 0)
        return false;
    int status = 0;
    ::waitpid (child, &status, 0);
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

void BM_BackgroundDownloader (benchmark::State& state)
{
    auto& data = fixture();
    const auto file = (data.folder / "Installer.pkg").string();
    for (auto _ : state)
    {
        // Dropping the previous copy is not part of a download.
        state.PauseTiming();
        std::filesystem::remove (file);
        state.ResumeTiming();

        Quorvel::UpdateManager::BackgroundDownloader downloader;
        Quorvel::UpdateManager::BackgroundDownloader::Data order;
        order.url = data.url;
        order.file = file;
        order.checksum = data.checksum;
        order.size = static_cast<std::int64_t> (kSize);
        downloader.StartDownload (order);
        while (! downloader.HasStopped())
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        if (downloader.GetState() != Quorvel::UpdateManager::BackgroundDownloader::kVerified)
            state.SkipWithError ("the download was not verified");
    }
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations() * kSize));
}

void BM_CurlThenMd5sum (benchmark::State& state)
{
    auto& data = fixture();
    for (auto _ : state)
    {
        if (! run ({"curl", "--silent", "--fail", "--output", "/dev/null", data.url}))
            state.SkipWithError ("curl failed");
        if (! run ({"md5sum", data.served}))
            state.SkipWithError ("md5sum failed");
    }
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations() * kSize));
}
} // namespace

BENCHMARK (BM_BackgroundDownloader)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);
BENCHMARK (BM_CurlThenMd5sum)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);
