// Elements that keep parameters in step: the linked component parameter
// dispatcher (a master drags its linked family members) and the linked views
// (every change of one parameter corrects the others).

#include "DeclarativeUI/ActionsTestSupport.h"
#include "DeclarativeUI/LinkedComponentParamDispatcher.h"
#include "DeclarativeUI/ViewLinked.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
using Status = void (int, int);
using Change = void (int, float);

// Builds one dispatcher or one linked view over the parameters P1, P2 and P3, whose ids are 1, 2
// and 3, and watches the model. A test puts values in place with Values, empties the record with
// Writes, triggers a change and then compares the next Writes with the edits it expects, written
// as "id=value".
class LinkedParametersTest : public ActionsFixture
{
protected:
    /** A dispatcher over P1, P2, P3 with the given extra attributes. */
    LinkedComponentParamDispatcher* Dispatcher (const std::string& attributes = {})
    {
        // An expectation, because gtest assertions return without a value and cannot stand in a
        // function that returns a pointer. Callers therefore check the result for null themselves.
        EXPECT_TRUE (Build ({}, R"(<linkedcompparamdispatcher title="D" param_prefix="P" params_count="3" )" + attributes + "/>"))
            << log.GetText();
        return Action<LinkedComponentParamDispatcher> ("D");
    }

    // Turns the comma list into one multiple_params child per name, in the same order. The order
    // matters: it decides which neighbour is corrected in the increasing modes and whose value
    // wins when the link is switched on.
    ViewLinked* Linked (const std::string& attributes, const std::string& params = "P1,P2,P3")
    {
        std::string children;
        // For "P1,P2" the first pass takes 0 to 2 and goes on at 3; the second takes 3 to 5 and
        // leaves start at 6, past the size of 5, which ends the loop.
        for (std::size_t start = 0; start <= params.size();)
        {
            // find gives npos, the largest value of its type, when no comma is left, so the
            // minimum falls back to the end of the text.
            const auto end = std::min (params.find (',', start), params.size());
            children += R"(<multiple_params param=")" + params.substr (start, end - start) + R"("/>)";
            start = end + 1;
        }
        EXPECT_TRUE (Build ({}, R"(<view_linked title="L" )" + attributes + ">" + children + "</view_linked>"))
            << log.GetText();
        return Action<ViewLinked> ("L");
    }

    /** The writes since the last call, the parameters' own changes included. */
    std::vector<std::string> Writes()
    {
        // A moved-from vector is valid but its content is unspecified; the clear that follows
        // makes sure the next record starts empty.
        auto all = std::move (model.writes);
        model.writes.clear();
        return all;
    }

    // Stores the values directly in the model and not through model.Set, which is the call that
    // stands for a change the linked elements react to.
    void Values (std::initializer_list<std::pair<unsigned, float>> values)
    {
        for (const auto& [id, value] : values)
            model.values[id] = value;
    }
};

// The master's step is added to the linked values, and the result is kept within 0 to 1. What is
// cut off at the edge is lost for later steps.
TEST_F (LinkedParametersTest, RelativeLinkMovesByTheMastersStepAndLosesTheOffsetAtTheEdge)
{
    auto* dispatcher = Dispatcher();
    ASSERT_NE (dispatcher, nullptr);
    EXPECT_EQ (dispatcher->GetUpdateMode(), LinkedComponentParamDispatcher::kUpdateWrite);
    // Must come before the statuses: the step is measured from the value the master had when it
    // took that role.
    Values ({{1, 0.5f}, {2, 0.2f}, {3, 0.9f}});
    // Statuses take an index into the family, counted from 0, while changes take a parameter id.
    // Index 0 with state 3 makes parameter 1 the master; state 1 links parameters 2 and 3.
    Invoke<Status> (*dispatcher, "LinkedComponentParamDispatcherStatus", 0, 3);
    Invoke<Status> (*dispatcher, "LinkedComponentParamDispatcherStatus", 1, 1);
    Invoke<Status> (*dispatcher, "LinkedComponentParamDispatcherStatus", 2, 1);

    // The step is 0.7 - 0.5 = 0.2, so 0.2 becomes 0.4, and 0.9 would become 1.1 and stops at 1.0.
    Invoke<Change> (*dispatcher, "lcpdParamChanged", 1, 0.7f);
    EXPECT_NEAR (model.values[2], 0.4f, 1e-6f);
    EXPECT_EQ (model.values[3], 1.0f);
    EXPECT_EQ (model.values[1], 0.5f) << "the master is the caller's to write";

    // 1.0 - 0.2, not the 0.9 the parameter had before it was clamped.
    Invoke<Change> (*dispatcher, "lcpdParamChanged", 1, 0.5f);
    // The model still holds 0.5 for the master, yet the step is -0.2: the dispatcher measures from
    // the 0.7 it was last told, not from the stored value.
    EXPECT_NEAR (model.values[2], 0.2f, 1e-6f);
    EXPECT_NEAR (model.values[3], 0.8f, 1e-6f);
}

