/*
 * Shows four key parameters as a trapezoid and lets a handle on each corner edit them. A handle's
 * x becomes a normalised value, which the UpdateParameters overloads bound and send to the
 * parameter controllers; a model update moves the handle through UpdateViewFromModel. The
 * controllers hold the values, so painting and editing read them afresh. Edits are bounded so that
 * bottom left, top left, top right and bottom right stay in ascending order. mDraggedIndex names
 * the corner held between mouse down and mouse up.
 */
#include "widgets/sibling/KeyboardRangeSelector.h"

#include "CException.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"

#include <algorithm>
#include <functional>

namespace Quorvel
{
namespace Harmonelle
{
using JuceQuorvelLib::DraggablePoint;
using namespace JuceQuorvelLib::DeclarativeUI;

const std::string KeyboardRangeSelector::sTagNode = "kbdrangeselector";
const std::string KeyboardRangeSelector::sTagAttribute_SelectorColor = "selector-color";
const std::string KeyboardRangeSelector::sSignal_BeginEdit = "kbdrange_beginedit";
const std::string KeyboardRangeSelector::sSignal_EndEdit = "kbdrange_endedit";
const std::string KeyboardRangeSelector::sSlot_UpdateParams = "kbdrange_updateparam";

namespace
{
/** lo when x is below it, else at most hi: the lower bound wins when they cross. */
float clampLowFirst (float x, float lo, float hi)
{
    return x < lo ? lo : std::min (hi, x);
}
} // namespace

KeyboardRangeSelector* KeyboardRangeSelector::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto parameter = JuceQuorvelLib::GetParameterAttribute (node, title, shared);
    RequireParameterCount (parameter.ids.size(), 4, "[KeyboardRangeSelector] " + title,
                           "four key parameters");
    return new KeyboardRangeSelector (title, shared.mParamControllerGenerator,
                                      std::vector<unsigned> (parameter.ids.begin(), parameter.ids.end()));
}

KeyboardRangeSelector::KeyboardRangeSelector (const std::string& title, const IParameterControllerGenerator* generator,
                                              const std::vector<unsigned>& paramIds)
    : SmartComponent (title)
    , IViewControlled (generator, paramIds, this)
{
    // Guards the fixed indexing below. Ids past the fourth reach IViewControlled but get no
    // corner.
    if (paramIds.size() < 4)
        throw CException ("[KeyboardRangeSelector] " + title + " needs four key parameters", __FILE__, __LINE__);
    for (std::size_t i = 0; i < 4; ++i)
        mIds[i] = paramIds[i];
    RegisterSignal (sSignal_BeginEdit, e_void_int, &mBeginEditSignal);
    RegisterSignal (sSignal_EndEdit, e_void_int, &mEndEditSignal);
    // A value arriving here is treated like a drag, so neighbouring corners are carried or pushed
    // too. Ids bound to no corner are ignored.
    RegisterSlot (sSlot_UpdateParams, std::function<void (int, float)> ([this] (int id, float value)
                                                                        {
                                                                             const int corner = cornerOf (static_cast<unsigned> (id));
                                                                             if (corner != kNoCorner)
                                                                                 UpdateParameters (value, corner); }));
    for (int i = 0; i < 4; ++i)
    {
        // Handles start at the origin and get their place in BoundsChanged. The mouse handlers
        // read the index as a Corner, so i has to follow the order of mIds.
        auto& handle = mHandles[static_cast<std::size_t> (i)];
        handle = std::make_unique<DraggablePoint> ("Point " + std::to_string (i), this, i, juce::Point<int>(),
                                                   kHandleDiameter);
        handle->ShowOnlyOnMouseHover (true);
        addAndMakeVisible (handle.get());
    }
}

KeyboardRangeSelector::~KeyboardRangeSelector()
{
    // mHandles owns the handles, so they are detached while still alive and freed later, when the
    // array is destroyed.
    for (auto& handle : mHandles)
        removeChildComponent (handle.get());
}

int KeyboardRangeSelector::cornerOf (unsigned paramId) const
{
    const auto found = std::find (mIds.begin(), mIds.end(), paramId);
    // An id bound to several corners resolves to the first of them.
    return found == mIds.end() ? kNoCorner : static_cast<int> (found - mIds.begin());
}

float KeyboardRangeSelector::valueOf (int index) const
{
    return GetParameterController (mIds[static_cast<std::size_t> (index)])->GetValue();
}

int KeyboardRangeSelector::KeyOf (int index) const
{
    return GetParameterController (mIds[static_cast<std::size_t> (index)])->GetDiscreteValue();
}

float KeyboardRangeSelector::cornerY (int index) const
{
    return index == kTopLeft || index == kTopRight ? 0.0f : static_cast<float> (getHeight());
}

float KeyboardRangeSelector::ConvertParamValueToPositionX (int index) const
{
    const float kw = keyWidth();
    // Left corners sit on the left edge of their key and right corners on the right edge, which
    // relies on Corner listing the right corners from kTopRight on. At ten pixels a key, key 60
    // gives 600 on the left and 610 on the right.
    return static_cast<float> (KeyOf (index)) * kw + (index >= kTopRight ? kw : 0.0f);
}

float KeyboardRangeSelector::ConvertPositionXToParamValue (float x, int index) const
{
    const float kw = keyWidth();
    const float offset = index >= kTopRight ? static_cast<float> (static_cast<int> (kw)) : 0.0f;
    // The left edges of keys 0 to 127 lie 127 key widths apart, one less than the full width. At
    // 1280 pixels, x = 610 on a right corner gives (610 - 10) / 1270, which times 127 is key 60,
    // returned as 60 / 127.
    const double span = static_cast<double> (getWidth()) - static_cast<double> (kw);
    if (! (span > 0.0))
        return 0.0f;
    const float r = static_cast<float> ((static_cast<double> (x) - static_cast<double> (offset)) / span);
    // Adding 0.5 before truncating rounds to the nearest key. An x outside the component can give
    // a value outside 0 to 1, which UpdateParameters (value, index) clamps.
    const int key = static_cast<int> (r * 127.0f + 0.5f);
    return static_cast<float> (key) / 127.0f;
}

//==============================================================================
void KeyboardRangeSelector::UpdateAfterChildrenLoading()
{
    BoundsChanged();
}

void KeyboardRangeSelector::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    // Corner x scales with the width and y with the height, so a resize has to place the handles
    // again. UpdateViewFromModel by itself sets x but not y.
    for (unsigned id : mIds)
        UpdateViewFromModel (id);
    for (int i = 0; i < 4; ++i)
    {
        auto& handle = *mHandles[static_cast<std::size_t> (i)];
        handle.SetCenteredPosition (static_cast<int> (ConvertParamValueToPositionX (i)), static_cast<int> (cornerY (i)));
        handle.SetY (static_cast<int> (cornerY (i)));
    }
    repaint();
}

