#pragma once

#include "widgets/containers/TabbedGroupControlled.h"

#include <juce_events/juce_events.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A parameter-bound tabbed group whose page changes slide horizontally: the
    new page pushes the old one out over twelve 50 ms ticks, taking the shorter
    way around the ring of pages (from the right on a tie). */
class SlidingTabbedGroupControlled : public TabbedGroupControlled
    , public juce::Timer
{
public:
    static constexpr int kTickMs = 50;
    static constexpr int kTicks = 12;

    SlidingTabbedGroupControlled (const std::string& name, bool selectOnMouseEntry,
                                  const DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~SlidingTabbedGroupControlled() override;

    /** Ignores index: slides towards the page the parameter selects. The first
        call shows that page at once. */
    void SetActive (int index) override;
    void UpdateViewFromModel (unsigned paramId) override;
    void timerCallback() override;

    int GetFromIndex() const { return mFrom; }
    int GetToIndex() const { return mTo; }
    /** True when the new page enters from the left. */
    bool GetDirection() const { return mDirection; }

private:
    DeclarativeUI::SmartComponent* pageAt (int index) const;

    int mFrom = 0;
    int mTo = 0;
    int mStep = 0;
    bool mDirection = true;
    bool mStarted = false;

    JUCE_DECLARE_NON_COPYABLE (SlidingTabbedGroupControlled)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
