/*
 * Builds a keyboard from an XML element, lays its keys out as pixel spans, and turns mouse
 * positions into parameter values. BoundsChanged() computes the spans that both hit testing and
 * painting read, so the two follow the same layout. A press or release only notifies the
 * controller; the pressed look changes when UpdateViewFromModel() reads the value back. Key index,
 * parameter id and MIDI note run in step: index i is the first id plus i and the first note plus
 * i.
 */
#include "widgets/controls/SoftKeyboard.h"

#include "widgets/controls/EightPositionsKeyboardKey.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "QuorvelImageManager.h"

#include "CException.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string SoftKeyboard::sTagNode = "soft-keyboard";
// These four strings are the keys under which the constructor registers the images and by which
// layout and painting look them up.
const std::string SoftKeyboard::kWhitePressed = "WhitePressed";
const std::string SoftKeyboard::kWhiteReleased = "WhiteReleased";
const std::string SoftKeyboard::kBlackPressed = "BlackPressed";
const std::string SoftKeyboard::kBlackReleased = "BlackReleased";

namespace
{
// Enforced in Create() only; the constructor accepts a larger count.
constexpr int kMaxKeys = 128;

int pitchClass (int note)
{
    // The remainder of a negative number is negative in C++, so 12 is added before the second one:
    // -1 gives -1, then 11.
    return ((note % 12) + 12) % 12;
}
} // namespace

SoftKeyboard::SoftKeyboard (const std::string& name, const IParameterControllerGenerator* generator,
                            const std::vector<unsigned>& paramIds, const std::string& whitePressed,
                            const std::string& whiteReleased, const std::string& blackPressed,
                            const std::string& blackReleased, int firstMidiNote, int firstActiveMidiNote, int nbKeys,
                            int whiteMargin)
    : SmartComponent (name)
    , IViewControlled (generator, paramIds, this)
    , mParamIds (paramIds)
    , mFirstMidiNote (firstMidiNote)
    , mFirstActiveMidiNote (firstActiveMidiNote)
    , mWhiteMargin (whiteMargin)
{
    AddImage (kWhitePressed, whitePressed, true);
    AddImage (kWhiteReleased, whiteReleased, true);
    AddImage (kBlackPressed, blackPressed, true);
    AddImage (kBlackReleased, blackReleased, true);
    // A negative count becomes 0 here, since converting it to size_t below would ask for an
    // enormous vector.
    const int keys = std::max (0, nbKeys);
    for (int i = 0; i < keys; ++i)
        if (IsWhiteKey (firstMidiNote + i))
            ++mWhiteKeyCount;
    mBlackKeyCount = keys - mWhiteKeyCount;
    mPressed.assign (static_cast<std::size_t> (keys), false);
    mKeySpans.assign (static_cast<std::size_t> (keys), KeySpan{});
}

bool SoftKeyboard::IsWhiteKey (int note)
{
    // The namespace qualifier is needed: without it the name would find this member and recurse
    // forever.
    return JuceQuorvelLib::IsWhiteKey (pitchClass (note));
}

bool SoftKeyboard::IsActiveKey (int index) const
{
    // Rejects the -1 that GetKeyIndexFromPos() returns for no key, so the mouse handlers can pass
    // its result straight in.
    if (index < 0 || static_cast<std::size_t> (index) >= mParamIds.size())
        return false;
    if (mFirstActiveMidiNote <= mFirstMidiNote)
        return true;
    // With a first note of 36 and a first active note of 48, index 11 (note 47) is inactive and
    // index 12 (note 48) plays.
    return mFirstMidiNote + index >= mFirstActiveMidiNote;
}

bool SoftKeyboard::IsPressed (int index) const
{
    return index >= 0 && static_cast<std::size_t> (index) < mPressed.size() && mPressed[static_cast<std::size_t> (index)];
}

void SoftKeyboard::UpdateViewFromModel (unsigned paramId)
{
    // Smaller ids must be turned away before the subtraction, which is unsigned and would wrap to
    // a huge index.
    if (mParamIds.empty() || paramId < mParamIds.front())
        return;
    const auto index = static_cast<std::size_t> (paramId - mParamIds.front());
    // Both sizes matter: a keyboard without keys still has one parameter id but an empty mPressed.
    if (index >= mPressed.size() || index >= mParamIds.size())
        return;
    const float value = GetParameterController (paramId)->GetValue();
    // A value that is not finite counts as released, and anything above 0 as pressed, whatever the
    // velocity.
    const bool pressed = std::isfinite (value) && std::clamp (value, 0.0f, 1.0f) > 0.0f;
    if (pressed == mPressed[index])
        return;
    mPressed[index] = pressed;
    repaint();
}

void SoftKeyboard::UpdateAfterChildrenLoading()
{
    // A keyboard without width keeps its margin unscaled rather than dividing by zero.
    mMarginScale = getWidth() > 0 ? 1.0f / static_cast<float> (getWidth()) : 0.0f;
    // Laid out again because mMarginScale was 1 until now, which makes the margin mWhiteMargin
    // times the whole width. With the scale set, the margin follows later resizing: a margin of 2
    // loaded at width 512 becomes 4 at width 1024.
    BoundsChanged();
}

