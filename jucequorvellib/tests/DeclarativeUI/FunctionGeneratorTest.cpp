/*
 * Checks a timer-driven generator in two halves: how its XML attributes are read and refused, and
 * which values it writes to a parameter tick by tick. The fixture fills the attributes directly,
 * builds a generator on a fake model and calls the timer callback by hand, so no real time passes.
 * Each write lands in the model as text such as "3=0.25", which the tests compare as a sequence. A
 * second parameter id, when given, sets the period and is read from the same model.
 */
#include "DeclarativeUI/AnimationTestSupport.h"
#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/FunctionGenerator.h"

#include "CException.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
// Turns the outcome of a read into text that can be compared: "accepted" when nothing is thrown,
// otherwise the message cut before its last opening bracket. A message with no bracket comes back
// whole, because rfind then gives npos.
std::string attributeError (const std::string& attributes)
{
    XmlText text ("<function-generator " + attributes + "/>");
    try
    {
        FunctionGenerator::GetFunctionGeneratorAttributes (text.Root());
    }
    catch (const CException& e)
    {
        const std::string what = e.what();
        return what.substr (0, what.rfind ('('));
    }
    return "accepted";
}

TEST (FunctionGeneratorTest, AttributeRules)
{
    // The increment has to stay below half the function time: with 100, 50 is refused and 49
    // passes. Zero and negative increments share that message. Type names are case-sensitive, and
    // min-val on its own makes max-val required.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(increment-time="50" function-time="100" function-type="sine")", "Invalid increment time for this action"},
        {R"(increment-time="49" function-time="100" function-type="sine")", "accepted"},
        {R"(increment-time="0" function-time="100" function-type="sine")", "Invalid increment time for this action"},
        {R"(increment-time="-5" function-time="100" function-type="sine")", "Invalid increment time for this action"},
        {R"(function-time="100" function-type="sine")", "function-generator: Attribute ("},
        {R"(increment-time="10" function-type="sine")", "function-generator: Attribute ("},
        {R"(increment-time="10" function-time="100")", "Attribute (function-type)"},
        {R"(increment-time="10" function-time="100" function-type="Sine")", "Invalid function type : Sine"},
        {R"(increment-time="10" function-time="100" function-type="SQUARE")", "Invalid function type : SQUARE"},
        {R"(increment-time="10" function-time="100" function-type="sine" min-val="0.2")", "function-generator: Attribute (max-val)"},
        {R"(increment-time="10" function-time="100" function-type="sine" min-val="0.8" max-val="0.2")",
         "Invalid range : min is higher than max"},
        {R"(increment-time="10" function-time="100" function-type="sine" reverse="2")",
         "function-generator: Invalid argument for attribute reverse in node function-generator: required 0 or 1"},
        // Read as atoi and atof would: "ten" is 0, "1x" is 1.
        {R"(increment-time="ten" function-time="100" function-type="sine")", "Invalid increment time for this action"},
        {R"(increment-time="10" function-time="100" function-type="sine" min-val="0.2" max-val="1x")", "accepted"},
    };
    // Only as many characters as the expected text has are compared, so an entry may give just the
    // start of a message.
    for (const auto& [attributes, expected] : cases)
        EXPECT_EQ (attributeError (attributes).substr (0, expected.size()), expected) << attributes;

    // Out-of-range limits are clamped, not refused: -0.5 becomes 0 and 2 becomes 1. With no
    // max-time attribute the read gives 10000. The element is called g here, so the reader doesn't
    // insist on the node name.
    XmlText text (R"(<g increment-time="10" function-time="100" function-type="linear" min-val="-0.5" max-val="2"/>)");
    const auto read = FunctionGenerator::GetFunctionGeneratorAttributes (text.Root());
    EXPECT_EQ (read.minValue, 0.0f);
    EXPECT_EQ (read.maxValue, 1.0f);
    EXPECT_EQ (read.maxTime, 10000);
    EXPECT_EQ (read.functionType, FunctionGenerator::kLinear);
    EXPECT_EQ (attributeError (R"(increment-time="10" function-time="100" function-type="sine" min-val="0.2")"),
               "function-generator: Attribute (max-val) required not defined");
}

class FunctionGeneratorRun : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::EnsureJuceGui(); }

    // Builds a generator without going through XML. The first id receives the values; a second one
    // is the speed parameter, and maxTime matters to the tests that pass it. The value limits keep
    // the defaults of the attribute struct.
    std::unique_ptr<FunctionGenerator> Make (int type, int increment, int function, bool reverse = false,
                                             std::vector<unsigned> ids = {3}, int maxTime = 1000)
    {
        FunctionGenerator::SFunctionGeneratorAttributes attributes;
        attributes.incrementTime = increment;
        attributes.functionTime = function;
        attributes.functionType = type;
        attributes.reverse = reverse;
        attributes.maxTime = maxTime;
        return std::make_unique<FunctionGenerator> ("gen", attributes, &generator, ids);
    }

    // Returns just the writes of these ticks, since earlier ones are cleared first. The generator
    // keeps its place in the period between calls, so a second call goes on where the first
    // stopped.
    std::vector<std::string> Ticks (FunctionGenerator& g, int count)
    {
        model.writes.clear();
        for (int i = 0; i < count; ++i)
            g.timerCallback();
        return model.writes;
    }

    // Declared before the generator that is built from it: members are constructed in this order
    // and destroyed in reverse.
    FakeParameterModel model;
    FakeGenerator generator{model};
};

