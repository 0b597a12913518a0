// The additive editor's panel as the sibling instrument's UI shows it: the
// partial buttons, the time-slice line and the slice-index selector, built by
// the UI builder from their tags over a description of 612 slice blocks and
// 12 playing parameters per kind, shown on the test's X server.

#include "../PanelWidgetTestSupport.h"
#include "../panels/PanelsSupport.h"
#include "SiblingPanelSupport.h"

#include "widgets/sibling/PartialSelector.h"
#include "widgets/sibling/TimeSliceLine.h"
#include "widgets/sibling/TimeSliceSelector.h"

#include "CException.h"
#include "CSingleton.h"
#include "DeclarativeUI/ISliderState.h"
#include "Resources.h"
#include "UiSupport/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using Harmonelle::PartialSelector;
using Harmonelle::TimeSliceLine;
using Harmonelle::TimeSliceSelector;
using PanelWidgetTests::MouseAt;
using PanelWidgetTests::Render;

namespace
{
// Parameter ids of the description.
constexpr unsigned kPartial = 1000; // 13 values: no partial, then partials 1 to 12
// A choice of n values is written as index / (n - 1): slice 4 of these 51 is 4 / 50, and partial 1
// of the 13 above is 1 / 12.
constexpr unsigned kSelectedSlice = 1001; // 51 values
// The in-use flag, delay and span have one id per slice, shared by all partials; only the blocks
// below are numbered per partial as well. Moving a slice's block therefore concerns one partial,
// while changing its times concerns all twelve.
constexpr unsigned kUsed = 1100; // + slice
constexpr unsigned kDelay = 1200; // + slice, shown 0 to 10
constexpr unsigned kSpan = 1300; // + slice, shown 0 to 10
// 12 * 51 = 612 ids, 2000 to 2611, which end below the playing parameters at 3000.
constexpr unsigned kBlocks = 2000; // + 51 (partial - 1) + slice
constexpr unsigned kPlayingPosition = 3000; // + partial - 1
constexpr unsigned kPlayingFraction = 3100;
constexpr unsigned kPartialSlice = 3200;
constexpr unsigned kPartialFlags = 4001; // + item
constexpr unsigned kWideSliceIndex = 5000; // 60 values

// Partials count from 1 and slices from 0: (1, 0) is 2000 and (2, 3) is 2054. Nothing is range
// checked; (1, 51) would give 2051, the id of (2, 0).
unsigned blockId (int partial, int slice)
{
    return kBlocks + static_cast<unsigned> (51 * (partial - 1) + slice);
}

// Twelve items 28 wide, one every 30 pixels, fill the 360 pixels of the list element. Titles start
// with the list's own name, so several lists can stand in one panel. Titles count from 1 but
// GetComponent counts from 0: index 2 is "_Item_3".
std::string partialItems (const std::string& list)
{
    std::string text;
    for (int i = 1; i <= 12; ++i)
        text += "<smartcomponent title=\"" + list + "_Item_" + std::to_string (i) + "\" x=\"" + std::to_string (30 * (i - 1)) + "\" y=\"0\" w=\"28\" h=\"30\"/>";
    return text;
}

// The order carries the meaning: the partial choice first, then one selection flag per item, 13
// ids in all. A longer list is this one with 12 dim ids and then 12 exclusive ids appended.
std::vector<unsigned> selectorIds()
{
    std::vector<unsigned> ids{kPartial};
    for (unsigned i = 0; i < 12; ++i)
        ids.push_back (kPartialFlags + i);
    return ids;
}

// The nine base ids the line element asks for, in the order they are handed over. For the kinds
// that repeat per slice or partial only the first id is listed, and the others follow from it by
// offset.
const std::vector<unsigned> kLineBases{kPartial, kSelectedSlice, kUsed, kDelay, kSpan,
                                       kBlocks, kPlayingPosition, kPlayingFraction, kPartialSlice};

/** A 448-byte block that says which partial and slice it was made for. */
std::string makeBlock (int partial, int slice)
{
    std::string block (TimeSliceLine::kSliceBlockSize, '\0');
    const float present = 1.0f;
    std::memcpy (block.data(), &present, sizeof (present));
    // These two bytes make all 612 blocks different, so comparing whole blocks shows which partial
    // and slice a block came from after a copy or move.
    block[4] = static_cast<char> (partial);
    block[5] = static_cast<char> (slice);
    for (int h = 0; h < 24; ++h)
    {
        // 24 falling amplitudes, 1, 1/2, 1/3 and so on, stored as floats in bytes 64 to 159.
        const float amplitude = 1.0f / static_cast<float> (h + 1);
        std::memcpy (block.data() + 64 + 4 * h, &amplitude, sizeof (amplitude));
    }
    return block;
}

// Fills the parameter table with a known starting state and builds the panel over it. A test that
// needs another starting state changes the table before it calls Build; later changes go through
// Change or the widgets.
class SiblingSlicePanelTest : public SiblingTests::SiblingPanelFixture
{
protected:
    void SetUp() override
    {
        SiblingPanelFixture::SetUp();
        Items (kPartial, 13);
        Items (kSelectedSlice, 51);
        Items (kWideSliceIndex, 60);
        for (unsigned s = 0; s < 51; ++s)
        {
            Items (kUsed + s, 2);
            table.values[kUsed + s] = 0.0f;
            table.values[kDelay + s] = 0.0f;
            table.values[kSpan + s] = 0.0f;
            // With a range of 0 to 10 the stored value is the time divided by 10, so a stored 1.0
            // is the longest delay or span a slice can have.
            table.ranges[kDelay + s] = {0.0f, 10.0f};
            table.ranges[kSpan + s] = {0.0f, 10.0f};
        }
        for (int p = 1; p <= 12; ++p)
            for (int s = 0; s < 51; ++s)
                table.data[blockId (p, s)] = makeBlock (p, s);
        for (unsigned p = 0; p < 12; ++p)
        {
            table.values[kPlayingPosition + p] = 0.0f;
            table.values[kPlayingFraction + p] = 0.0f;
            table.values[kPartialSlice + p] = 0.0f;
            table.values[kPartialFlags + p] = 0.0f;
        }
        table.values[kPartial] = 1.0f / 12.0f; // partial 1
        // Slices 0 to 3: point x at 0, 30, 60 and 100 on a 400 pixel line of 40 time units.
        setTimes (1, 1.0f, 2.0f);
        // The line has 400 / 40 = 10 pixels per time unit, and each point lies at the previous
        // point plus delay plus span: (1 + 2) * 10 = 30, then 30 + 30 = 60, then 60 + 40 = 100.
        // Most positions expected in the tests follow from these numbers.
        setTimes (2, 0.0f, 3.0f);
        setTimes (3, 0.0f, 4.0f);
        for (unsigned s = 0; s < 4; ++s)
            table.values[kUsed + s] = 1.0f;
    }

