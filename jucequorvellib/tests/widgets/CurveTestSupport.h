#pragma once

// Parameters as the curve and velocity editors see them: the widget fakes'
// table, with discrete values read the way the editor's controllers read them.

#include "widgets/WidgetFakes.h"

#include "UiSupport/JuceGui.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace CurveTesting
{
class DiscreteController : public WidgetTesting::Controller
{
public:
    using Controller::Controller;
    int GetDiscreteValue() const override
    {
        const int n = GetNbDiscreteValue();
        return n < 1 ? 0 : std::min (n - 1, static_cast<int> (GetValue() * static_cast<float> (n)));
    }
};

using DiscreteGenerator = DeclarativeUI::GeneratorOver<DiscreteController, WidgetTesting::ParameterTable>;

/** The ids of a velocity editor: displays 1000..1127, the count 500, pairs from 600. */
constexpr unsigned kFirstDisplayId = 1000;
constexpr unsigned kCountId = 500;
constexpr unsigned kFirstPointId = 600;

inline std::vector<unsigned> VelocityIds (int maxPoints)
{
    std::vector<unsigned> ids;
    for (unsigned k = 0; k < 128; ++k)
        ids.push_back (kFirstDisplayId + k);
    ids.push_back (kCountId);
    for (int i = 0; i < 2 * maxPoints; ++i)
        ids.push_back (kFirstPointId + static_cast<unsigned> (i));
    return ids;
}

/** Sets the count parameter (maxPoints + 1 items) and the points' parameters. */
inline void SetCurveParameters (WidgetTesting::ParameterTable& table, int maxPoints,
                                const std::vector<std::pair<float, float>>& points)
{
    table.items[kCountId] = std::vector<std::string> (static_cast<std::size_t> (maxPoints + 1), "n");
    table.values[kCountId] = static_cast<float> (points.size()) / static_cast<float> (maxPoints);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        table.values[kFirstPointId + 2 * static_cast<unsigned> (i)] = points[i].first;
        table.values[kFirstPointId + 2 * static_cast<unsigned> (i) + 1] = points[i].second;
    }
}

/** A mouse event on target at `at`, of a gesture that began at `start`, with either button. */
inline juce::MouseEvent MouseAt (juce::Component& target, juce::Point<float> at, juce::Point<float> start,
                                 bool rightButton = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys (rightButton ? juce::ModifierKeys::rightButtonModifier
                                                             : juce::ModifierKeys::leftButtonModifier),
                             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, start, now, 1, at != start);
}

/** Presses a handle, drags it by the offsets in turn and releases it. */
inline void DragBy (juce::Component& handle, const std::vector<juce::Point<float>>& offsets)
{
    const juce::Point<float> start (5.0f, 5.0f);
    handle.mouseDown (MouseAt (handle, start, start));
    for (const auto& offset : offsets)
        handle.mouseDrag (MouseAt (handle, start + offset, start));
    handle.mouseUp (MouseAt (handle, start + offsets.back(), start));
}

} // namespace CurveTesting
} // namespace JuceQuorvelLib
} // namespace Quorvel
