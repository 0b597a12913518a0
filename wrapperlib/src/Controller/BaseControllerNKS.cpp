// What an NKS host hears of the keyboard: which keys are pressed and how each
// key is coloured, derived from the product's own key parameters whenever one
// of them changes. Only under the VST2 entry, whose adapter hands over its
// notifier; without one nothing is sent.

#include "Controller/BaseController.h"

#include "Vst2/NKSHostNotifier.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
constexpr int kLastKey = 127;
constexpr std::uint8_t kColourLower = 1;
constexpr std::uint8_t kColourUpper = 6;
constexpr std::uint8_t kColourThird = 10;
constexpr std::uint8_t kColourPlayable = 16;
constexpr std::uint8_t kColourUnused = 17;

// std::round sends halves away from zero, so 0.5 becomes 1 and 2.5 becomes 3. The MIDI mode and
// the split keys further down depend on this.
int roundHalfAway (double value)
{
    return static_cast<int> (std::round (value));
}
} // namespace

// The pointer is kept, not owned: whoever passes it must pass null before the notifier goes away.
// Null is a valid state in which nothing is sent.
void BaseController::setNKSHostNotifier (NKSHostNotifier* notifier)
{
    mNKSHostNotifier = notifier;
}

bool BaseController::hostSpeaksNKS() const
{
    return mNKSHostNotifier != nullptr && mNKSHostNotifier->CanHostDoNKS();
}

// Storing a new timer destroys the one from an earlier call, so a repeated call restarts the
// pause.
void BaseController::startNKSColorRefresh()
{
    if (mNKSHostNotifier == nullptr)
        return;
    // The host settles its own keyboard view while the editor opens; colours sent
    // before it has may be lost, so they all go once more after a pause.
    mNKSColorUpdater = std::make_unique<NKSColorUpdaterTimer> (*this);
    mNKSColorUpdater->startTimer (kNKSColorRefreshDelayMs);
}

void BaseController::NKSColorUpdaterTimer::timerCallback()
{
    // A JUCE timer repeats until stopped; stopping it first makes this a single refresh.
    stopTimer();
    mOwner.NotifyAllParameters (0);
}

// The result says whether the id belongs to the keyboard-note block, not whether the host was
// told: it is true even without a notifier. With a first id of 200, parameter 260 is key 60, and a
// value above 0 means pressed.
bool BaseController::notifyNKSKeyPressed (std::uint32_t paramId, float value)
{
    std::uint32_t firstKey = 0;
    if (! GetOptionalParamId (OptionalParamIds::kKeyboardNote, firstKey, 0) || paramId < firstKey
        || paramId >= firstKey + OptionalParamIds::GetNbInstances (OptionalParamIds::kKeyboardNote))
        return false;
    if (mNKSHostNotifier != nullptr)
        mNKSHostNotifier->notifyNotePressed (static_cast<int> (paramId - firstKey), value > 0.0f);
    return true;
}