    /** Item images "partials/<n><suffix>.png" in four plain looks, found through the resource folders. */
    void writePartialImages()
    {
        // The image folder hangs below the temporary folder, so the relative "partials" path in
        // imagedList resolves only after this path is added. Tests call this before Build.
        CSingleton<Resources>::getInstance()->AddNewResourcesPath (folder.path() + "/");
        const juce::Colour looks[] = {juce::Colour (0xFF505050), juce::Colour (0xFF3070C0), juce::Colour (0xFF202020),
                                      juce::Colour (0xFFE08020)};
        // Paired by position with the colours above, and the same four suffixes that imagedList
        // names in its attributes. A suffix changed in one place must change in the other.
        const char* suffixes[] = {"_off", "_sel", "_dis", "_act"};
        juce::File (folder.path()).getChildFile ("partials").createDirectory();
        for (int i = 1; i <= 12; ++i)
            for (int k = 0; k < 4; ++k)
            {
                juce::Image image (juce::Image::ARGB, 28, 30, true);
                {
                    // The inner scope ends the graphics context before the image is written to
                    // disk.
                    juce::Graphics g (image);
                    g.fillAll (looks[k]);
                    g.setColour (juce::Colours::white);
                    g.drawText (juce::String (i), image.getBounds(), juce::Justification::centred);
                }
                ASSERT_TRUE (TestSupport::ImageCompare::WritePng (
                    image, folder.file ("partials/" + std::to_string (i) + suffixes[k] + ".png")));
            }
    }

    // The title also prefixes the item titles, which keeps two lists in one panel apart. The
    // number of ids decides what the list can do: 13 give selection only, 37 add dimming and
    // exclusive items.
    static std::string imagedList (const std::string& title, const std::vector<unsigned>& ids)
    {
        return "<partialselector title=\"" + title + "\" x=\"20\" y=\"0\" w=\"360\" h=\"30\" partial-img-path=\"partials\" "
                                                     "partial-default-img=\"_off\" partial-selected-img=\"_sel\" partial-disabled-img=\"_dis\" "
                                                     "partial-active-img=\"_act\">"
            + SiblingTests::Params (ids) + partialItems (title) + "</partialselector>";
    }

    /** The file name of the image an item shows. */
    static std::string shown (const PartialSelector& list, int index)
    {
        const auto path = list.GetComponent (index)->GetBackgroundImagePath();
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is
        // returned.
        return path.substr (path.rfind ('/') + 1);
    }

    // Takes times in units and stores them scaled to 0 to 1: a span of 4 becomes 0.4. It writes
    // straight into the table, so it belongs before Build.
    void setTimes (unsigned slice, float delay, float span)
    {
        table.values[kDelay + slice] = delay / 10.0f;
        table.values[kSpan + slice] = span / 10.0f;
    }

