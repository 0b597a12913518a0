/*
 * Checks how XML is read into a rapidxml document, from a file or from text in memory, and how the
 * small helpers report missing or bad attributes and nodes. A fixture test writes a short file,
 * reads it back and looks at the node tree, the buffer and the error text. Reading comes in two
 * forms: without an error string malformed XML throws the parser's exception, with one the call
 * returns false and fills the string. rapidxml nodes point into the text they were parsed from, so
 * a buffer has to live as long as its document is looked at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "CException.h"
#include "xml/xml_tools.h"

namespace Quorvel
{
namespace
{
/** A scratch folder under the test build tree, emptied for each test. */
class XmlReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run side by side out of each other's folder, so
        // the clean-up of one cannot delete files another still reads.
        mFolder = std::string (TF_TEST_BINARY_DIR) + "/xml-read-" + std::to_string (::getpid());
        std::filesystem::create_directories (mFolder);
    }

    void TearDown() override { std::filesystem::remove_all (mFolder); }

    std::string write (const std::string& name, const std::string& content)
    {
        const std::string path = mFolder + "/" + name;
        // Binary mode passes carriage returns and line feeds on as given. The temporary stream
        // closes at the end of this statement, so the content is complete before the returned path
        // is read.
        std::ofstream (path, std::ios::binary) << content;
        return path;
    }

    std::string mFolder;
    std::unique_ptr<XmlDocument> mDocument = std::make_unique<XmlDocument>();
    std::string mBuffer;
};

// Needs a node that is not null. The length comes from value_size() and not from a terminating
// zero.
std::string textOf (const XmlNode* node)
{
    return std::string (node->value(), node->value_size());
}

