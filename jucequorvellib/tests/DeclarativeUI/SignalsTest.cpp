/*
 * Connects signals to slots by name between small recording elements and checks which calls
 * arrive, in what order, and what is logged when a request is refused. A SignalConnector pairs the
 * Signals of one element with the Slots of another, and the resulting connection is listed by the
 * source's Signals, which can also undo it by key. Emitting a signal object then appends a line to
 * a trace shared by the elements of a test.
 */
#include "DeclarativeUI/SignalConnector.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
/** An element with a few signals and slots that record their calls. */
struct Element
{
    Signals signals;
    Slots slots;
    // These objects are registered by address and the slots capture this, so an Element must stay
    // where it was constructed.
    SignalOf<void (int)> intSignal;
    SignalOf<void (double)> doubleSignal;
    SignalOf<void (const std::string&)> textSignal;
    // Not owned: the vector must outlive the element and any call to its slots.
    std::vector<std::string>* trace;

    // The tag tells elements apart in the shared trace. Slot A of an element tagged "d." records
    // "d.A7" for 7, while the Text slot records the tag and the text without its own name.
    Element (std::vector<std::string>& callTrace, const std::string& tag)
        : trace (&callTrace)
    {
        signals.RegisterSignal<void (int)> ("IntChanged", e_void_int, &intSignal);
        signals.RegisterSignal<void (double)> ("DoubleChanged", e_void_double, &doubleSignal);
        signals.RegisterSignal<void (const std::string&)> ("TextChanged", e_void_string, &textSignal);
        for (const char* name : {"A", "B", "C"})
            slots.RegisterSlot (name, std::function<void (int)> ([this, tag, name] (int v)
                                                                 { trace->push_back (tag + name + std::to_string (v)); }));
        slots.RegisterSlot ("Text", std::function<void (const std::string&)> ([this, tag] (const std::string& text)
                                                                              { trace->push_back (tag + text); }));
    }
};

class SignalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Notices are enabled because a refused Disconnect is checked by a line of that level.
        TestSupport::LogCapture::EnableCategory ("internal", eLogNotice);
        TestSupport::LogCapture::EnableCategory ("description", eLogNotice);
    }

    // Declared before the elements, which take its address while they are constructed.
    std::vector<std::string> trace;
    Element source{trace, "s."};
    Element destination{trace, "d."};
    TestSupport::LogCapture log;
};

// The order C, A, B is neither alphabetical nor that of registration, so the trace can only match
// if connection order decides.
TEST_F (SignalsTest, ConnectedSlotsAreCalledInConnectionOrder)
{
    SignalConnector connector (&source.signals, &destination.slots);
    ASSERT_TRUE (connector.Connect ("IntChanged", "C"));
    ASSERT_TRUE (connector.Connect ("IntChanged", "A"));
    ASSERT_TRUE (connector.Connect ("IntChanged", "B"));
    source.intSignal (7);
    EXPECT_EQ (trace, (std::vector<std::string>{"d.C7", "d.A7", "d.B7"}));
}

TEST_F (SignalsTest, TypeMismatchIsRefusedWithItsText)
{
    SignalConnector connector (&source.signals, &destination.slots);
    EXPECT_FALSE (connector.Connect ("DoubleChanged", "A"));
    EXPECT_TRUE (log.Contains ("description", "error",
                               "The signal type e_void_double is not compatible with the slot type e_void_int"));
    // A refused connection must leave nothing behind, neither in the list nor when the signal is
    // emitted.
    EXPECT_TRUE (source.signals.GetConnections().empty());
    source.doubleSignal (1.0);
    EXPECT_TRUE (trace.empty());
}

TEST_F (SignalsTest, SecondIdenticalConnectionIsRefusedAndCallsOnce)
{
    SignalConnector connector (&source.signals, &destination.slots);
    ASSERT_TRUE (connector.Connect ("IntChanged", "A"));
    EXPECT_FALSE (connector.Connect ("IntChanged", "A"));
    EXPECT_TRUE (log.Contains ("internal", "error", "connection already exists"));
    source.intSignal (1);
    // A single entry shows that the refused second attempt did not add another call.
    EXPECT_EQ (trace, (std::vector<std::string>{"d.A1"}));
}