TEST_F (FunctionGeneratorRun, PeriodsAsTimelines)
{
    // n = 4 ticks per period: the first period runs counters 0..4, every later
    // one starts with the start value and runs 1..4.
    auto linear = Make (FunctionGenerator::kLinear, 25, 100);
    // 100 ms at 25 ms per tick gives 4. The linear value is counter / 4, so the first period takes
    // five ticks to reach 1.00, and the sixth tick writes the start value again.
    EXPECT_EQ (linear->GetTicksPerPeriod(), 4);
    EXPECT_EQ (Ticks (*linear, 7),
               (std::vector<std::string>{"3=0.00", "3=0.25", "3=0.50", "3=0.75", "3=1.00", "3=0.00", "3=0.25"}));
    auto reversed = Make (FunctionGenerator::kLinear, 25, 100, true);
    EXPECT_EQ (Ticks (*reversed, 6),
               (std::vector<std::string>{"3=1.00", "3=0.75", "3=0.50", "3=0.25", "3=0.00", "3=1.00"}));
    auto sine = Make (FunctionGenerator::kSine, 25, 100);
    // The wave is moved into 0..1 as 0.5 + 0.5 * sin (2 * pi * k / 4). It ends and starts at 0.50,
    // which is why that value appears twice in a row at the period change.
    EXPECT_EQ (Ticks (*sine, 6),
               (std::vector<std::string>{"3=0.50", "3=1.00", "3=0.50", "3=0.00", "3=0.50", "3=0.50"}));
    auto cosine = Make (FunctionGenerator::kCosine, 25, 100);
    EXPECT_EQ (Ticks (*cosine, 6),
               (std::vector<std::string>{"3=1.00", "3=0.50", "3=0.00", "3=0.50", "3=1.00", "3=1.00"}));
    // The square flips on every tick whatever the function time is: 1000 / 25 would be 40 ticks,
    // yet the values alternate at once.
    auto square = Make (FunctionGenerator::kSquare, 25, 1000);
    EXPECT_EQ (Ticks (*square, 4), (std::vector<std::string>{"3=1.00", "3=0.00", "3=1.00", "3=0.00"}));
    // The pure sine isn't moved into 0..1 and goes down to -1. At half a period the result is zero
    // or a hair below it with a negative sign, which prints as -0.00.
    auto pureSine = Make (FunctionGenerator::kPureSine, 25, 100);
    EXPECT_EQ (Ticks (*pureSine, 4), (std::vector<std::string>{"3=0.00", "3=1.00", "3=-0.00", "3=-1.00"}));
}

TEST_F (FunctionGeneratorRun, SpeedParameterShortensThePeriodDownToASquare)
{
    // Has to be set before Make, because the period is already worked out from it when the
    // generator is constructed.
    model.values[4] = 0.5f;
    auto g = Make (FunctionGenerator::kLinear, 10, 100, false, {3, 4});
    // 10 + 0.5 * (1000 - 10) = 505 ms.
    EXPECT_EQ (g->GetFunctionTime(), 505);
    // A higher value means a shorter period: 1 gives the increment itself, 10 ms, and 0 gives the
    // full 1000 ms. The function time of 100 passed to Make plays no part. One tick per period
    // can't show a curve, so the active type becomes the square until the period grows again.
    model.values[4] = 1.0f;
    g->timerCallback();
    EXPECT_EQ (g->GetFunctionTime(), 10);
    EXPECT_EQ (g->GetTicksPerPeriod(), 1);
    EXPECT_EQ (g->GetActiveType(), FunctionGenerator::kSquare);
    model.values[4] = 0.0f;
    g->timerCallback();
    EXPECT_EQ (g->GetActiveType(), FunctionGenerator::kLinear);
}

TEST_F (FunctionGeneratorRun, TheLongestPeriodsOfADescriptionStayInRange)
{
    // max-time comes from the description: its distance to the increment can pass the int range.
    model.values[4] = 0.0f;
    const struct
    {
        int maxTime;
        int expected;
    } cases[] = {{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
                 {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}};
    for (const auto& c : cases)
    {
        auto g = Make (FunctionGenerator::kLinear, 10, 100, false, {3, 4}, c.maxTime);
        EXPECT_EQ (g->GetFunctionTime(), c.expected) << c.maxTime;
    }
}

TEST_F (FunctionGeneratorRun, ParameterCountRules)
{
    // One id or two are accepted; three or none make the constructor throw, and the exception
    // passes through Make.
    EXPECT_THROW (Make (FunctionGenerator::kLinear, 10, 100, false, {1, 2, 3}), CException);
    EXPECT_THROW (Make (FunctionGenerator::kLinear, 10, 100, false, {}), CException);
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
