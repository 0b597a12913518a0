#pragma once

#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Mouse arithmetic shared by the graph editors that move points in a unit square by dragging. */
namespace GraphEditorMouse
{
using DeclarativeUI::ClampUnit;

float SquareDistance (float x1, float y1, float x2, float y2);

/** The point (numbered first to last) nearest (x, y), or -1 when even that one is farther than
    the squared hit distance. A tie goes to the lower number. */
int NearestPoint (int first, int last, float x, float y, float hitDistance,
                  const std::function<juce::Point<float> (int)>& pointAt);

/** The element's precision attribute of that name, read as the C library reads an integer: a text
    that is no integer reads as its leading number or 0, with a warning. A precision of 0 would divide
    the drag by zero: it keeps the fallback, as a missing attribute does. */
std::int32_t ReadPrecision (const ElementAttributes& attributes, const std::string& name, std::int32_t fallback);

/** The mapping of an unturned graph between model and screen: x grows rightwards from minX, y grows
    upwards from maxY, over spans of model units across the component. */
struct LinearAxes
{
    float minX, spanX, maxY, spanY;

    /** The pixel nearest the model point, the last row and column standing for the span's end. */
    juce::Point<int> ToScreen (float x, float y, int width, int height) const;
    /** A zero-sized component counts as one pixel. */
    juce::Point<float> ToModel (juce::Point<float> screen, int width, int height) const;
};

/** A graph editor's fixed linear axes over its component's current size, in the
    forms its drawing, its mouse handling and its checks use. The editor holds
    one made with itself as the view. */
class AxesOnScreen
{
public:
    AxesOnScreen (const juce::Component& view, LinearAxes axes)
        : mView (view)
        , mAxes (axes)
    {
    }

    void RealToScreen (float x, float y, int* sx, int* sy) const;
    void ScreenToReal (int sx, int sy, float* x, float* y) const;
    void MouseToModel (const juce::MouseEvent& e, float& x, float& y) const;

private:
    const juce::Component& mView;
    const LinearAxes mAxes;

    JUCE_DECLARE_NON_COPYABLE (AxesOnScreen)
};

/** The slow drag of a picked point: the move since the press, divided by the precision (fine with
    Ctrl or the right button), taken from the value the point had at the press. */
class DragPrecision
{
public:
    /** 0 keeps the fallback, as a precision of 0 cannot divide. */
    DragPrecision (std::int32_t normal, std::int32_t fine, std::int32_t normalFallback, std::int32_t fineFallback);

    void Press (const juce::ModifierKeys& mods, float x, float y);
    void Release();

    /** The dragged value along x (or y) for a pointer now at x (or y). */
    float DragX (float start, float x) const;
    float DragY (float start, float y) const;

    std::int32_t GetCurrent() const { return mCurrent; }

private:
    std::int32_t mCurrent;
    std::int32_t mNormal;
    std::int32_t mFine;
    float mDownX = 0.0f, mDownY = 0.0f;
};

} // namespace GraphEditorMouse
} // namespace JuceQuorvelLib
} // namespace Quorvel
