#pragma once

// What the tests of the histogram, the note curve editor and the step
// sequencer share: their slots called by name, and their looks compared with
// the PNG files in graphs/references (TF_UPDATE_REFERENCES=1 rewrites them).

#include "widgets/EnvelopeTestSupport.h"

#include "DeclarativeUI/SignalInfo.h"
#include "DeclarativeUI/Slots.h"
#include "../ReferencePicture.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace GraphEditorsTesting
{
const juce::Colour kPanel (0xff1b1e23);
const juce::Colour kAccent (0xffe89a3c);
const juce::Colour kGrid (0xff5a6470);
const juce::Colour kText (0xffd8dde3);

/** Calls the element's slot of that name with the arguments (as the UI XML's connections would). */
template <class... Args>
void CallSlot (const DeclarativeUI::Slots& element, const std::string& name, Args... args)
{
    DeclarativeUI::SignalInfo info;
    ASSERT_TRUE (element.GetSlot (name, info)) << name;
    boost::any_cast<std::function<void (Args...)>> (info.value) (args...);
}

/** The component with its children painted over the panel colour. */
inline juce::Image RenderOnPanel (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (kPanel);
    component.paintEntireComponent (g, true);
    return image;
}

inline void ExpectLooksLike (juce::Component& component, const std::string& name)
{
    WidgetTesting::ExpectMatchesReference (RenderOnPanel (component), "widgets/graphs/references/" + name, "rendered/graphs-" + name, TestSupport::ImageTolerance{24, 0.005});
}

} // namespace GraphEditorsTesting
} // namespace JuceQuorvelLib
} // namespace Quorvel
