/*
 * Drives a data_dispatcher element against a fake parameter model and reads the result from the
 * model's ordered log of writes. Each test prepares the model, builds the element, then changes a
 * parameter from outside, which logs that change first and the dispatched writes after it. In
 * value mode a discrete source passes on its step plus an offset and a continuous one its plain
 * value. In split mode a block of bytes is cut up in the order of the data_block children.
 */
#include "DeclarativeUI/ActionsTestSupport.h"

#include "DeclarativeUI/DataDispatcher.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
// P1 the source, P2 the destination; P3 to P5 the blocks' destinations.
class DataDispatcherTest : public ActionsFixture
{
protected:
    // The model must be set up before this call. Writes logged during the build are dropped, so a
    // test sees just those its own change causes.
    void BuildDispatcher (const std::string& element)
    {
        ASSERT_TRUE (Build ({}, element)) << log.GetText();
        ASSERT_NE (Action<DataDispatcher> ("D"), nullptr);
        model.writes.clear();
    }
};

TEST_F (DataDispatcherTest, ValueModeWritesTheSourcesStepOrValue)
{
    struct Case
    {
        const char* what;
        std::string attributes;
        int dstItems;
        float dst;
        int srcItems;
        float src;
        std::string expected;
    };
    // Item gives the middle of a step, not the value the dispatcher writes: step 1 of 5 is 0.3 and
    // step 3 is 0.7. A dispatched step is written as step / (count - 1), so step 3 of 5 arrives as
    // 0.75. The log therefore tells a test's own write from a dispatched one.
    const float step0 = ActionModel::Item (0, 5), step1 = ActionModel::Item (1, 5), step2 = ActionModel::Item (2, 5);
    // Source step 2 plus offset 1 is step 3, written as 3 / 4 = 0.75. Targets are clamped: 4 + 3
    // ends at step 4, written as 1, and 1 - 3 ends at step 0. if_dest_equals is compared with the
    // destination's step when it is discrete and with its value when it is continuous.
    const std::vector<Case> cases = {
        {"step plus offset", R"(dest_offset="1")", 5, step0, 5, step2, "2=0.75"},
        {"condition not met", R"(dest_offset="1" if_dest_equals="1")", 5, step0, 5, step2, ""},
        {"condition met", R"(dest_offset="1" if_dest_equals="1")", 5, step1, 5, step2, "2=0.75"},
        {"single step", R"(dest_offset="2")", 1, 0.0f, 5, step0, "2=0"},
        {"target is the current step", R"(dest_offset="1")", 5, step1, 5, step0, ""},
        {"past the last step", R"(dest_offset="3")", 5, step0, 5, ActionModel::Item (4, 5), "2=1"},
        {"before the first step", R"(dest_offset="-3")", 5, step2, 5, step1, "2=0"},
        {"an offset far past the steps", R"(dest_offset="1e30")", 5, step0, 5, step0, "2=1"},
        {"continuous, equal", R"(dest_offset="1")", 0, 0.25f, 0, 0.25f, ""},
        {"continuous, offset plays no part", R"(dest_offset="1")", 0, 0.25f, 0, 0.5f, "2=0.5"},
        {"continuous, condition", R"(if_dest_equals="0.25")", 0, 0.3f, 0, 0.5f, ""},
    };
    for (const auto& c : cases)
    {
        model = ActionModel();
        // A count of 0 stands for a continuous parameter, which gets no entry in items.
        if (c.dstItems > 0)
            model.items[2] = c.dstItems;
        if (c.srcItems > 0)
            model.items[1] = c.srcItems;
        model.values[2] = c.dst;
        BuildDispatcher (R"(<data_dispatcher title="D" param="P1" forward_to="P2" )" + c.attributes + "/>");
        model.writes.clear();
        model.Set (1, c.src);
        model.writes.erase (model.writes.begin()); // the source's own
        EXPECT_EQ (Writes(), c.expected) << c.what;
    }
}

TEST_F (DataDispatcherTest, OnlyTheSourceDispatches)
{
    model.items = {{1, 5}, {2, 5}};
    BuildDispatcher (R"(<data_dispatcher title="D" param="P1" forward_to="P2" dest_offset="1"/>)");
    model.Set (2, ActionModel::Item (3, 5));
    // The one entry is the test's own write of 0.7; a change of the destination sends nothing back
    // to P1.
    EXPECT_EQ (Writes(), "2=0.7");
}

