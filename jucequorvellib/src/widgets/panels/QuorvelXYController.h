#pragma once

#include "widgets/panels/QuorvelDot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A free XY pad: a filled rectangle owning any number of dots, each dragged
    inside it so that at least 5 pixels of the dot stay on the pad. */
class QuorvelXYController : public juce::Component
{
public:
    static constexpr int kKeptOnPad = 5;

    QuorvelXYController();
    ~QuorvelXYController() override;

    void paint (juce::Graphics& g) override;
    /** Takes ownership of dot and centres it on (x, y). */
    virtual void AddDot (QuorvelDot* dot, int x, int y);

    std::size_t GetDotCount() const { return mDots.size(); }

private:
    std::vector<std::unique_ptr<QuorvelDot>> mDots;
    juce::ComponentBoundsConstrainer mConstrainer;

    JUCE_DECLARE_NON_COPYABLE (QuorvelXYController)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
