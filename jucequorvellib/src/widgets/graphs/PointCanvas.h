#pragma once

#include "DeclarativeUI/ParameterGesture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IParameterController;

/** The editing surface of a point editor or a pad, shared so that they all map, pick and edit alike.

    It maps between the editor's pixels and unit values over one rectangle (x 0 at the left edge,
    1 at the right; y 1 at the top, 0 at the bottom), holds the hit zones the editor lays out once
    per layout or value change, so that painting and the mouse read the same rectangles, and runs
    the host edit of a press: the press opens the edit of the parameters it writes, the values go
    out clamped to the unit range, the release closes the edit. The edit closes too when the editor
    is disabled or goes away in the middle of a drag, so the host never keeps an edit open.
    Message thread only; a member of the editor it serves. */
class PointCanvas : private juce::ComponentListener
{
public:
    /** editor: the component whose mouse the canvas serves; binding: the parameters it writes. */
    PointCanvas (juce::Component& editor, DeclarativeUI::IViewControlled& binding);
    ~PointCanvas() override;

    /** The pixels the unit square covers. */
    void SetArea (juce::Rectangle<float> pixels) { mArea = pixels; }
    juce::Rectangle<float> GetArea() const { return mArea; }

    /** The unit value of a pixel, clamped to the unit range; an empty extent gives 0. */
    float UnitX (float pixelX) const;
    float UnitY (float pixelY) const;
    juce::Point<float> ToUnit (juce::Point<float> pixel) const { return {UnitX (pixel.x), UnitY (pixel.y)}; }
    /** The pixel of a unit value, not clamped: a point outside the range lies outside the area. */
    float PixelX (float unitX) const { return mArea.getX() + unitX * mArea.getWidth(); }
    float PixelY (float unitY) const { return mArea.getBottom() - unitY * mArea.getHeight(); }
    juce::Point<float> ToPixel (juce::Point<float> unit) const { return {PixelX (unit.x), PixelY (unit.y)}; }

    /** The zones painting draws and the mouse picks from. */
    void SetZones (std::vector<juce::Rectangle<float>> zones) { mZones = std::move (zones); }
    /** count equal columns across the area, each as high as the area; fewer than one clears the zones. */
    void SetColumns (int count);
    const std::vector<juce::Rectangle<float>>& GetZones() const { return mZones; }
    int GetZoneCount() const { return static_cast<int> (mZones.size()); }
    /** The zone of that index; an empty rectangle for an index out of range. */
    juce::Rectangle<float> GetZone (int index) const;
    /** The first zone holding the pixel, -1 when none does. */
    int ZoneAt (juce::Point<float> pixel) const;
    /** The column (see SetColumns) under a pixel's x: the last one right of the area, -1 left of it. */
    int ColumnAt (float pixelX) const;
    /** The left edge of a column, the right edge of the last one for the count: where ColumnAt turns
        to that column. */
    float ColumnEdge (int column) const;
    /** The zone whose centre is nearest the pixel, no farther than reach pixels; -1 when none is.
        A tie goes to the lower index. */
    int NearestZone (juce::Point<float> pixel, float reach) const;

    /** A press on zone (-1 on a pad without zones): closes an edit an earlier press left open, then
        opens the edit of those parameters. An empty list opens no edit: the drag still runs. */
    void Press (int zone, const std::vector<unsigned>& paramIds);
    void Press (int zone, const std::vector<IParameterController*>& controllers);

    using PointAt = std::function<juce::Point<float> (int)>;
    using ControllersOf = std::function<std::vector<IParameterController*> (int)>;
    /** A press on the numbered point (first to last) nearest at, in whatever units pointAt gives
        (see GraphEditorMouse::NearestPoint for the squared hit distance), opening the edit of
        controllersOf (point). Returns the point, or -1 when none is within reach: then nothing is
        pressed, and an edit an earlier press left open is closed all the same. */
    int PressNearest (int first, int last, juce::Point<float> at, float hitDistance, const PointAt& pointAt,
                      const ControllersOf& controllersOf);
    /** Sends the value, clamped to the unit range (not a number gives 0), to the parameter. */
    void Send (unsigned paramId, float value, bool editCompleted);
    /** Closes the edit; nothing is pressed after. */
    void Release();

    bool IsPressed() const { return mPressed; }
    /** The zone of the press, -1 when none is pressed or the press took no zone. */
    int GetPressedZone() const { return mPressed ? mPressedZone : -1; }
    /** Whether the press opened an edit that is still open. */
    bool IsEditing() const { return mEdit.IsActive(); }

private:
    void componentEnablementChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;

    juce::Component* mEditor;
    DeclarativeUI::IViewControlled& mBinding;
    DeclarativeUI::ParameterGesture mEdit;
    juce::Rectangle<float> mArea;
    std::vector<juce::Rectangle<float>> mZones;
    int mColumns = 0;
    bool mPressed = false;
    int mPressedZone = -1;

    JUCE_DECLARE_NON_COPYABLE (PointCanvas)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
