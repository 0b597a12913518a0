// The joystick: which frame of the grid shows for a pair of values (straight
// and rotated), how a drag moves both parameters, what a double click resets
// to, what MIDI learn stops, and how the element is read.

#include "PanelWidgetTestSupport.h"

#include "widgets/panels/Joystick.h"

#include "CException.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;
using WidgetTesting::Element;

namespace
{
// The ids serve twice: as the param attributes in the default XML of make() and as indices into
// the fake parameters, so both places have to change together.
constexpr unsigned kX = 40; // reset value 0.4
constexpr unsigned kY = 60; // reset value 0.6

// Fixture that builds joysticks from XML and lets a test set or read the two parameters directly.
// The joysticks are locals of the test bodies, so the fixture members handed to them are still
// alive when they are destroyed.
class JoystickTest : public PanelWidgetTest
{
protected:
    // The order of the multiple_params children decides the axes: the first one is X and the
    // second is Y. Passing another params string is how the last test builds a joystick with too
    // few axes.
    std::unique_ptr<Joystick> make (const std::string& attributes, const std::string& params = "<multiple_params param=\"40\"/><multiple_params param=\"60\"/>")
    {
        Element element ("<joystick w=\"100\" h=\"100\" " + attributes + ">" + params + "</joystick>");
        std::unique_ptr<Joystick> joystick (Joystick::Create (element.node(), "Stick", midi, shared));
        // The fixed size of 100 x 100 makes (50, 50) the centre, which the drags and double clicks
        // below use as their press point.
        joystick->setSize (100, 100);
        return joystick;
    }

    // Writes both values straight into the fake parameters, so the joystick has to be told to read
    // them again before its frame is asked for. Without the UpdateViewFromModel call the returned
    // frame would belong to the previous pair.
    int frameAt (Joystick& joystick, float x, float y)
    {
        parameters[kX] = x;
        parameters[kY] = y;
        joystick.UpdateViewFromModel (0);
        return joystick.GetCurrentFrame();
    }

    DeclarativeUI::FakeAssignments midi;
};

// Keeps the left button flag next to Ctrl, so the event still counts as a left press. It serves
// the fine drag and the double click that leaves the values alone.
juce::ModifierKeys withCtrl()
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
}
} // namespace

TEST_F (JoystickTest, PicksTheFrameOfTheGridCell)
{
    struct Case
    {
        float x, y;
        int straight, rotated;
    };
    // 25 frames form a 5 x 5 grid numbered from 1, row by row from the top, with y = 1 in the top
    // row. So (0, 0) is the first cell of the last row, 4 * 5 + 1 = 21, and (0.5, 0.5) is 2 * 5 +
    // 2 + 1 = 13. Rotated, the corners of the value square land on the middles of the grid's
    // edges: (0, 0) gives 11 on the left, (1, 0) gives 3 at the top, and the centre stays at 13.
    const Case cases[] = {
        {0.0f, 0.0f, 21, 11},
        {1.0f, 0.0f, 25, 3},
        {0.0f, 1.0f, 1, 23},
        {1.0f, 1.0f, 5, 15},
        {0.5f, 0.5f, 13, 13},
    };
    auto straight = make ("image-nb=\"25\"");
    auto rotated = make ("image-nb=\"25\" rotate=\"1\"");
    for (const auto& c : cases)
    {
        EXPECT_EQ (frameAt (*straight, c.x, c.y), c.straight) << c.x << ", " << c.y;
        EXPECT_EQ (frameAt (*rotated, c.x, c.y), c.rotated) << c.x << ", " << c.y << " rotated";
    }
}

TEST_F (JoystickTest, ADragMovesBothParametersFromTheirValuesAtThePress)
{
    struct Case
    {
        const char* what;
        juce::Point<float> to;
        juce::ModifierKeys mods;
        float x, y;
    };
    // A plain drag of 125 px adds 0.5, so 250 px cover the full range: 0.25 + 0.5 = 0.75. With
    // Ctrl the same path adds a sixteenth of that, 0.5 / 16 = 0.03125, which gives 0.28125. Up is
    // positive, so going from y = 50 to y = -75 raises Y. The last row moves 950 px left and 850
    // px down and must stop at 0 on both axes.
    const Case cases[] = {
        {"125 px right", {175.0f, 50.0f}, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.75f, 0.25f},
        {"125 px right, fine", {175.0f, 50.0f}, withCtrl(), 0.28125f, 0.25f},
        {"125 px up", {50.0f, -75.0f}, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.25f, 0.75f},
        {"far past both ends", {-900.0f, 900.0f}, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f},
    };
    auto joystick = make ("image-nb=\"25\"");
    for (const auto& c : cases)
    {
        // One joystick serves all rows, and a drag counts from the values found at the press, so
        // both must be put back to 0.25 or a row would start where the last one ended.
        parameters[kX] = 0.25f;
        parameters[kY] = 0.25f;
        parameters.journal.clear();
        DragThrough (*joystick, {50.0f, 50.0f}, {c.to}, c.mods);
        EXPECT_FLOAT_EQ (parameters[kX], c.x) << c.what;
        EXPECT_FLOAT_EQ (parameters[kY], c.y) << c.what;
        // Both gestures open before the selection and close in the same order, even in rows where
        // one axis stays put. A drag without Shift selects the X parameter.
        EXPECT_EQ (parameters.journal, (std::vector<std::string>{"begin 40", "begin 60", "select 40", "end 40", "end 60"}))
            << c.what;
    }
}

