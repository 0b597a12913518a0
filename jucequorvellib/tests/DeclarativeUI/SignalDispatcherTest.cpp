/*
 * Builds a signal_dispatcher from XML beside three recorder components, invokes its slots by name
 * and compares the calls that reach the recorders with the text expected for each slot_transfered
 * mode. The fixture's Build parses the fragment, finds the dispatcher titled D and empties the
 * call list, after which a test invokes slots and reads Calls(). Calls that cannot be forwarded
 * are checked through the log and must leave no recorded call. Malformed elements have to fail at
 * build time with a message of their own.
 */
#include "DeclarativeUI/ActionsTestSupport.h"

#include "DeclarativeUI/SignalDispatcher.h"

#include <functional>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
using Text = const std::string&;

// The titles A, B and C are what the target and connect elements below refer to. The recorders
// stand side by side, each 10 wide, so none covers another.
const std::string kTargets = R"(<recorder title="A" x="0" y="0" w="10" h="10"/>
                                <recorder title="B" x="10" y="0" w="10" h="10"/>
                                <recorder title="C" x="20" y="0" w="10" h="10"/>)";

// Each Build yields one dispatcher to work on. The tests finish with a returned reference before
// they call Build again.
class SignalDispatcherTest : public ActionsFixture
{
protected:
    // Hides the base class's Build, which is why that one is called by its qualified name. The
    // element passed in must carry the title D. A missing dispatcher throws, because a reference
    // cannot report null and the test could not go on.
    SignalDispatcher& Build (const std::string& dispatcher)
    {
        // This expectation does not leave the function when it fails, so the null check below is
        // still needed after a failed build.
        EXPECT_TRUE (ActionsFixture::Build (kTargets, dispatcher)) << log.GetText();
        auto* found = Action<SignalDispatcher> ("D");
        if (found == nullptr)
            throw std::runtime_error ("no dispatcher D:\n" + log.GetText());
        // Drops whatever was recorded while the tree was built, so that Calls() shows only what
        // the test triggers itself.
        calls.clear();
        return *found;
    }
};

