// The sibling instrument's waveform, key range and keyboard ruler, built by
// the UI builder from their tags and shown on the test's X server: what they
// draw from their parameters and how the range handles edit the four keys.

#include "../PanelWidgetTestSupport.h"
#include "../panels/PanelsSupport.h"
#include "SiblingPanelSupport.h"

#include "widgets/sibling/AdditiveWaveformDisplay.h"
#include "widgets/sibling/KeyboardRangeSelector.h"
#include "widgets/sibling/KeyboardRuler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using Harmonelle::AdditiveWaveformDisplay;
using Harmonelle::KeyboardRangeSelector;
using Harmonelle::KeyboardRuler;
using PanelWidgetTests::MouseAt;
using PanelWidgetTests::Render;
using SiblingTests::IdRun;
using SiblingTests::Params;

namespace
{
// The id runs do not overlap: 6000 to 6048 for the waveform, 7000 to 7003 for the range, 8000 to
// 8127 and 8200 to 8247 for the first ruler, 9000 to 9127 for the velocity ruler. Helpers that
// pick parameters by id rely on this.
constexpr unsigned kAmplitudes = 6000; // + harmonic - 1; phases follow at 6024
constexpr unsigned kPhases = 6024;
constexpr unsigned kBeyondWave = 6048; // a 49th parameter of the waveform
constexpr unsigned kRange = 7000; // bottom left, top left, top right, bottom right
constexpr unsigned kKeys = 8000; // + key
constexpr unsigned kExtras = 8200; // + extra position, 48 of them
constexpr unsigned kVelocityKeys = 9000;

// Normalised value of a key: 0 gives 0.0 and 127 gives 1.0. With 128 items the controller's
// GetDiscreteValue turns it back into the same key: for 60, 60 / 127 * 128 is about 60.47 and
// truncates to 60; for 127 the product is 128 and is capped at 127.
float keyValue (int key)
{
    return static_cast<float> (key) / 127.0f;
}

// SetUp only fills the table; each test calls Build itself, so it can still add item counts first,
// as the picture test does.
class SiblingKeyboardPanelTest : public SiblingTests::SiblingPanelFixture
{
protected:
    // The values must be in the table before Build, because BuildPanel tells each bound element
    // its parameters as soon as the elements exist.
    void SetUp() override
    {
        SiblingPanelFixture::SetUp();
        for (unsigned id = kAmplitudes; id <= kBeyondWave; ++id)
            table.values[id] = 0.0f;
        // The item count gives the range parameters their 128 steps; without it the controller has
        // no key steps to divide the value into.
        for (unsigned i = 0; i < 4; ++i)
            Items (kRange + i, 128);
        setRange (10, 30, 35, 127);
        for (unsigned k = 0; k < 128; ++k)
        {
            table.values[kKeys + k] = 0.0f;
            table.values[kVelocityKeys + k] = 0.0f;
        }
        for (unsigned e = 0; e < 48; ++e)
        {
            Items (kExtras + e, 128);
            table.values[kExtras + e] = 0.0f;
        }
    }

    // Writes the table only, so elements already built do not hear of it. After a build, follow it
    // with Change for each of the four ids, as CornersKeepTheirOrder does.
    void setRange (int bottomLeft, int topLeft, int topRight, int bottomRight)
    {
        table.values[kRange + 0] = keyValue (bottomLeft);
        table.values[kRange + 1] = keyValue (topLeft);
        table.values[kRange + 2] = keyValue (topRight);
        table.values[kRange + 3] = keyValue (bottomRight);
    }