TEST_F (LinkedParametersTest, AbsoluteLinkWritesTheMastersValueOnlyWhereItDiffers)
{
    auto* dispatcher = Dispatcher (R"(absolute_link="1")");
    ASSERT_NE (dispatcher, nullptr);
    Values ({{1, 0.1f}, {2, 0.6f}, {3, 0.3f}});
    for (const auto& [index, state] : {std::pair{0, 3}, {1, 1}, {2, 1}})
        dispatcher->SetStatus (index, static_cast<LinkedComponentParamDispatcher::State> (state));
    // Discards whatever the set-up may have recorded, so that just the dispatch counts.
    Writes();
    dispatcher->DispatchParamChange (1, 0.6f);
    // Parameter 2 already stands at 0.6 and gets no edit, and neither does the master itself.
    EXPECT_EQ (Writes(), (std::vector<std::string>{"3=0.6"}));
}

TEST_F (LinkedParametersTest, SignalModeEmitsInIdOrderAndWritesNothing)
{
    auto* dispatcher = Dispatcher (R"(update-mode="signal")");
    ASSERT_NE (dispatcher, nullptr);
    std::vector<std::string> emitted;
    SignalInfo info;
    // The signal comes back type-erased in info.value. The cast below has to name exactly the type
    // stored, void (int, float), or boost throws.
    ASSERT_TRUE (dispatcher->GetSignal ("lcpd_updateparam", info));
    boost::any_cast<SignalOf<void (int, float)>*> (info.value)
        ->connect ([&emitted] (int id, float value)
                   { emitted.push_back (std::to_string (id) + ":" + juce::String (value, 2).toStdString()); });

    Values ({{1, 0.5f}, {2, 0.5f}, {3, 0.25f}});
    // Linked in descending order: the signal still comes in ascending id order.
    dispatcher->SetStatus (2, LinkedComponentParamDispatcher::kLinked);
    // Index 1 is parameter 2. The master is set last, after both linked parameters.
    dispatcher->SetStatus (1, LinkedComponentParamDispatcher::kLinked);
    dispatcher->SetStatus (0, LinkedComponentParamDispatcher::kMaster);
    Writes();
    // The step is 0.25: parameter 2 goes from 0.5 to 0.75 and parameter 3 from 0.25 to 0.50.
    dispatcher->DispatchParamChange (1, 0.75f);
    EXPECT_EQ (emitted, (std::vector<std::string>{"2:0.75", "3:0.50"}));
    EXPECT_TRUE (Writes().empty());

    // No step at all: every linked value stays, nothing is emitted.
    emitted.clear();
    // Measured from the 0.75 dispatched before, the step is 0, although the model still has 0.5
    // for the master.
    dispatcher->DispatchParamChange (1, 0.75f);
    EXPECT_TRUE (emitted.empty());
}

