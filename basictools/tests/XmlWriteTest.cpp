/*
 * Checks how a document is built, printed and saved, and what is left on disk when a save cannot
 * succeed. A test asks for the root node, adds nodes and attributes, saves to a path in a scratch
 * folder and then compares the file's bytes and the folder's listing. The listing matters as much
 * as the content: a save either puts the complete new file in place or leaves the old one
 * untouched, with no extra file beside it. The printer tests work in memory and need no folder.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utf8.h>

#include "xml/XmlPrinter.h"
#include "xml/xml_tools.h"

namespace Quorvel
{
namespace
{
namespace fs = std::filesystem;

class XmlWriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = std::string (TF_TEST_BINARY_DIR) + "/xml-write-" + std::to_string (::getpid());
        fs::create_directories (mFolder);
        mPath = mFolder + "/out.xml";
    }

    void TearDown() override { fs::remove_all (mFolder); }

    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string contentOf (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /** Only the files a save is allowed to leave behind. */
    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator (mFolder))
            names.push_back (entry.path().filename().string());
        // The directory iterator promises no order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort (names.begin(), names.end());
        return names;
    }

    std::unique_ptr<XmlDocument> mDocument = std::make_unique<XmlDocument>();
    std::string mFolder;
    std::string mPath;
};

TEST_F (XmlWriteTest, WritesDeclarationRootAndEscapedAttributes)
{
    XmlNode* root = OpenXmlGetRootNodeBeforeWrite (mDocument);
    ASSERT_NE (nullptr, root);
    // The two bytes c3 a9 are the single character U+00E9, which the file below holds as the
    // reference &#xe9;.
    CreateXmlNode (mDocument.get(), "item", root, std::string ("idx"), std::string ("1"), std::string ("name"),
                   std::string ("\xc3\xa9"));

    ASSERT_TRUE (SaveXmlInFileAndCloseAfterWrite (mPath, mDocument));
    EXPECT_EQ ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<rootnode>\n"
               "\t<item idx=\"1\" name=\"&#xe9;\"/>\n"
               "</rootnode>\n",
               contentOf (mPath));
    EXPECT_EQ (std::vector<std::string>{"out.xml"}, filesInFolder());
}

TEST_F (XmlWriteTest, SavedTextsReadBackUnchanged)
{
    // Holds both kinds of quote, the three markup characters and characters of two, three and four
    // UTF-8 bytes, so no choice of quote avoids escaping.
    const std::string tricky = "a\"b'c<d>&e \xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e";
    XmlNode* root = OpenXmlGetRootNodeBeforeWrite (mDocument);
    XmlNode* item = CreateXmlNode (mDocument.get(), "item", root, "value", tricky, "other", std::string ("x"));
    CreateXmlAttribute (mDocument.get(), item, "third", "3", std::string ("fourth"), "4");
    XmlNode* text = CreateXmlNode (mDocument.get(), "text", root);
    // value() keeps just the pointer it is given, so the text is first copied into the document's
    // own pool.
    text->value (mDocument->allocate_string (tricky.c_str()));
    ASSERT_TRUE (SaveXmlInFileAndCloseAfterWrite (mPath, mDocument));

    auto document = std::make_unique<XmlDocument>();
    std::string buffer;
    ASSERT_TRUE (ReadXml (mPath, document, buffer, false));
    const XmlNode* readRoot = document->first_node ("rootnode");
    ASSERT_NE (nullptr, readRoot);
    const XmlNode* readItem = readRoot->first_node ("item");
    ASSERT_NE (nullptr, readItem);
    EXPECT_EQ (tricky, GetXmlMandatoryAttrAsStr (*readItem, "value"));
    std::vector<std::string> names;
    for (auto* a = readItem->first_attribute(); a != nullptr; a = a->next_attribute())
        names.emplace_back (a->name());
    // Attributes come back in the order they were added, with the two from the later call at the
    // end.
    EXPECT_EQ ((std::vector<std::string>{"value", "other", "third", "fourth"}), names);
    EXPECT_EQ (tricky, readRoot->first_node ("text")->value());

    // Everything we write is plain ASCII.
    for (const char c : contentOf (mPath))
        EXPECT_LT (static_cast<unsigned char> (c), 0x80u);
}