    // Both rulers and the range are 1280 pixels wide for 128 keys, so one key is 10 pixels; the
    // pixel positions and drag distances in the tests are multiples of that. A false return means
    // the builder refused the XML, with the reason in the log.
    bool Build()
    {
        // Order matters: the 128 keys come first and the 48 extras after them, and the ruler tells
        // them apart by this list. The marker test builds its own list in the same order.
        std::vector<unsigned> ruler = IdRun (kKeys, 128);
        for (unsigned id : IdRun (kExtras, 48))
            ruler.push_back (id);
        // 24 amplitudes, then 24 phases, then one parameter too many, which the waveform has to
        // ignore.
        std::vector<unsigned> wave = IdRun (kAmplitudes, 49);
        const std::string components =
            R"(<AdditiveWaveformDisplay title="Wave" x="0" y="0" w="200" h="60" bg-color="FF202830" fg-color="FF40E0A0">)"
            + Params (wave) + "</AdditiveWaveformDisplay>"
            + R"(<kbdrangeselector title="Range" x="0" y="70" w="1280" h="40" bg-color="FF303030" fg-color="FFE0A040">)"
            + Params (IdRun (kRange, 4)) + "</kbdrangeselector>"
            + R"(<kbdruler title="Ruler" x="0" y="120" w="1280" h="100" keyboard_height="0.2*0.5" fg-color="FF3090FF">)"
            + Params (ruler) + "</kbdruler>"
            + R"(<kbdruler title="Velocity" x="0" y="230" w="1280" h="60" style="velocity" keyboard_height="0.5" fg-color="FFD04040">)"
            + Params (IdRun (kVelocityKeys, 128)) + "</kbdruler>";
        return BuildPanel (components, {}, 1280, 300);
    }

    /** The handle of corner index pressed, dragged by dx pixels at once, and released. */
    void dragHandle (KeyboardRangeSelector& range, int index, float dx)
    {
        // All three events carry the same press point, so drag and release lie exactly dx from it.
        // A dx of 0 is a press and release without movement.
        auto& handle = range.GetHandle (index);
        const juce::Point<float> start (13.0f, 13.0f);
        handle.mouseDown (MouseAt (handle, start, start));
        handle.mouseDrag (MouseAt (handle, start + juce::Point<float> (dx, 0.0f), start));
        handle.mouseUp (MouseAt (handle, start + juce::Point<float> (dx, 0.0f), start));
    }

    // Keys in corner order: bottom left, top left, top right, bottom right.
    std::vector<int> keys (const KeyboardRangeSelector& range) const
    {
        return {range.KeyOf (0), range.KeyOf (1), range.KeyOf (2), range.KeyOf (3)};
    }

    /** Writes to the range parameters since the journal was last cleared. */
    std::size_t rangeWrites() const
    {
        // rfind with position 0 matches only at the start of an entry, so "700" covers 7000 to
        // 7003 and none of the 6000, 8000 or 9000 ids.
        return static_cast<std::size_t> (std::count_if (table.edits.begin(), table.edits.end(), [] (const std::string& e)
                                                        { return e.rfind ("700", 0) == 0; }));
    }
};
} // namespace

//==============================================================================
TEST_F (SiblingKeyboardPanelTest, TheWaveformSumsItsHarmonics)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& wave = Find<AdditiveWaveformDisplay> ("Wave");
    const float s = wave.StrokeWidth();
    EXPECT_FLOAT_EQ (s, 2.0f);
    // Samples afresh on each call, so it reflects the latest Change. The absolute value is taken
    // because the curve swings both ways.
    const auto peakOf = [&wave, s]
    {
        const auto samples = wave.Samples (200, s);
        float peak = 0.0f;
        for (float v : samples)
            peak = std::max (peak, std::fabs (v));
        return peak;
    };
    EXPECT_EQ (peakOf(), 0.0f) << "all amplitudes 0";

    Change (kAmplitudes, 0.5f);
    // A single sine of amplitude 0.5. The tolerance is wide because 200 sample points may fall
    // just beside the crest.
    EXPECT_NEAR (peakOf(), 0.5f, 1.0e-3f);
    EXPECT_NEAR (wave.Samples (200, s)[0], 0.0f, 1.0e-6f);
    Change (kPhases, 0.25f); // a quarter period: a cosine
    EXPECT_NEAR (wave.Samples (200, s)[0], 0.5f, 1.0e-6f);
    Change (kPhases, 0.0f);
    // sin x + sin 2x peaks near 1.76, so a peak above 1.5 shows that Samples returns the plain
    // sum, neither clamped nor scaled to 1.
    Change (kAmplitudes, 1.0f);
    Change (kAmplitudes + 1, 1.0f);
    EXPECT_GT (peakOf(), 1.5f) << "drawn scaled to fit";

    Change (kBeyondWave, 0.9f); // the 49th parameter changes nothing
    for (int k = 1; k <= 24; ++k)
        EXPECT_EQ (wave.GetPhase (k), 0.0f) << k;
    EXPECT_EQ (wave.GetAmplitude (3), 0.0f);
}