    // Lays out the selector, the line and the index knob over the shared table and wires them.
    // Width 400 and max_time 40 fix the scale of 10 pixels per unit, so changing either moves
    // every expected x. Extra components go after the three standard ones.
    bool Build (const std::string& extraComponents = {}, const std::string& partialAttributes = {})
    {
        const std::string components =
            "<partialselector title=\"Partials\" x=\"20\" y=\"0\" w=\"360\" h=\"30\" partial-default-color=\"FF404040\" "
            "partial-hover-color=\"FF808080\" partial-selected-color=\"FF3070C0\" partial-active-color=\"FFE08020\" "
            + partialAttributes + ">" + SiblingTests::Params (selectorIds()) + partialItems ("Partials") + "</partialselector>"
            + "<timesliceline title=\"Slices\" x=\"0\" y=\"40\" w=\"400\" h=\"60\" max_time=\"40\">"
            + SiblingTests::Params (kLineBases) + "</timesliceline>"
            + "<timesliceselector title=\"SliceIndex\" x=\"170\" y=\"110\" w=\"60\" h=\"24\" style=\"kRotaryKnob\">"
            + SiblingTests::Params ({kSelectedSlice, kUsed}) + "</timesliceselector>" + extraComponents;
        // The list is both source and destination: its signal for the last active item is joined
        // to its own slot, and the clicks in the tests run through this connection.
        const std::string actions =
            R"(<connect title="PartialClick" src="Partials" signal="SCList_LastActive" slot="PartialSelect_LastActive" dest="Partials"/>)";
        return BuildPanel (components, actions, 400, 140);
    }

    // The centres in slice order, so one comparison checks the number of points as well as their
    // places.
    std::vector<int> pointXs() const
    {
        auto& line = Find<TimeSliceLine> ("Slices");
        std::vector<int> xs;
        for (int i = 0; i < line.GetPointCount(); ++i)
            xs.push_back (line.GetSlicePoint (i)->GetCenterX());
        return xs;
    }

    // The assertions leave only this function, not the calling test: a missing slot is recorded as
    // a failure and the call is skipped.
    void callVoidSlot (DeclarativeUI::Slots& owner, const std::string& name)
    {
        DeclarativeUI::SignalInfo slot;
        ASSERT_TRUE (owner.GetSlot (name, slot)) << name;
        // The pointer form of any_cast returns null for another type instead of throwing, so the
        // type has to be checked before the result is dereferenced.
        ASSERT_EQ (slot.type, DeclarativeUI::e_void_void) << name;
        (*boost::any_cast<std::function<void()>> (&slot.value))();
    }

    /** How many data blocks were written since the last clear. */
    std::size_t blockWrites() const
    {
        // Told apart by the log text alone: an edit entry with a colon counts as a block write. A
        // change in how the table words its edits would change this count.
        return static_cast<std::size_t> (std::count_if (table.edits.begin(), table.edits.end(), [] (const std::string& e)
                                                        { return e.find (':') != std::string::npos; }));
    }

    void click (DeclarativeUI::SmartComponent& item)
    {
        item.mouseDown (MouseAt (item, 5.0f, 5.0f));
        item.mouseUp (MouseAt (item, 5.0f, 5.0f));
    }
};
} // namespace

TEST_F (SiblingSlicePanelTest, TheLineShowsTheLeadingRunOfUsedSlices)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& line = Find<TimeSliceLine> ("Slices");
    EXPECT_EQ (pointXs(), (std::vector<int>{0, 30, 60, 100}));
    // Slice 0 has no anchor, so there is one fewer than points, and anchor i belongs to slice i +
    // 1.
    EXPECT_EQ (line.GetAnchorCount(), 3);
    EXPECT_TRUE (line.GetDelayAnchor (0)->isVisible()) << "slice 1 has a delay of 1";
    // An anchor marks where the delay ends: point 0 at 0 plus 1 unit is x 10. Slice 2 has no
    // delay, so its anchor is hidden.
    EXPECT_EQ (line.GetDelayAnchor (0)->GetCenterX(), 10);
    EXPECT_FALSE (line.GetDelayAnchor (1)->isVisible());
    EXPECT_EQ (line.GetPartial(), 1);

    Change (kUsed + 5, 1.0f); // after a gap: not shown
    EXPECT_EQ (line.GetPointCount(), 4);
    // The run ends at the first slice that is not in use. Slice 3 still has its flag but lies
    // behind the gap, so points 2 and 3 both go.
    Change (kUsed + 2, 0.999f); // only exactly 1.0 is in use
    EXPECT_EQ (pointXs(), (std::vector<int>{0, 30}));
}

