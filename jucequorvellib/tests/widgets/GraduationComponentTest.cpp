// The graduation scale: which ticks it keeps for a mapping, a size and a
// minimum distance, how it reads its element, and that a step which cannot
// advance ends the scale instead of hanging the editor.

#include "WidgetFakes.h"

#include "widgets/panels/GraduationComponent.h"
#include "widgets/controls/MappedValueText.h"

#include "CException.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::WidgetTesting;

namespace
{
using Ticks = std::vector<std::pair<int, std::string>>;

// The fixture the scale tests share. Each test passes attributes and a size to make, then reads
// the kept ticks back through ticksOf or GetGraduations.
class GraduationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        // The shared block holds the address of the generator, so a test can swap in another one
        // before it calls make, as TakesTheRangeOfItsParameter does.
        shared.mParamControllerGenerator = &generator;
        shared.mConvertParamStringToId = WidgetTesting::NumberedParameter;
    }

    /** Built as the builder builds it: created, sized, then its children loaded. */
    std::unique_ptr<GraduationComponent> make (const std::string& attributes, int width, int height)
    {
        // The element is a local and is gone when make returns, while the scale lives on and is
        // changed through its setters.
        Element element ("<graduation " + attributes + "/>");
        std::unique_ptr<GraduationComponent> scale (GraduationComponent::Create (element.node(), "Scale", shared));
        // The size has to be there before loading ends, because the padding is tied to it. A
        // padding of 10 loaded at a height of 200 becomes 20 once the height is 400.
        scale->setSize (width, height);
        scale->UpdateAfterChildrenLoading();
        return scale;
    }

    // Pairs each position with its label in the order the scale keeps them. The comparisons
    // therefore check the order too, from the lower bound to the upper one, whichever way the
    // pixels run.
    static Ticks ticksOf (const GraduationComponent& scale)
    {
        Ticks ticks;
        for (const auto& graduation : scale.GetGraduations())
            ticks.emplace_back (graduation.position, scale.GetLabel (graduation));
        return ticks;
    }

    ParameterTable table;
    Generator generator{table};
    DeclarativeUI::SShared shared;
};
} // namespace

// Without a style the scale runs bottom to top, so the lower bound sits at the full height: at 100
// px the value 0.2 lands on 100 - 20 = 80. Both bounds are expected in every case, even where the
// spacing alone would drop one.
TEST_F (GraduationTest, KeepsTheTicksThatAreFarEnoughApartAndAlwaysLabelsBothEnds)
{
    struct Case
    {
        // Printed when a case fails, since the attributes alone don't tell which rule broke.
        const char* what;
        std::string attributes;
        int width, height;
        Ticks expected;
    };
    // In the 40 px case the ticks lie 4 px apart. The one at 28 is 12 px from the start and is
    // dropped, 24 is 16 px away and stays, and so would 8, but it is only 8 px from the end at 0
    // and gives way. Positions are cut, not rounded: from 0.15 to 1 over 100 px, 0.2 lies at 0.05
    // / 0.85 * 100 = 5.88 and is expected at 5. The factor changes the label alone: in the range 0
    // to 2 the value 1 stays at 50 and reads 100.0.
    const std::vector<Case> cases{
        {"defaults, 100 px: every other tick is too close",
         "",
         20,
         100,
         {{100, "0.00"}, {80, "0.200"}, {60, "0.400"}, {40, "0.600"}, {20, "0.800"}, {0, "1.00"}}},
        {"min-distance 5 keeps every tick",
         "min-distance=\"5\"",
         20,
         100,
         {{100, "0.00"},
          {90, "0.100"},
          {80, "0.200"},
          {70, "0.300"},
          {60, "0.400"},
          {50, "0.500"},
          {40, "0.600"},
          {30, "0.700"},
          {20, "0.800"},
          {10, "0.900"},
          {0, "1.00"}}},
        {"40 px: the last kept tick gives way to the end label",
         "",
         20,
         40,
         {{40, "0.00"}, {24, "0.400"}, {0, "1.00"}}},
        {"top-to-bottom with padding: a tick every 18 px",
         "style=\"top-to-bottom\" padding=\"10\"",
         20,
         200,
         {{10, "0.00"},
          {28, "0.100"},
          {46, "0.200"},
          {64, "0.300"},
          {82, "0.400"},
          {100, "0.500"},
          {118, "0.600"},
          {136, "0.700"},
          {154, "0.800"},
          {172, "0.900"},
          {190, "1.00"}}},
        {"a signed range left to right",
         "mapping-min=\"-1\" mapping-max=\"1\" graduation-step=\"0.5\" style=\"left-to-right\" min-distance=\"5\"",
         100,
         20,
         {{0, "-1.00"}, {25, "-0.500"}, {50, "0.00"}, {75, "0.500"}, {100, "1.00"}}},
        {"a start between two steps begins at the next step",
         "mapping-min=\"0.15\" mapping-max=\"1\" style=\"left-to-right\" min-distance=\"0\"",
         100,
         20,
         {{0, "0.150"},
          {5, "0.200"},
          {17, "0.300"},
          {29, "0.400"},
          {41, "0.500"},
          {52, "0.600"},
          {64, "0.700"},
          {76, "0.800"},
          {88, "0.900"},
          {100, "1.00"}}},
        {"right-to-left puts the lower bound on the right",
         "style=\"right-to-left\" graduation-step=\"0.5\" min-distance=\"5\"",
         100,
         20,
         {{100, "0.00"}, {50, "0.500"}, {0, "1.00"}}},
        {"factor and precision shape the labels",
         "mapping-max=\"2\" graduation-step=\"1\" factor=\"100\" mapping-precision=\"1\" min-distance=\"5\"",
         20,
         100,
         {{100, "0.0"}, {50, "100.0"}, {0, "200.0"}}},
    };
    for (const auto& c : cases)
    {
        const auto scale = make (c.attributes, c.width, c.height);
        EXPECT_EQ (ticksOf (*scale), c.expected) << c.what;
    }
}