// Covers every forwarding mode with one element, one or more calls and the exact text they must
// leave. In the SignalAll modes the order is that of the target elements, not of the recorders: C
// listed before A gives "C.Void() A.Void()". A target listed twice is called twice.
TEST_F (SignalDispatcherTest, EachModeForwardsItsCallsToItsTargets)
{
    struct Case
    {
        std::string element;
        // The slots differ in signature from mode to mode, so each case brings its own Invoke with
        // the matching type.
        std::function<void (SignalDispatcher&)> call;
        // Recorded calls in order of arrival, separated by a space, each written as
        // title.slot(arguments).
        std::string expected;
    };
    // In the Transfert modes the last argument is a zero-based index into the target elements and
    // is not passed on: (7, 1) over A, B, C gives B.Int(7). It counts targets, not recorders, so
    // index 1 over A and C reaches C. In the AddIdx modes the index comes from the slot's name
    // instead: Void_AddIdx_2 sends Int(2), and String_AddIdx_1 appends 1 after the text.
    const std::vector<Case> cases = {
        {R"(<signal_dispatcher title="D" slot_transfered="TransfertVoidToChildren">
              <target title="A" slot="Void"/><target title="B" slot="Void"/></signal_dispatcher>)",
         [] (SignalDispatcher& d)
         { Invoke<void (int)> (d, "TransfertVoidToChildren", 1); },
         "B.Void()"},
        {R"(<signal_dispatcher title="D" slot_transfered="TransfertIntToChildren">
              <target title="A" slot="Int"/><target title="B" slot="Int"/><target title="C" slot="Int"/></signal_dispatcher>)",
         [] (SignalDispatcher& d)
         { Invoke<void (int, int)> (d, "TransfertIntToChildren", 7, 1); },
         "B.Int(7)"},
        {R"(<signal_dispatcher title="D" slot_transfered="TransfertStringToChildren">
              <target title="A" slot="Text"/><target title="C" slot="Text"/></signal_dispatcher>)",
         [] (SignalDispatcher& d)
         { Invoke<void (Text, int)> (d, "TransfertStringToChildren", std::string ("hi"), 1); },
         "C.Text(hi)"},
        {R"(<signal_dispatcher title="D" slot_transfered="Void_AddIdx" nb-generated-slots="3">
              <target title="A" slot="Int"/></signal_dispatcher>)",
         [] (SignalDispatcher& d)
         { Invoke<void()> (d, "Void_AddIdx_2"); },
         "A.Int(2)"},
        {R"(<signal_dispatcher title="D" slot_transfered="String_AddIdx" nb-generated-slots="2">
              <target title="A" slot="TextInt"/></signal_dispatcher>)",
         [] (SignalDispatcher& d)
         { Invoke<void (Text)> (d, "String_AddIdx_1", std::string ("t")); },
         "A.TextInt(t,1)"},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllVoid">
              <target title="C" slot="Void"/><target title="A" slot="Void"/></signal_dispatcher>)",
         [] (SignalDispatcher& d)
         { Invoke<void()> (d, "SignalAllVoid"); },
         "C.Void() A.Void()"},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt">
              <target title="A" slot="Int"/><target title="B" slot="Int"/></signal_dispatcher>)",
         [] (SignalDispatcher& d)
         { Invoke<void (int)> (d, "SignalAllInt", 5); },
         "A.Int(5) B.Int(5)"},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllString">
              <target title="A" slot="Text"/><target title="A" slot="Text"/></signal_dispatcher>)",
         [] (SignalDispatcher& d)
         { Invoke<void (Text)> (d, "SignalAllString", std::string ("x")); },
         "A.Text(x) A.Text(x)"},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexVoid" arguments="2,_,0">
              <target title="A" slot="Int"/></signal_dispatcher>)",
         [] (SignalDispatcher& d)
         {
             // The incoming number selects an entry of arguments="2,_,0", and that entry is what
             // gets sent. Index 0 sends 2.
             Invoke<void (int)> (d, "ReindexVoid", 0);
             // Entry 1 is "_", which swallows the call, so nothing stands between the two recorded
             // calls.
             Invoke<void (int)> (d, "ReindexVoid", 1);
             // Entry 2 holds 0, so A receives Int(0).
             Invoke<void (int)> (d, "ReindexVoid", 2);
         },
         "A.Int(2) A.Int(0)"},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexInt1" arguments="1,0">
              <target title="A" slot="IntInt"/></signal_dispatcher>)",
         [] (SignalDispatcher& d)
         { Invoke<void (int, int)> (d, "ReindexInt1", 0, 9); },
         "A.IntInt(1,9)"},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexInt2" arguments="2,_,0">
              <target title="A" slot="IntInt"/></signal_dispatcher>)",
         [] (SignalDispatcher& d)
         {
             // ReindexInt2 replaces the second argument and keeps the first: (5, 0) looks up entry
             // 0, which is 2, and sends (5,2). ReindexInt1 above does the reverse, turning (0, 9)
             // into (1,9) through "1,0".
             Invoke<void (int, int)> (d, "ReindexInt2", 5, 0);
             // The second argument selects "_", so this call is dropped and the expected text
             // holds a single call.
             Invoke<void (int, int)> (d, "ReindexInt2", 5, 1);
         },
         "A.IntInt(5,2)"},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexString" arguments="007">
              <target title="A" slot="TextInt"/></signal_dispatcher>)",
         [] (SignalDispatcher& d)
         { Invoke<void (Text, int)> (d, "ReindexString", std::string ("s"), 0); },
         "A.TextInt(s,7)"},
    };
    // Every case gets a freshly built dispatcher and an empty call list. The last one also shows
    // that an entry may have leading zeros: "007" is sent as 7.
    for (const auto& c : cases)
    {
        auto& dispatcher = Build (c.element);
        c.call (dispatcher);
        EXPECT_EQ (Calls(), c.expected) << c.element;
        // Rules out an error line as well, so an index mapped to "_" counts as a normal outcome
        // and not as a failed call.
        EXPECT_FALSE (log.Contains ("gui", "error", "SignalDispatcher")) << c.element << "\n"
                                                                         << log.GetText();
    }
}

