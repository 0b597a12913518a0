#pragma once
// What the envelope editors' tests share: mouse gestures with modifiers, a
// parsed element, and a render of a component into an image.

#include "WidgetFakes.h"

#include "DeclarativeUI/FakeParameterControllers.h"

#include "TestSupport/LogCapture.h"
#include "UiSupport/JuceGui.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace EnvelopeTesting
{
/** An event on target at `at` of a gesture that began at `start`, with the given modifiers. */
inline juce::MouseEvent MouseAt (juce::Component& target, juce::Point<float> at, juce::Point<float> start,
                                 int modifiers = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (modifiers), 1.0f,
                             0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, start, now, 1, at != start);
}

/** A press at from, drag steps to each point, a release at the last one. */
inline void Drag (juce::Component& target, juce::Point<float> from, std::initializer_list<juce::Point<float>> steps,
                  int modifiers = juce::ModifierKeys::leftButtonModifier)
{
    target.mouseDown (MouseAt (target, from, from, modifiers));
    auto last = from;
    for (const auto& step : steps)
    {
        target.mouseDrag (MouseAt (target, step, from, modifiers));
        last = step;
    }
    target.mouseUp (MouseAt (target, last, from, 0));
}

inline const rapidxml::xml_node<char>* NodeOf (const WidgetTesting::Element& element)
{
    return static_cast<const rapidxml::xml_node<char>*> (element.node());
}

/** The component painted alone (with its children) into an ARGB image of its size. */
inline juce::Image Render (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** The edits of the table that open or close a gesture, in order. */
inline std::vector<std::string> Gestures (const WidgetTesting::ParameterTable& table)
{
    std::vector<std::string> gestures;
    for (const auto& edit : table.edits)
        if (edit.rfind ("begin ", 0) == 0 || edit.rfind ("end ", 0) == 0)
            gestures.push_back (edit);
    return gestures;
}

/** The parameter ids written in the table's edits (value writes "id=v" and data writes "id: bytes"). */
inline std::vector<unsigned> WrittenIds (const WidgetTesting::ParameterTable& table)
{
    std::vector<unsigned> ids;
    for (const auto& edit : table.edits)
        if (! edit.empty() && std::isdigit (static_cast<unsigned char> (edit[0])) != 0)
            ids.push_back (static_cast<unsigned> (std::stoul (edit)));
    return ids;
}

/** `count` bound positions with ids from firstId on, except the positions given another text. */
inline std::string MultipleParams (unsigned firstId, int count, const std::map<int, std::string>& replaced = {})
{
    std::string text;
    for (int k = 0; k < count; ++k)
    {
        const auto found = replaced.find (k);
        text += "<multiple_params param=\""
            + (found != replaced.end() ? found->second : std::to_string (firstId + static_cast<unsigned> (k)))
            + "\"/>";
    }
    return text;
}

/** A parameter table behind the builder's generator, with the log captured. */
class EnvelopeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        shared.mParamControllerGenerator = &generator;
    }

    WidgetTesting::ParameterTable table;
    WidgetTesting::Generator generator{table};
    DeclarativeUI::FakeAssignments midi;
    DeclarativeUI::SShared shared;
    TestSupport::LogCapture log;
};

} // namespace EnvelopeTesting
} // namespace JuceQuorvelLib
} // namespace Quorvel