TEST_F (SiblingKeyboardPanelTest, AnimateGrowsTheCurveInElevenTicks)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& wave = Find<AdditiveWaveformDisplay> ("Wave");
    // The slot's value is a boost::any holding a std::function. The pointer form of any_cast
    // yields null for any other type, so the signature named in the cast must match the slot
    // exactly.
    DeclarativeUI::SignalInfo slot;
    ASSERT_TRUE (wave.GetSlot (AdditiveWaveformDisplay::sSlot_Animate, slot));
    (*boost::any_cast<std::function<void()>> (&slot.value))();
    EXPECT_TRUE (wave.IsAnimating());
    EXPECT_EQ (wave.GetAnimationFactor(), 1.0f) << "unchanged until the first tick";

    // Tick n stands for t = n / 10: 8t^4 up to the middle, then 1 - 8(1 - t)^4. Tick 2 gives 8 *
    // 0.0016 = 0.0128 and tick 6 gives 1 - 8 * 0.0256 = 0.7952. Counting t = 0 as well makes
    // eleven ticks, and the first one drops the factor from 1 to 0.
    const float expected[] = {0.0f, 0.0008f, 0.0128f, 0.0648f, 0.2048f, 0.5f, 0.7952f, 0.9352f, 0.9872f, 0.9992f, 1.0f};
    for (int tick = 0; tick < 11; ++tick)
    {
        // A restart here would send the factor back to 0, while the table expects 0.0648 at this
        // tick.
        if (tick == 3)
            wave.Animate(); // while running: ignored, the animation goes on
        EXPECT_TRUE (wave.IsAnimating()) << tick;
        wave.AnimationTick();
        EXPECT_NEAR (wave.GetAnimationFactor(), expected[tick], 1.0e-5f) << tick;
    }
    EXPECT_FALSE (wave.IsAnimating());
    EXPECT_EQ (wave.GetAnimationFactor(), 1.0f);
}

//==============================================================================
TEST_F (SiblingKeyboardPanelTest, RangeCornersSitOnTheirKeyEdges)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& range = Find<KeyboardRangeSelector> ("Range");
    // Both top corners on one key show the difference between them: the left corner takes the
    // key's left edge, 60 * 10 = 600, and the right corner its right edge, 61 * 10 = 610.
    Change (kRange + 1, keyValue (60));
    Change (kRange + 2, keyValue (60));
    EXPECT_FLOAT_EQ (range.ConvertParamValueToPositionX (1), 600.0f);
    EXPECT_FLOAT_EQ (range.ConvertParamValueToPositionX (2), 610.0f);
    EXPECT_EQ (range.GetHandle (1).GetCenterPosition(), juce::Point<int> (600, 0));
    EXPECT_EQ (range.GetHandle (2).GetCenterPosition(), juce::Point<int> (610, 0));
    EXPECT_EQ (range.GetHandle (3).GetCenterPosition(), juce::Point<int> (1280, 40));
    EXPECT_FLOAT_EQ (range.ConvertPositionXToParamValue (604.0f, 1), keyValue (60)) << "snaps to the nearest key";
}

