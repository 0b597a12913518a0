/*
 * Stands in for the plug-in while a widget is tested, and plays the mouse. Controller reads a
 * parameter's range, item count, reset value and texts from a shared Parameters table, and puts
 * each gesture and write back into its event list. A test fills the table, drives the widget with
 * drag or mouseAt, then checks writes() or balanced(). Element parses the description a widget is
 * built from and has to outlive any use of its nodes.
 */
#pragma once

#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/SShared.h"
#include "MidiAssignments/IMidiAssignmentLookup.h"
#include "UiSupport/JuceGui.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace SliderTests
{
/** The plug-in side of the slider tests: values, and every gesture and write
    in order as "begin <id>", "<id>=<value>", "end <id>". */
struct Parameters
{
    std::map<unsigned, float> values;
    std::map<unsigned, float> resets;
    std::map<unsigned, int> items;
    std::map<unsigned, std::vector<std::string>> texts;
    float min = 0.0f, max = 1.0f;
    std::vector<std::string> events;

    // Picks the entries holding '=', which gesture entries lack, so order is kept and begin/end
    // drop out.
    std::vector<std::string> writes() const
    {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.find ('=') != std::string::npos)
                out.push_back (e);
        return out;
    }
    /** Whether every begin has its end, in order, with writes only inside. */
    bool balanced() const
    {
        // Depth of open gestures, held to 0 or 1. Ids are not compared, so "begin 1", "begin 2"
        // fails as nesting. An empty list counts as balanced.
        int open = 0;
        for (const auto& e : events)
        {
            // rfind with position 0 is a starts-with test; a write starts with its id and falls
            // through to the last branch.
            if (e.rfind ("begin", 0) == 0)
                ++open;
            else if (e.rfind ("end", 0) == 0)
                --open;
            else if (open <= 0)
                return false;
            if (open < 0 || open > 1)
                return false;
        }
        return open == 0;
    }
};

class Controller : public DeclarativeUI::FakeControllerOver<Parameters>
{
public:
    using FakeControllerOver::FakeControllerOver;
    bool IsDiscrete() const override { return mTable.items.count (GetParamId()) != 0; }
    // at() throws for an id without an entry, hence the IsDiscrete test first.
    int GetNbDiscreteValue() const override { return IsDiscrete() ? mTable.items.at (GetParamId()) : 0; }
    float GetResetValue() const override { return mTable.resets.count (GetParamId()) ? mTable.resets.at (GetParamId()) : 0.0f; }
    std::vector<std::string> GetTextArray() const override
    {
        return mTable.texts.count (GetParamId()) ? mTable.texts.at (GetParamId()) : std::vector<std::string>();
    }
    MappingTools::Mapping GetMapping() const override { return MappingTools::Mapping (mTable.min, mTable.max, "linear", -1); }
    bool StartEditing() override { return recordEdit (mTable.events, "begin"); }
    bool StopEditing() override { return recordEdit (mTable.events, "end"); }
    using FakeControllerOver::NotifyController;
    // Stores the value before answering the view, so a view that reads the table back finds the
    // new one. Id 200 and 0.5 log "200=0.50000".
    void NotifyController (float value, bool respond) override
    {
        mTable.values[GetParamId()] = value;
        char text[48];
        std::snprintf (text, sizeof (text), "%u=%.5f", GetParamId(), static_cast<double> (value));
        mTable.events.emplace_back (text);
        answerView (respond);
    }
};

using Generator = DeclarativeUI::GeneratorOver<Controller, Parameters>;

using DeclarativeUI::NoAssignments;

/** An element parsed from text, kept alive with its buffer. */
struct Element
{
    // rapidxml parses in place: it needs a writable, zero-terminated buffer, and its nodes point
    // into it.
    explicit Element (const std::string& xml)
        : text (xml.begin(), xml.end())
    {
        text.push_back ('\0');
        document.parse<0> (text.data());
    }
    const rapidxml::xml_node<char>* node() const { return document.first_node(); }

    // Declared before document, so it is built first and destroyed last.
    std::vector<char> text;
    rapidxml::xml_document<char> document;
};

// Bits, to be combined with |.
enum Mods
{
    kNone = 0,
    kCtrl = 1,
    kShift = 2,
    kRight = 4
};

// kRight replaces the left button rather than joining it; without a button just the keys remain,
// as on release.
inline juce::ModifierKeys modifiers (int mods, bool button)
{
    int flags = 0;
    if (button)
        flags |= (mods & kRight) ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    if (mods & kCtrl)
        flags |= juce::ModifierKeys::ctrlModifier;
    if (mods & kShift)
        flags |= juce::ModifierKeys::shiftModifier;
    return juce::ModifierKeys (flags);
}

inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> start, juce::Point<float> at, int mods,
                                 bool button = true, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, modifiers (mods, button), 1.0f,
                             0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, start, now, clicks, at != start);
}

/** Press at from, drag by (dx, dy) in four moves, release. */
template <class Widget>
void drag (Widget& w, juce::Point<float> from, float dx, float dy, int mods = kNone)
{
    const auto to = from.translated (dx, dy);
    w.mouseDown (mouseAt (w, from, from, mods));
    // Quarter steps: dx = 40 visits 10, 20, 30 and 40 from the start, so the last move is already
    // at the release point.
    for (int step = 1; step <= 4; ++step)
        w.mouseDrag (mouseAt (w, from, from + (to - from) * (static_cast<float> (step) / 4.0f), mods));
    w.mouseUp (mouseAt (w, from, to, mods, false));
}

} // namespace SliderTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