void SoftKeyboard::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    const int W = getWidth(), H = getHeight();
    int whiteWidth = 0, whiteHeight = 0, blackWidth = 0, blackHeight = 0;
    GetImageSize (kWhiteReleased, whiteWidth, whiteHeight);
    GetImageSize (kBlackReleased, blackWidth, blackHeight);
    // Keeps the height ratio of the two images: a black image 60 high beside a white one 100 high
    // gives 120 in a component 200 high.
    mBlackKeyHeight = whiteHeight > 0 ? static_cast<int> (static_cast<float> (H) * static_cast<float> (blackHeight)
                                                          / static_cast<float> (whiteHeight))
                                      : 0;
    // The white key count and the white image width are divisors below. Returning here leaves the
    // earlier spans in place.
    if (mKeySpans.empty() || mWhiteKeyCount == 0 || whiteWidth <= 0)
        return;

    const int margin = static_cast<int> (static_cast<float> (mWhiteMargin) * mMarginScale * static_cast<float> (W));
    // Kept as a float so that rounding does not add up from key to key: 7 white keys over 100
    // pixels start at 0, 14, 28, 42, 57 and so on.
    const float ww = static_cast<float> (W) / static_cast<float> (mWhiteKeyCount);
    const int bw = static_cast<int> (static_cast<float> (blackWidth) * ww / static_cast<float> (whiteWidth));
    float w = 0.0f;
    for (std::size_t i = 0; i < mKeySpans.size(); ++i)
    {
        const int k = pitchClass (mFirstMidiNote + static_cast<int> (i));
        if (! IsWhiteKey (k))
            continue;
        auto& span = mKeySpans[i];
        span.start = static_cast<int> (w * ww);
        w += 1.0f;
        span.end = std::min (W, static_cast<int> (w * ww) - margin);
        // These pitch classes are the white keys with a black key just below them; 0 and 5 have
        // none. The black key is placed from the white key that follows it, and i > 0 keeps i - 1
        // valid when the keyboard starts on such a white key.
        if (i > 0 && (k == 2 || k == 4 || k == 7 || k == 9 || k == 11))
        {
            // The share of the black key's width that lies left of the white key's start. For a
            // black key 10 wide and a white key starting at 20, class 2 gives 14 to 24, class 9
            // gives 15 to 25 and class 4 gives 16 to 26.
            const float f = (k == 2 || k == 7) ? 0.6f : (k == 4 || k == 11) ? 0.4f
                                                                            : 0.5f;
            auto& black = mKeySpans[i - 1];
            black.start = span.start - static_cast<int> (f * static_cast<float> (bw));
            black.end = black.start + bw;
        }
    }
}

int SoftKeyboard::GetKeyIndexFromPos (juce::Point<int> point) const
{
    if (point.x < 0 || point.x > getWidth() || point.y < 0 || point.y > getHeight())
        return -1;
    for (std::size_t i = 0; i < mKeySpans.size(); ++i)
    {
        const auto& span = mKeySpans[i];
        // An empty span (a last black key with no white key after it) is no key.
        if (span.end <= span.start)
            continue;
        const bool white = IsWhiteKey (mFirstMidiNote + static_cast<int> (i));
        // Below the black keys' lower edge only white keys can match.
        if (! white && point.y > mBlackKeyHeight)
            continue;
        if (span.start <= point.x && point.x <= span.end)
            return static_cast<int> (i);
    }
    return -1;
}

float SoftKeyboard::VelocityValueAt (int y) const
{
    const int H = std::max (1, getHeight());
    // The inner cast cuts to a whole velocity step: at height 100, y = 50 gives 64, so 64 / 127.
    // The added 1 keeps a press at the top edge above 0, the value that means released.
    return static_cast<float> (static_cast<int> (static_cast<float> (y) * 126.0f / static_cast<float> (H) + 1.0f))
        / 127.0f;
}

void SoftKeyboard::press (int index, int y)
{
    // The index must have passed IsActiveKey(), as it is used on mParamIds without a check.
    mHeldKey = index;
    NotifyControllerThatOneParameterChange (mParamIds[static_cast<std::size_t> (index)], VelocityValueAt (y), true);
}

void SoftKeyboard::release()
{
    if (mHeldKey >= 0 && static_cast<std::size_t> (mHeldKey) < mParamIds.size())
        NotifyControllerThatOneParameterChange (mParamIds[static_cast<std::size_t> (mHeldKey)], 0.0f, true);
    mHeldKey = -1;
}

void SoftKeyboard::mouseDown (const juce::MouseEvent& e)
{
    const int index = GetKeyIndexFromPos (e.getMouseDownPosition());
    if (! IsActiveKey (index))
        return;
    press (index, e.getMouseDownY());
}

void SoftKeyboard::mouseDrag (const juce::MouseEvent& e)
{
    const int index = GetKeyIndexFromPos (e.getPosition());
    // The old key is released before the new one is pressed, so a glide holds one key at a time.
    // Leaving the keys or reaching an inactive one just releases, while moving within the held key
    // sends nothing and keeps its first velocity.
    if (mHeldKey >= 0 && index != mHeldKey)
        release();
    if (index >= 0 && index != mHeldKey && IsActiveKey (index))
        press (index, e.y);
}