TEST_F (SiblingSlicePanelTest, ASliceOfNoDurationKeepsItsOwnHandle)
{
    // The later points move left by the 30 pixels slice 1 used to take: 0 + 30 = 30 and 30 + 40 =
    // 70.
    setTimes (1, 0.0f, 0.0f); // point 1 sits on point 0
    ASSERT_TRUE (Build()) << log.GetText();
    auto& line = Find<TimeSliceLine> ("Slices");
    EXPECT_EQ (pointXs(), (std::vector<int>{0, 0, 30, 70}));
    for (int i = 0; i < line.GetPointCount(); ++i)
    {
        EXPECT_EQ (line.GetSlicePoint (i)->GetIndex(), i);
        EXPECT_EQ (line.GetSlicePoint (i)->getName(), "TimeSliceDragPoint" + juce::String (i));
    }
    ASSERT_EQ (line.GetAnchorCount(), 3) << "one anchor per slice after the first";
    // Points 0 and 1 share x 0, so position cannot tell them apart and the index must. Dragging to
    // 20 gives slice 1 a span of 20 / 10 = 2.
    line.HandleMouseDrag (line.GetSlicePoint (1), 1, {20, 0});
    EXPECT_FLOAT_EQ (line.GetSpan (1), 2.0f) << "dragged as slice 1, not as the fixed slice 0";
}

TEST_F (SiblingSlicePanelTest, ClickingBeyondTheLastPointAppendsASlice)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& line = Find<TimeSliceLine> ("Slices");
    // Pressing the button is enough to add a slice; no release is sent. Height 30 is the middle of
    // the 60 pixel line.
    const auto mouse = [&line] (float x)
    { line.mouseDown (MouseAt (line, x, 30.0f)); };

    // (150 - 100) / 10 = 5 units become the span, stored as 0.5, with no delay. The new slice is
    // also selected.
    mouse (150.0f); // 5 time units after the last point
    EXPECT_FLOAT_EQ (table.values[kDelay + 4], 0.0f);
    EXPECT_FLOAT_EQ (table.values[kSpan + 4], 0.5f);
    EXPECT_FLOAT_EQ (table.values[kUsed + 4], 1.0f);
    EXPECT_EQ (pointXs(), (std::vector<int>{0, 30, 60, 100, 150}));
    EXPECT_EQ (line.GetSelectedSlice(), 4);
    EXPECT_FLOAT_EQ (table.values[kSelectedSlice], 4.0f / 50.0f);
    EXPECT_FLOAT_EQ (table.values[kPartialSlice], 4.0f / 50.0f) << "partial 1 remembers its slice";

    // 390 - 150 is 240 pixels, or 24 units, cut to 10. The new point therefore lands at 150 + 100
    // = 250, not under the mouse.
    mouse (390.0f); // 24 units away: the span stops at the longest a slice may last
    EXPECT_FLOAT_EQ (table.values[kSpan + 5], 1.0f);
    EXPECT_FLOAT_EQ (table.values[kDelay + 5], 0.0f);
    EXPECT_EQ (pointXs().back(), 250);
}

TEST_F (SiblingSlicePanelTest, ClicksThatCannotAddASliceAddNothing)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& line = Find<TimeSliceLine> ("Slices");
    EXPECT_FALSE (line.AddNewSlice (0)) << "on the first point";
    EXPECT_FALSE (line.AddNewSlice (-5)) << "left of it";
    // Slices 4 to 49 are unused and the line shows four points, yet the flag of the last slice
    // alone is enough to refuse a new one.
    Change (kUsed + 50, 1.0f); // the 51st slice is in use: the line is full
    EXPECT_FALSE (line.AddNewSlice (200));
    EXPECT_EQ (line.GetPointCount(), 4);
}

TEST_F (SiblingSlicePanelTest, InsertingBetweenPointsKeepsTheLaterPointsInPlace)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& line = Find<TimeSliceLine> ("Slices");
    // Copies taken before the click, because the insert rewrites these table entries.
    const auto oldBlock3 = table.data[blockId (1, 3)];
    const auto otherPartial3 = table.data[blockId (2, 3)];
    const auto otherPartial4 = table.data[blockId (2, 4)];

    // The old span of 4 units from 60 to 100 is split at 80: the new slice 3 gets (80 - 60) / 10 =
    // 2 and the old slice, now number 4, keeps the other 2. Their sum is unchanged, so the point
    // at 100 stays.
    line.mouseDown (MouseAt (line, 80.0f, 30.0f)); // between points 2 (60) and 3 (100)
    EXPECT_EQ (pointXs(), (std::vector<int>{0, 30, 60, 80, 100}));
    EXPECT_EQ (line.GetSelectedSlice(), 3);
    EXPECT_FLOAT_EQ (line.GetDelay (3), 0.0f);
    EXPECT_FLOAT_EQ (line.GetSpan (3), 2.0f);
    EXPECT_FLOAT_EQ (line.GetDelay (4), 0.0f) << "the moved slice starts at once";
    EXPECT_FLOAT_EQ (line.GetSpan (4), 2.0f);
    EXPECT_EQ (table.data[blockId (1, 4)], oldBlock3) << "the old slice moved up with its block";
    EXPECT_EQ (table.data[blockId (1, 3)], oldBlock3) << "the new slice starts as a copy";
    EXPECT_EQ (table.data[blockId (2, 3)], otherPartial3) << "other partials keep their slice numbers";
    EXPECT_EQ (table.data[blockId (2, 4)], otherPartial4);
    EXPECT_FLOAT_EQ (table.values[kUsed + 4], 1.0f);
}