TEST_F (SiblingKeyboardPanelTest, DraggingTheBottomLeftCarriesTheTopLeftAndPushesTheTopRight)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& range = Find<KeyboardRangeSelector> ("Range");
    std::vector<std::string> signals;
    ASSERT_TRUE (WidgetTesting::Listen<void (int)> (range, KeyboardRangeSelector::sSignal_BeginEdit,
                                                    [&signals] (int id)
                                                    { signals.push_back ("begin " + std::to_string (id)); }));
    ASSERT_TRUE (WidgetTesting::Listen<void (int)> (range, KeyboardRangeSelector::sSignal_EndEdit,
                                                    [&signals] (int id)
                                                    { signals.push_back ("end " + std::to_string (id)); }));

    // The bottom left moves 10 keys and takes the top left along, 30 to 40. The top right at 35
    // would then lie left of it and is pushed to 40. Only the dragged parameter signals an edit,
    // although three change.
    dragHandle (range, 0, 100.0f); // key 10 to key 20
    EXPECT_EQ (keys (range), (std::vector<int>{20, 40, 40, 127}));
    EXPECT_EQ (signals, (std::vector<std::string>{"begin 7000", "end 7000"}));
    EXPECT_EQ (range.GetHandle (1).GetCenterX(), 400) << "the handles follow their parameters";
    EXPECT_EQ (range.GetDraggedIndex(), KeyboardRangeSelector::kNoCorner);

    table.edits.clear();
    // 4 pixels are less than half a key, so the position snaps back to key 20 and nothing is
    // written.
    dragHandle (range, 0, 4.0f); // within the same key
    EXPECT_EQ (rangeWrites(), 0u);
    dragHandle (range, 0, 0.0f);
    EXPECT_EQ (rangeWrites(), 0u);
    // Three drags with one begin and one end each: the pair is sent even when no value changes.
    EXPECT_EQ (signals.size(), 6u);
    EXPECT_EQ (signals.back(), "end 7000");
}

TEST_F (SiblingKeyboardPanelTest, CornersKeepTheirOrder)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& range = Find<KeyboardRangeSelector> ("Range");
    // Lowers the upper limit to 90, so the 100-key drag below (10 to 110) has to stop there.
    Change (kRange + 3, keyValue (90));

    dragHandle (range, 0, 1000.0f); // the bottom left cannot pass the bottom right
    EXPECT_EQ (range.KeyOf (0), 90);
    EXPECT_LE (range.KeyOf (1), 90);
    EXPECT_LE (range.KeyOf (2), 90);

    // Restores the starting keys; sending each value through Change is what makes the built
    // element take them over.
    setRange (10, 30, 35, 127);
    for (unsigned i = 0; i < 4; ++i)
        Change (kRange + i, table.values[kRange + i]);
    dragHandle (range, 1, 200.0f); // top left 30 -> 50 pushes the top right
    EXPECT_EQ (keys (range), (std::vector<int>{10, 50, 50, 127}));
    dragHandle (range, 1, -150.0f); // and back: the top right stays pushed
    EXPECT_EQ (keys (range), (std::vector<int>{10, 35, 50, 127}));
    // 60 keys down from 35 would be -25; the corner stops at the bottom left's key 10.
    dragHandle (range, 1, -600.0f); // never below the bottom left
    EXPECT_EQ (range.KeyOf (1), 10);

    table.edits.clear();
    auto& handle = range.GetHandle (2);
    // Corner 1 is pressed but the drag comes from corner 2, so the drag must be dropped.
    range.HandleMouseDown (&range.GetHandle (1), 1, range.GetHandle (1).GetCenterPosition(), MouseAt (handle, 1.0f, 1.0f));
    range.HandleMouseDrag (&handle, 2, {900, 0}); // not the pressed handle
    EXPECT_EQ (range.KeyOf (2), 50);

    DeclarativeUI::SignalInfo slot;
    // The slot takes a parameter id and a value; the id selects the corner, and one outside the
    // four must write nothing.
    ASSERT_TRUE (range.GetSlot (KeyboardRangeSelector::sSlot_UpdateParams, slot));
    const auto update = *boost::any_cast<std::function<void (int, float)>> (&slot.value);
    update (4242, 0.9f);
    EXPECT_EQ (rangeWrites(), 0u) << "an id that is none of the four";
    update (static_cast<int> (kRange + 2), keyValue (70));
    EXPECT_EQ (range.KeyOf (2), 70);
}

