#pragma once

#include "install/InstallerTools.h"

#include "TestSupport/RecordingProgram.h"
#include "TestSupport/TemporaryFolder.h"

#include <boost/crc.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace UpdateManager
{
namespace Testing
{
/** The bytes of a stored (uncompressed) zip archive holding the entries as
    named, whatever the names are: hostile names cannot be made with a tool
    that checks them. */
inline std::string StoredZip (const std::vector<std::pair<std::string, std::string>>& entries)
{
    auto u16 = [] (std::uint32_t value)
    { return std::string{static_cast<char> (value & 0xFF), static_cast<char> ((value >> 8) & 0xFF)}; };
    auto u32 = [&] (std::uint32_t value)
    { return u16 (value & 0xFFFF) + u16 (value >> 16); };

    std::string local, central;
    for (const auto& [name, content] : entries)
    {
        boost::crc_32_type crc;
        crc.process_bytes (content.data(), content.size());
        const auto size = static_cast<std::uint32_t> (content.size());
        const auto nameSize = static_cast<std::uint32_t> (name.size());
        const auto offset = static_cast<std::uint32_t> (local.size());
        const std::string common = u16 (20) + u16 (0) + u16 (0) + u16 (0) + u16 (0x21) + u32 (crc.checksum())
            + u32 (size) + u32 (size) + u16 (nameSize) + u16 (0);
        local += u32 (0x04034B50) + common + name + content;
        central += u32 (0x02014B50) + u16 (20) + common + u16 (0) + u16 (0) + u16 (0) + u32 (0) + u32 (offset) + name;
    }
    const auto count = static_cast<std::uint32_t> (entries.size());
    return local + central + u32 (0x06054B50) + u16 (0) + u16 (0) + u16 (count) + u16 (count)
        + u32 (static_cast<std::uint32_t> (central.size())) + u32 (static_cast<std::uint32_t> (local.size()))
        + u16 (0);
}

/** Writes bytes to path, making its folders. */
inline void WriteFile (const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories (std::filesystem::path (path).parent_path());
    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

/** Stand-ins for the install tools, recording what they were given, set as
    the process's InstallerTools for the scope. The disk-image tool creates the
    mount point (with a package in it when asked); the unmount tool removes it;
    the launcher and package installer end with the chosen statuses. */
class StubInstallTools
{
public:
    struct Options
    {
        bool imageHoldsPackage = true;
        int attachStatus = 0;
        int openStatus = 0;
        int installerStatus = 0;
    };

    /** The package name inside a mounted image. */
    static constexpr const char* kPackageName = "Tonefield 2 Installer.pkg";

    explicit StubInstallTools (const TestSupport::TemporaryFolder& folder, Options options)
        : mPrevious (InstallerTools::Get())
    {
        const auto programs = mPrograms = folder.file ("programs");
        std::filesystem::create_directories (programs);
        const std::string attachBody = options.attachStatus != 0 ? std::string()
            : options.imageHoldsPackage
            ? "mkdir -p \"$4\" && : > \"$4/readme.txt\" && : > \"$4/" + std::string (kPackageName) + "\""
            : "mkdir -p \"$4\" && : > \"$4/readme.txt\"";
        diskImage = std::make_unique<TestSupport::RecordingProgram> (programs, "diskimage", options.attachStatus, attachBody);
        unmount = std::make_unique<TestSupport::RecordingProgram> (programs, "unmount", 0, "rm -rf \"$2\"");
        open = std::make_unique<TestSupport::RecordingProgram> (programs, "open", options.openStatus);
        packageInstaller = std::make_unique<TestSupport::RecordingProgram> (programs, "pkginstall", options.installerStatus);
        mountBase = folder.file ("Volumes");

        InstallerTools tools = mPrevious;
        tools.system.SetDiskImageTool (diskImage->path());
        tools.system.SetUnmountTool (unmount->path());
        tools.system.SetOpenTool (open->path());
        tools.system.SetPackageInstaller (packageInstaller->path());
        tools.system.SetMountBase (mountBase);
        InstallerTools::Set (tools);
    }

    ~StubInstallTools() { InstallerTools::Set (mPrevious); }

    /** The helper settings the install steps use from now on. */
    void SetHelper (const IPC::HelperToolSettings& helper)
    {
        auto tools = InstallerTools::Get();
        tools.helper = helper;
        InstallerTools::Set (tools);
    }

    /** Makes the package installer run body (shell text) before it ends with status. */
    void SetInstallerBody (const std::string& body, int status = 0)
    {
        packageInstaller = std::make_unique<TestSupport::RecordingProgram> (mPrograms, "pkginstall", status, body);
    }

    /** The system-tool settings the install steps use now. */
    static Platform::SystemTools system() { return InstallerTools::Get().system; }

    /** The first mount point the install step tries. */
    std::string firstMountPoint() const { return mountBase + "/updatemanager"; }

    std::unique_ptr<TestSupport::RecordingProgram> diskImage, unmount, open, packageInstaller;
    std::string mountBase;

    StubInstallTools (const StubInstallTools&) = delete;
    StubInstallTools& operator= (const StubInstallTools&) = delete;

private:
    InstallerTools mPrevious;
    std::string mPrograms;
};

} // namespace Testing
} // namespace UpdateManager
} // namespace Quorvel
