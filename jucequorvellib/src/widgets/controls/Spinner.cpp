/*
 * Turns a text element by a fixed angle at each tick of a 20 ms timer. Create reads the period and
 * the spinning flag, and the constructor converts the period once into the angle per tick. The
 * timer runs only while the flag is set and the component is visible: SetSpinning and
 * visibilityChanged both apply that rule, so either may come first.
 */
#include "widgets/controls/Spinner.h"

#include "CException.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/panels/PanelWidgetVocabulary.h"
#include "xml/xml_tools.h"

#include <cmath>
#include <functional>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string Spinner::sTagNode = Vocabulary::Spinner::sTagNode;
const std::string Spinner::sTagAttribute_Spinning = Vocabulary::Spinner::sTagAttribute_Spinning;
const std::string Spinner::sTagAttribute_Period = Vocabulary::Spinner::sTagAttribute_Period;
const std::string Spinner::sSlot_SetSpinning = Vocabulary::Spinner::sSlot_SetSpinning;

namespace
{
// 2 pi times the ticks per second of the 20 ms timer.
constexpr double kTurnPerSecondAtTicks = 125.66370614359172;
constexpr double kTwoPi = 6.283185307179586;

float angleStep (float period)
{
    // Two seconds per turn give 125.66 / 2000 = 0.0628 radians a tick, so 100 ticks of 20 ms make
    // one turn. The interval is built into the numerator: changing kTimerIntervalMs alone would
    // change the speed.
    const double step = kTurnPerSecondAtTicks / static_cast<double> (period * 1000.0f);
    // A period of 0 (or a non-finite one) cannot be turned at: the glyph stands still.
    return std::isfinite (step) ? static_cast<float> (step) : 0.0f;
}
} // namespace

Spinner* Spinner::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto* style = GetElementStyle (element, shared);
    const ElementAttributes read (element, title, shared, style);
    const bool spinning = read.Bool (sTagAttribute_Spinning, true);
    const auto* period = GetFirstAttribute (sTagAttribute_Period, element, style);
    // This check has to precede the use of period, which is null when neither element nor style
    // gives it.
    check_required_attribute (period, __FILE__, __LINE__, sTagAttribute_Period, "");
    const auto seconds = static_cast<float> (EvaluateExpression (period->value(), shared.mDoubleConstants));
    auto spinner = std::make_unique<Spinner> (title, seconds);
    spinner->SetSpinning (spinning);
    return spinner.release();
}

Spinner::Spinner (const std::string& name, float period)
    : SmartComponent (name)
    , mAngleStep (angleStep (period))
{
    RegisterSlot (sSlot_SetSpinning, std::function<void (int)> ([this] (int value)
                                                                { SetSpinning (value != 0); }));
}

Spinner::~Spinner()
{
    stopTimer();
}

void Spinner::SetSpinning (bool spinning)
{
    mSpinning = spinning;
    if (spinning)
    {
        // While hidden only the flag is kept, and visibilityChanged starts the timer later. A
        // running timer is left alone, since startTimer would restart its countdown.
        if (isVisible() && ! isTimerRunning())
            startTimer (kTimerIntervalMs);
        return;
    }
    stopTimer();
    // Stopping returns the glyph upright, whereas hiding it keeps the angle for when it is shown
    // again.
    SetTextRotation (0.0f);
}

void Spinner::visibilityChanged()
{
    if (mSpinning && isVisible())
        startTimer (kTimerIntervalMs);
    else
        stopTimer();
}

void Spinner::timerCallback()
{
    const float sum = mTextRotation + mAngleStep;
    // Wrapping keeps the angle within one turn, so the float does not lose precision over a long
    // run: 6.25 + 0.0628 becomes about 0.03.
    SetTextRotation (static_cast<float> (std::fmod (static_cast<double> (sum), kTwoPi)));
    repaint();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