//==============================================================================
TEST_F (SiblingKeyboardPanelTest, TheRulerGlowsOverTheKeysItsValuesLightUp)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& ruler = Find<KeyboardRuler> ("Ruler");
    EXPECT_FLOAT_EQ (ruler.GetKeyboardHeight(), 0.1f);
    auto plain = Render (ruler);
    // The keyboard strip is the lowest tenth of the 100-pixel ruler, so y = 95 lies in it. Key k
    // covers x from 10k to 10k + 9, and x = 10k + 5 is its middle.
    EXPECT_EQ (plain.getPixelAt (15, 95), juce::Colours::black) << "key 1 is black";
    EXPECT_EQ (plain.getPixelAt (1275, 95), juce::Colours::white) << "key 127 is white";
    EXPECT_EQ (plain.getPixelAt (5, 95), juce::Colours::white) << "key 0 is a white C";

    // Key 60 covers columns 600 to 609. The glow has the foreground FF3090FF, hence full blue and
    // a red below 0x40 at its middle.
    Change (kKeys + 60, 0.5f);
    const auto lit = Render (ruler);
    const auto brightest = lit.getPixelAt (605, 95);
    EXPECT_EQ (brightest.getBlue(), 0xFF);
    EXPECT_LT (brightest.getRed(), 0x40);
    EXPECT_EQ (lit.getPixelAt (600, 95), plain.getPixelAt (600, 95)) << "columns 601 to 609";
    EXPECT_EQ (lit.getPixelAt (610, 95), plain.getPixelAt (610, 95));
    EXPECT_NE (lit.getPixelAt (601, 95), plain.getPixelAt (601, 95));
    EXPECT_GT (lit.getPixelAt (605, 80).getBlue(), lit.getPixelAt (605, 5).getBlue()) << "fades towards the top";
}

TEST_F (SiblingKeyboardPanelTest, TheVelocityStyleShowsValuesAsPositions)
{
    ASSERT_TRUE (Build()) << log.GetText();
    auto& velocity = Find<KeyboardRuler> ("Velocity");
    EXPECT_EQ (velocity.GetStyle(), KeyboardRuler::kVelocity);
    EXPECT_FLOAT_EQ (velocity.GetKeyboardHeight(), 0.1f) << "the element's height is not read in this style";
    // 0.5 * 128 = 64, so the glow is centred at x = 645. Its foreground red is 0xD0, which passes
    // the 0xC0 threshold.
    Change (kVelocityKeys + 3, 0.5f); // glows at key 64, not at its own key
    const auto image = Render (velocity);
    EXPECT_GT (image.getPixelAt (645, 57).getRed(), 0xC0);
    // Position 3 would be a black key in the keyboard style, yet the strip is white here and shows
    // no glow.
    EXPECT_EQ (image.getPixelAt (35, 57), juce::Colours::white);

    Items (kVelocityKeys + 61, 128);
    table.values[kVelocityKeys + 61] = keyValue (61);
    velocity.BeginEdit (kVelocityKeys + 61);
    EXPECT_EQ (velocity.GetEditedKey(), 61);
    // The id passed does not have to be the edited one; any EndEdit resets the edited key to -1.
    velocity.EndEdit (0);
    EXPECT_EQ (velocity.GetEditedKey(), -1);
}