// The minimum distance is 0 here, so spacing can't be what removes the inner ticks. Only the
// rejected step explains a scale with nothing but its ends.
TEST_F (GraduationTest, AStepThatCannotAdvanceDrawsTheEndsOnly)
{
    // Each of these once looped for ever on the message thread.
    const Ticks ends{{100, "0.00"}, {0, "1.00"}};
    // Zero stands still and -0.1 walks away from the upper bound. The last step is positive, but
    // it would take a million million additions to get from 0 to 1.
    for (const char* step : {"0", "-0.1", "0.000000000001"})
    {
        const auto scale = make (std::string ("min-distance=\"0\" graduation-step=\"") + step + "\"", 20, 100);
        EXPECT_EQ (ticksOf (*scale), ends) << "step " << step;
    }
    const auto scale = make ("min-distance=\"0\"", 20, 100);
    // These go through the setter on a scale that already has valid ticks, so the old ticks must
    // vanish as well. NaN compares false with everything, which means a plain test for a step of
    // zero or less would let it through.
    for (const float step : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        scale->SetGraduationStep (step);
        EXPECT_EQ (ticksOf (*scale), ends) << "step " << step;
    }
    // A range where adding the step no longer changes the value.
    const auto far = make ("mapping-min=\"100000000\" mapping-max=\"100000010\" graduation-step=\"1\" min-distance=\"0\"",
                           20, 100);
    // Floats near 100000000 lie 8 apart, so adding 1 gives the same value back. Getting here at
    // all shows that the loop ended, and the count only asks for the two ends.
    EXPECT_GE (far->GetGraduations().size(), 2u);
}

// Nothing is reloaded between the changes: after setSize and after each setter that is checked,
// the list already has to match.
TEST_F (GraduationTest, FollowsItsSizeAndItsSetters)
{
    const auto scale = make ("style=\"top-to-bottom\" padding=\"10\"", 20, 200);
    // Twice the loaded height doubles the padding too.
    scale->setSize (20, 400);
    EXPECT_EQ (scale->GetGraduations().front().position, 20);
    // The padding applies at both ends: 400 - 20 = 380.
    EXPECT_EQ (scale->GetGraduations().back().position, 380);

    scale->SetPadding (0);
    EXPECT_EQ (scale->GetGraduations().front().position, 0);
    // Turning the direction round moves the lower bound from the top, 0, to the bottom, 400.
    scale->SetStyle (GraduationComponent::kBottomToTop);
    EXPECT_EQ (scale->GetGraduations().front().position, 400);
    scale->SetMapping (MappingTools::Mapping (0.0f, 10.0f, "linear", -1));
    scale->SetGraduationStep (5.0f);
    // 5 is half of the range 0 to 10 and lands on 200. With precision -1 the decimals follow the
    // size of the value, hence 5.00 but 10.0.
    EXPECT_EQ (ticksOf (*scale), (Ticks{{400, "0.00"}, {200, "5.00"}, {0, "10.0"}}));
}

