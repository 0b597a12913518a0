// The spinner: its turning speed, and how the slot, the "spinning" attribute
// and visibility start and stop it.

#include "../PanelWidgetTestSupport.h"
#include "PanelsSupport.h"

#include "widgets/controls/Spinner.h"

#include "CException.h"
#include "DeclarativeUI/SignalInfo.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;
using WidgetTesting::Element;

namespace
{
constexpr double kTwoPi = 6.283185307179586;

class SpinnerTest : public PanelWidgetTest
{
protected:
    Spinner& make (const std::string& attributes)
    {
        window.reset();
        Element element ("<spinner title=\"Busy\" " + attributes + "/>");
        spinner.reset (Spinner::Create (element.node(), "Busy", shared));
        spinner->setSize (20, 20);
        return *spinner;
    }

    void show() { window = std::make_unique<PanelTests::ScreenWindow> (*spinner); }

    void setSpinningThroughSlot (int value)
    {
        DeclarativeUI::SignalInfo slot;
        ASSERT_TRUE (spinner->GetSlot ("SetSpinning", slot));
        ASSERT_EQ (slot.type, DeclarativeUI::e_void_int);
        boost::any_cast<std::function<void (int)>> (slot.value) (value);
    }

    std::unique_ptr<Spinner> spinner;
    std::unique_ptr<PanelTests::ScreenWindow> window;
};
} // namespace

TEST_F (SpinnerTest, OneTurnPerPeriod)
{
    shared.mDoubleConstants["TURN"] = 0.25;
    struct Case
    {
        const char* period;
        int ticksPerTurn;
    };
    for (const auto& c : {Case{"1", 50}, Case{"0.5", 25}, Case{"TURN*2", 25}})
        EXPECT_NEAR (make (std::string ("period=\"") + c.period + "\"").GetAngleStep(), kTwoPi / c.ticksPerTurn, 1e-6)
            << c.period;
    // No period to turn in: the glyph stands still rather than spinning at infinite speed.
    EXPECT_EQ (make (R"(period="0")").GetAngleStep(), 0.0f);

    auto& s = make (R"(period="1")");
    s.SetTextRotation (6.2f);
    s.timerCallback();
    EXPECT_NEAR (s.GetAngle(), 6.2f + kTwoPi / 50.0 - kTwoPi, 1e-5) << "the angle wraps at a full turn";
}

TEST_F (SpinnerTest, TheSlotStartsAndStopsItWhileVisible)
{
    auto& s = make (R"(period="1" spinning="0")");
    show();
    EXPECT_FALSE (s.IsSpinning());
    EXPECT_FALSE (s.isTimerRunning());
    EXPECT_EQ (s.GetAngle(), 0.0f);

    setSpinningThroughSlot (3); // any non-zero value turns it on
    EXPECT_TRUE (s.IsSpinning());
    EXPECT_TRUE (s.isTimerRunning());
    s.timerCallback();
    EXPECT_GT (s.GetAngle(), 0.0f);

    setSpinningThroughSlot (0);
    EXPECT_FALSE (s.IsSpinning());
    EXPECT_FALSE (s.isTimerRunning());
    EXPECT_EQ (s.GetAngle(), 0.0f) << "stopped upright";
}

TEST_F (SpinnerTest, HidingPausesItAtItsAngle)
{
    auto& s = make (R"(period="1")");
    EXPECT_TRUE (s.IsSpinning());
    EXPECT_FALSE (s.isTimerRunning()) << "not turning before it is visible";
    show();
    EXPECT_TRUE (s.isTimerRunning());
    s.timerCallback();
    const float angle = s.GetAngle();
    s.setVisible (false);
    EXPECT_FALSE (s.isTimerRunning());
    EXPECT_EQ (s.GetAngle(), angle);
    s.setVisible (true);
    EXPECT_TRUE (s.isTimerRunning());
    EXPECT_EQ (s.GetAngle(), angle);
}

TEST_F (SpinnerTest, APeriodIsRequiredAndSpinningIsABoolean)
{
    const auto withoutPeriod = WidgetTesting::RefusalOf ([&]
                                                         { make (R"(spinning="1")"); });
    EXPECT_NE (withoutPeriod.find ("Attribute (period) required not defined"), std::string::npos) << withoutPeriod;
    EXPECT_THROW (make (R"(period="1" spinning="yes")"), CException);
    EXPECT_THROW (make (R"(period="1+")"), CException);
}
