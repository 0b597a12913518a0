/*
 * Converts between pixels and graph coordinates, finds the point under the pointer and scales
 * drags by a precision. LinearAxes holds the arithmetic, and AxesOnScreen applies it with the
 * view's size read at each call, so a resize needs no update. A DragPrecision must see Press
 * before DragX or DragY, because they measure from the position stored there.
 */
#include "widgets/graphs/GraphEditorMouse.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace GraphEditorMouse
{
float SquareDistance (float x1, float y1, float x2, float y2)
{
    // Left squared to spare a root, so the limits compared with it are squared too: 0.013 means a
    // reach of about 0.114.
    return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

int NearestPoint (int first, int last, float x, float y, float hitDistance,
                  const std::function<juce::Point<float> (int)>& pointAt)
{
    int best = -1;
    float bestDistance = 0.0f;
    for (int point = first; point <= last; ++point)
    {
        const auto p = pointAt (point);
        const float distance = SquareDistance (x, y, p.x, p.y);
        if (best == -1 || distance < bestDistance)
        {
            best = point;
            bestDistance = distance;
        }
    }
    // An empty range leaves the distance at 0 and the result at -1.
    return bestDistance > hitDistance ? -1 : best;
}

std::int32_t ReadPrecision (const ElementAttributes& attributes, const std::string& name, std::int32_t fallback)
{
    const std::int32_t value = attributes.Leniently().Int (name, fallback);
    return value == 0 ? fallback : value;
}

juce::Point<int> LinearAxes::ToScreen (float x, float y, int width, int height) const
{
    // With minX 0, spanX 1 and a width of 101, x = 0.5 gives column 50. Rows count down from maxY
    // because screen y grows downwards.
    return {static_cast<int> (static_cast<float> (width - 1) * (x - minX) / spanX + 0.5f),
            static_cast<int> (static_cast<float> (height - 1) * (maxY - y) / spanY + 0.5f)};
}

juce::Point<float> LinearAxes::ToModel (juce::Point<float> screen, int width, int height) const
{
    const float w = static_cast<float> (std::max (1, width));
    const float h = static_cast<float> (std::max (1, height));
    return {screen.x / w * spanX + minX, maxY - screen.y / h * spanY};
}

void AxesOnScreen::RealToScreen (float x, float y, int* sx, int* sy) const
{
    const auto p = mAxes.ToScreen (x, y, mView.getWidth(), mView.getHeight());
    *sx = p.x;
    *sy = p.y;
}

void AxesOnScreen::ScreenToReal (int sx, int sy, float* x, float* y) const
{
    const auto p = mAxes.ToModel (juce::Point<int> (sx, sy).toFloat(), mView.getWidth(), mView.getHeight());
    *x = p.x;
    *y = p.y;
}

void AxesOnScreen::MouseToModel (const juce::MouseEvent& e, float& x, float& y) const
{
    const auto p = mAxes.ToModel (e.position, mView.getWidth(), mView.getHeight());
    x = p.x;
    y = p.y;
}

DragPrecision::DragPrecision (std::int32_t normal, std::int32_t fine, std::int32_t normalFallback,
                              std::int32_t fineFallback)
    : mCurrent (normal != 0 ? normal : normalFallback)
    , mNormal (mCurrent)
    , mFine (fine != 0 ? fine : fineFallback)
{
}

void DragPrecision::Press (const juce::ModifierKeys& mods, float x, float y)
{
    const bool fine = mods.isCtrlDown() || mods.isRightButtonDown();
    // Fixed for the whole drag; changing Ctrl midway has no effect.
    mCurrent = fine ? mFine : mNormal;
    mDownX = x;
    mDownY = y;
}

void DragPrecision::Release()
{
    mDownX = mDownY = 0.0f;
}

float DragPrecision::DragX (float start, float x) const
{
    // From a start of 0.4, a move of 0.2 gives 0.6 at precision -1 and 0.44 at -5.
    return ClampUnit (start - (x - mDownX) / static_cast<float> (mCurrent));
}

float DragPrecision::DragY (float start, float y) const
{
    return ClampUnit (start - (y - mDownY) / static_cast<float> (mCurrent));
}

} // namespace GraphEditorMouse
} // namespace JuceQuorvelLib
} // namespace Quorvel
