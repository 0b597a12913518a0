#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A row of up to eleven bars showing one parameter's normalised value (the
    UI XML chooses the parameter). "bg-color" is its background, "fg-color"
    the colour of its bars. */
class CpuMeter : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;

    CpuMeter (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator,
              unsigned paramId);

    /** Replaces the whole base look: background, then the bars. */
    void cpaint (juce::Graphics& g) const override;
    /** Takes the level (0 to 10) from the parameter; repaints when it changed. */
    void UpdateViewFromModel (unsigned paramIndex) override;

    std::int32_t GetLevel() const { return mLevel; }

private:
    std::int32_t mLevel = 0;

    JUCE_DECLARE_NON_COPYABLE (CpuMeter)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
