// The curve and velocity editors as they look, compared with the PNG files in
// curves_references/ (TF_UPDATE_REFERENCES=1 rewrites them).
#include "widgets/CurveTestSupport.h"

#include "widgets/graphs/BrowsableVelocityEditor.h"
#include "widgets/controls/Button.h"
#include "widgets/graphs/CurveEditor.h"
#include "widgets/graphs/CurveSmallView.h"
#include "widgets/graphs/VelocityCurveEditor.h"
#include "widgets/graphs/VelocityCurvePopup.h"

#include "ReferencePicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CurveTesting;

const juce::Colour kPanel (0xff1b1e23);
const juce::Colour kAccent (0xffe89a3c);

// Paints the component and its children into an image without a window. The panel colour goes
// underneath, so translucent parts blend with a known background.
void expectLooksLike (juce::Component& component, const std::string& name)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    {
        // The inner block ends the Graphics before the image is compared, so that drawing has
        // finished by then.
        juce::Graphics g (image);
        g.fillAll (kPanel);
        component.paintEntireComponent (g, true);
    }
    WidgetTesting::ExpectMatchesReference (image, "widgets/curves_references/" + name, "curves-" + name, TestSupport::ImageTolerance{24, 0.005});
}

// The data block holds raw floats, so its size in bytes fixes the number of points.
void setCurve (WidgetTesting::ParameterTable& table, unsigned id, const std::vector<float>& values)
{
    table.data[id].assign (reinterpret_cast<const char*> (values.data()), values.size() * sizeof (float));
}

// Tests set up the table first, then build a widget, give it its bounds and load it, so the
// picture depends on fixed parameters and sizes.
class CurveLooksTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::EnsureJuceGui(); }

    WidgetTesting::ParameterTable table;
    DiscreteGenerator generator{table};
};

TEST_F (CurveLooksTest, AVelocityCurveWithTwoNoteMarks)
{
    // The maximum of 6 must match VelocityIds and the editor. Four points are stored as 4 / 6 over
    // 7 items, and 0.667 * 7 = 4.67 is cut to 4 when read back.
    SetCurveParameters (table, 6, {{0.0f, 0.0f}, {0.3f, 0.6f}, {0.7f, 0.8f}, {1.0f, 1.0f}});
    VelocityCurveEditor editor ("Velocity", &generator, VelocityIds (6), false, true, true, 4);
    editor.setBounds (0, 0, 320, 200);
    editor.SetForegroundColour (kAccent);
    editor.UpdateAfterChildrenLoading();
    for (const auto& [slot, velocity] : {std::pair<unsigned, float>{60, 0.5f}, {64, 0.85f}})
    {
        table.values[kFirstDisplayId + slot] = velocity;
        editor.UpdateViewFromModel (kFirstDisplayId + slot);
    }
    // Called directly, so the picture does not depend on when a real timer would fire.
    editor.timerCallback();
    expectLooksLike (editor, "velocity-curve");
}

TEST_F (CurveLooksTest, AProfileMenuWithTheCurrentAndAUserProfile)
{
    juce::Component column;
    // Three rows of 40 pixels; the height has to agree with itemHeight and with the bounds given
    // to the items below.
    column.setSize (220, 3 * 40);
    VelocityCurvePopup popup ("/nowhere");
    VelocityCurvePopup::SItemInfo info;
    info.font = juce::Font (15.0f);
    info.hoverColour = juce::Colour (0xff2e333b);
    info.textColour = juce::Colour (0xffb8c0cc);
    info.currentTextColour = kAccent;
    info.itemHeight = 40;
    popup.SetInfo (info);
    popup.AddItem (1, "Soft", false, true);
    popup.AddItem (2, "Hard", false, false);
    popup.AddItem (3, "Mine", true, false);
    for (std::size_t i = 0; i < popup.GetItemCount(); ++i)
    {
        auto* item = popup.GetItem (i);
        column.addAndMakeVisible (item);
        item->setBounds (0, static_cast<int> (i) * 40, 220, 40);
    }
    expectLooksLike (column, "profile-menu");
    // The column only borrows the items, as addAndMakeVisible takes no ownership, so they are
    // taken out again before the popup and the column are destroyed.
    for (std::size_t i = 0; i < popup.GetItemCount(); ++i)
        column.removeChildComponent (popup.GetItem (i));
}

TEST_F (CurveLooksTest, AQuantisedCurveViewWithItsTrackingHighlight)
{
    std::vector<float> sine;
    // One period over 48 points: the peak of 0.8 is at point 12, and the return to 0 would fall on
    // point 48, just past the end.
    for (int i = 0; i < 48; ++i)
        sine.push_back (0.8f * std::sin (static_cast<float> (i) * 6.2831855f / 48.0f));
    setCurve (table, 900, sine);
    table.items[901] = std::vector<std::string> (8, "q");
    // 12 steps over 48 points hold four points each.
    table.values[901] = 2.0f / 8.0f; // 12 steps
    table.values[902] = 0.0f;
    CurveSmallView view ("View", {900, 901, 902}, {"Curve", "Quantization", "Tracking"}, kAccent, &generator);
    view.setBounds (0, 0, 240, 100);
    view.UpdateAfterChildrenLoading();
    // The offset of 100 means moving right, so the positions are -0.8, -0.4 and 0. The ten updates
    // at each let the points passed earlier age, which gives the highlight its trail.
    for (const float position : {100.0f - 0.8f, 100.0f - 0.4f, 100.0f})
    {
        table.values[902] = position;
        for (int update = 0; update < 10; ++update)
            view.UpdateViewFromModel (902);
    }
    expectLooksLike (view, "curve-small-view");
}

TEST_F (CurveLooksTest, ACurveEditorPreviewingALineOverItsPlayHeads)
{
    std::vector<float> ramp;
    for (int i = 0; i < 48; ++i)
        ramp.push_back (-0.6f + 1.2f * static_cast<float> (i) / 47.0f);
    setCurve (table, 900, ramp);
    // The block has 32 groups of four floats. The first two get 30, 28, 26, 24 and 12, 10, 8, 6;
    // the others stay at 0.
    std::vector<float> remanence (32 * 4, 0.0f);
    for (int k = 0; k < 4; ++k)
    {
        remanence[static_cast<std::size_t> (k)] = static_cast<float> (30 - 2 * k);
        remanence[static_cast<std::size_t> (4 + k)] = static_cast<float> (12 - 2 * k);
    }
    setCurve (table, 903, remanence);
    CurveEditor::SCurveEditorAttribute attributes;
    attributes.colour = kAccent;
    attributes.glowSize = 0.3f;
    CurveEditor editor ("Draw", {900, 903}, {"Curve", "Remanence"}, attributes, &generator);
    editor.setBounds (0, 0, 320, 160);
    editor.UpdateAfterChildrenLoading();
    editor.SetActive (CurveEditor::kLine);
    // These are pixels of a 320 x 160 editor, where a point is 6.67 wide: the press falls on point
    // 12 at height 0.5, and the drag ends on point 39 at -0.625.
    const juce::Point<float> start (80.0f, 40.0f);
    editor.mouseDown (MouseAt (editor, start, start));
    // No mouseUp follows, because the release would commit the line and end the preview that the
    // picture is meant to show.
    editor.mouseDrag (MouseAt (editor, {260.0f, 130.0f}, start));
    expectLooksLike (editor, "curve-editor");
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
