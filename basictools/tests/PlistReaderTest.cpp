/*
 * Exercises the plist reader from raw text up to typed lookups. Small dictionaries are wrapped
 * into complete documents, written to a temporary folder and read back, so the file path and the
 * parser are tested together. Unusable input must end in a reader without a dictionary, whose
 * lookups give the caller's default rather than an error. The last test holds reading from a file
 * and reading from memory to the same results.
 */
#include "PlistReader.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using Quorvel::TestSupport::TemporaryFolder;

namespace
{
std::string plist (const std::string& dictionary)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
        + dictionary + "</dict>\n</plist>\n";
}
} // namespace

TEST (PlistReaderTest, BundleVersionsAreNormalisedToDecimalParts)
{
    // At most four parts are kept, empty parts are skipped and leading zeros vanish. A part counts
    // by its leading digits, so "3b" reads as 3. An unreadable, negative or overflowing part among
    // the first three empties the whole result ("1.2.x"), whereas an unreadable fourth is merely
    // dropped ("1.2.3.x" gives "1.2.3").
    const struct
    {
        const char* written;
        const char* read;
    } cases[] = {
        {"1.02.0003", "1.2.3"},
        {"1.2.3.4.5", "1.2.3.4"},
        {"1.0", "1.0"},
        {"7", "7"},
        {"", ""},
        {"1..2...3", "1.2.3"},
        {"3b.1.2", "3.1.2"},
        {" 7.8.9", "7.8.9"},
        {"1.2.3.x", "1.2.3"},
        {"a.1.2", ""},
        {"1.2.x", ""},
        {"1.-2.3", ""},
        {"99999999999999999999999.1.2", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (PlistReader::NormaliseBundleVersion (c.written), c.read) << '"' << c.written << '"';
}

TEST (PlistReaderTest, StringsAreReadFromTheTopLevelDictionary)
{
    TemporaryFolder folder;
    folder.write ("a.plist", plist ("<key>CFBundleVersion</key><string></string>\n"
                                    "<key>CFBundleShortVersionString</key><string>2.03.4</string>\n"
                                    "<key>Number</key><integer>5</integer>\n"
                                    "<key>Name</key>\n  <string>Foo</string>\n"));
    const PlistReader reader (folder.file ("a.plist"));
    ASSERT_TRUE (reader.HasDictionary());
    // CFBundleVersion is present but empty, so the answer comes from CFBundleShortVersionString:
    // "2.03.4" is normalised to "2.3.4".
    EXPECT_EQ (reader.GetBundleVersion(), "2.3.4");
    EXPECT_EQ (reader.GetStringProperty ("Name", "none"), "Foo");
    // A value that is not a string element yields the default instead of being converted, and keys
    // are matched with their case.
    EXPECT_EQ (reader.GetStringProperty ("Number", "none"), "none");
    EXPECT_EQ (reader.GetStringProperty ("name", "none"), "none");
    EXPECT_EQ (reader.GetStringProperty ("Missing", "none"), "none");
    // The node returned is the value element that follows the key, whatever its type, so callers
    // can handle non-string values themselves.
    ASSERT_NE (reader.GetPropertyNode ("Number"), nullptr);
    EXPECT_EQ (std::string (reader.GetPropertyNode ("Number")->name()), "integer");
}

TEST (PlistReaderTest, UnusableFilesLeaveNoDictionary)
{
    TemporaryFolder folder;
    folder.write ("empty.plist", "");
    folder.write ("broken.plist", "<plist><dict><key>A</key><string>x</dict>");
    folder.write ("nodict.plist", "<plist><array/></plist>");
    folder.write ("other.plist", "<root><dict><key>CFBundleVersion</key><string>1.2.3</string></dict></root>");
    // One byte above the limit, the smallest size that has to be refused.
    folder.write ("huge.plist", std::string (PlistReader::kMaxFileSize + 1, ' '));
    // /dev/zero never reaches an end of file, so a reader that read until the end would hang here.
    // "." is a folder rather than a file.
    for (const char* name : {"missing.plist", "empty.plist", "broken.plist", "nodict.plist", "other.plist",
                             "huge.plist", "/dev/zero", "."})
    {
        const PlistReader reader (name[0] == '/' ? std::string (name) : folder.file (name));
        EXPECT_FALSE (reader.HasDictionary()) << name;
        EXPECT_EQ (reader.GetBundleVersion(), "") << name;
        EXPECT_EQ (reader.GetStringProperty ("CFBundleVersion", "d"), "d") << name;
    }
}

TEST (PlistReaderTest, ABundleFileAndItsBytesInMemoryReadAlike)
{
    TemporaryFolder folder;
    const std::string good = plist ("<key>CFBundleVersion</key><string>1.02.0003</string>\n");
    for (const std::string& text : {good, std::string ("<plist><dict><key>A</key>"), std::string()})
    {
        folder.write ("Info.plist", text);
        const PlistReader fromFile (folder.file ("Info.plist"));
        const auto fromText = PlistReader::FromText (text);
        EXPECT_EQ (fromText->HasDictionary(), fromFile.HasDictionary()) << text;
        EXPECT_EQ (fromText->GetBundleVersion(), fromFile.GetBundleVersion()) << text;
    }
    EXPECT_EQ (PlistReader::FromText (good)->GetBundleVersion(), "1.2.3");
    // The document is well formed and only trailing blanks push it over the limit, so the refusal
    // shows that the size check covers text in memory as well.
    EXPECT_FALSE (PlistReader::FromText (good + std::string (PlistReader::kMaxFileSize, ' '))->HasDictionary());
}
