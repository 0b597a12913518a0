/*
 * Checks how item elements turn into a parameter's texts, engine values and normalized default,
 * and how named lists are shared between parameters. The first tests parse one element and hand it
 * straight to the item reader, so a failure arrives as an exception whose message is compared.
 * Global lists go through the loader's own list pass, and the last tests load whole documents,
 * where such a failure shows as a return code and a log line. Order matters throughout: a list
 * must be read before an element can refer to it.
 */
#include "DescriptionTestSupport.h"

namespace Quorvel::WrapperLib::DescriptionTesting
{
namespace
{
using DiscreteItems = DescriptionTest;

/** Reads the items of an element holding the given children and attributes. */
ParameterDescriptor readItems (const std::string& children, const std::string& attributes = "",
                               bool transmitToEngine = true, const ContentLoader::SPredefinedInfo& info = {})
{
    ParsedSnippet snippet ("<param name=\"P\" " + attributes + ">" + children + "</param>");
    ParameterDescriptor descriptor;
    // The name and the transmit flag must be set before the read: error messages quote the name,
    // and the flag decides whether a missing engine value is an error.
    descriptor.SetName ("P");
    descriptor.mBinding.mTransmitToEngine = transmitToEngine;
    ContentLoader::ReadDiscreteParamsAttributes (snippet.root(), info, descriptor);
    return descriptor;
}

using Values = std::vector<std::uint32_t>;
using Texts = std::vector<std::string>;

// The default is normalized as default_item / (number of items - 1): item 1 of four gives 1/3, and
// item 7 of three gives 7/2 = 3.5, since nothing clamps it. A single item would divide by zero and
// gives 0 instead.
TEST_F (DiscreteItems, ItemsAndTheirEngineValues)
{
    struct Case
    {
        const char* label;
        std::string children;
        std::string attributes;
        Texts texts;
        Values values;
        float defaultValue;
        // Follows the default when default_item is given and is 0.5 otherwise, while the default
        // value itself then stays 0.
        float resetValue;
    };
    // Ranges include both ends, and automatic values carry on after them: four voices starting at
    // 8 take 8 to 11, so the following "Off" gets 12. A range whose end lies below its start adds
    // nothing. A value of -1 is kept as its unsigned 32-bit pattern, 0xFFFFFFFF.
    const Case cases[] = {
        {"automatic values", "<item text=\"A\"/><item text=\"B\"/><item text=\"C\"/>", "", {"A", "B", "C"}, {0, 1, 2}, 0.0f, 0.5f},
        {"explicit values", "<item text=\"A\" processorvalue=\"10\"/><item text=\"B\" processorvalue=\"20\"/>"
                            "<item text=\"C\" processorvalue=\"30\"/>",
         "default_item=\"2\"",
         {"A", "B", "C"},
         {10, 20, 30},
         1.0f,
         1.0f},
        {"default of four", "<item text=\"A\"/><item text=\"B\"/><item text=\"C\"/><item text=\"D\"/>", "default_item=\"1\"", {"A", "B", "C", "D"}, {0, 1, 2, 3}, 1.0f / 3.0f, 1.0f / 3.0f},
        {"default not clamped", "<item text=\"A\"/><item text=\"B\"/><item text=\"C\"/>", "default_item=\"7\"", {"A", "B", "C"}, {0, 1, 2}, 3.5f, 3.5f},
        {"one item", "<item text=\"A\"/>", "default_item=\"3\"", {"A"}, {0}, 0.0f, 0.0f},
        {"range", "<item text=\"Voice\" from=\"1\" to=\"4\"/>", "", {"Voice1", "Voice2", "Voice3", "Voice4"}, {0, 1, 2, 3}, 0.0f, 0.5f},
        {"range with first value, then a single item",
         "<item text=\"Voice\" from=\"1\" to=\"4\" first-processor-value=\"8\"/><item text=\"Off\"/>",
         "",
         {"Voice1", "Voice2", "Voice3", "Voice4", "Off"},
         {8, 9, 10, 11, 12},
         0.0f,
         0.5f},
        {"empty range", "<item text=\"V\" from=\"5\" to=\"2\"/>", "", {}, {}, 0.0f, 0.5f},
        {"range without text", "<item from=\"-1\" to=\"1\"/>", "", {"-1", "0", "1"}, {0, 1, 2}, 0.0f, 0.5f},
        {"whole float values and -1", "<item text=\"A\" processorvalue=\"3.0\"/><item text=\"B\" processorvalue=\"-1\"/>", "", {"A", "B"}, {3, 0xFFFFFFFFu}, 0.0f, 0.5f},
        {"value without a number counts 0", "<item text=\"A\" processorvalue=\"x\"/>", "", {"A"}, {0}, 0.0f, 0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto d = readItems (c.children, c.attributes);
        // Holds for the empty range too: a parameter with an item element is discrete even when no
        // item results.
        EXPECT_TRUE (d.mIsDiscrete);
        EXPECT_EQ (d.Items(), c.texts);
        EXPECT_EQ (d.ItemProcessorValues(), c.values);
        EXPECT_FLOAT_EQ (d.mData.GetValue(), c.defaultValue);
        EXPECT_FLOAT_EQ (d.mResetValueNormalized, c.resetValue);
    }
}

// Once an item has given an explicit value, a later one without a value is an error for a
// parameter sent to the engine. The reverse order is accepted, as the "Waves" list in
// GlobalItemLists shows.
TEST_F (DiscreteItems, MissingValuesAfterExplicitOnes)
{
    const std::string children = "<item text=\"A\" processorvalue=\"5\"/><item text=\"B\"/>";
    {
        LogCapture log;
        const auto message = thrownMessage ([&]
                                            { readItems (children); });
        EXPECT_TRUE (startsWith (message, "Attribute (processorvalue) required not defined(")) << message;
        // The line break and the 108 spaces of indentation are part of the expected text, so
        // changing the layout of the notice breaks this check.
        EXPECT_TRUE (log.Contains ("item uses item without specifying the value for the processor\n" + std::string (108, ' ')
                                   + "If you prefer to have automatic values use just never set the processor value for "
                                     "any of the items and values will be starting at zero like an enumeration "));
    }
    // Kept from the engine, the item takes the running value.
    LogCapture log;
    // The running value counts items and does not continue from the last explicit value: B is the
    // second item and gets 1, not 6. The notice is logged in this case as well; only the exception
    // is gone.
    const auto d = readItems (children, "", false);
    EXPECT_EQ (d.ItemProcessorValues(), (Values{5, 1}));
    EXPECT_TRUE (log.Contains ("item uses item without specifying the value for the processor"));
}

TEST_F (DiscreteItems, InvalidItemsFailWithTheirReason)
{
    // The longest text accepted. The first case below adds one character, making 257, and must
    // fail.
    const std::string text256 (256, 'x');
    EXPECT_EQ (readItems ("<item text=\"" + text256 + "\"/>").Items(), (Texts{text256}));

    struct Case
    {
        const char* label;
        std::string children;
        std::string message;
    };
    // An expected text ending in "(" also pins the end of the message, because the location
    // follows there. The huge range holds 2000000000 + 2000000000 + 1 = 4000000001 items, a count
    // that a signed 32-bit integer would wrap to a negative number, so the message also proves it
    // is computed in a wider or unsigned type.
    const Case cases[] = {
        {"text too long", "<item text=\"" + text256 + "y\"/>", "Item too long " + text256 + "y("},
        {"fraction", "<item text=\"A\" processorvalue=\"2.5\"/>",
         "P uses a non int discrete value, the items should be mapped to int values for the processor("},
        {"beyond int", "<item text=\"A\" processorvalue=\"1e20\"/>", "P uses a non int discrete value"},
        {"no text", "<item processorvalue=\"1\"/>", "Attribute (text) required not defined("},
        {"range without end", "<item text=\"V\" from=\"1\"/>", "Attribute (to) required not defined("},
        {"list reference without name", "<item_list/>", "Attribute (name) required not defined("},
        {"unknown list", "<item_list name=\"Waves\"/>", "Item List Waves not existing("},
        {"huge range", "<item text=\"V\" from=\"-2000000000\" to=\"2000000000\"/>", "Too many items in P: 4000000001"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        LogCapture log;
        const auto message = thrownMessage ([&]
                                            { readItems (c.children); });
        EXPECT_TRUE (startsWith (message, c.message)) << message;
    }

    LogCapture log;
    // Used here to catch the exception; its text is already covered above. The log line says
    // "item" where the exception names the parameter, P.
    thrownMessage ([&]
                   { readItems ("<item text=\"A\" processorvalue=\"2.5\"/>"); });
    EXPECT_TRUE (log.Contains (
        "item uses a non int discrete value, the items should be mapped to int values for the processor"));
}

// The reference comes after an own item and still replaces it rather than adding to it. The
// default is worked out on the list's two items, 1 / (2 - 1) = 1; with "Own" kept as a third it
// would be 0.5.
TEST_F (DiscreteItems, ListReferenceWinsOverOwnItems)
{
    ContentLoader::SPredefinedInfo info;
    // The qualifier is needed because the plain name means the fixture alias here, which hides the
    // library's type.
    info.mItemLists["Waves"] = std::make_shared<const WrapperLib::DiscreteItems> (WrapperLib::DiscreteItems{{"Sine", "Saw"}, {4, 7}});
    const auto d = readItems ("<item text=\"Own\"/><item_list name=\"Waves\"/>", "default_item=\"1\"", true, info);
    EXPECT_EQ (d.Items(), (Texts{"Sine", "Saw"}));
    EXPECT_EQ (d.ItemProcessorValues(), (Values{4, 7}));
    EXPECT_FLOAT_EQ (d.mData.GetValue(), 1.0f);
}

/** Reads the global lists of a root element with a loader of its own. */
ContentLoader::SPredefinedInfo readGlobalLists (const std::string& rootChildren, std::string& error)
{
    ParsedSnippet snippet ("<rootnode>" + rootChildren + "</rootnode>");
    ContentLoader loader (5, {});
    // A failure is passed back through error, which is overwritten on each call and empty on
    // success. The lists are returned in both cases.
    error = thrownMessage ([&]
                           { loader.ParseGlobalItemLists (snippet.root()); });
    return loader.GetPredefinedInfo();
}

TEST_F (DiscreteItems, GlobalItemLists)
{
    std::string error;
    EXPECT_TRUE (readGlobalLists ("<vst/>", error).mItemLists.empty());
    EXPECT_EQ (error, "");

    // "Sine" takes the automatic 0 before the explicit 9 of "Saw". "Copy" can use "Waves" because
    // that list stands before it.
    const auto lists = readGlobalLists (
        "<item_list name=\"Waves\"><item text=\"Sine\"/><item text=\"Saw\" processorvalue=\"9\"/></item_list>"
        "<item_list name=\"waves\"><item text=\"x\" from=\"1\" to=\"2\"/></item_list>"
        "<item_list name=\"Copy\"><item_list name=\"Waves\"/></item_list>",
        error);
    EXPECT_EQ (error, "");
    ASSERT_EQ (lists.mItemLists.size(), 3u); // names differ by case: two lists
    EXPECT_EQ (lists.mItemLists.at ("Waves")->mProcessorValues, (Values{0, 9}));
    EXPECT_EQ (lists.mItemLists.at ("waves")->mTexts, (Texts{"x1", "x2"}));
    EXPECT_EQ (lists.mItemLists.at ("Copy")->mTexts, (Texts{"Sine", "Saw"}));

    struct Case
    {
        const char* label;
        std::string children;
        std::string message;
    };
    // Lists are resolved in document order, so a reference to a list further down fails even
    // though the document contains it. A repeated name is refused even when both lists are empty.
    const Case cases[] = {
        {"no name", "<item_list><item text=\"A\"/></item_list>", "Attribute (name) required not defined("},
        {"same name twice", "<item_list name=\"A\"/><item_list name=\"A\"/>", "Duplicated Item List name A("},
        {"reference to a later list", "<item_list name=\"Copy\"><item_list name=\"Waves\"/></item_list>"
                                      "<item_list name=\"Waves\"><item text=\"Sine\"/></item_list>",
         "Item List Waves not existing("},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        readGlobalLists (c.children, error);
        EXPECT_TRUE (startsWith (error, c.message)) << error;
    }
}

TEST_F (DiscreteItems, ParametersUseTheDocumentsLists)
{
    DocumentParts parts;
    parts.itemLists = R"(<item_list name="Modes"><item text="Poly"/><item text="Mono"/></item_list>)";
    parts.vst = R"(<param name="Mode" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"><item_list name="Modes"/></param>)";
    ASSERT_EQ (load (parts.text()), 0);
    EXPECT_EQ (entry().GetDescriptor (0).Items(), (Texts{"Poly", "Mono"}));

    // The parameter keeps its reference while the list is gone. Each load resets the descriptions
    // and uses a new loader, so the list of the first document cannot satisfy it.
    parts.itemLists.clear();
    LogCapture log;
    EXPECT_EQ (load (parts.text()), 3);
    EXPECT_TRUE (log.Contains ("Item List Modes not existing")) << log.GetText();
}

TEST_F (DiscreteItems, ListsAndRepeatedElementsShareOneSetOfItems)
{
    DocumentParts parts;
    parts.itemLists = R"(<item_list name="Modes"><item text="Poly"/><item text="Mono"/></item_list>)";
    parts.vst = R"(<param name="Mode" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"><item_list name="Modes"/></param>
        <param name="Other" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"><item_list name="Modes"/></param>
        <block name="Voice" nbblock="3">
          <param name="Wave" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"><item text="Sine" processorvalue="4"/><item text="Saw" processorvalue="9"/></param>
        </block>)";
    ASSERT_EQ (load (parts.text()), 0);
    const auto& description = entry();
    const auto& modes = description.GetDescriptor (0);
    // Compares the pointers, not the contents: equal but separate copies would fail.
    EXPECT_EQ (modes.SharedItems(), description.GetDescriptor (1).SharedItems()) << "one list, one set of items";

    const auto& wave = description.GetDescriptor (2);
    // Ids 0 and 1 are the two plain parameters and the block's three repeats take 2 to 4. Id 3 is
    // therefore "Voice2_Wave" and id 4 "Voice3_Wave".
    for (std::uint32_t id = 3; id <= 4; ++id)
    {
        const auto& repeated = description.GetDescriptor (id);
        EXPECT_EQ (repeated.Name(), "Voice" + std::to_string (id - 1) + "_Wave");
        EXPECT_EQ (repeated.SharedItems(), wave.SharedItems()) << repeated.Name();
        EXPECT_EQ (repeated.Items(), (Texts{"Sine", "Saw"}));
        EXPECT_EQ (repeated.ItemProcessorValues(), (Values{4, 9}));
    }

    // Items never change in place: giving one descriptor others leaves the rest as read.
    ParameterDescriptor copy = wave;
    // Replacing the texts also drops the engine values, which belonged to the old items. The copy
    // moves to a set of its own, so wave still reads the old one.
    copy.SetItems ({"Pulse"});
    EXPECT_EQ (copy.Items(), (Texts{"Pulse"}));
    EXPECT_TRUE (copy.ItemProcessorValues().empty());
    EXPECT_EQ (wave.Items(), (Texts{"Sine", "Saw"}));
    // An empty list leaves no shared set at all, yet Items() must still answer an empty list.
    copy.SetItems ({});
    EXPECT_EQ (copy.SharedItems(), nullptr);
    EXPECT_TRUE (copy.Items().empty());
}

} // namespace
} // namespace Quorvel::WrapperLib::DescriptionTesting
