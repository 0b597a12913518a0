/*
 * Checks a ParamCopier, which records the parameters of the selected groups and later writes them
 * to the groups starting at a designated one. Each test builds the copier from XML, sets selectors
 * and designator in the parameter model, calls Copy and then Paste, and compares the writes and
 * signals. Copy must come first, since Paste writes only what the last copy recorded. The
 * remaining tests cover defaults, data blocks, the way through connect elements and the build
 * errors.
 */
#include "DeclarativeUI/ActionsTestSupport.h"

#include "DeclarativeUI/ParamCopier.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
// Selectors P1 and P2, group 0 is P100 to P103, group 1 P104 to P107, the
// designator P9 has three items.
const std::string kTarget = R"(<recorder title="A" x="0" y="0" w="10" h="10"/><recorder title="P" x="0" y="10" w="10" h="10"/>)";

// The order of the parameters carries their meaning: the selectors, the first and last id of group
// 0, then the designator. The attributes are pasted into the opening tag, so they must be valid
// XML attributes. The signals arrive as "A.Int(n)" for a copy and "P.Int(n)" for a paste.
std::string copier (const std::string& attributes = {})
{
    return R"(<param_copier title="Copier" selectors_count="2" )" + attributes + R"(>
                <multiple_params param="P1"/><multiple_params param="P2"/>
                <multiple_params param="P100"/><multiple_params param="P103"/><multiple_params param="P9"/>
              </param_copier>
              <connect title="c1" src="Copier" signal="CopySignal" dest="A" slot="Int"/>
              <connect title="c2" src="Copier" signal="PasteSignal" dest="P" slot="Int"/>)";
}

// Holds the helpers that build a copier and choose its paste target; the model is prepared once
// for each test.
class ParamCopierTest : public ActionsFixture
{
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        model.items[9] = 3;
        for (unsigned id = 100; id < 108; ++id)
        {
            // Id 100 gets 0, 101 gets 0.1 and so on up to 0.7, all different, so a written value
            // shows which parameter it was copied from. The default is 0.5 for each of them.
            model.values[id] = static_cast<float> (id - 100) / 10.0f;
            model.resets[id] = 0.5f;
        }
    }

    ParamCopier& BuildCopier (const std::string& attributes = {})
    {
        EXPECT_TRUE (Build (kTarget, copier (attributes))) << log.GetText();
        auto* found = Action<ParamCopier> ("Copier");
        // A reference cannot say "not found", so the test is ended by an exception that carries
        // the build log.
        if (found == nullptr)
            throw std::runtime_error ("no copier:\n" + log.GetText());
        calls.clear();
        model.writes.clear();
        return *found;
    }

    // Items count from 1 for the groups: item 1 pastes at group 0 (P100) and item 2 at group 1
    // (P104).
    void Designate (int item) { model.values[9] = ActionModel::Item (item, 3); }
};

TEST_F (ParamCopierTest, TheGroupsFollowEachOtherFromTheFirstId)
{
    auto& copy = BuildCopier();
    // Only 100 and 103 are given. They make a group of 103 - 100 + 1 = 4, and two selectors mean
    // two groups, so 104 to 107 are worked out. The designator stays last.
    EXPECT_EQ (copy.GetParamIds(), (std::vector<unsigned>{1, 2, 100, 101, 102, 103, 104, 105, 106, 107, 9}));
    EXPECT_EQ (copy.GetParamsPerGroup(), 4);
}

TEST_F (ParamCopierTest, ASelectedGroupIsCopiedAndPastedAtTheDesignatedGroup)
{
    auto& copy = BuildCopier();
    model.values[1] = 1.0f;
    model.values[2] = 0.999f; // only exactly 1 selects
    EXPECT_TRUE (copy.Copy());
    EXPECT_EQ (copy.GetCopiedCount(), 4);
    // The copy signal comes as often as parameters were recorded, here four times, and carries the
    // group index 0.
    EXPECT_EQ (Calls(), "A.Int(0) A.Int(0) A.Int(0) A.Int(0)");

    calls.clear();
    Designate (2);
    copy.Paste();
    // The values 0 to 0.3 are those of group 0, now written to the ids of group 1; the paste
    // signal names the group written to.
    EXPECT_EQ (Writes(), "104=0 105=0.1 106=0.2 107=0.3");
    EXPECT_EQ (Calls(), "P.Int(1)");
}

TEST_F (ParamCopierTest, APasteStopsAtTheLastGroupAndNeverWritesBeforeTheFirst)
{
    auto& copy = BuildCopier();
    model.values[1] = model.values[2] = 1.0f;
    ASSERT_TRUE (copy.Copy());
    EXPECT_EQ (copy.GetCopiedCount(), 8);

    // Two groups are recorded, but a paste starting at group 1 has room for one. The second would
    // need ids 108 to 111, past the last group, and is dropped without a signal.
    Designate (2);
    calls.clear();
    copy.Paste();
    EXPECT_EQ (Writes(), "104=0 105=0.1 106=0.2 107=0.3");
    EXPECT_EQ (Calls(), "P.Int(1)");

    // Item 0 names the group before group 0: that part of the paste is left
    // out, the second recorded group goes to group 0.
    model.writes.clear();
    calls.clear();
    // The values written are 0.4 to 0.7, those of the second recorded group: each group keeps its
    // offset from the start even when the one before it falls outside.
    Designate (0);
    copy.Paste();
    EXPECT_EQ (Writes(), "100=0.4 101=0.5 102=0.6 103=0.7");
    EXPECT_EQ (Calls(), "P.Int(0)");
}