void KeyboardRangeSelector::UpdateViewFromModel (unsigned paramId)
{
    const int corner = cornerOf (paramId);
    if (corner == kNoCorner)
        return;
    mHandles[static_cast<std::size_t> (corner)]->SetX (static_cast<int> (ConvertParamValueToPositionX (corner)));
    repaint();
}

//==============================================================================
void KeyboardRangeSelector::HandleMouseDown (DraggablePoint*, int index, juce::Point<int> position, const juce::MouseEvent&)
{
    if (index < 0 || index >= 4)
        return;
    mDraggedIndex = index;
    // The begin signal goes out before the first change, since the press itself already edits the
    // value.
    mBeginEditSignal (static_cast<int> (mIds[static_cast<std::size_t> (index)]));
    UpdateParameters (ConvertPositionXToParamValue (static_cast<float> (position.x), index), mDraggedIndex);
}

void KeyboardRangeSelector::HandleMouseDrag (DraggablePoint*, int index, juce::Point<int> position)
{
    if (index != mDraggedIndex)
        return;
    UpdateParameters (ConvertPositionXToParamValue (static_cast<float> (position.x), index), index);
    repaint();
}

void KeyboardRangeSelector::HandleMouseUp (DraggablePoint*, int index, juce::Point<int> position)
{
    if (index < 0 || index >= 4)
        return;
    // The final position is applied before the end signal, so it still belongs to the edit.
    // Without a preceding press mDraggedIndex is kNoCorner and no parameter changes.
    UpdateParameters (ConvertPositionXToParamValue (static_cast<float> (position.x), index), mDraggedIndex);
    mEndEditSignal (static_cast<int> (mIds[static_cast<std::size_t> (index)]));
    mDraggedIndex = kNoCorner;
}