TEST_F (JoystickTest, ADoubleClickSetsBothAxesToHalfTheirResetValues)
{
    auto joystick = make ("image-nb=\"25\"");
    parameters[kX] = 0.9f;
    parameters[kY] = 0.1f;
    parameters.model.writes.clear();
    // The reset values are 0.4 and 0.6, so the halves expected below are 0.2 and 0.3.
    joystick->mouseDoubleClick (MouseAt (*joystick, 50.0f, 50.0f));
    EXPECT_FLOAT_EQ (parameters[kX], 0.2f);
    EXPECT_FLOAT_EQ (parameters[kY], 0.3f);
    EXPECT_EQ (parameters.model.writes, (std::vector<std::string>{"40=0.20", "60=0.30"})) << "X first";

    // With Ctrl the values are sent again as they are.
    parameters[kX] = 0.9f;
    // Y still holds the 0.3 left by the first double click, which is why 0.30 is expected for it
    // next to the 0.90 just set for X.
    parameters.model.writes.clear();
    joystick->mouseDoubleClick (MouseAt (*joystick, {50.0f, 50.0f}, {50.0f, 50.0f}, withCtrl(), 2));
    EXPECT_EQ (parameters.model.writes, (std::vector<std::string>{"40=0.90", "60=0.30"}));
}

TEST_F (JoystickTest, WhileLearningAPressOnlySelectsAndADragChangesNothing)
{
    auto joystick = make ("image-nb=\"25\"");
    // Learning is switched on for the X assignable alone, yet the expectations below require Y to
    // stay still as well.
    joystick->GetMidiAssignablePtr (kX)->SetMidiAssignOn (true);
    parameters[kX] = 0.25f;
    parameters[kY] = 0.25f;
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    // The path goes 125 px right and 125 px up, which would take both values from 0.25 to 0.75 if
    // learning did not block it. Shift makes the press select Y, hence "select 60" in the journal.
    DragThrough (*joystick, {50.0f, 50.0f}, {{175.0f, -75.0f}}, shift);
    EXPECT_FLOAT_EQ (parameters[kX], 0.25f);
    EXPECT_FLOAT_EQ (parameters[kY], 0.25f);
    EXPECT_EQ (parameters.journal, (std::vector<std::string>{"begin 40", "begin 60", "select 60", "end 40", "end 60"}));
    joystick->mouseDoubleClick (MouseAt (*joystick, 50.0f, 50.0f));
    EXPECT_FLOAT_EQ (parameters[kX], 0.25f);
}

TEST_F (JoystickTest, ShowsEachAxisThroughItsMapping)
{
    auto joystick = make ("image-nb=\"4\" mapping-min=\"-50\" mapping-max=\"50\" mapping-precision=\"1\"");
    parameters[kX] = 0.75f;
    parameters[kY] = 0.1f;
    // The mapping is linear from -50 to 50: -50 + 0.75 * 100 = 25.0 and -50 + 0.1 * 100 = -40.0,
    // each with the one decimal that mapping-precision asks for. Index 7 names no axis and gives
    // "0.0", not the lower end of the range.
    EXPECT_EQ (joystick->GetMappedValue (0), "25.0");
    EXPECT_EQ (joystick->GetMappedValue (1), "-40.0");
    EXPECT_EQ (joystick->GetMappedValue (7), "0.0");
    // Without a mapping of its own it shows its parameters' (0 to 1, automatic precision).
    auto plain = make ("image-nb=\"4\"");
    EXPECT_EQ (plain->GetMappedValue (0), "0.750");
}

TEST_F (JoystickTest, ReadsTheFrameCountFromTheImageNameOrFromImageNb)
{
    struct Case
    {
        std::string attributes;
        int frames;
    };
    // A number after the last underscore of the image name is the frame count, with or without a
    // file extension. A name without such a number, or no image at all, leaves the count to
    // image-nb.
    const Case cases[] = {
        {"image=\"sticks/joy_16.png\"", 16},
        {"image=\"sticks/joy_25\"", 25},
        {"image=\"sticks/joy.png\" image-nb=\"9\"", 9},
        {"image-nb=\"36\"", 36},
    };
    for (const auto& c : cases)
    {
        // Just the attributes are read here and no joystick is built, so the element needs no
        // parameter children and the images need not exist.
        Element element ("<joystick " + c.attributes + "/>");
        const auto* node = static_cast<const rapidxml::xml_node<char>*> (element.node());
        EXPECT_EQ (Joystick::GetJoystickAttribute (node, shared).frameCount, c.frames) << c.attributes;
    }
}

TEST_F (JoystickTest, RefusesAnElementItCannotUse)
{
    struct Case
    {
        std::string attributes;
        std::string message;
    };
    // The first row has no count in its image name and no image-nb to fall back on. The last one
    // does give a count, 4, so it gets past the attributes and fails on the image that can't be
    // found.
    WidgetTesting::ExpectRefused (
        [this] (const std::string& attributes)
        { make (attributes); },
        std::vector<Case>{
            {"image=\"sticks/joy.png\"", "Attribute (image-nb) required not defined"},
            {"image-nb=\"4\" mapping=\"linear\" mapping-max=\"3\"", "joystick: Attribute (mapping-min) required not defined"},
            {"image-nb=\"4\" rotate=\"yes\"", "joystick: Invalid argument for attribute rotate in node joystick: required 0 or 1"},
            {"image=\"nowhere/joy_4.png\"", "Can't find image nowhere/joy_4.png for joystick Stick"},
        });
    // One axis only: refused at construction rather than reading past the list.
    EXPECT_THROW (make ("image-nb=\"4\"", "<multiple_params param=\"40\"/>"), CException);
}