// An unknown name is reported twice: a warning from the lookup, then an error from the check that
// names the missing signal or slot.
TEST_F (SignalsTest, UnknownNamesLogTwoLinesAndConnectNothing)
{
    struct Case
    {
        const char* signal;
        const char* slot;
        const char* lookupLine;
        const char* checkLine;
    };
    const Case cases[] = {
        {"Nope", "A", "this signal is not registered: Nope", "The signal Nope does not exist in this component"},
        {"IntChanged", "Nope", "this slot is not registered: Nope", "The slot Nope does not exist in this component"},
    };
    for (const auto& c : cases)
    {
        // Keeps the lines of the first case from satisfying the checks of the second.
        log.Clear();
        EXPECT_FALSE (SignalConnector (&source.signals, &destination.slots).Connect (c.signal, c.slot));
        EXPECT_TRUE (log.Contains ("internal", "warning", c.lookupLine)) << c.lookupLine;
        EXPECT_TRUE (log.Contains ("description", "error", c.checkLine)) << c.checkLine;
    }
    EXPECT_TRUE (source.signals.GetConnections().empty());
}

TEST_F (SignalsTest, DisconnectByNameStopsCallsAndAllowsReconnection)
{
    SignalConnector connector (&source.signals, &destination.slots);
    // Undoing a connection that was never made returns false and logs only a notice.
    EXPECT_FALSE (connector.Disconnect ("IntChanged", "A"));
    EXPECT_TRUE (log.Contains ("internal", "notice", "connection does not exist"));

    ASSERT_TRUE (connector.Connect ("IntChanged", "A"));
    ASSERT_TRUE (connector.Disconnect ("IntChanged", "A"));
    source.intSignal (3);
    EXPECT_TRUE (trace.empty());
    EXPECT_TRUE (source.signals.GetConnections().empty());
    // Succeeds only if the pair was really forgotten, since a connection that still exists is
    // refused.
    EXPECT_TRUE (connector.Connect ("IntChanged", "A"));
}

TEST_F (SignalsTest, ConnectionKeysAndDisconnectByKey)
{
    Element other (trace, "o.");
    ASSERT_TRUE (SignalConnector (&source.signals, &destination.slots).Connect ("IntChanged", "B"));
    // The same signal and slot name are accepted again because the slot belongs to another
    // element: the Slots object is part of the key.
    ASSERT_TRUE (SignalConnector (&source.signals, &other.slots).Connect ("IntChanged", "B"));
    // An element may also be connected to itself. The connectors here are temporaries, and the
    // connections outlast them.
    ASSERT_TRUE (SignalConnector (&source.signals, &source.slots).Connect ("TextChanged", "Text"));

    const auto keys = source.signals.GetConnections();
    ASSERT_EQ (keys.size(), 3u);
    EXPECT_TRUE (std::is_sorted (keys.begin(), keys.end()));

    // A key naming another source is not this object's to undo.
    const ConnectionKey foreign{&other.signals, "IntChanged", &destination.slots, "B"};
    EXPECT_FALSE (source.signals.Disconnect (foreign));

    // keys is a copy of the list, so disconnecting does not disturb the loop.
    for (const auto& key : keys)
        EXPECT_TRUE (source.signals.Disconnect (key));
    source.intSignal (1);
    source.textSignal ("x");
    EXPECT_TRUE (trace.empty());
}

// A name that is registered again logs a warning and keeps its first owner, for signals and slots
// alike.
TEST_F (SignalsTest, SecondRegistrationKeepsTheFirst)
{
    SignalOf<void (int)> second;
    source.signals.RegisterSignal<void (int)> ("IntChanged", e_void_int, &second);
    EXPECT_TRUE (log.Contains ("internal", "warning", "signal is registered for the second time : IntChanged"));
    destination.slots.RegisterSlot ("A", std::function<void (int)> ([this] (int)
                                                                    { trace.push_back ("second"); }));
    EXPECT_TRUE (log.Contains ("internal", "warning", "slot is registered for the second time : A"));

    ASSERT_TRUE (SignalConnector (&source.signals, &destination.slots).Connect ("IntChanged", "A"));
    // The second object never became IntChanged, so emitting it reaches nothing.
    second (1);
    EXPECT_TRUE (trace.empty());
    source.intSignal (2);
    // "d.A2" rather than "second" shows that the first slot was kept as well.
    EXPECT_EQ (trace, (std::vector<std::string>{"d.A2"}));
}

TEST_F (SignalsTest, ShortRegistrationDerivesTheType)
{
    Slots slots;
    // No type constant is passed here; it has to follow from the signature of the std::function.
    slots.RegisterSlot ("Pair", std::function<void (const std::string&, int)> ([] (const std::string&, int) {}));
    SignalInfo info;
    ASSERT_TRUE (slots.GetSlot ("Pair", info));
    EXPECT_EQ (info.type, e_void_string_int);
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
