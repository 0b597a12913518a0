/*
 * Creates a uniquely named folder for a test, offers file access below it and deletes it at the
 * end. The name is built from the running test's name and completed by mkdtemp. SocketFolder first
 * picks a parent by computing the length of the future path, then checks the real path once the
 * base class has made the folder.
 */
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <stdlib.h>
#include <sys/un.h>

namespace Quorvel
{
namespace TestSupport
{
namespace
{
/** The longest path a socket address holds (its last byte ends the path). */
constexpr std::size_t kLongestSocketPath = sizeof (sockaddr_un::sun_path) - 1;

std::string currentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string (info->test_suite_name()) + "_" + info->name() : "test";
    // Caps the name at 24 characters, so a whole folder name takes at most 34: "tf-", the name,
    // and "-XXXXXX".
    name.resize (std::min<std::size_t> (name.size(), 24));
    // Parameterized tests have slashes in their names, which would otherwise split the folder name
    // into several path levels.
    for (auto& c : name)
        if (! std::isalnum (static_cast<unsigned char> (c)) && c != '_' && c != '-')
            c = '_';
    return name;
}

std::string folderPattern (const std::filesystem::path& base)
{
    return (base / ("tf-" + currentTestName() + "-XXXXXX")).string();
}

/** Whether a folder made in base leaves the socket room below it. */
bool leavesSocketRoom (const std::filesystem::path& base)
{
    // With a 24-character test name and a 107-byte limit, a base of 32 bytes just fits: 32 + 1 +
    // 34 + 40 = 107.
    return folderPattern (std::filesystem::absolute (base)).size() + SocketFolder::kSocketRoom <= kLongestSocketPath;
}

std::string socketFolderParent()
{
    const auto temporary = std::filesystem::temp_directory_path();
    return leavesSocketRoom (temporary) ? temporary.string() : "/tmp";
}

void giveOwnerEveryPermission (const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The top folder comes first, since it cannot be listed without read and search permission.
    // Likewise each sub-folder is opened up before the iterator steps into it.
    fs::permissions (folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::recursive_directory_iterator it (folder, error), end; ! error && it != end; it.increment (error))
    {
        std::error_code ignored;
        // Changing permissions follows links, so a link could alter a file outside the folder.
        if (it->is_symlink (ignored))
            continue;
        fs::permissions (it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}
} // namespace

TemporaryFolder::TemporaryFolder (const std::string& parent)
{
    namespace fs = std::filesystem;
    const fs::path base = parent.empty() ? fs::temp_directory_path() : fs::path (parent);
    fs::create_directories (base);

    std::string pattern = folderPattern (base);
    // mkdtemp replaces the X characters in place, so pattern then holds the real name at the same
    // length.
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot make a folder like " + pattern + ": " + std::strerror (errno));
    mPath = fs::absolute (pattern).string();
}

TemporaryFolder::~TemporaryFolder()
{
    giveOwnerEveryPermission (mPath);
    std::error_code ignored;
    std::filesystem::remove_all (mPath, ignored);
}

SocketFolder::SocketFolder()
    : TemporaryFolder (socketFolderParent())
{
    // The /tmp fallback is not measured beforehand, so it is checked here. On a throw the finished
    // base class is still destroyed, which removes the folder.
    if (path().size() + kSocketRoom > kLongestSocketPath)
        throw std::runtime_error ("no room for a socket below " + path() + ": a socket's path holds at most "
                                  + std::to_string (kLongestSocketPath) + " bytes");
}

std::string TemporaryFolder::file (const std::string& relative) const
{
    return (std::filesystem::path (mPath) / relative).string();
}

void TemporaryFolder::write (const std::string& relative, const std::string& text) const
{
    const std::filesystem::path target = file (relative);
    std::filesystem::create_directories (target.parent_path());
    std::ofstream (target, std::ios::binary) << text;
}

std::string TemporaryFolder::read (const std::string& relative) const
{
    std::ifstream in (file (relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace TestSupport
} // namespace Quorvel