TEST_F (SiblingSlicePanelTest, PasteAndDeleteMoveOnlyTheCurrentPartialsBlocks)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& line = Find<TimeSliceLine> ("Slices");
    const auto block1 = table.data[blockId (1, 1)];
    const auto block3 = table.data[blockId (1, 3)];
    const auto other2 = table.data[blockId (2, 2)];

    // With nothing stored the slot is still callable but must do nothing, hence the count of zero
    // writes.
    callVoidSlot (line, TimeSliceLine::sSlot_PasteSlice); // nothing copied yet
    EXPECT_EQ (blockWrites(), 0u);

    line.SelectSlice (1, true);
    callVoidSlot (line, TimeSliceLine::sSlot_StoreSlice);
    EXPECT_TRUE (line.HasCopiedSlice());
    line.SelectSlice (2, true);
    // Paste replaces the block of the selected slice and nothing else. Slice 2 keeps its span of 3
    // where slice 1 has 2, so no point moves.
    callVoidSlot (line, TimeSliceLine::sSlot_PasteSlice);
    EXPECT_EQ (table.data[blockId (1, 2)], block1);
    EXPECT_FLOAT_EQ (line.GetSpan (2), 3.0f) << "the pasted slice keeps its times";
    EXPECT_EQ (pointXs(), (std::vector<int>{0, 30, 60, 100}));

    // Slice 3 moves down to number 2 with its block and takes over the removed time: 3 + 4 = 7
    // units, which keeps its point at 30 + 70 = 100. The flag freed at the end is that of slice 3,
    // and the selection falls back to slice 1.
    callVoidSlot (line, TimeSliceLine::sSlot_DeleteSlice); // slice 2, between 1 and 3
    EXPECT_EQ (pointXs(), (std::vector<int>{0, 30, 100})) << "the later point keeps its place";
    EXPECT_EQ (table.data[blockId (1, 2)], block3);
    EXPECT_EQ (table.data[blockId (2, 2)], other2);
    EXPECT_FLOAT_EQ (table.values[kUsed + 3], 0.0f);
    EXPECT_FLOAT_EQ (line.GetSpan (2), 7.0f);
    EXPECT_EQ (line.GetSelectedSlice(), 1);

    // No later slice has to move down or take over time here, so the line simply ends at 30.
    line.SelectSlice (2, true); // the last: only its flag goes
    callVoidSlot (line, TimeSliceLine::sSlot_DeleteSlice);
    EXPECT_EQ (pointXs(), (std::vector<int>{0, 30}));
    EXPECT_EQ (line.GetSelectedSlice(), 1);

    line.SelectSlice (0, true);
    EXPECT_FALSE (line.DeleteCurrentSlice()) << "slice 0 stays";
    line.SelectSlice (7, true);
    EXPECT_FALSE (line.DeleteCurrentSlice()) << "an unused slice";
    EXPECT_FALSE (line.StoreCurrentSlice());
}

TEST_F (SiblingSlicePanelTest, WithoutAPartialOfOursNoBlockIsWritten)
{
    // Values 0 to 19 now exist, while blocks exist for partials 1 to 12 only.
    Items (kPartial, 20); // a choice that can name partials beyond the twelve
    ASSERT_TRUE (Build()) << log.GetText();
    auto& line = Find<TimeSliceLine> ("Slices");
    // No partial at all, the first one past the twelve, and the highest value of the choice.
    for (const int partial : {0, 13, 19})
    {
        SCOPED_TRACE (partial);
        // Aims at the middle of one of 20 equal parts, clear of rounding at the edges: 13 gives
        // 13.5 / 20 = 0.675.
        Change (kPartial, (static_cast<float> (partial) + 0.5f) / 20.0f);
        ASSERT_EQ (line.GetPartial(), partial);
        // The log is cleared and the table copied only after the partial has changed, so whatever
        // that change writes is not held against the calls below.
        table.edits.clear();
        const auto before = table.values;

        line.SelectSlice (1, true);
        EXPECT_FALSE (line.StoreCurrentSlice());
        EXPECT_FALSE (line.PasteSlice());
        EXPECT_FALSE (line.CopySlice (1, 2));
        // x 80 lies between the points at 60 and 100, so this would be an insert, which has to
        // move blocks up. It is refused whole: the spans and points below must be untouched.
        EXPECT_FALSE (line.AddNewSlice (80)) << "an insert would leave the blocks behind";
        line.SelectSlice (2, true);
        EXPECT_FALSE (line.DeleteCurrentSlice());
        EXPECT_EQ (blockWrites(), 0u);
        for (unsigned id = kSpan; id < kSpan + 51; ++id)
            EXPECT_EQ (table.values[id], before.at (id)) << id;
        for (unsigned p = 0; p < 12; ++p)
            EXPECT_EQ (table.values[kPlayingPosition + p], 0.0f);
        EXPECT_EQ (pointXs(), (std::vector<int>{0, 30, 60, 100}));
    }
    // Appending moves no block and stays possible.
    EXPECT_TRUE (line.AddNewSlice (150));
    // Partial 19, the last of the loop, is still chosen here. A slice added after the last point
    // leaves existing slices where they are, so it needs no block.
    EXPECT_EQ (blockWrites(), 0u);
}

