#include "PlistReader.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace
{
using TestSupport::TemporaryFolder;

std::string plist (const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
        + entries + "\n</dict>\n</plist>\n";
}

TEST (PlistReaderTest, BundleVersionIsNormalised)
{
    const struct
    {
        std::string entries;
        std::string version;
    } cases[] = {
        {"<key>CFBundleVersion</key><string>1.02.0003</string>", "1.2.3"},
        {"<key>CFBundleVersion</key><string>1.2.3.4.5</string>", "1.2.3.4"},
        {"<key>CFBundleVersion</key><string>1.2.3.x</string>", "1.2.3"},
        {"<key>CFBundleVersion</key><string>1..2...3</string>", "1.2.3"},
        {"<key>CFBundleVersion</key><string>1.0</string>", "1.0"},
        {"<key>CFBundleVersion</key><string>1.2.3b</string>", "1.2.3"},
        {"<key>CFBundleVersion</key><string>a.2.3</string>", ""},
        {"<key>CFBundleVersion</key><string>1.2.99999999999999999999999</string>", ""},
        {"<key>CFBundleVersion</key><string></string><key>CFBundleShortVersionString</key><string>2.0.1</string>",
         "2.0.1"},
        {"<key>CFBundleVersion</key><integer>7</integer><key>CFBundleShortVersionString</key><string>3.4.5</string>",
         "3.4.5"},
        {"<key>Other</key><string>1.2.3</string>", ""},
        {"<string>CFBundleVersion</string><key>CFBundleVersion</key><string>4.5.6</string>", "4.5.6"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entries);
        TemporaryFolder folder;
        folder.write ("Info.plist", plist (c.entries));
        const PlistReader reader (folder.file ("Info.plist"));
        EXPECT_TRUE (reader.HasDictionary());
        EXPECT_EQ (reader.GetBundleVersion(), c.version);
    }
}

TEST (PlistReaderTest, FilesWithoutADictionaryAnswerDefaults)
{
    const std::string texts[] = {"", "<plist><array/></plist>", "<dict><key>CFBundleVersion</key></dict>",
                                 "<plist><dict><key>x</key>", "not xml at all <"};
    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        TemporaryFolder folder;
        folder.write ("Info.plist", text);
        const PlistReader reader (folder.file ("Info.plist"));
        EXPECT_FALSE (reader.HasDictionary());
        EXPECT_EQ (reader.GetStringProperty ("CFBundleVersion", "default"), "default");
        EXPECT_EQ (reader.GetBundleVersion(), "");
    }
    const PlistReader missing ("/nonexistent/Info.plist");
    EXPECT_FALSE (missing.HasDictionary());
}

} // namespace
} // namespace Quorvel