// An index without a target must produce a message and no call, in the Transfert, Reindex and
// AddIdx modes alike.
TEST_F (SignalDispatcherTest, CallsThatNameNoTargetAreLoggedAndDropped)
{
    auto& transfert = Build (R"(<signal_dispatcher title="D" slot_transfered="TransfertIntToChildren">
        <target title="A" slot="Int"/><target title="B" slot="Int"/><target title="C" slot="Int"/></signal_dispatcher>)");
    // Three targets accept the indices 0 to 2. The calls use the nearest values on either side, 3
    // and -1, and the messages repeat the index as it was given.
    Invoke<void (int, int)> (transfert, "TransfertIntToChildren", 7, 3);
    Invoke<void (int, int)> (transfert, "TransfertIntToChildren", 7, -1);
    EXPECT_TRUE (log.Contains ("gui", "error", "The SignalDispatcher D doesnt have children index 3"));
    EXPECT_TRUE (log.Contains ("gui", "error", "The SignalDispatcher D doesnt have children index -1"));

    auto& reindex = Build (R"(<signal_dispatcher title="D" slot_transfered="ReindexInt2" arguments="2,_,0">
        <target title="A" slot="IntInt"/></signal_dispatcher>)");
    // Here the range comes from the number of entries in "2,_,0", not from the single target: 0 to
    // 2 are valid, and 3 and -1 are reported.
    Invoke<void (int, int)> (reindex, "ReindexInt2", 5, 3);
    Invoke<void (int, int)> (reindex, "ReindexInt2", 5, -1);
    EXPECT_TRUE (log.Contains ("Index 3 out of range for SignalDispatcher D in Reindex mode."));
    EXPECT_TRUE (log.Contains ("Index -1 out of range for SignalDispatcher D in Reindex mode."));

    // Both modes build without a target; their calls have nowhere to go.
    auto& lonelyReindex = Build (R"(<signal_dispatcher title="D" slot_transfered="ReindexVoid" arguments="0"/>)");
    // Index 0 does have an entry in arguments="0", yet without a target it is reported as out of
    // range too.
    Invoke<void (int)> (lonelyReindex, "ReindexVoid", 0);
    EXPECT_TRUE (log.Contains ("Index 0 out of range for SignalDispatcher D in Reindex mode."));
    auto& lonelyAddIdx = Build (R"(<signal_dispatcher title="D" slot_transfered="String_AddIdx" nb-generated-slots="2"/>)");
    // The message names child index 0, the place of the one target this mode forwards to, and not
    // the 1 from the slot's name.
    Invoke<void (Text)> (lonelyAddIdx, "String_AddIdx_1", std::string ("t"));
    EXPECT_TRUE (log.Contains ("gui", "error", "The SignalDispatcher D doesnt have children index 0"));
    // Build empties the list each time, so this looks at the calls made since the last Build.
    EXPECT_TRUE (calls.empty()) << Calls();
}

// A count of n registers the suffixes 0 to n - 1. With 3, Void_AddIdx_2 is the last one, and the
// bare mode name is no slot at all.
TEST_F (SignalDispatcherTest, AddIdxRegistersExactlyTheCountedSlots)
{
    auto& three = Build (R"(<signal_dispatcher title="D" slot_transfered="Void_AddIdx" nb-generated-slots="3">
        <target title="A" slot="Int"/></signal_dispatcher>)");
    EXPECT_TRUE (three.IsExisting ("Void_AddIdx_0"));
    EXPECT_TRUE (three.IsExisting ("Void_AddIdx_2"));
    EXPECT_FALSE (three.IsExisting ("Void_AddIdx_3"));
    EXPECT_FALSE (three.IsExisting ("Void_AddIdx"));
    // Without nb-generated-slots the element still builds but offers no slot, not even the one
    // with suffix 0.
    auto& none = Build (R"(<signal_dispatcher title="D" slot_transfered="Void_AddIdx"><target title="A" slot="Int"/></signal_dispatcher>)");
    EXPECT_FALSE (none.IsExisting ("Void_AddIdx_0"));
}