TEST_F (SiblingSlicePanelTest, DraggingRetimesASlice)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& line = Find<TimeSliceLine> ("Slices");
    auto& point2 = *line.GetSlicePoint (2);
    // The span becomes (80 - 30) / 10 = 5. Slice 3 keeps its own 4 units and is pushed to 80 + 40
    // = 120, unlike insert and delete, which hold later points in place.
    line.HandleMouseDrag (&point2, 2, {80, 0}); // stopped at point 3 (100)
    EXPECT_FLOAT_EQ (line.GetSpan (2), 5.0f);
    EXPECT_EQ (pointXs(), (std::vector<int>{0, 30, 80, 120})) << "later points follow";

    auto& point1 = *line.GetSlicePoint (1);
    // The delay ended at 10, so a drop at 5 shortens it to 0.5 and leaves nothing for the span.
    // Point 1 is now at x 5, the start for the anchor drag further down.
    line.HandleMouseDrag (&point1, 1, {5, 0}); // left of its anchor (at 10): all delay, no span
    EXPECT_FLOAT_EQ (line.GetDelay (1), 0.5f);
    EXPECT_FLOAT_EQ (line.GetSpan (1), 0.0f);

    auto& point0 = *line.GetSlicePoint (0);
    line.HandleMouseDrag (&point0, 0, {50, 0});
    EXPECT_EQ (point0.GetCenterX(), 0) << "the first point never moves";

    // Anchor 1 belongs to slice 2, which starts at point 1, now at x 5. Dropped at 25, it gives a
    // delay of (25 - 5) / 10 = 2.
    auto& anchor = *line.GetDelayAnchor (1); // slice 2's
    line.HandleMouseDrag (&anchor, 1, {25, 0});
    EXPECT_FLOAT_EQ (line.GetDelay (2), 2.0f);
    EXPECT_EQ (anchor.GetCenterX(), 25);
}

