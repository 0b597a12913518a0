/*
 * Builds a slider whose incoming values are moved down to a slice that is in use. Create lays the
 * parameter ids out as the index first and the flags after it, and SnappedSlice relies on that
 * layout when it reads the flag of slice s at position s + 1. SetValue turns the slice it gets
 * back into a normalised value and hands that to the base slider.
 */
#include "widgets/sibling/TimeSliceSelector.h"

#include "CException.h"
#include "DeclarativeUI/ISliderState.h"
#include "DeclarativeUI/ParametersAttributes.h"

#include <algorithm>

namespace Quorvel
{
namespace Harmonelle
{
using namespace JuceQuorvelLib::DeclarativeUI;

const std::string TimeSliceSelector::sTagNode = "timesliceselector";

TimeSliceSelector* TimeSliceSelector::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                              const SShared& shared)
{
    const auto parameter = JuceQuorvelLib::GetParameterAttribute (node, title, shared);
    auto attributes = GetSliderAttribute (node, shared);
    // Whatever the element says, the selector reads as a number one drags.
    attributes.style = ISliderState::kDraggableText;
    if (parameter.ids.size() < 2)
        throw CException ("[TimeSliceSelector] " + title + " needs the slice index and the first slice-used parameter",
                          __FILE__, __LINE__);
    // Only the first flag id comes from the binding. The others are taken to follow it without
    // gaps, so slice s has id ids[1] + s.
    std::vector<unsigned> ids{parameter.ids[0]};
    for (unsigned s = 0; s < kSliceCount; ++s)
        ids.push_back (parameter.ids[1] + s);
    auto selector = std::make_unique<TimeSliceSelector> (title, attributes, shared.mParamControllerGenerator, ids);
    // The caller takes over ownership of the raw pointer.
    return selector.release();
}

TimeSliceSelector::TimeSliceSelector (const std::string& title, const SSliderAttribute& attributes,
                                      const IParameterControllerGenerator* generator,
                                      const std::vector<unsigned>& paramIds)
    : Slider (title, attributes, generator, paramIds)
    , mParamIds (paramIds)
{
}

// With n = 51, a value of 0.5 gives 25.5, so slice 25. If flags 25 and 24 are off and 23 is on,
// the answer is 23.
int TimeSliceSelector::SnappedSlice (float value) const
{
    const int n = GetParameterController (mParamIds[0])->GetNbDiscreteValue();
    // There are 51 slice flags: an index parameter with more values must not
    // read flags that are not ours.
    const int d = n < 1 ? 0 : std::min ({static_cast<int> (value * static_cast<float> (n)), n - 1, kSliceCount - 1});
    // k is a position in mParamIds, one above the slice. The loop stops at 1 without reading that
    // flag, so slice 0 is the answer even when it is unused.
    int k = std::max (d, 0) + 1;
    for (; k > 1; --k)
        if (GetParameterController (mParamIds[static_cast<std::size_t> (k)])->GetDiscreteValue() == 1)
            break;
    return k - 1;
}

void TimeSliceSelector::SetValue (const float& value)
{
    const int n = GetParameterController (mParamIds[0])->GetNbDiscreteValue();
    const int slice = SnappedSlice (value);
    // Slice 23 of 51 becomes 23 / 50 = 0.46. A single-valued index would divide by zero, hence the
    // 0.
    const float snapped = n <= 1 ? 0.0f : static_cast<float> (slice) / static_cast<float> (n - 1);
    Slider::SetValue (snapped);
}

} // namespace Harmonelle
} // namespace Quorvel