// An attribute is put in double quotes unless its value contains one; then single quotes are used
// and an apostrophe becomes &apos;. So for both ' and " the double quote stays as it is. In text
// both kinds are escaped. The last case marks the border: 7f is written raw, while c2 80, which is
// U+0080, becomes a reference.
TEST (XmlPrinter, CharacterWriterExpandsSpecialAndNonAsciiCharacters)
{
    const struct
    {
        const char* value;
        const char* attribute; // as printed inside the element
        const char* text;
    } cases[] = {
        {"plain", "v=\"plain\"", "plain"},
        {"<&>", "v=\"&lt;&amp;&gt;\"", "&lt;&amp;&gt;"},
        {"it's", "v=\"it's\"", "it&apos;s"},
        {"say \"hi\"", "v='say \"hi\"'", "say &quot;hi&quot;"},
        {"both ' and \"", "v='both &apos; and \"'", "both &apos; and &quot;"},
        {"\xc3\xa9", "v=\"&#xe9;\"", "&#xe9;"},
        {"\xe2\x82\xac", "v=\"&#x20ac;\"", "&#x20ac;"},
        {"\xf0\x9d\x84\x9e", "v=\"&#x1d11e;\"", "&#x1d11e;"},
        {"\xc2\x80\x7f", "v=\"&#x80;\x7f\"", "&#x80;\x7f"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        XmlDocument document;
        XmlNode* node = document.allocate_node (rapidxml::node_element, "n", c.value);
        node->append_attribute (document.allocate_attribute ("v", c.value));
        std::string printed;
        XmlPrinter::print (*node, printed);
        EXPECT_EQ (std::string ("<n ") + c.attribute + ">" + c.text + "</n>\n", printed);
    }
}

TEST_F (XmlWriteTest, InvalidUtf8ThrowsAndKeepsTheOldFile)
{
    std::ofstream (mPath) << "old";
    // In order: a sequence cut short, Latin-1 bytes, an overlong form of '/', the surrogate
    // U+D800, and a five-byte form that UTF-8 does not have.
    for (const char* bad : {"\xc3", "\xe9t\xe9", "\xc0\xaf", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80"})
    {
        auto document = std::make_unique<XmlDocument>();
        XmlNode* root = OpenXmlGetRootNodeBeforeWrite (document);
        CreateXmlNode (document.get(), "item", root, "name", std::string (bad));
        EXPECT_THROW (SaveXmlInFileAndCloseAfterWrite (mPath, document), utf8::exception);
    }
    EXPECT_EQ ("old", contentOf (mPath));
    EXPECT_EQ (std::vector<std::string>{"out.xml"}, filesInFolder());
}

TEST_F (XmlWriteTest, NoDocumentOrNoFolderGivesFalseAndCreatesNothing)
{
    std::unique_ptr<XmlDocument> none;
    EXPECT_EQ (nullptr, OpenXmlGetRootNodeBeforeWrite (none));
    EXPECT_FALSE (SaveXmlInFileAndCloseAfterWrite (mPath, none));

    OpenXmlGetRootNodeBeforeWrite (mDocument);
    // A missing folder is reported, not created, and the checks below show that nothing else is
    // written either.
    EXPECT_FALSE (SaveXmlInFileAndCloseAfterWrite (mFolder + "/missing/out.xml", mDocument));
    EXPECT_FALSE (fs::exists (mFolder + "/missing"));
    EXPECT_TRUE (filesInFolder().empty());
}

TEST_F (XmlWriteTest, AFailedWriteReportsFalseAndKeepsTheOldFile)
{
    std::ofstream (mPath) << "old";
    XmlNode* root = OpenXmlGetRootNodeBeforeWrite (mDocument);
    // Each line takes at least 19 bytes, so the output is at least 38000 bytes, far past the limit
    // of 1024 set below.
    for (int i = 0; i < 2000; ++i)
        CreateXmlNode (mDocument.get(), "item", root, "index", std::to_string (i));

    // A file size limit makes the write fail the way a full disk does.
    auto* previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ (0, ::getrlimit (RLIMIT_FSIZE, &previous));
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    rlimit limited = previous;
    limited.rlim_cur = 1024;
    ASSERT_EQ (0, ::setrlimit (RLIMIT_FSIZE, &limited));
    // The result is kept and checked later, because the limit and the ignored signal apply to the
    // whole process and are put back first.
    const bool saved = SaveXmlInFileAndCloseAfterWrite (mPath, mDocument);
    ::setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (saved);
    EXPECT_EQ ("old", contentOf (mPath));
    EXPECT_EQ (std::vector<std::string>{"out.xml"}, filesInFolder());
}

TEST_F (XmlWriteTest, ReplacingAFileKeepsItsPermissionsAndLinks)
{
    std::ofstream (mPath) << "old";
    ASSERT_EQ (0, ::chmod (mPath.c_str(), 0640));
    const std::string link = mFolder + "/link.xml";
    fs::create_symlink (mPath, link);

    OpenXmlGetRootNodeBeforeWrite (mDocument);
    // The save goes through the link. Renaming a new file over the link's own path would replace
    // the link, so the target has to be found first; the checks below look at both.
    ASSERT_TRUE (SaveXmlInFileAndCloseAfterWrite (link, mDocument));

    EXPECT_TRUE (fs::is_symlink (link));
    EXPECT_NE (std::string::npos, contentOf (mPath).find ("<rootnode/>"));
    struct stat info
    {
    };
    ASSERT_EQ (0, ::stat (mPath.c_str(), &info));
    // The mask removes the file type bits, which st_mode also holds, and leaves the permissions.
    EXPECT_EQ (0640u, info.st_mode & 0777u);
}

TEST (XmlWrite, AttributesAreCopiedUpToAnEmbeddedZero)
{
    XmlDocument document;
    XmlNode* node;
    {
        // The length is given because the constructor would otherwise stop at the zero. The string
        // really holds five characters, of which "na" reaches the node.
        const std::string name ("na\0me", 5);
        std::string value = "temporary";
        node = CreateXmlNode (&document, name, nullptr, std::string ("k"), value);
        // Changes the source after the node was made, and the strings are destroyed at the end of
        // this block, so the checks that follow pass only if the node holds copies.
        value.assign ("changed");
        CreateXmlAttribute (&document, node, std::string ("z"), std::string ("a\0b", 3));
    }
    EXPECT_STREQ ("na", node->name());
    EXPECT_EQ (nullptr, node->parent());
    EXPECT_STREQ ("temporary", node->first_attribute ("k")->value());
    EXPECT_STREQ ("a", node->first_attribute ("z")->value());
}

} // namespace
} // namespace Quorvel