//==============================================================================
bool KeyboardRangeSelector::UpdateParameters (float value, float lo, float hi, unsigned paramId, bool emitSignal)
{
    const float x = clampLowFirst (value, lo, hi);
    // An unchanged value stops here and causes neither a signal nor a controller notification.
    if (x == GetParameterController (paramId)->GetValue())
        return false;
    if (emitSignal)
        mParameterValueChangedWithParamId (static_cast<int> (paramId), x);
    NotifyControllerThatOneParameterChange (paramId, x, true);
    return true;
}

template <class Comparison>
bool KeyboardRangeSelector::UpdateParameters (float value, float lo, float hi, unsigned movedId, unsigned followerId,
                                              unsigned pushedId, Comparison comparison)
{
    // Read before the write below, because delta needs the value the corner is leaving.
    const float old = GetParameterController (movedId)->GetValue();
    if (! UpdateParameters (value, lo, hi, movedId, true))
        return false;
    const float delta = value - old;
    // In keys, with corners at 20, 40, 45 and 80, moving bottom left to 30 takes top left to 50.
    // That passes top right, which is then pushed to 50 as well.
    const float followerTarget = GetParameterController (followerId)->GetValue() + delta;
    if (! UpdateParameters (followerTarget, lo, hi, followerId, false))
        return false;
    const float f = clampLowFirst (followerTarget, lo, hi);
    if (comparison (f, GetParameterController (pushedId)->GetValue()))
        NotifyControllerThatOneParameterChange (pushedId, f, true);
    return true;
}

bool KeyboardRangeSelector::UpdateParameters (float value, int index)
{
    value = std::clamp (value, 0.0f, 1.0f);
    // The four values are read before any write, so the push tests below compare against the
    // positions before this edit.
    const float p0 = valueOf (kBottomLeft);
    const float p1 = valueOf (kTopLeft);
    const float p2 = valueOf (kTopRight);
    const float p3 = valueOf (kBottomRight);
    switch (index)
    {
        case kBottomLeft:
            return UpdateParameters (value, 0.0f, p3, mIds[kBottomLeft], mIds[kTopLeft], mIds[kTopRight], std::greater<float>());
        case kBottomRight:
            // The new value is its own upper bound, so bottom right can move outwards while the
            // top right follower cannot pass it. p0 keeps both from crossing bottom left.
            return UpdateParameters (value, p0, value, mIds[kBottomRight], mIds[kTopRight], mIds[kTopLeft], std::less<float>());
        case kTopLeft:
        {
            const float c = clampLowFirst (value, p0, p3);
            const bool changed = UpdateParameters (c, p0, p3, mIds[kTopLeft], true);
            // Top right is pushed only when top left moves right past it: with top right at 50, a
            // move from 40 to 60 sets both to 60. kTopRight mirrors this.
            if (value > p1 && changed && c > p2)
                NotifyControllerThatOneParameterChange (mIds[kTopRight], c, true);
            return changed;
        }
        case kTopRight:
        {
            const float c = clampLowFirst (value, p0, p3);
            const bool changed = UpdateParameters (c, p0, p3, mIds[kTopRight], true);
            if (value < p2 && changed && c < p1)
                NotifyControllerThatOneParameterChange (mIds[kTopLeft], c, true);
            return changed;
        }
        default:
            return false;
    }
}

//==============================================================================
void KeyboardRangeSelector::cpaint (juce::Graphics& g) const
{
    const float kw = keyWidth();
    const float h = static_cast<float> (getHeight());
    g.fillAll (GetBackgroundColor());
    juce::Path path;
    // The path stays open, so the stroke has no bottom edge, while fillPath closes it implicitly.
    // The one-pixel inset keeps the horizontal line and the lower ends inside the component.
    path.startNewSubPath (static_cast<float> (KeyOf (kBottomLeft)) * kw, h - 1.0f);
    path.lineTo (static_cast<float> (KeyOf (kTopLeft)) * kw, 1.0f);
    path.lineTo (static_cast<float> (KeyOf (kTopRight)) * kw + kw, 1.0f);
    path.lineTo (static_cast<float> (KeyOf (kBottomRight)) * kw + kw, h - 1.0f);
    g.setColour (GetForegroundColour());
    g.strokePath (path, juce::PathStrokeType (1.0f));
    g.setColour (GetForegroundColour().withAlpha (0.15f));
    g.fillPath (path);
}

} // namespace Harmonelle
} // namespace Quorvel