TEST_F (ParamCopierTest, ResetCopiesTheDefaultsAndIsDataReadsAsAnInteger)
{
    // With reset on, Copy records the default 0.5 in place of the current 0 to 0.3, so the paste
    // shows which of the two was read.
    auto& copy = BuildCopier (R"(reset="1" is_data="2")");
    model.values[1] = 1.0f;
    ASSERT_TRUE (copy.Copy()) << "2 is no 1: the values are copied as values";
    Designate (2);
    copy.Paste();
    EXPECT_EQ (Writes(), "104=0.5 105=0.5 106=0.5 107=0.5");
}

TEST_F (ParamCopierTest, ACopyWithNothingSelectedPastesNothing)
{
    auto& copy = BuildCopier();
    // An empty selection is no failure: Copy returns true and records nothing.
    EXPECT_TRUE (copy.Copy());
    copy.Paste();
    EXPECT_TRUE (model.writes.empty());
}

TEST_F (ParamCopierTest, DataBlocksAreCopiedUpToTheirLimit)
{
    // Each block is filled with its own id, so after the paste the bytes in 104 prove that they
    // came from 100.
    for (unsigned id = 100; id < 108; ++id)
        model.data[id] = std::vector<std::uint8_t> (16, static_cast<std::uint8_t> (id));
    // 1024 bytes is exactly the limit and is still copied; one byte more further down makes Copy
    // fail.
    model.data[103] = std::vector<std::uint8_t> (1024, 7);
    auto& copy = BuildCopier (R"(is_data="1")");
    model.values[1] = 1.0f;
    ASSERT_TRUE (copy.Copy());
    Designate (2);
    copy.Paste();
    EXPECT_EQ (Writes(), "104=<16 bytes> 105=<16 bytes> 106=<16 bytes> 107=<1024 bytes>");
    EXPECT_EQ (model.data[104], std::vector<std::uint8_t> (16, 100));

    model.data[103] = std::vector<std::uint8_t> (1025, 7);
    EXPECT_FALSE (copy.Copy());
    // Ids 100 to 102 were recorded before 103 was refused, hence 3. After a failed copy, the count
    // is therefore not zero.
    EXPECT_EQ (copy.GetCopiedCount(), 3) << "what came before the large block stays recorded";
    EXPECT_TRUE (log.Contains ("parameters", "error", "[Param Copier] : param data is bigger than max allowed : 1025"));

    // A value among data parameters (or the reverse) stops the copy too.
    model.data.erase (101);
    // Id 100 is recorded and 101, which no longer has a block, stops the copy. The count of 1 also
    // shows that each copy starts afresh instead of adding to the one before.
    EXPECT_FALSE (copy.Copy());
    EXPECT_EQ (copy.GetCopiedCount(), 1);
}

TEST_F (ParamCopierTest, CopyAndPasteAreReachedThroughConnect)
{
    ASSERT_TRUE (Build (kTarget + R"(<recorder title="B" x="0" y="20" w="10" h="10"/>)", copier() + R"(
        <connect title="c3" src="A" signal="MouseDownVoid" dest="Copier" slot="Copy"/>
        <connect title="c4" src="B" signal="MouseDownVoid" dest="Copier" slot="Paste"/>)"))
        << log.GetText();
    // The second selector picks group 1 and item 1 designates group 0, so values 0.4 to 0.7 must
    // land on 100 to 103.
    model.values[2] = 1.0f;
    Designate (1);
    model.writes.clear();
    // A triggers Copy and B triggers Paste, so the order of the names matters.
    for (const char* name : {"A", "B"})
        Component (name)->mouseDown (Mouse (*Component (name), juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (Writes(), "100=0.4 101=0.5 102=0.6 103=0.7");
}

TEST_F (ParamCopierTest, MalformedElementsFailTheBuildWithTheirMessage)
{
    const auto params = [] (const std::vector<int>& ids)
    {
        std::string all;
        for (const int id : ids)
            all += R"(<multiple_params param="P)" + std::to_string (id) + R"("/>)";
        return all;
    };
    // A copier needs its selectors plus three more parameters, so two selectors with four
    // parameters are one short. With a count of -1 the two parameters given would satisfy that
    // sum, yet it is refused. Ids 0 to 99999 make a group of 100000, and two selectors double that
    // past the limit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<param_copier title="C" selectors_count="2">)" + params ({1, 2, 100, 103}) + "</param_copier>",
         "[ParamCopier] invalid number of parameters :4"},
        {R"(<param_copier title="C" selectors_count="-1">)" + params ({100, 103}) + "</param_copier>",
         "[ParamCopier] invalid number of parameters :2"},
        {R"(<param_copier title="C" selectors_count="1">)" + params ({1, 103, 100, 9}) + "</param_copier>",
         "[ParamCopier] the last parameter of a group (100) comes before its first (103)"},
        {R"(<param_copier title="C" selectors_count="2">)" + params ({1, 2, 0, 99999, 9}) + "</param_copier>",
         "[ParamCopier] more than 100000 parameters to copy"},
        {R"(<param_copier title="C" selectors_count="1"/>)", "No parameter passed to component: C"},
    };
    ExpectBuildErrors (kTarget, cases);
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
