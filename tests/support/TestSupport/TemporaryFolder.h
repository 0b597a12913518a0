#pragma once

#include <cstddef>
#include <string>

namespace Quorvel
{
namespace TestSupport
{
/** A fresh, empty folder for one test, removed with everything in it when the
    object goes. Its name carries the start of the running test's name, so a
    folder left by a crashed run tells where it came from; only the start, so
    that paths below it stay short (see SocketFolder).
*/
class TemporaryFolder
{
public:
    /** Makes the folder inside parent, or inside the system's temporary folder
        when parent is empty; parent is created when missing. Throws
        std::runtime_error when the folder cannot be made. */
    explicit TemporaryFolder (const std::string& parent = {});

    /** Gives the owner back every permission a test took away, then removes
        the folder. */
    ~TemporaryFolder();

    /** The folder's absolute path. */
    const std::string& path() const { return mPath; }

    /** The path of relative inside the folder (it need not exist). */
    std::string file (const std::string& relative) const;

    /** Writes text into relative inside the folder, making its folders. */
    void write (const std::string& relative, const std::string& text) const;

    /** The bytes of relative inside the folder, "" when it cannot be read. */
    std::string read (const std::string& relative) const;

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

private:
    std::string mPath;
};

/** A TemporaryFolder short enough for Unix-domain sockets inside it. A socket
    address holds at most 107 bytes of path, and a runner's temporary folder
    may take most of them: the folder is made in the system's temporary folder
    while that leaves kSocketRoom bytes below it, else in /tmp. Throws
    std::runtime_error when neither leaves the room.
*/
class SocketFolder : public TemporaryFolder
{
public:
    /** Bytes kept for the path below the folder: a sub-folder and a socket's name. */
    static constexpr std::size_t kSocketRoom = 40;

    SocketFolder();
};

} // namespace TestSupport
} // namespace Quorvel
