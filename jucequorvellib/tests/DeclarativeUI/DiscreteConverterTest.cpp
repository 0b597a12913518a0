/*
 * Tests the converters that turn an index, or the step of a discrete parameter, into a typed
 * signal. The elements are built from XML next to a recorder component whose slots log their
 * calls, and the tests compare that log as text. A signal converter is driven by invoking its
 * Convert slot, a parameter converter by changing the model. Since building can already emit, a
 * test either clears the log first or checks that early call on purpose.
 */
#include "DeclarativeUI/ActionsTestSupport.h"

#include "DeclarativeUI/DiscreteParamConverter.h"
#include "DeclarativeUI/DiscreteSignalConverter.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
// The destination for the tests here. Its calls read as title, slot and arguments, for instance
// A.Int(10).
const std::string kTarget = R"(<recorder title="A" x="0" y="0" w="10" h="10"/>)";
// Passed to the build of every type, so the string case shows that $GREEN is left alone although
// the constant is defined.
const std::string kConstants = R"(<constants><string name="$GREEN" value="FF00FF00"/></constants>)";

using DiscreteConverterTest = ActionsFixture;


TEST_F (DiscreteConverterTest, EachTypeEmitsItsItemUnderItsSignal)
{
    struct Case
    {
        std::string element;
        std::string expected;
    };
    // Each element has two children, so 0 and 1 pick an item. Spaces around a whole number are
    // dropped: " -3 " is emitted as -3.
    const std::vector<Case> cases = {
        // A text is emitted as written: no constant is substituted in it.
        {R"(<discrete_signal_converter title="C" type="string" dest="A" slot="Text">
              <child string="zero"/><child string="one $GREEN"/></discrete_signal_converter>)",
         "A.Text(zero) A.Text(one $GREEN)"},
        // A colour's constants are substituted; the signal carries the text.
        {R"(<discrete_signal_converter title="C" type="color" dest="A" slot="Text">
              <child color="$GREEN"/><child color="80FF0000"/></discrete_signal_converter>)",
         "A.Text(FF00FF00) A.Text(80FF0000)"},
        {R"(<discrete_signal_converter title="C" type="int" dest="A" slot="Int">
              <child int="10"/><child int=" -3 "/></discrete_signal_converter>)",
         "A.Int(10) A.Int(-3)"},
        {R"(<discrete_signal_converter title="C" type="string_int" dest="A" slot="TextInt">
              <child string="a" int="1"/><child string="b" int="2"/></discrete_signal_converter>)",
         "A.TextInt(a,1) A.TextInt(b,2)"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (Build (kTarget, c.element, kConstants)) << c.element << "\n"
                                                             << log.GetText();
        auto* converter = Action<DiscreteSignalConverter> ("C");
        ASSERT_NE (converter, nullptr);
        calls.clear();
        // The indexes on either side of the list, -1 and 2, must emit nothing, which is why the
        // expected logs hold two calls for four invocations.
        for (const int index : {-1, 0, 1, 2})
            Invoke<void (int)> (*converter, "Convert", index);
        EXPECT_EQ (Calls(), c.expected) << c.element;
    }
}

TEST_F (DiscreteConverterTest, AColourConverterConnectsOnlyItsColourSignal)
{
    ASSERT_TRUE (Build (kTarget, R"(<discrete_signal_converter title="C" type="color" dest="A" slot="Text">
                                      <child color="FF000000"/></discrete_signal_converter>)"));
    const auto connections = Action<DiscreteSignalConverter> ("C")->GetConnections();
    ASSERT_EQ (connections.size(), 1u);
    // The second part of a connection is its signal name. A color item is text as well, so a
    // second connection for a string signal would call the same slot twice.
    EXPECT_EQ (std::get<1> (*connections.begin()), "ColorChanged");
}

TEST_F (DiscreteConverterTest, ConvertersChainFromAnEarlierListener)
{
    // First stands before Second because src names a converter that already exists. Its values are
    // swapped on purpose: index 0 emits 1, which picks "one" in Second, whereas an index passed
    // straight through would give "zero".
    ASSERT_TRUE (Build (kTarget, R"(
        <discrete_signal_converter title="First" type="int"><child int="1"/><child int="0"/></discrete_signal_converter>
        <discrete_signal_converter title="Second" type="string" src="First" signal="IntChanged" dest="A" slot="Text">
          <child string="zero"/><child string="one"/></discrete_signal_converter>)"))
        << log.GetText();
    calls.clear();
    Invoke<void (int)> (*Action<DiscreteSignalConverter> ("First"), "Convert", 0);
    EXPECT_EQ (Calls(), "A.Text(one)");
}

TEST_F (DiscreteConverterTest, AParameterConverterFollowsItsParameterFromTheStart)
{
    // Step count and value have to be in the model before the build, which reads them for the
    // first emission.
    model.items[5] = 4;
    model.values[5] = 0.5f;
    ASSERT_TRUE (Build (kTarget, R"(<discrete_param_converter title="C" type="int" param="P5" dest="A" slot="Int"/>)"))
        << log.GetText();
    // Built: the destination already shows the current item.
    EXPECT_EQ (Calls(), "A.Int(2)");
    calls.clear();
    model.Set (5, 1.0f);
    model.Set (5, 0.0f);
    // The top value 1.0 maps to the last step, 3, and not to 4.
    EXPECT_EQ (Calls(), "A.Int(3) A.Int(0)");
}

TEST_F (DiscreteConverterTest, MalformedElementsFailTheBuildWithTheirMessage)
{
    // Two steps make P5 discrete. P6 gets no count, which is what the "should be discrete" case
    // relies on, and the string converter on P5 fails because it has one child for two steps.
    model.items[5] = 2;
    // The "stoull" text comes from the standard library: "green" starts with no hex digit, so the
    // conversion throws and its message becomes the build error. In the last case the slot Text
    // exists but takes a string, so an int signal cannot be connected to it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<discrete_signal_converter title="C"/>)", "Attribute (type) required not defined"},
        {R"(<discrete_signal_converter title="C" type="colour"/>)", "[discrete_signal_converter] Unknown type colour"},
        {R"(<discrete_param_converter title="C" param="P5" type="text"/>)", "[discrete_param_converter] Unknown type text"},
        {R"(<discrete_signal_converter title="C" type="int"><item int="1"/></discrete_signal_converter>)",
         "[discrete_signal_converter] Unknown node item"},
        {R"(<discrete_signal_converter title="C" type="string_int"><child string="a"/></discrete_signal_converter>)",
         "Attribute (int) required not defined"},
        {R"(<discrete_signal_converter title="C" type="int"><child int="many"/></discrete_signal_converter>)", R"(child "C": attribute int: "many" is not a whole number)"},
        {R"(<discrete_signal_converter title="C" type="color"><child color="green"/></discrete_signal_converter>)",
         "stoull"},
        {R"(<discrete_param_converter title="C" param="P6" type="int"/>)", "should be discrete but isn't"},
        {R"(<discrete_param_converter title="C" param="P5" type="string"><child string="a"/></discrete_param_converter>)",
         "have 2 discrete values but this not match to the component nb values (1)"},
        {R"(<discrete_signal_converter title="C" type="int" src="A"/>)",
         "[discrete converter] can't have attribute src without attribute signal."},
        {R"(<discrete_signal_converter title="C" type="int" dest="A" slot="Text"/>)",
         "Cannot connect discrete converter (C) to slot Text for component (A)"},
    };
    ExpectBuildErrors (kTarget, cases);
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
