#pragma once

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A busy indicator: turns the widget's text (usually one icon glyph) at a
    constant speed, one turn per "period" seconds, while it is spinning and
    visible. Other elements start and stop it through "SetSpinning". */
class Spinner : public DeclarativeUI::SmartComponent
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_Spinning;
    static const std::string sTagAttribute_Period;
    static const std::string sSlot_SetSpinning;
    static constexpr int kTimerIntervalMs = 20;

    /** Throws CException for a missing or unreadable "period" and a "spinning" other than 0 or 1. */
    static Spinner* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** period: seconds per turn. The timer starts only once the spinner is visible. */
    Spinner (const std::string& name, float period);
    ~Spinner() override;

    void SetSpinning (bool spinning);
    bool IsSpinning() const { return mSpinning; }
    /** The text's current rotation, in radians. */
    float GetAngle() const { return mTextRotation; }
    /** The rotation added at every tick, in radians. */
    float GetAngleStep() const { return mAngleStep; }

    void visibilityChanged() override;
    void timerCallback() override;

private:
    bool mSpinning = true;
    float mAngleStep;

    JUCE_DECLARE_NON_COPYABLE (Spinner)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
