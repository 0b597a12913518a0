// The envelope mixer: its diamond on screen, the corner weights it sends with
// a drag, its highlight slots and the descriptions it refuses.

#include "EnvelopeTestSupport.h"

#include "widgets/graphs/EnvelopeMixer.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "ReferencePicture.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::EnvelopeTesting;
using WidgetTesting::Element;

namespace
{
// Mixers here are built over a table where ids 200 to 209 hold X and Y of the five points in turn,
// and 210 to 213 the four corner weights. Tests act on a mixer, then read table.values and the
// ordered table.edits.
class EnvelopeMixerTest : public EnvelopeFixture
{
protected:
    void SetUp() override
    {
        EnvelopeFixture::SetUp();
        // The five points along the diamond's middle: (0, 0.5) ... (1, 0.5), and point 2 at (0.25, 0.75).
        const float xs[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
        const float ys[] = {0.5f, 0.75f, 0.5f, 0.5f, 0.5f};
        for (unsigned k = 0; k < 5; ++k)
        {
            // The mixer's calls number the points from 1, so k = 1 fills ids 202 and 203, the
            // point that SendCoeff (2) describes.
            table.values[200 + 2 * k] = xs[k];
            table.values[201 + 2 * k] = ys[k];
        }
    }

    // The keys of replaced are positions counted from 0, not ids: {3, "-1"} unbinds the place that
    // would have held id 203.
    static std::string params (int count, std::map<int, std::string> replaced = {})
    {
        return MultipleParams (200, count, replaced);
    }

    // The mixer gets its size before UpdateAfterChildrenLoading finishes it. The pixel positions
    // the tests expect hold for 117 by 117, so another size would break them.
    std::unique_ptr<EnvelopeMixer> make (const std::string& attributes = "compute-coeff=\"1\"",
                                         const std::string& children = params (14))
    {
        Element element ("<envelopemixer line-color=\"FFB8C0CC\" hl-line-color=\"FFE89A3C\" " + attributes + ">"
                         + children + "</envelopemixer>");
        std::unique_ptr<EnvelopeMixer> mixer (EnvelopeMixer::Create (NodeOf (element), "Mixer", midi, shared));
        mixer->setSize (117, 117);
        mixer->UpdateAfterChildrenLoading();
        // Anything written while loading is dropped, so a test sees just the edits it causes
        // itself.
        table.edits.clear();
        return mixer;
    }

    static juce::Point<int> screen (const EnvelopeMixer& mixer, float x, float y)
    {
        int sx = 0, sy = 0;
        mixer.RealToScreen (x, y, &sx, &sy);
        return {sx, sy};
    }
};
} // namespace

TEST_F (EnvelopeMixerTest, ShowsTheSquareAsADiamondStandingOnACorner)
{
    auto mixer = make();
    struct Case
    {
        float x, y;
        juce::Point<int> expected;
    };
    // The expected pixels follow sx = 8 + 50 * (x + y) and sy = 58 + 50 * (y - x). For (0.25,
    // 0.75) that gives 8 + 50 = 58 and 58 + 25 = 83.
    const Case cases[] = {{0.0f, 0.0f, {8, 58}}, {1.0f, 0.0f, {58, 8}}, {1.0f, 1.0f, {108, 58}}, {0.0f, 1.0f, {58, 108}}, {0.5f, 0.5f, {58, 58}}, {0.25f, 0.75f, {58, 83}}};
    for (const auto& c : cases)
    {
        EXPECT_EQ (screen (*mixer, c.x, c.y), c.expected) << c.x << ", " << c.y;
        float x = 0.0f, y = 0.0f;
        mixer->ScreenToReal (c.expected.x, c.expected.y, &x, &y);
        // Back within the pixel the two directions round differently (they divide by W - 1 and by W).
        EXPECT_NEAR (x, c.x, 0.02f) << "and back";
        EXPECT_NEAR (y, c.y, 0.02f);
    }
}

TEST_F (EnvelopeMixerTest, SendsTheCornerWeightsOfThePositionJustSent)
{
    // The corners come in the order (0, 0), (1, 0), (1, 1), (0, 1). The products are 0.75 * 0.25,
    // 0.25 * 0.25, 0.25 * 0.75 and 0.75 * 0.75, which add up to 1.
    EXPECT_EQ (EnvelopeMixer::CornerWeights (0.25f, 0.75f), (std::array<float, 4>{0.1875f, 0.0625f, 0.1875f, 0.5625f}));

    auto mixer = make();
    mixer->SendCoeff (2);
    EXPECT_EQ (table.edits, (std::vector<std::string>{"210=0.1875", "211=0.0625", "212=0.1875", "213=0.5625"}));
    table.edits.clear();
    // There is no point 9, and its weights go out as zeros instead of staying at the last point's
    // values.
    mixer->SendCoeff (9);
    EXPECT_EQ (table.edits, (std::vector<std::string>{"210=0.0000", "211=0.0000", "212=0.0000", "213=0.0000"}));

    // Drag point 3 from (0.5, 0.5) to the centre of the corner (1, 1): each step's
    // weights match the X and Y sent in that step, the last ones included.
    table.edits.clear();
    const auto from = screen (*mixer, 0.5f, 0.5f).toFloat();
    Drag (*mixer, from, {screen (*mixer, 0.75f, 0.75f).toFloat(), screen (*mixer, 1.0f, 1.0f).toFloat()});
    // Two begins, then X, Y and four weights for each of two steps, then two ends: 16 edits. The
    // indexing below relies on this layout, so another count stops the test.
    ASSERT_EQ (table.edits.size(), 2u + 2u * 6u + 2u);
    for (std::size_t step = 0; step < 2; ++step)
    {
        const auto& edits = table.edits;
        const auto first = 2 + 6 * step;
        // substr (4) skips the id and the equals sign, as in "204=". The edits carry four
        // decimals, hence the 1e-3 tolerance on weights recomputed from them.
        const float sentX = std::stof (edits[first].substr (4));
        const float sentY = std::stof (edits[first + 1].substr (4));
        const auto weights = EnvelopeMixer::CornerWeights (sentX, sentY);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR (std::stof (edits[first + 2 + i].substr (4)), weights[i], 1e-3f) << "step " << step << " weight " << i;
    }
    EXPECT_NEAR (table.values[204], 1.0f, 0.02f);
    // Id 212 belongs to corner (1, 1), so it is X * Y. Weights taken from the place before the
    // last step would be near 0.56 and fail here.
    EXPECT_NEAR (table.values[212], table.values[204] * table.values[205], 1e-6f) << "the final weights describe the final place";
    EXPECT_EQ (Gestures (table), (std::vector<std::string>{"begin 204", "begin 205", "end 204", "end 205"}));
}

TEST_F (EnvelopeMixerTest, DraggingBeyondTheDiamondStopsAtItsEdgeAndCtrlDragsAFifth)
{
    auto mixer = make ("");
    const auto from = screen (*mixer, 0.5f, 0.5f).toFloat();
    // Moving right raises X and Y together, so both run past 1 and are held at exactly 1.
    Drag (*mixer, from, {{500.0f, from.y}}); // far right, towards the corner (1, 1)
    EXPECT_EQ (table.values[204], 1.0f);
    EXPECT_EQ (table.values[205], 1.0f);
    EXPECT_EQ (WrittenIds (table), (std::vector<unsigned>{204, 205})) << "no weights without compute-coeff";

    table.values[204] = table.values[205] = 0.5f;
    // The table was changed directly, so the mixer must read it again; otherwise point 3 would
    // still stand at (1, 1), away from the press.
    mixer->UpdateViewFromModel (0);
    Drag (*mixer, from, {screen (*mixer, 1.0f, 0.5f).toFloat()},
          juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    // The pointer travels 0.5 in X and the point follows by a fifth of that: 0.5 + 0.5 / 5 = 0.6.
    EXPECT_NEAR (table.values[204], 0.6f, 0.01f) << "a fifth of the way to X = 1";
    EXPECT_NEAR (table.values[205], 0.5f, 0.01f);
}

TEST_F (EnvelopeMixerTest, PicksTheLowerOfTwoPointsInOnePlace)
{
    table.values[206] = 0.5f; // point 4 onto point 3
    auto mixer = make();
    EXPECT_TRUE (mixer->pickPoint (0.52f, 0.5f));
    EXPECT_EQ (mixer->GetSelectedPoint(), 3);
    // The position is 0.2 from the pair in Y; 0.04 is that distance squared.
    EXPECT_FALSE (mixer->pickPoint (0.5f, 0.7f)) << "0.04 away is beyond reach";
}

TEST_F (EnvelopeMixerTest, HighlightsOneSegmentAtATime)
{
    auto mixer = make();
    const auto call = [&mixer] (const std::string& slot)
    {
        DeclarativeUI::SignalInfo info;
        ASSERT_TRUE (mixer->GetSlot (slot, info)) << slot;
        boost::any_cast<std::function<void()>> (info.value)();
    };
    call ("segment-2-hl");
    EXPECT_EQ (mixer->GetHighlightedSegment(), 2);
    call ("segment-1-hl");
    EXPECT_EQ (mixer->GetHighlightedSegment(), 1);
    // Segment 2 was not switched off in between, so its highlight returns once segment 1 lets go.
    call ("segment-1-no-hl");
    EXPECT_EQ (mixer->GetHighlightedSegment(), 2);

    WidgetTesting::ExpectMatchesReference (Render (*mixer), "widgets/envelopes/reference/envelope_mixer", "rendered/envelope_mixer");
}

TEST_F (EnvelopeMixerTest, RefusesDescriptionsWithoutItsParameters)
{
    struct Case
    {
        std::string attributes;
        std::string children;
        std::string message;
    };
    // The whole message is compared. compute-coeff decides between 10 and 14 parameters, and Y1
    // counts points from 0, so position 3 is the second point's Y.
    const Case cases[] = {
        {"", params (9), "EnvelopeMixer Mixer needs 10 parameters (five points), got 9"},
        {"compute-coeff=\"1\"", params (10),
         "EnvelopeMixer Mixer needs 14 parameters (five points and four corner weights), got 10"},
        {"", params (10, {{3, "-1"}}), "EnvelopeMixer::Create : unable to find parameter attached to Y1"},
        {"compute-coeff=\"2\"", params (14),
         "envelopemixer: Invalid argument for attribute compute-coeff in node envelopemixer: required 0 or 1"},
        {"img-path=\"nowhere/node\"", params (10), "Can't find image nowhere/node0Off.png for envelopemixer Mixer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (WidgetTesting::RefusalOf ([&]
                                             { make (c.attributes, c.children); }),
                   c.message);
}

TEST_F (EnvelopeMixerTest, UnboundWeightsAreSkippedAndADisabledMixerIgnoresTheMouse)
{
    // Positions 11 and 12 are ids 211 and 212. The weights on either side must keep their own ids,
    // not close up the gap.
    auto mixer = make ("compute-coeff=\"1\"", params (14, {{11, "-1"}, {12, "-1"}}));
    mixer->SendCoeff (2);
    EXPECT_EQ (WrittenIds (table), (std::vector<unsigned>{210, 213}));

    table.edits.clear();
    mixer->setEnabled (false);
    const auto from = screen (*mixer, 0.5f, 0.5f).toFloat();
    // Drag calls the mouse handlers directly, so the mixer itself has to heed its disabled state.
    // Not even a begin or an end may be recorded.
    Drag (*mixer, from, {{500.0f, 500.0f}});
    EXPECT_TRUE (table.edits.empty());
}
