#pragma once

#include <string>

namespace Quorvel
{
namespace TestSupport
{
/** A fresh, empty folder for one test, removed with everything in it when the
    object goes. Its name carries the running test's name, so a folder left by
    a crashed run tells where it came from.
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

} // namespace TestSupport
} // namespace Quorvel
