#pragma once

// What the tests of the instrument panel widgets share: parameters whose
// controllers write down every gesture, and mouse events with any modifiers.

#include "WidgetFakes.h"
#include "WidgetTestSupport.h"

#include "DeclarativeUI/SShared.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace PanelWidgetTests
{
/** Controllers over one fake model (default of parameter id is id / 100) that
    record "begin <id>", "end <id>" and selections in journal; writes land in
    model.writes as "<id>=<value>". */
class RecordingParameters : public DeclarativeUI::IParameterControllerGenerator
{
public:
    IParameterController* CreateParameterController (unsigned id, DeclarativeUI::SmartComponent*,
                                                     DeclarativeUI::IViewControlled*) const override
    {
        return new WidgetTests::RecordingController (id, model, journal, data, assignMode);
    }

    float& operator[] (unsigned id) { return model.values[id]; }

    mutable DeclarativeUI::FakeParameterModel model;
    mutable std::vector<std::string> journal;
    mutable std::map<unsigned, std::vector<std::uint8_t>> data;
    mutable bool assignMode = false;
};

/** A widget test over recording parameters, whose elements name parameters by
    their plain numbers. */
class PanelWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        shared.mParamControllerGenerator = &parameters;
        shared.mConvertParamStringToId = [] (const std::string&, const std::string& text, bool&)
        { return static_cast<unsigned> (std::stoul (text)); };
    }

    RecordingParameters parameters;
    DeclarativeUI::SShared shared;
};

/** A mouse event on target at `at`, of a gesture that began at `start`, with these modifiers. */
inline juce::MouseEvent MouseAt (juce::Component& target, juce::Point<float> at, juce::Point<float> start,
                                 juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, start, now, clicks, at != start);
}

inline juce::MouseEvent MouseAt (juce::Component& target, float x, float y)
{
    return MouseAt (target, {x, y}, {x, y});
}

/** Press at start, drag to each point in turn, release at the last. */
inline void DragThrough (juce::Component& target, juce::Point<float> start, const std::vector<juce::Point<float>>& points,
                         juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    target.mouseDown (MouseAt (target, start, start, mods));
    for (const auto& point : points)
        target.mouseDrag (MouseAt (target, point, start, mods));
    const auto end = points.empty() ? start : points.back();
    target.mouseUp (MouseAt (target, end, start, juce::ModifierKeys()));
}

/** Paints the component (and its children) into a fresh image over a plain grey. */
inline juce::Image Render (juce::Component& component, juce::Colour background = juce::Colour (0xFFE8E8E8))
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, true);
    return image;
}

} // namespace PanelWidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