// Walks one dispatcher through its states in sequence; each part starts from the statuses the part
// before left behind.
TEST_F (LinkedParametersTest, StatusChangesAndChangesOfOtherParameters)
{
    auto* dispatcher = Dispatcher();
    ASSERT_NE (dispatcher, nullptr);
    Values ({{1, 0.5f}, {2, 0.5f}, {3, 0.5f}});

    // With no master chosen the change has nobody to follow and is dropped; it does not make
    // parameter 1 the master either.
    dispatcher->DispatchParamChange (1, 0.9f);
    EXPECT_FALSE (dispatcher->HasMaster());

    dispatcher->SetStatus (1, LinkedComponentParamDispatcher::kLinked);
    dispatcher->SetStatus (2, LinkedComponentParamDispatcher::kLinked);
    // State 2 is neither linked nor master here and changes nothing: parameter 3 remains in the
    // set checked below.
    dispatcher->SetStatus (2, static_cast<LinkedComponentParamDispatcher::State> (2));
    EXPECT_EQ (dispatcher->GetLinked(), (std::set<unsigned>{2, 3}));

    dispatcher->SetStatus (0, LinkedComponentParamDispatcher::kMaster);
    // There is one master at a time. Parameter 2 takes over from parameter 1 and may not stay in
    // the linked set, or it would follow itself.
    dispatcher->SetStatus (1, LinkedComponentParamDispatcher::kMaster);
    EXPECT_EQ (dispatcher->GetMaster(), 2u);
    EXPECT_EQ (dispatcher->GetLinked(), (std::set<unsigned>{3})) << "a new master leaves the linked set";
    Writes();
    dispatcher->DispatchParamChange (1, 0.9f);
    EXPECT_TRUE (Writes().empty()) << "the former master moves nobody";

    // Unlinks parameter 3, the last one linked, so that even the current master has nobody left to
    // move.
    dispatcher->SetStatus (2, LinkedComponentParamDispatcher::kUnlinked);
    dispatcher->DispatchParamChange (2, 0.9f);
    EXPECT_TRUE (Writes().empty());
}

TEST_F (LinkedParametersTest, AnIndexOutsideTheFamilyIsLoggedAndMovesNobody)
{
    auto* dispatcher = Dispatcher();
    ASSERT_NE (dispatcher, nullptr);
    Values ({{1, 0.5f}, {2, 0.5f}, {3, 0.5f}});
    dispatcher->SetStatus (1, LinkedComponentParamDispatcher::kMaster);
    dispatcher->SetStatus (2, LinkedComponentParamDispatcher::kLinked);
    // One below the first index, one past the last (the family has indexes 0 to 2) and one far
    // outside.
    for (const int index : {-1, 3, 1000})
    {
        log.Clear();
        dispatcher->SetStatus (index, LinkedComponentParamDispatcher::kLinked);
        dispatcher->SetStatus (index, LinkedComponentParamDispatcher::kMaster);
        // The message names the index asked for and the size of the family, so the text differs
        // for each round.
        EXPECT_TRUE (log.Contains ("Cannot find index " + std::to_string (index)
                                   + " on the parameter controller list (size:3)"))
            << log.GetText();
    }
    EXPECT_EQ (dispatcher->GetMaster(), 2u);
    EXPECT_EQ (dispatcher->GetLinked(), (std::set<unsigned>{3}));
    Writes();
    dispatcher->DispatchParamChange (2, 0.75f);
    // The refused calls have left master and linked set as they were: the step of 0.25 takes
    // parameter 3 from 0.5 to 0.75, and parameter 1, which was never linked, stays put.
    EXPECT_EQ (Writes(), (std::vector<std::string>{"3=0.75"})) << "the first parameter stays out of it";
}