void BaseController::notifyNKSKeyColours (std::uint32_t paramId, float value)
{
    auto* notifier = mNKSHostNotifier;
    if (notifier == nullptr)
        return;

    // Both ends are included and clipped to 0..127. A range whose end lies below its start sends
    // nothing, which the calls below use for empty zones, as in 36 to 35.
    const auto colour = [notifier] (int from, int to, std::uint8_t which)
    {
        for (int key = std::max (from, 0); key <= std::min (to, kLastKey); ++key)
            notifier->notifyNoteColor (key, which);
    };
    const auto idOf = [this] (OptionalParamIds::Optional which, std::uint32_t& id)
    { return GetOptionalParamId (which, id, 0); };
    // The changed parameter's own value is the one just notified.
    const auto valueOf = [this, paramId, value] (std::uint32_t id)
    { return id == paramId ? value : GetFloatValue (id); };
    // Maps a normalised value to a list index. With 5 items, 0.5 gives 2, and 1.0 gives 5, which
    // is cut to 4. An empty list gives -1 and a count of 0, so the count must be checked before
    // the index is used.
    const auto itemIndex = [this, &valueOf] (std::uint32_t id, int& count)
    {
        count = static_cast<int> (GetDescriptor (id).Items().size());
        const auto scaled = static_cast<int> (std::trunc (valueOf (id) * static_cast<float> (count)));
        return std::min (count - 1, scaled);
    };

    std::uint32_t id = 0;
    if (idOf (OptionalParamIds::kFirstPlayableNote, id))
    {
        int count = 0;
        const auto first = itemIndex (id, count);
        // The item index is taken as the key number. At index 0 there is no key below the first
        // playable one, so nothing is greyed.
        if (count > 0 && first > 0)
            colour (0, first - 1, kColourUnused);
    }

    // The offset within the block is the key, and the value is the colour code itself, not a
    // normalised one: 16.0 sends code 16.
    if (idOf (OptionalParamIds::kNoteColor, id) && paramId >= id
        && paramId < id + OptionalParamIds::GetNbInstances (OptionalParamIds::kNoteColor))
        notifier->notifyNoteColor (static_cast<int> (paramId - id), static_cast<std::uint8_t> (std::trunc (value)));

    std::uint32_t splitPoint = 0;
    std::uint32_t splitMode = 0;
    const bool hasSplitMode = idOf (OptionalParamIds::kSplitMode, splitMode);
    if (idOf (OptionalParamIds::kSplitPoint, splitPoint) && (paramId == splitPoint || (hasSplitMode && paramId == splitMode)))
    {
        if (! hasSplitMode || valueOf (splitMode) != 0.0f)
        {
            // 0.5 gives key 64: keys 0 to 64 go out as lower, then 64 to 127 as upper, so the
            // split key ends as upper. 1.0 gives 128, which leaves the whole keyboard lower.
            const auto split = static_cast<int> (std::trunc (valueOf (splitPoint) * 128.0f));
            colour (0, split, kColourLower);
            if (split <= kLastKey)
                colour (split, kLastKey, kColourUpper);
        }
        else
        {
            colour (0, kLastKey, kColourPlayable);
        }
    }

    std::uint32_t bass = 0;
    std::uint32_t grey = 0;
    // Keys 21 to 108 are the 88 keys of a piano; those outside are sent as unused. With bass on,
    // the grey-key setting moves the border from 48 to 60.
    if (idOf (OptionalParamIds::kBassOnOff, bass) && idOf (OptionalParamIds::kGreyKeys, grey)
        && (paramId == bass || paramId == grey))
    {
        colour (0, 20, kColourUnused);
        if (valueOf (bass) == 0.0f)
        {
            colour (21, 108, kColourPlayable);
        }
        else
        {
            const int border = valueOf (grey) != 0.0f ? 60 : 48;
            colour (21, border - 1, kColourLower);
            colour (border, 108, kColourUpper);
        }
        colour (109, kLastKey, kColourUnused);
    }

    std::uint32_t midiMode = 0;
    if (! idOf (OptionalParamIds::kMidiMode, midiMode))
        return;
    // Five modes spread over 0..1: 0.25 is mode 1, 0.5 is mode 2 and 1.0 is mode 4.
    const auto mode = roundHalfAway (valueOf (midiMode) * 4.0);
    std::uint32_t lower = 0;
    std::uint32_t upper = 0;
    const bool hasSplits = idOf (OptionalParamIds::kLowerSplit, lower) && idOf (OptionalParamIds::kUpperSplit, upper);
    if (mode == 1)
    {
        if (! hasSplits || (paramId != midiMode && paramId != lower && paramId != upper))
            return;
        colour (0, kLastKey, kColourUnused);
        const auto lowerKey = roundHalfAway (valueOf (lower) * 129.0);
        const auto upperKey = roundHalfAway (valueOf (upper) * 129.0);
        // Scaled by 129 and lowered by one, 0.5 gives 64.5, rounded to 65, so key 64. Results
        // below 37 are held at 36, the lowest key of the coloured area.
        const int lo = lowerKey < 37 ? 36 : lowerKey - 1;
        const int up = upperKey < 37 ? 36 : upperKey - 1;
        // With lo 60 and up 72, keys 36 to 48 take the third colour, 49 to 59 stay unused, 60 to
        // 71 are lower and 72 to 84 upper. With lo 36 the third zone is empty, and with up at 85
        // or more the upper zone is.
        colour (36, std::min (lo, 49) - 1, kColourThird);
        colour (lo, std::min (up, 85) - 1, kColourLower);
        colour (std::min (up, 85), 84, kColourUpper);
        return;
    }
    // Outside mode 1 the picture depends on the mode alone, so moving a split sends nothing here.
    if (paramId != midiMode)
        return;
    colour (0, kLastKey, kColourUnused);
    if (mode == 0 || mode == 4)
        colour (36, 84, kColourUpper);
    else if (mode == 3)
        colour (36, 84, kColourLower);
    else if (mode == 2)
        colour (36, 48, kColourThird);
    else
        colour (0, kLastKey, kColourPlayable);
}

} // namespace WrapperLib
} // namespace Quorvel