TEST_F (SiblingSlicePanelTest, ChoosingAPartialReselectsItsStoredSlice)
{
    // Offset 2 is partial 3, since the offsets count from 0. Each partial remembers its own slice,
    // stored like the selected slice as index / 50.
    table.values[kPartialSlice + 2] = 2.0f / 50.0f; // partial 3 was last on slice 2
    ASSERT_TRUE (Build()) << log.GetText();
    auto& line = Find<TimeSliceLine> ("Slices");
    auto& partials = Find<PartialSelector> ("Partials");
    int frames = 0;
    ASSERT_TRUE (WidgetTesting::Listen<void()> (line, TimeSliceLine::sSignal_FrameChanged, [&frames]
                                                { ++frames; }));

    click (*partials.GetComponent (2));
    EXPECT_FLOAT_EQ (table.values[kPartial], 3.0f / 12.0f);
    EXPECT_EQ (line.GetPartial(), 3);
    EXPECT_EQ (line.GetSelectedSlice(), 2);
    EXPECT_FLOAT_EQ (table.values[kSelectedSlice], 2.0f / 50.0f);
    // One click changes both the partial and the slice, but listeners hear of one frame change
    // only.
    EXPECT_EQ (frames, 1);
    EXPECT_EQ (partials.GetLastStatus (2), PartialSelector::kActive);
    EXPECT_EQ (partials.GetLastStatus (0), PartialSelector::kNormal);
    for (unsigned i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ (table.values[kPartialFlags + i], i == 2 ? 1.0f : 0.0f) << i;
    EXPECT_EQ (Find<TimeSliceSelector> ("SliceIndex").GetValue (0), 2.0f / 50.0f) << "the selector follows";

    // The engine plays partial 3 half-way from slice 1 to 2; partial 1's position is not ours now.
    Change (kPlayingPosition + 2, 1.0f / 51.0f + 0.001f);
    Change (kPlayingFraction + 2, 0.5f);
    Change (kPlayingFraction + 0, 0.9f);
    // The position is read in 51 equal steps: (1 / 51 + 0.001) * 51 is about 1.05, so slice 1. The
    // added 0.001 keeps rounding from dropping it into step 0. The 0.9 written for partial 1 has
    // no effect while partial 3 is chosen.
    EXPECT_EQ (line.GetPlayingSlice(), 1);
    EXPECT_FLOAT_EQ (line.GetPlayingFraction(), 0.5f);
}

TEST_F (SiblingSlicePanelTest, ItemLooksFollowSelectionDimAndExclusiveFlags)
{
    writePartialImages();
    // Dim flags start at 5100 and exclusive flags at 5200, one per item, both with a value before
    // the panel is built.
    for (unsigned i = 0; i < 12; ++i)
    {
        table.values[5100 + i] = 0.0f;
        table.values[5200 + i] = 0.0f;
    }
    std::vector<unsigned> ids = selectorIds();
    for (unsigned i = 0; i < 12; ++i)
        ids.push_back (5100 + i); // dim
    for (unsigned i = 0; i < 12; ++i)
        ids.push_back (5200 + i); // exclusive
    // Both lists share the same partial choice and selection flags, but only "Wide" also gets the
    // dim and exclusive ids, so the two show the difference those ids make.
    ASSERT_TRUE (Build (imagedList ("Wide", ids) + imagedList ("Short", selectorIds()))) << log.GetText();
    auto& list = Find<PartialSelector> ("Wide");
    Change (5100 + 4, 1.0f);
    Change (5100 + 5, 1.0f);
    // File names count from 1, so item 4 shows image 5.
    EXPECT_EQ (shown (list, 4), "5_dis.png");
    Change (kPartialFlags + 4, 1.0f); // selected wins over dimmed
    EXPECT_EQ (list.GetLastStatus (4), PartialSelector::kSelected);
    EXPECT_EQ (shown (list, 4), "5_sel.png");
    // Item 0 stands for partial 1, which the partial choice names, so it is active whatever its
    // selection flag says.
    Change (kPartialFlags + 0, 1.0f); // active wins over selected
    EXPECT_EQ (list.GetLastStatus (0), PartialSelector::kActive);
    EXPECT_EQ (shown (list, 0), "1_act.png");

    Change (5200 + 7, 1.0f); // one exclusive item dims every other that is not selected
    // Item 7 now has both its dim and its exclusive flag set, and the exclusive one decides. Item
    // 2 has neither and is dimmed because of item 7.
    Change (5100 + 7, 1.0f);
    EXPECT_EQ (shown (list, 7), "8_off.png") << "never dimmed while exclusive";
    EXPECT_EQ (shown (list, 2), "3_dis.png");
    EXPECT_EQ (shown (list, 4), "5_sel.png");
    // Ending the exclusive state frees item 2 at once. Item 5 stays dimmed through the flag set at
    // the start of the test.
    Change (5200 + 7, 0.5f); // only exactly 1.0 is exclusive
    EXPECT_EQ (shown (list, 2), "3_off.png");
    EXPECT_EQ (shown (list, 5), "6_dis.png") << "its own dim flag still holds";

    auto& shortList = Find<PartialSelector> ("Short");
    // Starts at 1 because item 0 is the active one. Items 5 and 7 have dim flags set by now, which
    // this list does not read.
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ (shown (shortList, i), std::to_string (i + 1) + (i == 4 ? "_sel.png" : "_off.png")) << "13 ids: never dimmed";
}

TEST_F (SiblingSlicePanelTest, BlinkAlternatesTheImagesAndStopsOneTickAfter)
{
    writePartialImages();
    const std::string imaged = imagedList ("Imaged", selectorIds());
    ASSERT_TRUE (Build (imaged)) << log.GetText();
    auto& list = Find<PartialSelector> ("Imaged");
    PanelTests::ScreenWindow window (root);
    EXPECT_EQ (shown (list, 0), "1_act.png");
    EXPECT_EQ (shown (list, 5), "6_off.png");

    std::vector<std::string> seen;
    list.Blink (5);
    list.Blink (8); // two items share the one timer
    EXPECT_TRUE (list.IsBlinking());
    std::vector<juce::Image> frames;
    for (int tick = 0; tick < 5; ++tick)
    {
        // The ticks are made by hand, so the sequence does not depend on real time.
        list.BlinkTick();
        seen.push_back (shown (list, 5));
        frames.push_back (Render (*list.GetComponent (5)));
    }
    // Four ticks alternate the disabled and active images; the fifth restores the normal look and
    // finds nothing left to blink, which ends the blinking.
    EXPECT_EQ (seen, (std::vector<std::string>{"6_dis.png", "6_act.png", "6_dis.png", "6_act.png", "6_off.png"}));
    EXPECT_EQ (shown (list, 8), "9_off.png");
    EXPECT_FALSE (list.IsBlinking()) << "no item blinked in the last tick";

    juce::Image strip (juce::Image::ARGB, 28 * 5, 30, true);
    {
        juce::Graphics g (strip);
        for (int i = 0; i < 5; ++i)
            g.drawImageAt (frames[static_cast<std::size_t> (i)], 28 * i, 0);
    }
    SiblingTests::ExpectLooksLike (strip, "partial_blink");

    // An index that names no item is refused with a word, never written past the table.
    for (const int bad : {-1, 12, 40})
        list.Blink (bad);
    EXPECT_FALSE (list.IsBlinking());
    // One message for each of the three indices: below the range, just past the last item 11, and
    // far outside.
    EXPECT_EQ (log.Count ("no item to blink at index"), 3u) << log.GetText();
}

TEST_F (SiblingSlicePanelTest, TheSelectorSnapsToTheNearestUsedSliceBelow)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& selector = Find<TimeSliceSelector> ("SliceIndex");
    EXPECT_EQ (selector.GetStyle(), DeclarativeUI::ISliderState::kDraggableText) << "whatever the element says";
    struct Case
    {
        float value;
        int slice;
    };
    // Values are read in 51 equal steps but written as slice / 50. 10.5 / 51 is step 10, and the
    // nearest used slice at or below it is 3. The half step aims at the middle of a step. 1.0
    // starts from slice 50 and also ends at 3, while a negative value counts as 0.
    for (const auto& c : {Case{10.5f / 51.0f, 3}, Case{2.5f / 51.0f, 2}, Case{1.0f, 3}, Case{0.0f, 0}, Case{-0.3f, 0}})
    {
        selector.SetValue (c.value);
        EXPECT_FLOAT_EQ (table.values[kSelectedSlice], static_cast<float> (c.slice) / 50.0f) << c.value;
    }
    // Slices 2 and 3 remain in use, but both lie above step 1. The fallback is slice 0 even though
    // its own flag is now clear.
    Change (kUsed + 0, 0.0f);
    Change (kUsed + 1, 0.0f);
    selector.SetValue (1.5f / 51.0f);
    EXPECT_FLOAT_EQ (table.values[kSelectedSlice], 0.0f) << "no used slice at or below: slice 0";
}