TEST_F (LinkedParametersTest, DispatcherAttributes)
{
    struct Case
    {
        const char* attributes;
        int updateMode;
        bool absolute;
    };
    // The mode is compared with its case, so "Signal" falls back to writing, and absolute_link is
    // on for 1 but not for 2.
    const Case cases[] = {
        {"", LinkedComponentParamDispatcher::kUpdateWrite, false},
        {R"(update-mode="signal" absolute_link="1")", LinkedComponentParamDispatcher::kUpdateSignal, true},
        {R"(update-mode="Signal" absolute_link="0")", LinkedComponentParamDispatcher::kUpdateWrite, false},
        {R"(absolute_link="2")", LinkedComponentParamDispatcher::kUpdateWrite, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto* dispatcher = Dispatcher (c.attributes);
        ASSERT_NE (dispatcher, nullptr);
        EXPECT_EQ (dispatcher->GetUpdateMode(), c.updateMode);
        EXPECT_EQ (dispatcher->IsAbsoluteLink(), c.absolute);
        EXPECT_EQ (dispatcher->GetParamCount(), 3u);
        // Index 2 is the third parameter, P3, which confirms that the family is numbered from P1
        // while indexes start at 0.
        EXPECT_EQ (dispatcher->GetParamIdFromIdx (2), 3u);
    }
}

TEST_F (LinkedParametersTest, NotifiedModeCopiesTheValueToEveryNotifiedEntryOnce)
{
    auto* linked = Linked ({});
    ASSERT_NE (linked, nullptr);
    EXPECT_EQ (linked->GetMode(), ViewLinked::kNotified);
    Values ({{1, 0.0f}, {2, 0.0f}, {3, 0.0f}});
    Writes();

    model.Set (2, 0.3f);
    // The change itself is recorded first, then one edit for each other entry in list order. No
    // further edits follow, so the corrections do not set off a new round.
    EXPECT_EQ (Writes(), (std::vector<std::string>{"2=0.3", "1=0.3", "3=0.3"}));

    // Index 2 with 0 takes parameter 3 out of the notified entries. This works in both directions:
    // it no longer receives the 0.6, and its own 0.9 is not passed on.
    Invoke<Status> (*linked, "Parameter_NotifyIdx", 2, 0);
    model.Set (1, 0.6f);
    EXPECT_EQ (Writes(), (std::vector<std::string>{"1=0.6", "2=0.6"}));
    model.Set (3, 0.9f);
    EXPECT_EQ (Writes(), (std::vector<std::string>{"3=0.9"}));
}

TEST_F (LinkedParametersTest, IncreasingModesKeepTheOrderAlongTheList)
{
    auto* linked = Linked (R"(mode="increasing")");
    ASSERT_NE (linked, nullptr);
    Values ({{1, 0.2f}, {2, 0.5f}, {3, 0.7f}});
    // Raising the middle to 0.8 pushes the later 0.7 up to 0.8, and the earlier 0.2 is already
    // below it. Lowering it to 0.1 afterwards pulls the first one down and leaves the last alone.
    model.Set (2, 0.8f);
    EXPECT_EQ (model.values[1], 0.2f);
    EXPECT_EQ (model.values[3], 0.8f);
    model.Set (2, 0.1f);
    EXPECT_EQ (model.values[1], 0.1f);
    EXPECT_EQ (model.values[3], 0.8f);

    // Item indexes, with targets of item / count that read back as that item.
    model.items = {{1, 4}, {2, 8}};
    linked = Linked (R"(mode="discrete-increasing")", "P1,P2");
    ASSERT_NE (linked, nullptr);
    Values ({{1, ActionModel::Item (0, 4)}, {2, ActionModel::Item (1, 8)}});
    Writes();
    // Item 3 of parameter 1 lies above item 1 of parameter 2, which is moved to item 3 of 8, that
    // is 0.375. Going back to item 2 then pulls parameter 1 down to 2 of 4, that is 0.5.
    model.Set (1, ActionModel::Item (3, 4));
    EXPECT_EQ (model.values[2], 3.0f / 8.0f);
    model.Set (2, ActionModel::Item (2, 8));
    EXPECT_EQ (model.values[1], 2.0f / 4.0f);
    // Two changes made by the test and one correction for each.
    EXPECT_EQ (Writes().size(), 4u) << "each correction is one edit";
}

TEST_F (LinkedParametersTest, NothingPropagatesWhileAPresetLoads)
{
    auto* linked = Linked ({});
    ASSERT_NE (linked, nullptr);
    Values ({{1, 0.1f}, {2, 0.2f}, {3, 0.3f}});
    Writes();
    presets.loading = true;
    model.Set (1, 0.9f);
    model.Set (3, 0.4f);
    // While the flag is set the record holds the two changes themselves and no corrections, so
    // parameters that a preset sets apart stay apart.
    EXPECT_EQ (Writes(), (std::vector<std::string>{"1=0.9", "3=0.4"}));
    presets.loading = false;
    model.Set (3, 0.5f);
    // The same view passes changes on again once the flag is cleared; it needs no rebuild.
    EXPECT_EQ (Writes(), (std::vector<std::string>{"3=0.5", "1=0.5", "2=0.5"}));
}

TEST_F (LinkedParametersTest, UnlinkedUntilToggledThenResynchronisedAtOnce)
{
    struct Case
    {
        const char* attributes;
        float expected;
    };
    // List order: the first parameter wins; "min": the smallest value.
    for (const auto& c : {Case{R"(start-as-unlinked="1")", 0.6f}, Case{R"(start-as-unlinked="1" link-affinity="min")", 0.2f}})
    {
        SCOPED_TRACE (c.attributes);
        auto* linked = Linked (c.attributes);
        ASSERT_NE (linked, nullptr);
        EXPECT_FALSE (linked->IsActive());
        Values ({{1, 0.6f}, {2, 0.2f}, {3, 0.4f}});
        Writes();
        // Moves parameter 2 away and back, so that it again holds 0.2, the smallest value, which
        // the "min" case expects. Two records mean that nothing was passed on while unlinked.
        model.Set (2, 0.25f);
        model.Set (2, 0.2f);
        EXPECT_EQ (Writes().size(), 2u);

        // Despite the slot's name the argument sets the state: 1 links, however often it is sent,
        // and -1 unlinks. Linking brings all three to one value at once.
        Invoke<void (int)> (*linked, "ToggleLinkedViewActive", 1);
        EXPECT_TRUE (linked->IsActive());
        EXPECT_EQ (model.values[1], c.expected);
        EXPECT_EQ (model.values[2], c.expected);
        EXPECT_EQ (model.values[3], c.expected);

        Writes();
        Invoke<void (int)> (*linked, "ToggleLinkedViewActive", 1);
        EXPECT_TRUE (Writes().empty()) << "already linked";
        Invoke<void (int)> (*linked, "ToggleLinkedViewActive", -1);
        EXPECT_FALSE (linked->IsActive());
        // Unlinking leaves the values where they are.
        EXPECT_TRUE (Writes().empty());
    }
}

TEST_F (LinkedParametersTest, MalformedElementsFailTheBuildWithTheirMessage)
{
    // Parameter 1 alone has items. In the discrete-increasing row below, parameter 2 is therefore
    // not discrete, and the mode is refused.
    model.items = {{1, 4}};
    // Both "0" and "many" end in the same message, since the word reads as 0 and leaves the family
    // empty. 4000000000 does not fit a signed 32-bit integer, yet the message shows it unchanged,
    // so the limit is checked on the number as written. Modes and affinities are matched with
    // their case, hence "Increasing" is unknown.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<linkedcompparamdispatcher title="D" params_count="3"/>)",
         "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute param_prefix"},
        {R"(<linkedcompparamdispatcher title="D" param_prefix="P"/>)",
         "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute params_count"},
        {R"(<linkedcompparamdispatcher title="D" param_prefix="P" params_count="0"/>)",
         "Init failed, no param id defined for component"},
        {R"(<linkedcompparamdispatcher title="D" param_prefix="P" params_count="many"/>)",
         "Init failed, no param id defined for component"},
        {R"(<linkedcompparamdispatcher title="D" param_prefix="P" params_count="4000000000"/>)",
         "[LINKED COMPONENT PARAM DISPATCHER] params_count above 100000: 4000000000"},
        {R"(<view_linked title="L" mode="Increasing" param="P1"/>)", "Unknown mode Increasing for ViewLinked"},
        {R"(<view_linked title="L" link-affinity="max" param="P1"/>)", "Unknown affinity max for ViewLinked"},
        {R"(<view_linked title="L" start-as-unlinked="yes" param="P1"/>)",
         "Invalid argument for attribute start-as-unlinked in node view_linked: required 0 or 1"},
        {R"(<view_linked title="L" mode="discrete-increasing"><multiple_params param="P1"/><multiple_params param="P2"/></view_linked>)",
         "Trying to use the discrete inscreasing mode with non discrete parameters"},
        {R"(<view_linked title="L"/>)", "No parameter passed to component: L"},
    };
    for (const auto& [action, message] : cases)
    {
        const auto line = BuildError ({}, action);
        EXPECT_NE (line.find (message), std::string::npos) << action << "\n"
                                                           << line;
    }
    // The objects refused after they were made (affinity, discrete check) are
    // freed: none of their controllers outlives the builder.
    builder.reset();
    EXPECT_TRUE (model.controllers.empty());
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
