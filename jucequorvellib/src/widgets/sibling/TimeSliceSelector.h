#pragma once

#include "widgets/controls/Slider.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace Harmonelle
{
/** A draggable-text slider over the time-slice index that only lands on
    slices in use: a value the user sets moves down to the nearest used slice
    (slice 0 when none lies at or below it). Values that arrive from the
    parameter model are shown as they are. Message thread only. */
class TimeSliceSelector : public JuceQuorvelLib::Slider
{
public:
    static const std::string sTagNode;
    static constexpr int kSliceCount = 51;

    /** Throws CException for a binding of fewer than two parameters. */
    static TimeSliceSelector* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                      const JuceQuorvelLib::DeclarativeUI::SShared& shared);

    /** paramIds: the slice index, then the 51 slice-used flags. */
    TimeSliceSelector (const std::string& title, const SSliderAttribute& attributes,
                       const JuceQuorvelLib::DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<unsigned>& paramIds);

    void SetValue (const float& value) override;
    /** The slice a value set by the user lands on. */
    int SnappedSlice (float value) const;

private:
    std::vector<unsigned> mParamIds;

    JUCE_DECLARE_NON_COPYABLE (TimeSliceSelector)
};

} // namespace Harmonelle
} // namespace Quorvel
