/*
 * Checks that nested ScopedEnvironment objects restore a variable layer by layer, and that
 * readFile returns a file's bytes unchanged.
 */
#include "TestSupport/FileText.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Quorvel::TestSupport
{
namespace
{
const char* const kVariable = "TF_SCOPED_ENVIRONMENT_TEST";

// Null means unset, "" means set but empty. The test asserts non-null before building a
// std::string, which must not be made from null.
const char* current() { return std::getenv (kVariable); }

TEST (ScopedEnvironment, GivesBackThePreviousValueOrRemovesTheVariable)
{
    ::unsetenv (kVariable);
    {
        ScopedEnvironment outer (kVariable, "outer");
        ASSERT_NE (current(), nullptr);
        EXPECT_EQ (std::string (current()), "outer");
        {
            ScopedEnvironment inner (kVariable, "");
            ASSERT_NE (current(), nullptr);
            EXPECT_EQ (std::string (current()), "");
        }
        ASSERT_NE (current(), nullptr);
        EXPECT_EQ (std::string (current()), "outer");
    }
    EXPECT_EQ (current(), nullptr);
}

TEST (FileText, ReadsEveryByteAndNothingFromAMissingFile)
{
    TemporaryFolder folder;
    // The explicit length keeps the bytes after the embedded null, where the string would
    // otherwise end; "\r\n" would reveal any newline translation.
    const std::string bytes ("a\0b\r\nc", 6);
    folder.write ("f.bin", bytes);
    EXPECT_EQ (readFile (folder.file ("f.bin")), bytes);
    // To the caller, a missing file looks the same as an empty one.
    EXPECT_EQ (readFile (folder.file ("missing")), "");
}

} // namespace
} // namespace Quorvel::TestSupport