// Follows one mouse press through a connect element and two dispatchers in a row.
TEST_F (SignalDispatcherTest, ConnectReachesTheDispatcherAndDispatchersChain)
{
    // Uses the base Build because no dispatcher here is titled D. The inner one has to stand
    // before the outer one, since a target that is an action is only found when it precedes the
    // dispatcher.
    ASSERT_TRUE (ActionsFixture::Build (kTargets, R"(
        <signal_dispatcher title="inner" slot_transfered="SignalAllInt">
          <target title="B" slot="Int"/><target title="C" slot="Int"/></signal_dispatcher>
        <signal_dispatcher title="outer" slot_transfered="Void_AddIdx" nb-generated-slots="2">
          <target title="inner" slot="SignalAllInt"/></signal_dispatcher>
        <connect title="c" src="A" signal="MouseDownVoid" dest="outer" slot="Void_AddIdx_1"/>)"))
        << log.GetText();
    calls.clear();
    auto* source = Component ("A");
    // The press on A emits MouseDownVoid, which calls Void_AddIdx_1 on outer. That calls
    // SignalAllInt with 1 on inner, which passes the 1 to B and then to C.
    source->mouseDown (Mouse (*source, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (Calls(), "B.Int(1) C.Int(1)");
}

// Each element breaks one rule of the format, and the build must fail with the text paired with
// it.
TEST_F (SignalDispatcherTest, MalformedElementsFailTheBuildWithTheirMessage)
{
    // A target that suits the slots it is used with, so those cases can only fail on the
    // dispatcher's own attributes.
    const auto target = std::string (R"(<target title="A" slot="Int"/>)");
    // Some limits are easy to miss. An empty arguments="" still counts as given and is refused for
    // SignalAllVoid. Entries are not trimmed, so " 1" is bad, as are an empty entry and a negative
    // number. Mode names are case sensitive. The slot count is tried just outside its range, at -1
    // and 100001. A target's slot must match the mode's signature: ReindexString needs
    // void(string,int), so IntInt is refused.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<signal_dispatcher title="D"/>)", "Attribute (slot_transfered) required not defined"},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt"><aim title="A" slot="Int"/></signal_dispatcher>)",
         "[SIGNAL DISPATCHER] Unknown node aim(Create::Line"},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt"><target slot="Int"/></signal_dispatcher>)",
         "Attribute (title) required not defined"},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt"><target title="A"/></signal_dispatcher>)",
         "Attribute (slot) required not defined"},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt"><target title="Z" slot="Int"/></signal_dispatcher>)",
         "The SignalDispatcher target component Z has not been found."},
        // An action is found only when it stands before the dispatcher.
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt"><target title="E" slot="SignalAllInt"/></signal_dispatcher>
            <signal_dispatcher title="E" slot_transfered="SignalAllInt"/>)",
         "The SignalDispatcher target component E has not been found."},
        {R"(<mouse_dispatcher title="M" mask-name="A"/>
            <signal_dispatcher title="D" slot_transfered="SignalAllInt"><target title="M" slot="Int"/></signal_dispatcher>)",
         "The SignalDispatcher target component M has no slots."},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt" arguments="1">)" + target + "</signal_dispatcher>",
         "SignalDispatcher D: \"arguments\" are useless for slot SignalAllInt"},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllVoid" arguments=""/>)",
         "SignalDispatcher D: \"arguments\" are useless for slot SignalAllVoid"},
        {R"(<signal_dispatcher title="D" slot_transfered="String_AddIdx" nb-generated-slots="1">
              <target title="A" slot="TextInt"/><target title="B" slot="TextInt"/></signal_dispatcher>)",
         "The SignalDispatcher D cannot have more than one child for slot String_AddIdx"},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexVoid">)" + target + "</signal_dispatcher>",
         "SignalDispatcher D: must have an \"arguments\" attribute for slot ReindexVoid"},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexVoid" arguments="1,,2">)" + target + "</signal_dispatcher>",
         "SignalDispatcher D: bad argument \"\"  for ReindexVoid. Expected integer or \"_\"."},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexVoid" arguments="-1">)" + target + "</signal_dispatcher>",
         "SignalDispatcher D: bad argument \"-1\"  for ReindexVoid."},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexVoid" arguments="0, 1">)" + target + "</signal_dispatcher>",
         "SignalDispatcher D: bad argument \" 1\"  for ReindexVoid."},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt"><target title="A" slot="Nope"/></signal_dispatcher>)",
         "The SignalDispatcher D cannot connect to unknown slot Nope for component A"},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt"><target title="A" slot="Text"/></signal_dispatcher>)",
         "The SignalDispatcher D should connect to a slot void(int) for component A"},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexString" arguments="0"><target title="A" slot="IntInt"/></signal_dispatcher>)",
         "The SignalDispatcher D should connect to a slot void(string,int) for component A"},
        {R"(<signal_dispatcher title="D" slot_transfered="signalAllInt"/>)",
         "The SignalDispatcher D cannot handle slot signalAllInt"},
        {R"(<signal_dispatcher title="D" slot_transfered="Void_AddIdx" nb-generated-slots="-1">)" + target + "</signal_dispatcher>",
         "SignalDispatcher D: \"nb-generated-slots\" must be between 0 and 100000, not -1"},
        {R"(<signal_dispatcher title="D" slot_transfered="Void_AddIdx" nb-generated-slots="100001"/>)",
         "SignalDispatcher D: \"nb-generated-slots\" must be between 0 and 100000, not 100001"},
        // Read as atoi would, held at the 32-bit bound: still far too many.
        {R"(<signal_dispatcher title="D" slot_transfered="Void_AddIdx" nb-generated-slots="4294967295"/>)",
         "SignalDispatcher D: \"nb-generated-slots\" must be between 0 and 100000, not 4294967295"},
    };
    // The recorders are present in every case, so targets on A or B resolve. Z exists nowhere, E
    // comes too late, and M is found but has no slots.
    ExpectBuildErrors (kTargets, cases, "[XML] Error on parse file");
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