// A scale with a param attribute takes both its bounds and its label precision from the mapping of
// that parameter's controller.
TEST_F (GraduationTest, TakesTheRangeOfItsParameter)
{
    struct Controller : WidgetTesting::Controller
    {
        using WidgetTesting::Controller::Controller;
        // The precision 0 is what makes the first labels whole numbers, such as -24.
        MappingTools::Mapping GetMapping() const override { return MappingTools::Mapping (-24.0f, 24.0f, "linear", 0); }
    };
    ParameterTable table;
    DeclarativeUI::FakeGeneratorOf ranged ([&table] (unsigned id, DeclarativeUI::IViewControlled*) -> IParameterController*
                                           { return id == 7 ? new Controller (id, table, nullptr) : nullptr; });
    // The shared block now points at a local, so each make below has to run while ranged is in
    // scope.
    shared.mParamControllerGenerator = &ranged;

    auto scale = make ("param=\"7\" graduation-step=\"12\" min-distance=\"5\"", 20, 100);
    // -12 lies a quarter of the way from -24 to 24, so it sits at 100 - 25 = 75.
    EXPECT_EQ (ticksOf (*scale), (Ticks{{100, "-24"}, {75, "-12"}, {50, "0"}, {25, "12"}, {0, "24"}}));
    // Its own precision wins over the parameter's.
    scale = make ("param=\"7\" graduation-step=\"24\" mapping-precision=\"1\"", 20, 100);
    EXPECT_EQ (ticksOf (*scale), (Ticks{{100, "-24.0"}, {50, "0.0"}, {0, "24.0"}}));
    // A parameter without controller leaves the default range.
    scale = make ("param=\"8\" graduation-step=\"0.5\"", 20, 100);
    EXPECT_EQ (ticksOf (*scale), (Ticks{{100, "0.00"}, {50, "0.500"}, {0, "1.00"}}));
}

// Style names are matched with their case: left-to-right is accepted elsewhere, while
// Left-To-Right is refused.
TEST_F (GraduationTest, RefusesAnElementItCannotDraw)
{
    struct Case
    {
        std::string attributes;
        std::string message;
    };
    ExpectRefused ([this] (const std::string& attributes)
                   { make (attributes, 20, 100); },
                   std::vector<Case>{
                       {"param=\"7\" mapping-max=\"2\"",
                        "Graduation component Scale: can't define mapping-type, mapping-min or mapping-max if param is defined."},
                       {"style=\"Left-To-Right\"", "Graduation component Scale: unknown style 'Left-To-Right'."},
                       {"mapping-type=\"wobbly\"", "Potard Mapping not found wobbly"},
                   });
    // Only the exception type is checked here, not its wording.
    EXPECT_THROW (make ("padding=\"3 apples\"", 20, 100), CException);
}

// With precision -1 the text shows three decimals for 0.25, two for -3.14159, one for 42.04 and
// none for 250.6. Zero is shown with two.
TEST (MappedValueTextTest, RoundsToTheShownDecimalsWithoutNegativeZero)
{
    struct Case
    {
        double value;
        int precision;
        const char* text;
    };
    // -0.0001 at two decimals rounds to zero and must lose its sign. 1e30 is written out in full
    // without an exponent, 34 characters in all, so the text can't rely on a short fixed buffer.
    const Case cases[] = {
        {0.0, -1, "0.00"},
        {0.25, -1, "0.250"},
        {-3.14159, -1, "-3.14"},
        {42.04, -1, "42.0"},
        {250.6, -1, "251"},
        {-0.0001, 2, "0.00"},
        {-0.0, -1, "0.00"},
        {1.005, 0, "1"},
        {2.5, 3, "2.500"},
        {1e30, 2, "1000000000000000019884624838656.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (MappedValueText (c.value, c.precision), c.text) << c.value << " at " << c.precision;
}