TEST_F (SiblingKeyboardPanelTest, MarkersShowWhereKeysMeetOrAdjoin)
{
    ASSERT_TRUE (Build()) << log.GetText();
    struct Recorded
    {
        unsigned extra; // position in the extra list
        int key;
    };
    // The updated extra is announced to the ruler last, and its marker is the one examined.
    // leftEdge is compared only when a marker is expected.
    struct Case
    {
        const char* name;
        std::vector<Recorded> recorded;
        unsigned updated;
        bool marked;
        bool leftEdge;
    };
    // Position 0 serves as group A, 12, 15 and 22 as B, 30 as C and 36 as D. A and D meet on
    // adjoining keys: with D at 40 and A at 41, the marker is on the left edge when D is updated
    // and on the right edge when A is.
    const std::vector<Case> cases{
        {"two of group B ten ids apart", {{12, 40}, {22, 40}}, 12, true, true},
        {"group D above group A", {{36, 40}, {0, 41}}, 36, true, true},
        {"group A below group D", {{36, 40}, {0, 41}}, 0, true, false},
        {"ids three apart", {{12, 40}, {15, 40}}, 12, false, false},
        {"different keys", {{12, 40}, {22, 41}}, 12, false, false},
        {"key 127", {{12, 127}, {22, 127}}, 12, false, false},
        {"group C partner: right edge", {{12, 40}, {30, 40}}, 12, true, false},
    };
    std::vector<unsigned> ids = IdRun (kKeys, 128);
    for (unsigned id : IdRun (kExtras, 48))
        ids.push_back (id);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new ruler for each case keeps markers from carrying over. It is made directly rather
        // than from XML but still needs the builder, so Build must have succeeded first.
        KeyboardRuler ruler ("Fresh", builder.get(), ids, KeyboardRuler::kKeyboard, 0.1f);
        for (const auto& r : c.recorded)
        {
            table.values[kExtras + r.extra] = keyValue (r.key);
            if (r.extra != c.updated)
                ruler.UpdateViewFromModel (kExtras + r.extra);
        }
        ruler.UpdateViewFromModel (kExtras + c.updated);
        const auto& markers = ruler.GetMarkers();
        const auto found = markers.find (kExtras + c.updated);
        ASSERT_EQ (found != markers.end(), c.marked);
        if (c.marked)
        {
            EXPECT_EQ (found->second, c.leftEdge);
        }
        // The table outlives the ruler, so the values go back to 0 or the next case would start
        // with this one's keys.
        for (const auto& r : c.recorded)
            table.values[kExtras + r.extra] = 0.0f;
    }

    // A value of 0 takes a marker away; the end of an edit takes them all.
    KeyboardRuler ruler ("Fresh", builder.get(), ids, KeyboardRuler::kKeyboard, 0.1f);
    // Only extra 22 is announced; extra 12 is just set in the table, and BeginEdit takes up its
    // key 40 and places the one marker for the pair.
    table.values[kExtras + 12] = keyValue (40);
    table.values[kExtras + 22] = keyValue (40);
    ruler.UpdateViewFromModel (kExtras + 22);
    ruler.BeginEdit (kExtras + 12);
    EXPECT_EQ (ruler.GetEditedKey(), 40);
    EXPECT_EQ (ruler.GetMarkers().size(), 1u);
    // Unlike the end of an edit, a value of 0 leaves the edit open: the edited key becomes 0, not
    // -1.
    table.values[kExtras + 12] = 0.0f;
    ruler.UpdateViewFromModel (kExtras + 12);
    EXPECT_TRUE (ruler.GetMarkers().empty());
    EXPECT_EQ (ruler.GetEditedKey(), 0);
    // Brings the marker back so that EndEdit has something to remove. Its id matches no parameter,
    // and the markers are cleared all the same.
    table.values[kExtras + 12] = keyValue (40);
    ruler.UpdateViewFromModel (kExtras + 12);
    ruler.EndEdit (12345);
    EXPECT_TRUE (ruler.GetMarkers().empty());
    EXPECT_EQ (ruler.GetEditedKey(), -1);
}

TEST_F (SiblingKeyboardPanelTest, ThePanelLooksAsDesigned)
{
    // Must precede Build here, like the item counts in SetUp, so that the velocity parameter
    // edited below has its 128 steps from the start.
    Items (kVelocityKeys + 61, 128);
    ASSERT_TRUE (Build()) << log.GetText();
    PanelTests::ScreenWindow window (root);
    Change (kAmplitudes, 0.6f);
    Change (kAmplitudes + 2, 0.3f);
    Change (kPhases + 1, 0.25f);
    Change (kAmplitudes + 1, 0.2f);
    Change (kRange + 1, keyValue (50));
    Change (kRange + 2, keyValue (80));
    // One octave, keys 36 to 47, at half strength beside a single key at full strength, so the
    // picture holds both brightness levels.
    for (int k = 36; k < 48; ++k)
        Change (kKeys + static_cast<unsigned> (k), 0.5f);
    Change (kKeys + 72, 1.0f);
    auto& ruler = Find<KeyboardRuler> ("Ruler");
    // Set silently and taken up by BeginEdit below; together with extra 22 on the same key 60 it
    // produces a marker. Both edits stay open until the picture is taken, since EndEdit would
    // remove the marker and the edited key.
    table.values[kExtras + 12] = keyValue (60);
    Change (kExtras + 22, keyValue (60));
    ruler.BeginEdit (kExtras + 12);
    Change (kVelocityKeys, 0.5f);
    table.values[kVelocityKeys + 61] = keyValue (61);
    Find<KeyboardRuler> ("Velocity").BeginEdit (kVelocityKeys + 61);
    SiblingTests::ExpectLooksLike (Render (root), "keyboard_panel");
}