// Lines are joined with nothing in between, not even a space. In the last case all four line feeds
// go, three before x and one after it, which leaves "x".
TEST_F (XmlReadTest, JoinsLinesWithoutTheirLineFeeds)
{
    // The line feed disappears, a carriage return before it stays.
    const struct
    {
        const char* file;
        const char* expectedText;
    } cases[] = {
        {"<a>x\ny</a>\n", "xy"},
        {"<a>x\r\ny</a>", "x\ry"},
        {"<a>\n\n\nx\n</a>", "x"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        auto document = std::make_unique<XmlDocument>();
        std::string buffer;
        ASSERT_TRUE (ReadXml (write ("join.xml", c.file), document, buffer, false));
        const XmlNode* a = document->first_node ("a");
        ASSERT_NE (nullptr, a);
        EXPECT_EQ (c.expectedText, textOf (a));
    }
}

TEST_F (XmlReadTest, MissingOrEmptyFileGivesFalseAndLeavesTheDocumentEmpty)
{
    EXPECT_FALSE (ReadXml (mFolder + "/absent.xml", mDocument, mBuffer, false));
    EXPECT_FALSE (ReadXml (write ("empty.xml", ""), mDocument, mBuffer, false));
    EXPECT_EQ (nullptr, mDocument->first_node());

    std::string error;
    EXPECT_FALSE (ReadXml (mFolder + "/absent.xml", mDocument, mBuffer, false, error));
    EXPECT_EQ ("Cannot open file " + mFolder + "/absent.xml", error);
    // The string still holds the message about the absent file here; the exact comparison below
    // shows that a read replaces it and does not append.
    EXPECT_FALSE (ReadXml (write ("empty.xml", ""), mDocument, mBuffer, false, error));
    EXPECT_EQ ("Empty file " + mFolder + "/empty.xml", error);
}

TEST_F (XmlReadTest, MalformedXmlThrowsTheParserErrorOrReportsIt)
{
    const std::string path = write ("open.xml", "<a>");
    try
    {
        ReadXml (path, mDocument, mBuffer, false);
        FAIL() << "no exception";
    }
    catch (const rapidxml::parse_error& e)
    {
        EXPECT_STREQ ("unexpected end of data", e.what());
    }

    std::string buffer;
    std::string error;
    EXPECT_FALSE (ReadXml (path, mDocument, buffer, false, error));
    EXPECT_EQ (0u, error.find ("Error on parse file " + path + " : unexpected end of data")) << error;
    // No partial tree remains, although the parser had already met the start tag.
    EXPECT_EQ (nullptr, mDocument->first_node());
}

TEST_F (XmlReadTest, TextInMemoryReadsAsTheSameFile)
{
    const std::string text = "<?xml version=\"1.0\"?>\n<a k=\"v\">x\ny<!-- c --><b/></a>\n";
    const std::string path = write ("same.xml", text);
    for (const bool full : {false, true})
    {
        std::unique_ptr<XmlDocument> fromFile, fromText;
        std::string fileBuffer, textBuffer;
        ASSERT_TRUE (ReadXml (path, fromFile, fileBuffer, full));
        ASSERT_TRUE (ReadXmlText (text, fromText, textBuffer, full));
        // Compared after parsing, so the two buffers also agree in whatever the parser changed in
        // place.
        EXPECT_EQ (textBuffer, fileBuffer);
        EXPECT_EQ (textOf (fromText->first_node ("a")), textOf (fromFile->first_node ("a")));
        EXPECT_EQ (fromText->first_node ("a")->first_node() == nullptr, fromFile->first_node ("a")->first_node() == nullptr);
    }

    std::unique_ptr<XmlDocument> document;
    std::string buffer, error;
    // Once the line feeds are dropped nothing is left, so this counts as empty input: false, not a
    // parse error.
    EXPECT_FALSE (ReadXmlText ("\n\n", document, buffer, false));
    EXPECT_FALSE (ReadXmlText ("<a>", "input", document, buffer, false, error));
    EXPECT_EQ (0u, error.find ("Error on parse file input : unexpected end of data")) << error;
    EXPECT_THROW (ReadXmlText ("<a>", document, buffer, false), rapidxml::parse_error);
}

TEST_F (XmlReadTest, FullParsingKeepsCommentsAndDeclaration)
{
    const std::string path = write ("full.xml", "<?xml version=\"1.0\"?>\n<!-- kept -->\n<rootnode/>\n");

    std::string fullBuffer;
    ASSERT_TRUE (ReadXml (path, mDocument, fullBuffer, true));
    const XmlNode* first = mDocument->first_node();
    ASSERT_NE (nullptr, first);
    EXPECT_EQ (rapidxml::node_declaration, first->type());
    ASSERT_NE (nullptr, first->next_sibling());
    EXPECT_EQ (rapidxml::node_comment, first->next_sibling()->type());

    auto plain = std::make_unique<XmlDocument>();
    std::string plainBuffer;
    ASSERT_TRUE (ReadXml (path, plain, plainBuffer, false));
    ASSERT_NE (nullptr, plain->first_node());
    EXPECT_EQ (rapidxml::node_element, plain->first_node()->type());
    EXPECT_EQ (nullptr, plain->first_node()->next_sibling());
}

// Without full parsing the name in a closing tag is not compared with its start tag, so "<a></b>"
// is accepted. A caller that needs the check has to pass true.
TEST_F (XmlReadTest, FullParsingChecksClosingTags)
{
    const std::string path = write ("mismatch.xml", "<a></b>");
    EXPECT_THROW (ReadXml (path, mDocument, mBuffer, true), rapidxml::parse_error);
    std::string buffer;
    // The same document whose read has just thrown can be read into again.
    EXPECT_TRUE (ReadXml (path, mDocument, buffer, false));
}

// rapidxml makes a nested call for each nested element, so without a limit the input would decide
// how much stack a read takes. The exception form and the error string form both have to refuse
// it.
TEST_F (XmlReadTest, DeeplyNestedElementsAreRefusedInsteadOfExhaustingTheStack)
{
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    const std::string path = write ("deep.xml", deep);
    EXPECT_THROW (ReadXml (path, mDocument, mBuffer, false), rapidxml::parse_error);

    std::string buffer;
    std::string error;
    EXPECT_FALSE (ReadXml (path, mDocument, buffer, true, error));
    EXPECT_NE (std::string::npos, error.find ("elements nested too deeply")) << error;

    // Deep but reasonable nesting, and many siblings, still read.
    std::string nested;
    // Each round opens one real element and holds three look-alikes, in a quoted value, a comment
    // and a CDATA section. Counted as elements they would make 4 * 200 = 800 levels, past the
    // limit of 512; counted rightly the depth is 200.
    for (int i = 0; i < 200; ++i)
        nested += "<a x='<b>'><!-- <c> --><![CDATA[<d>]]>";
    for (int i = 0; i < 200; ++i)
        nested += "</a>";
    // These elements lie side by side at depth two. A counter that did not go back down after an
    // empty element would reach 100001 and refuse the file.
    std::string siblings = "<r>";
    for (int i = 0; i < 100000; ++i)
        siblings += "<a/>";
    siblings += "</r>";
    std::string nestedBuffer;
    std::string siblingsBuffer;
    EXPECT_TRUE (ReadXml (write ("nested.xml", nested), mDocument, nestedBuffer, true));
    EXPECT_TRUE (ReadXml (write ("siblings.xml", siblings), mDocument, siblingsBuffer, false));
}

TEST_F (XmlReadTest, NestingDepthReadsQuotedValuesAsTheParserDoes)
{
    // Each start tag repeated past the depth limit: quoted '>' and '/' neither
    // end a tag nor make it empty; a '/' just before the real end does.
    const struct
    {
        const char* tag;
        bool nests;
    } cases[] = {
        {"<a x=\"/\">", true},
        {"<a x='>'>", true},
        {"<a x=\"'\" y='\"'>", true},
        {"<a x='/>' y=\"a\">", true},
        {"<a x=\">\" />", false},
        {"<a x='/'/>", false},
        {"<a/>", false},
        {"<a x=\"<b>\"/>", false},
        // Tags longer than a block of sixteen bytes: a value that spans blocks,
        // a '>' inside a value or a single quote past the first block.
        {"<a long=\"0123456789abcdef\" x=\"/\">", true},
        {"<a long=\"0123456789abcdef>\" x=\"1\"/>", false},
        {"<a long=\"0123456789abcdef\" x='/'/>", false},
        {"<a long=\"0123456789abcdef\" x='>'>", true},
        {"<a long=\"0123456789abcdefghij\"/>", false},
    };
    for (const auto& c : cases)
    {
        std::string text = "<r>";
        // A tag that nests gives 1 + 600 = 601 levels, past the limit of 512. An empty one stays
        // at depth two however often it is repeated.
        for (int i = 0; i < 600; ++i)
            text += c.tag;
        // Text that nests stays unclosed, yet the expected error is the one about depth, so the
        // depth has to be judged before the missing end tags are noticed.
        if (! c.nests)
            text += "</r>";
        std::string buffer;
        std::string error;
        const bool read = ReadXml (write ("depth.xml", text), mDocument, buffer, false, error);
        EXPECT_EQ (c.nests, error.find ("elements nested too deeply") != std::string::npos) << c.tag << ": " << error;
        EXPECT_EQ (! c.nests, read) << c.tag << ": " << error;
    }

    // A quote left open runs to the end of the text, and its tag is the one
    // level too many: 1 + 511 + 1 start tags.
    std::string open = "<r>";
    // The root and these 511 elements fill the 512 levels allowed. The tag added next is the
    // 513th, and its open quote must not hide it from the count: the error is about depth, not
    // about the quote.
    for (int i = 0; i < 511; ++i)
        open += "<a>";
    open += "<b x=\"/>";
    std::string buffer;
    std::string error;
    EXPECT_FALSE (ReadXml (write ("open.xml", open), mDocument, buffer, false, error));
    EXPECT_NE (std::string::npos, error.find ("elements nested too deeply")) << error;
}

TEST_F (XmlReadTest, ANullDocumentPointerGetsADocument)
{
    std::unique_ptr<XmlDocument> none;
    ASSERT_TRUE (ReadXml (write ("a.xml", "<a/>"), none, mBuffer, false));
    ASSERT_NE (nullptr, none);
    EXPECT_NE (nullptr, none->first_node ("a"));
}

//==============================================================================
std::string messageOf (const std::function<void()>& action)
{
    // Only a CException becomes text; another exception type passes through and fails the test.
    try
    {
        action();
    }
    catch (const CException& e)
    {
        // Copied, because the exception and its text are gone once the handler ends.
        return e.what();
    }
    return "<no exception>";
}

// A context that is not empty goes in front, followed by a colon and a space; an empty one adds
// nothing. The node message has a space before the parenthesis and the attribute message has none,
// and the comparison is exact.
TEST (XmlChecks, RequiredAttributeAndNodeMessages)
{
    EXPECT_EQ ("ContentLoader: Attribute (id) required not defined(Loader.cpp::Line 12)",
               messageOf ([]
                          { check_required_attribute<char> (nullptr, "Loader.cpp", 12, "id", "ContentLoader"); }));
    EXPECT_EQ ("Attribute (id) required not defined(Loader.cpp::Line 12)",
               messageOf ([]
                          { check_required_attribute<char> (nullptr, "Loader.cpp", 12, "id", ""); }));
    EXPECT_EQ ("Node (rootnode) required not defined (X::Line 3)",
               messageOf ([]
                          { check_required_node (nullptr, "X", 3, "rootnode", ""); }));
    EXPECT_EQ ("Ctx: Node (n) required not defined (X::Line 3)",
               messageOf ([]
                          { check_required_node (nullptr, "X", 3, "n", "Ctx"); }));

    XmlDocument document;
    XmlNode node (rapidxml::node_element);
    XmlAttribute attribute;
    // Neither object has a name, yet both pass: a pointer that is not null is enough, and the name
    // argument is not compared with it.
    EXPECT_NO_THROW (check_required_attribute<char> (&attribute, "X", 1, "id", ""));
    EXPECT_NO_THROW (check_required_node (&node, "X", 1, "n", ""));
}

TEST (XmlChecks, ReadBoolAcceptsOnlyZeroAndOne)
{
    EXPECT_TRUE (ReadBool ("1", "node", "attr"));
    EXPECT_FALSE (ReadBool ("0", "node", "attr"));
    // The text must match exactly. Nothing is trimmed or read as a number, so " 1" and "01" fail
    // although both would convert to 1.
    for (const char* bad : {"true", " 1", "01", "", "2"})
        EXPECT_EQ ("Invalid argument for attribute attr in node node: required 0 or 1(basictools/xml_tools::Line 137)",
                   messageOf ([bad]
                              { ReadBool (bad, "node", "attr"); }))
            << "value '" << bad << "'";
}

TEST (XmlChecks, ReadBoolFromAttributesAndConstants)
{
    XmlDocument document;
    // Values cover both sides of each border: 0.5 counts as true and 0.4 as false, while 2.0, -1.0
    // and NaN are refused even though the constant exists.
    const std::map<std::string, double> constants{{"ON", 1.0}, {"HALF", 0.5}, {"TWO", 2.0}, {"LOW", 0.4}, {"NEG", -1.0}, {"NOTHING", NAN}};
    auto attribute = [&] (const char* value)
    { return document.allocate_attribute ("on", value); };

    EXPECT_TRUE (ReadBool (attribute ("1"), "button"));
    // The two forms share the wording but report different positions, and the position is part of
    // the expected text, so a change to it in the helper has to be repeated here.
    EXPECT_EQ ("Attribute empty for node button(basictools/xml_tools::Line 143)",
               messageOf ([]
                          { ReadBool (nullptr, "button"); }));
    EXPECT_EQ ("Attribute empty for node button(basictools/xml_tools::Line 151)",
               messageOf ([&]
                          { ReadBool (nullptr, "button", constants); }));

    EXPECT_TRUE (ReadBool (attribute ("ON"), "button", constants));
    EXPECT_TRUE (ReadBool (attribute ("HALF"), "button", constants));
    EXPECT_FALSE (ReadBool (attribute ("LOW"), "button", constants));
    EXPECT_TRUE (ReadBool (attribute ("1"), "button", constants));
    const std::string invalid = "Invalid argument for attribute on in node button: required 0 or 1";
    // The first three are known constants with unusable values, OFF is not in the map, and "ON+0"
    // shows that a constant is looked up by its whole text and not evaluated as an expression. All
    // end in the same message as a bad literal.
    for (const char* bad : {"TWO", "NEG", "NOTHING", "OFF", "ON+0"})
        EXPECT_EQ (invalid + "(basictools/xml_tools::Line 137)",
                   messageOf ([&]
                              { ReadBool (attribute (bad), "button", constants); }))
            << bad;
}

TEST (XmlChecks, MandatoryAttributeIsCopiedOrMissingThrows)
{
    // Needs to be a modifiable string that outlives the document: the parser writes into it, and
    // names and values point there.
    std::string text = "<n name='' Id='x' id='y'/>";
    XmlDocument document;
    document.parse<0> (&text[0]);
    const XmlNode& node = *document.first_node();

    // An attribute that is present but empty is a valid result; only an absent one throws. Names
    // are matched by case, so "id" finds y and not x, and "ID" finds nothing.
    EXPECT_EQ ("", GetXmlMandatoryAttrAsStr (node, "name"));
    EXPECT_EQ ("y", GetXmlMandatoryAttrAsStr (node, "id"));
    EXPECT_EQ ("Attribute (value) required not defined(basictools/xml_tools::Line 163)",
               messageOf ([&]
                          { GetXmlMandatoryAttrAsStr (node, "value"); }));
    EXPECT_EQ ("Attribute (ID) required not defined(basictools/xml_tools::Line 163)",
               messageOf ([&]
                          { GetXmlMandatoryAttrAsStr (node, "ID"); }));
}

TEST (XmlChecks, BeginNodesVisitsAllChildrenOrOneName)
{
    std::string text = "<p>text<a/><b i='1'/><a/><b i='2'/></p>";
    XmlDocument document;
    document.parse<0> (&text[0]);
    const XmlNode* parent = document.first_node ("p");

    std::vector<std::string> all;
    // A null name means no filter, so the text in front of the first element is visited as well,
    // as a data node. It has no name, hence the "#" and its value.
    for (auto it = xml_tools::BeginNodes (*parent, nullptr); it != xml_tools::EndNodes(); ++it)
        all.push_back (it->type() == rapidxml::node_data ? "#" + textOf (&*it) : std::string (it->name()));
    EXPECT_EQ ((std::vector<std::string>{"#text", "a", "b", "a", "b"}), all);

    std::vector<std::string> onlyB;
    for (auto it = xml_tools::BeginNodes (parent, "b"); it != xml_tools::EndNodes(); it++)
        onlyB.push_back (it->first_attribute ("i")->value());
    EXPECT_EQ ((std::vector<std::string>{"1", "2"}), onlyB);

    // With no match the first iterator already equals the end, so a loop over it runs zero times.
    EXPECT_EQ (xml_tools::EndNodes(), xml_tools::BeginNodes (parent, "missing"));
}

} // namespace
} // namespace Quorvel