void SoftKeyboard::mouseUp (const juce::MouseEvent&)
{
    if (mHeldKey >= 0)
        release();
}

void SoftKeyboard::cpaint (juce::Graphics& g) const
{
    DrawRectangleBackground (g, false, false, juce::Colours::transparentWhite);
    const int H = getHeight();
    const auto draw = [&] (const std::string& key, const KeySpan& span, int height)
    {
        const juce::Image* image = GetImage (key);
        if (image == nullptr || ! image->isValid() || span.end <= span.start || height <= 0)
            return;
        // Images take the context's opacity: the shade's must not carry over to the keys.
        g.setOpacity (1.0f);
        g.drawImage (*image, juce::Rectangle<int> (span.start, 0, span.end - span.start, height).toFloat(),
                     juce::RectanglePlacement::stretchToFit);
    };
    // Painted in layers: white keys, then the shade over the inactive ones, then black keys on
    // top, since their spans overlap the white ones.
    for (std::size_t i = 0; i < mKeySpans.size(); ++i)
        if (IsWhiteKey (mFirstMidiNote + static_cast<int> (i)))
            draw (mPressed[i] ? kWhitePressed : kWhiteReleased, mKeySpans[i], H);

    if (mFirstActiveMidiNote > mFirstMidiNote && ! mKeySpans.empty())
    {
        // Ends up at the right edge of the last inactive white key, or stays -1 if there is none.
        int shadeEnd = -1;
        for (std::size_t i = 0; i < mKeySpans.size(); ++i)
            if (IsWhiteKey (mFirstMidiNote + static_cast<int> (i)) && ! IsActiveKey (static_cast<int> (i)))
                shadeEnd = mKeySpans[i].end;
        if (shadeEnd > mKeySpans.front().start)
        {
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.fillRect (mKeySpans.front().start, 0, shadeEnd - mKeySpans.front().start, H);
        }
    }

    for (std::size_t i = 0; i < mKeySpans.size(); ++i)
        if (! IsWhiteKey (mFirstMidiNote + static_cast<int> (i)))
            draw (mPressed[i] ? kBlackPressed : kBlackReleased, mKeySpans[i], mBlackKeyHeight);
}

SmartComponent* SoftKeyboard::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto parameter = GetParameterAttribute (node, title, shared);
    const auto required = [&] (const char* name)
    {
        const auto* a = element->first_attribute (name);
        check_required_attribute (a, __FILE__, __LINE__, name, std::string());
        return AttributeText (a);
    };
    // Integers as the standard conversion reads them: trailing text ignored, no number an error.
    const ElementAttributes attributes (element, title, shared);
    const auto read = attributes.Leniently();
    const int nbKeys = read.IntAtStart ("nb-keys");
    // Each key binds a parameter of its own: a count beyond the MIDI notes is no
    // keyboard, and would reserve ids by the billion before any was checked.
    if (nbKeys > kMaxKeys)
        attributes.Fail ("attribute nb-keys: " + std::to_string (nbKeys) + " is more than the "
                         + std::to_string (kMaxKeys) + " MIDI notes");
    // Ids must be consecutive, because UpdateViewFromModel() finds a key by subtracting the first:
    // id 200 with 3 keys gives 200, 201 and 202.
    std::vector<unsigned> ids;
    for (int i = 0; i < nbKeys; ++i)
        ids.push_back (static_cast<unsigned> (parameter.id) + static_cast<unsigned> (i));
    // Bound to its first id even without keys, as every view is bound to a parameter.
    if (ids.empty())
        ids.push_back (static_cast<unsigned> (parameter.id));

    const int firstMidiNote = read.IntAtStart ("first-midi-note");
    // A missing value, or one below the first note, becomes the first note, which makes every key
    // active.
    const int firstActiveMidiNote =
        std::max (firstMidiNote, read.IntAtStart ("first-active-midi-note", firstMidiNote));
    const auto image = [&] (const char* name)
    {
        const std::string path = SubstituteText (required (name), shared);
        std::string absolute;
        // The absolute path only proves that the image can be found; the widget receives the path
        // as substituted.
        if (! QuorvelImageManager::GetInstance()->ConvertToAbsolutePath (path, absolute, false, true))
            QUORVEL_THROW ("Can't find image " + path + " for soft-keyboard " + title);
        return path;
    };
    const std::string whitePressed = image ("white-pressed");
    const std::string whiteReleased = image ("white-released");
    const std::string blackPressed = image ("black-pressed");
    const std::string blackReleased = image ("black-released");
    const int whiteMargin = read.IntAtStart ("white-margin");
    // Created after all attributes have been read, so a configuration error above leaves no
    // keyboard behind.
    return new SoftKeyboard (title, shared.mParamControllerGenerator, ids, whitePressed, whiteReleased, blackPressed,
                             blackReleased, firstMidiNote, firstActiveMidiNote, nbKeys, whiteMargin);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