TEST_F (DataDispatcherTest, ASourceThatIsItsOwnDestinationIsWrittenOnce)
{
    model.items = {{1, 5}};
    BuildDispatcher (R"(<data_dispatcher title="D" param="P1" forward_to="P1" dest_offset="1"/>)");
    // The source is bound twice (as source and as destination), so each of its
    // controllers reports an outside change once; no write starts another.
    model.Set (1, ActionModel::Item (1, 5));
    // The outside write of 0.3 is step 1, the first report moves it to step 2 (0.5) and the second
    // to step 3 (0.75).
    EXPECT_EQ (Writes(), "1=0.3 1=0.5 1=0.75");

    model.SetFloats (1, {1.0f, 2.0f});
    BuildDispatcher (R"(<data_dispatcher title="D" param="P1"><data_block forward_to="P1" block_size="8"/></data_dispatcher>)");
    model.SetFloats (1, {3.0f, 4.0f});
    EXPECT_EQ (Writes(), "1=<8 bytes> 1=<8 bytes> 1=<8 bytes>");
}

TEST_F (DataDispatcherTest, SplitModeCutsTheSourceBlockIntoItsDestinations)
{
    model.SetFloats (1, {});
    BuildDispatcher (R"(<data_dispatcher title="D" param="P1">
        <data_block forward_to="P3"/><data_block skip="4"/><data_block forward_to="P4" block_size="4"/>
      </data_dispatcher>)");
    model.SetFloats (1, {1.5f, 2.5f, 3.5f});
    // A block without block_size takes 4 bytes, one float: P3 gets 1.5, the skip passes over 2.5
    // and P4 gets 3.5.
    EXPECT_EQ (Writes(), "1=<12 bytes> 3=1.5 4=3.5");

    // The data entry, though empty, has to exist before the build for P5 to take raw bytes; P3 and
    // P4 have none and receive a float.
    model.data[5] = {};
    BuildDispatcher (R"(<data_dispatcher title="D" param="P1">
        <data_block forward_to="P3"/><data_block forward_to="P5" block_size="8"/><data_block forward_to="P4"/>
      </data_dispatcher>)");
    log.Clear();
    model.SetFloats (1, {1.5f, 2.5f, 3.5f});
    // The first two blocks use up 4 + 8 = 12 bytes, so P4 finds nothing left: it is not written
    // and the error is logged.
    EXPECT_EQ (Writes(), "1=<12 bytes> 3=1.5 5=<8 bytes>");
    EXPECT_TRUE (log.Contains ("parameters", "error", "Data Dispatcher : there is more target blocks than available data !"));
    std::vector<float> block (2);
    std::memcpy (block.data(), model.data[5].data(), 8);
    EXPECT_EQ (block, (std::vector<float>{2.5f, 3.5f}));
}

TEST_F (DataDispatcherTest, MalformedElementsFailTheBuildWithTheirMessage)
{
    // forward_to may be left out of a block that only skips, as the split test does, but not out
    // of one that gives a block_size.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<data_dispatcher title="D" forward_to="P2"/>)", "No parameter passed to component: D"},
        {R"(<data_dispatcher title="D" param="P1"/>)", "No parameter attribute for node data_dispatcher"},
        {R"(<data_dispatcher title="D" param="P1"><data_block block_size="4"/></data_dispatcher>)",
         "No parameter attribute for node data_block"},
        {R"(<data_dispatcher title="D" param="P1"><block forward_to="P2"/></data_dispatcher>)",
         "[DATA DISPATCHER] Unknown node block(GetDispatchDataBlocks::Line"},
        {R"(<data_dispatcher title="D" param="P1"><data_block forward_to="P2" block_size="-4"/></data_dispatcher>)",
         "[DATA DISPATCHER] block_size must not be negative: -4"},
        {R"(<data_dispatcher title="D" param="P1"><data_block skip="-8"/></data_dispatcher>)",
         "[DATA DISPATCHER] skip must not be negative: -8"},
        {R"(<data_dispatcher title="D" param="P1" forward_to="P2" dest_offset="one"/>)",
         R"(data_dispatcher "D": attribute dest_offset: "one" is not a number)"},
    };
    ExpectBuildErrors ({}, cases);
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
