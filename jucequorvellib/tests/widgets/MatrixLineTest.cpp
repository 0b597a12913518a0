// The matrix line and its highlight: which cells exist for a mask, which cell
// a click flips, the saved state text, and where the highlight's columns lie.

#include "PanelWidgetTestSupport.h"

#include "widgets/panels/MatrixHighlight.h"
#include "widgets/panels/MatrixLine.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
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
// Must match the param="9" that make() writes into the element: the tests set and read the bound
// parameter through this constant.
constexpr unsigned kParam = 9;

class MatrixLineTest : public PanelWidgetTest
{
protected:
    // Each case varies only the attributes. The default 100 by 20 is what the x positions in these
    // tests are worked out for, so a change of size moves the cells under them.
    std::unique_ptr<MatrixLine> make (const std::string& attributes, int width = 100, int height = 20)
    {
        Element element ("<matrixline param=\"9\" " + attributes + "/>");
        // A throw from creating or loading the line leaves make() with nothing leaked, which the
        // EXPECT_THROW checks below build on.
        std::unique_ptr<MatrixLine> line (MatrixLine::Create (element.node(), "Row", midi, shared));
        line->setSize (width, height);
        line->UpdateAfterChildrenLoading();
        return line;
    }

    // Press and release at one point, so no drag comes in between. The y of 10 is the middle of
    // the default height.
    void clickAt (MatrixLine& line, float x)
    {
        line.mouseDown (MouseAt (line, x, 10.0f));
        line.mouseUp (MouseAt (line, x, 10.0f));
    }

    DeclarativeUI::FakeAssignments midi;
    TestSupport::LogCapture log;
};
} // namespace