TEST_F (SiblingSlicePanelTest, AnIndexWithMoreValuesThanSlicesReadsOnlyTheSliceFlags)
{
    const std::string wide = "<timesliceselector title=\"WideIndex\" x=\"0\" y=\"110\" w=\"60\" h=\"24\">"
        + SiblingTests::Params ({kWideSliceIndex, kUsed}) + "</timesliceselector>";
    table.values[kWideSliceIndex] = 0.0f;
    ASSERT_TRUE (Build (wide)) << log.GetText();
    auto& selector = Find<TimeSliceSelector> ("WideIndex");
    // Only kUsed + 0 to kUsed + 50 are slice flags, so value 59 must not be used as an offset. The
    // search starts at 50 and goes down to slice 3.
    EXPECT_EQ (selector.SnappedSlice (1.0f), 3) << "value 59 is looked for from slice 50 down";
    Change (kUsed + 50, 1.0f);
    selector.SetValue (1.0f);
    // Written on the scale of this index, which has 60 values: 50 / 59, not 50 / 50.
    EXPECT_FLOAT_EQ (table.values[kWideSliceIndex], 50.0f / 59.0f);
}

TEST_F (SiblingSlicePanelTest, MalformedElementsAreRefusedWithTheirReason)
{
    // Creates a widget directly from one element, without the panel builder's layout, and expects
    // a CException with exactly this text. Any tag other than the line's goes to PartialSelector.
    const auto refused = [this] (const std::string& element, const std::string& reason)
    {
        WidgetTesting::Element node (element);
        DeclarativeUI::SShared shared;
        shared.mParamControllerGenerator = builder.get();
        shared.mConvertParamStringToId = WidgetTesting::NumberedParameter;
        try
        {
            const std::string tag = static_cast<const rapidxml::xml_node<char>*> (node.node())->name();
            // Owns the widget if creation succeeds after all, so the failing case does not leak
            // it.
            std::unique_ptr<DeclarativeUI::SmartComponent> made (
                tag == TimeSliceLine::sTagNode ? static_cast<DeclarativeUI::SmartComponent*> (TimeSliceLine::Create (node.node(), "X", shared))
                                               : PartialSelector::Create (node.node(), "X", shared));
            ADD_FAILURE() << element;
        }
        catch (const CException& e)
        {
            EXPECT_EQ (WidgetTesting::MessageOf (e), reason);
        }
    };
    ASSERT_TRUE (Build()) << log.GetText();
    refused ("<timesliceline>" + SiblingTests::Params (kLineBases) + "</timesliceline>", "[TimeSliceLine] missing mandatory max_time attribute");
    // max_time is present here, so the check on the number of ids is the one that answers. "X" in
    // the message is the title given to Create.
    refused ("<timesliceline max_time=\"10\">" + SiblingTests::Params ({kPartial, kSelectedSlice}) + "</timesliceline>",
             "[TimeSliceLine] X needs nine base parameters, got 2");
    refused ("<partialselector partial-img-path=\"p\">" + SiblingTests::Params (selectorIds()) + "</partialselector>",
             "Partial Editor - Missing default image suffix");
}

TEST_F (SiblingSlicePanelTest, ThePanelLooksAsDesigned)
{
    ASSERT_TRUE (Build()) << log.GetText();
    PanelTests::ScreenWindow window (root);
    auto& line = Find<TimeSliceLine> ("Slices");
    line.SelectSlice (2, true);
    // Puts the playing position of partial 1, the chosen one, half-way from slice 1 to slice 2,
    // while slice 2 is selected, so the picture covers both.
    Change (kPlayingPosition, 1.0f / 51.0f + 0.001f);
    Change (kPlayingFraction, 0.5f);
    click (*Find<PartialSelector> ("Partials").GetComponent (0));
    SiblingTests::ExpectLooksLike (Render (root), "slice_panel");
}