// A click flips one bit of the parameter, and only when the mask has that bit. Value 5 is binary
// 101: flipping bit 1 gives 7, flipping bit 0 gives 4. With mask 5, bits 1 and 3 have no cell, so
// clicks there send nothing.
TEST_F (MatrixLineTest, AClickFlipsTheBitOfAnExistingCellOnly)
{
    struct Case
    {
        const char* what;
        std::string attributes;
        float value;
        float x;
        float sent; // -1: nothing sent
    };
    // A leading 0 makes the mask octal, so "010" is 8, which is bit 3 and column 3. With two
    // columns 0xFF keeps bits 0 and 1, so a click at the right end sends 2.
    const Case cases[] = {
        {"cell 1 of value 5, mask 7", "nb-column=\"4\" mask=\"0x7\"", 5.0f, 30.0f, 7.0f},
        {"cell 0 of value 5, mask 7", "nb-column=\"4\" mask=\"0x7\"", 5.0f, 2.0f, 4.0f},
        {"cell 1 does not exist with mask 5", "nb-column=\"4\" mask=\"0x5\"", 0.0f, 30.0f, -1.0f},
        {"cell 3 does not exist with mask 5", "nb-column=\"4\" mask=\"0x5\"", 0.0f, 82.0f, -1.0f},
        {"cell 2 exists with mask 5", "nb-column=\"4\" mask=\"0x5\"", 0.0f, 55.0f, 4.0f},
        {"a quarter cell to the left still hits column 0", "nb-column=\"5\" mask=\"3\"", 0.0f, 14.0f, 1.0f},
        {"from there on column 1", "nb-column=\"5\" mask=\"3\"", 0.0f, 15.0f, 2.0f},
        {"octal mask", "nb-column=\"5\" mask=\"010\"", 0.0f, 60.0f, 8.0f},
        {"a mask is cut to the columns", "nb-column=\"2\" mask=\"0xFF\"", 0.0f, 99.0f, 2.0f},
        {"25 columns leave no cell", "nb-column=\"25\" mask=\"0xFFFFFF\"", 0.0f, 1.0f, -1.0f},
        {"one column is a cell at the left edge", "nb-column=\"1\" mask=\"1\"", 0.0f, 50.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        parameters[kParam] = c.value;
        // Cleared before the line is made, not after, so a write during creation would also fail
        // the cases that expect nothing to be sent.
        parameters.model.writes.clear();
        auto line = make (c.attributes);
        clickAt (*line, c.x);
        if (c.sent < 0.0f)
            EXPECT_TRUE (parameters.model.writes.empty()) << c.what;
        else
            EXPECT_FLOAT_EQ (parameters[kParam], c.sent) << c.what;
    }
}

TEST_F (MatrixLineTest, AnUnreadableMaskIsAWarningAndNoCell)
{
    // Unreadable mask text is tolerated: the mask becomes 0 and the log names the text. The two
    // attributes after it are refused with an exception instead.
    auto line = make ("nb-column=\"4\" mask=\"lots\"");
    EXPECT_EQ (line->GetMask(), 0);
    EXPECT_TRUE (log.Contains ("unknown mask :lots"));
    EXPECT_THROW (make ("mouse-to-parent=\"2\""), CException);
    EXPECT_THROW (make ("img-on=\"missing/on.png\""), CException);
}

TEST_F (MatrixLineTest, TheStateTextHoldsTheValueAndRestoresIt)
{
    parameters[kParam] = 6.0f;
    auto line = make ("nb-column=\"4\" mask=\"0xF\"");
    const auto state = line->GetStateProperties();
    EXPECT_EQ (state.at (MatrixLine::sStateKey), "6");

    // Moved away from 6 first, so that the 6 read back can only come from the saved state.
    parameters[kParam] = 0.0f;
    EXPECT_TRUE (line->SetStateProperties (state));
    EXPECT_FLOAT_EQ (parameters[kParam], 6.0f);

    // No number, a number with trailing text, a negative one, and one far above 15, the most that
    // four cells can hold.
    for (const char* bad : {"six", "6x", "-1", "99999999"})
    {
        auto changed = state;
        changed[MatrixLine::sStateKey] = bad;
        EXPECT_FALSE (line->SetStateProperties (changed)) << bad;
    }
    // A state without the line's key is refused too. The parameter still at 6 shows that no
    // refused state was partly applied.
    EXPECT_FALSE (line->SetStateProperties ({{"name", "Row"}}));
    EXPECT_FLOAT_EQ (parameters[kParam], 6.0f);
}

TEST_F (MatrixLineTest, TheHighlightFollowsTheMouseOverItsLines)
{
    MatrixHighlight::SMatrixHighlightAttribute attributes;
    attributes.columnCount = 4;
    attributes.gridColour = juce::Colours::grey;
    attributes.highlightColour = juce::Colours::orange;
    MatrixHighlight highlight ("Matrix", attributes);
    highlight.setSize (100, 60);
    for (int row = 0; row < 3; ++row)
    {
        // release() keeps the line alive past the end of the loop body, since the highlight goes
        // on referring to it.
        auto* line = make ("nb-column=\"4\" mask=\"0xF\"").release();
        line->setName ("Row" + juce::String (row));
        line->setTopLeftPosition (0, row * 20);
        highlight.addAndMakeVisible (line);
        highlight.AddChildInMap (line);
        line->UpdateAfterChildrenLoading();
    }
    highlight.UpdateAfterChildrenLoading();
    // Centres run from 10 to 90, half a 20 pixel cell in from each end. The spacing is 80 / 3 =
    // 26.67, and the fractions are cut: 36.67 gives 36 and 63.33 gives 63.
    EXPECT_EQ (highlight.GetColumnCentres(), (std::vector<std::int32_t>{10, 36, 63, 90}));

    // The index starts at 0, so this is the row whose top is at 20. Mouse positions are relative
    // to that line, not to the highlight.
    auto& second = *highlight.GetChildByIdx (1);
    second.mouseEnter (MouseAt (second, 37.0f, 5.0f));
    second.mouseMove (MouseAt (second, 37.0f, 5.0f));
    EXPECT_TRUE (highlight.IsHighlightShown());
    EXPECT_EQ (highlight.GetHighlightedColumn(), 1);
    EXPECT_EQ (highlight.GetHighlightedRowTop(), 20);
    second.mouseMove (MouseAt (second, 105.0f, 5.0f)); // beyond the last column
    EXPECT_EQ (highlight.GetHighlightedColumn(), -1);
    second.mouseExit (MouseAt (second, 200.0f, 5.0f));
    EXPECT_FALSE (highlight.IsHighlightShown());

    // A single column: no spacing to divide by.
    attributes.columnCount = 1;
    MatrixHighlight single ("Single", attributes);
    auto* line = make ("nb-column=\"1\" mask=\"1\"").release();
    single.addAndMakeVisible (line);
    single.AddChildInMap (line);
    single.UpdateAfterChildrenLoading();
    // Here the size comes after loading, the reverse of the matrix above, and the single centre
    // must still come out at 10.
    single.setSize (100, 20);
    EXPECT_EQ (single.GetColumnCentres(), (std::vector<std::int32_t>{10}));
}
