/*
 * Edits an envelope by dragging its five nodes, with the bound parameters as the source of what is
 * shown. GetChangedValues reads a node's parameters and UpdatePositions then lays the segment
 * times end to end to get the x values. A press picks a node and remembers its starting time and
 * level; each drag computes new values from those, writes them with SetValue and reads them back.
 * Painting and picking go through the same axes mapping, so a node is grabbed where it is drawn.
 */
#include "widgets/graphs/EnvelopeEditor.h"

#include "AColour.h"
#include "ALookAndFeel.h"
#include "CException.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "xml/xml_tools.h"

#include <cmath>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::IViewControlled;

const std::string EnvelopeEditor::sTagNode = "envelopeeditor";
const std::string EnvelopeEditor::sTagAttribute_LineColor = "line-color";
const std::string EnvelopeEditor::sTagAttribute_MousePrecision = "mouse-precision";
const std::string EnvelopeEditor::sTagAttribute_MouseFinePrecision = "mouse-precision-finetune";
const std::string EnvelopeEditor::sTagAttribute_Y5Locked = "y5-locked";

namespace
{
// Shared by nearestNode and PickPoint, so both have the same reach. It goes with points in model
// coordinates, not pixels.
constexpr float kHitDistance = 0.01f;

} // namespace

using GraphEditorMouse::ClampUnit;
using GraphEditorMouse::ReadPrecision;

EnvelopeEditor::SEnvelopeEditorAttribute EnvelopeEditor::GetEnvelopeEditorAttribute (
    const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared)
{
    const auto* style = GetElementStyle (node, shared);
    SEnvelopeEditorAttribute attributes;
    ElementAttributes read (node, shared, style);
    read.NameBooleanNodeAs (sTagNode);
    attributes.node5Locked = read.Bool (sTagAttribute_Y5Locked, attributes.node5Locked);
    attributes.lineColour = read.Colour (sTagAttribute_LineColor, attributes.lineColour);
    attributes.mousePrecision = ReadPrecision (read, sTagAttribute_MousePrecision, kDefaultPrecision);
    attributes.finePrecision = ReadPrecision (read, sTagAttribute_MouseFinePrecision, kDefaultFinePrecision);
    return attributes;
}

EnvelopeEditor* EnvelopeEditor::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                        IMidiAssignmentLookup&, const DeclarativeUI::SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto attributes = GetEnvelopeEditorAttribute (node, shared);
    const std::vector<unsigned> ids (parameters.ids.begin(), parameters.ids.end());
    // The unique_ptr owns the editor until the tooltip is recorded, so an exception there does not
    // leak it. After release() the caller owns the raw pointer.
    auto editor = std::make_unique<EnvelopeEditor> (title, attributes, shared.mParamControllerGenerator, ids);
    RecordParamTooltip (shared, parameters, *editor, *editor);
    return editor.release();
}

EnvelopeEditor::EnvelopeEditor (const std::string& title, const SEnvelopeEditorAttribute& attributes,
                                const DeclarativeUI::IParameterControllerGenerator* generator,
                                const std::vector<unsigned>& ids)
    : SmartComponent (title)
    , IViewControlled (generator, ids, this)
    , mParamIds (ids)
    , mDrag (attributes.mousePrecision, attributes.finePrecision, kDefaultPrecision, kDefaultFinePrecision)
    , mLineColour (attributes.lineColour)
    , mNode5Locked (attributes.node5Locked)
{
    // Checked before the first read, so that a list which is too short fails at construction
    // instead of showing its missing positions as 0.
    DeclarativeUI::RequireParameterCount (mParamIds.size(), kParamCount, "EnvelopeEditor " + title,
                                          std::to_string (kParamCount)
                                              + " parameters (start level, three times and levels, release time, end level, "
                                                "alternative release time, release switch)");
    SetTriggerOnMouseDown (true);
    // Loads all times and levels at once; the id passed is ignored.
    UpdateViewFromModel (0);
}

IParameterController* EnvelopeEditor::controllerAt (std::size_t position) const
{
    // Null stands for a position past the end of the list as well as for one holding the invalid
    // id, so callers test the result before using it.
    if (position >= mParamIds.size() || mParamIds[position] == IViewControlled::kInvalidParamId)
        return nullptr;
    return GetParameterController (mParamIds[position]);
}

float EnvelopeEditor::readPosition (std::size_t position) const
{
    // An unbound position reads as 0, so that a missing release switch is off.
    const auto* controller = controllerAt (position);
    return controller == nullptr ? 0.0f : ClampUnit (controller->GetValue());
}

void EnvelopeEditor::writePosition (std::size_t position, float value)
{
    // A write to an unbound position is dropped silently. Bound ones receive the clamped value,
    // whatever the drag computed.
    if (controllerAt (position) != nullptr)
        NotifyControllerThatOneParameterChange (mParamIds[position], ClampUnit (value), false);
}

std::vector<std::size_t> EnvelopeEditor::positionsOf (int node) const
{
    if (node == 1)
        return {0};
    // Time first, then level: node 3 gives positions 3 and 4, node 5 gives 7 and 8. Positions 9
    // and 10, the alternative release time and the switch, belong to no node and are not edited by
    // dragging.
    if (node >= 2 && node <= 5)
        return {static_cast<std::size_t> (2 * node - 3), static_cast<std::size_t> (2 * node - 2)};
    return {};
}

float EnvelopeEditor::UpdatePositions()
{
    // Each x builds on the one before, so the order matters. Times 0.2, 0.3, 0.1 and 0.4 with the
    // gap of 0.2 put nodes 2 to 5 at 0.2, 0.5, 0.6 and 1.2. With all times at 1 node 5 reaches
    // 4.2.
    mX1 = 0.0f;
    mX2 = mT1;
    mX3 = mX2 + mT2;
    mX4 = mX3 + mT3;
    mXS = mX4 + mSustainWidth;
    mX5 = mXS + mT4;
    return mX5;
}

juce::Point<float> EnvelopeEditor::GetNode (int node) const
{
    switch (node)
    {
        case 1: return {mX1, mY1};
        case 2: return {mX2, mY2};
        case 3: return {mX3, mY3};
        case 4: return {mX4, mY4};
        case 5: return {mX5, mY5};
        // A number outside 1 to 5 yields the origin, which cannot be told apart from a real node
        // at (0, 0).
        default: return {};
    }
}

juce::Point<int> EnvelopeEditor::GetScreenNode (int node) const
{
    const auto p = GetNode (node);
    int sx = 0, sy = 0;
    mAxes.RealToScreen (p.x, p.y, &sx, &sy);
    return {sx, sy};
}

int EnvelopeEditor::nearestNode (float x, float y) const
{
    return GraphEditorMouse::NearestPoint (1, 5, x, y, kHitDistance, [this] (int node)
                                           { return GetNode (node); });
}

void EnvelopeEditor::SelectNode (float x, float y)
{
    mSelectedNode = nearestNode (x, y);
}

bool EnvelopeEditor::PickPoint (float x, float y)
{
    // The second lambda supplies the controllers whose edit begins with the press, in the order of
    // positionsOf. An unbound position contributes a null entry.
    mSelectedNode = mCanvas.PressNearest (
        1, 5, {x, y}, kHitDistance, [this] (int node)
        { return GetNode (node); },
        [this] (int node)
        {
            std::vector<IParameterController*> controllers;
            for (const auto position : positionsOf (node))
                controllers.push_back (controllerAt (position));
            return controllers;
        });
    if (mSelectedNode == -1)
        return false;
    // Indexed by node - 1: node 3 starts from mT2. Node 1 has no time of its own, hence the
    // leading 0.
    const float times[] = {0.0f, mT1, mT2, mT3, mT4};
    // These stay fixed for the whole gesture, so each drag is computed from the values at the
    // press and not from the previous step.
    mStartTime = times[mSelectedNode - 1];
    mStartLevel = GetNode (mSelectedNode).y;
    return true;
}

void EnvelopeEditor::GetChangedValues (int node)
{
    switch (node)
    {
        case 1: mY1 = readPosition (0); break;
        case 2:
            mT1 = readPosition (1);
            mY2 = readPosition (2);
            break;
        case 3:
            mT2 = readPosition (3);
            mY3 = readPosition (4);
            break;
        case 4:
            mT3 = readPosition (5);
            mY4 = readPosition (6);
            break;
        case 5:
        {
            // Read without readPosition because the switch is not clamped. The cast truncates, so
            // 0.7 counts as off and 1.0 as on; a non-finite value is caught first, as converting
            // it to an integer is undefined.
            const auto* switchController = controllerAt (10);
            const float switchValue = switchController == nullptr ? 0.0f : switchController->GetValue();
            mSwitch = std::isfinite (switchValue) ? static_cast<std::int32_t> (switchValue) : 0;
            // The switch selects only the release time, position 9 when on and 7 when off. The end
            // level comes from position 8 either way.
            mT4 = readPosition (mSwitch != 0 ? 9 : 7);
            mY5 = readPosition (8);
            break;
        }
        default: break;
    }
    // Needed for any node, because a changed time also shifts the nodes to its right.
    UpdatePositions();
}

void EnvelopeEditor::SetValue (int node, const float& time, const float& level)
{
    if (node == 1)
    {
        // Node 1 is pinned at x = 0, so its time is ignored and only the level is written.
        writePosition (0, level);
        return;
    }
    if (node < 2 || node > 5)
        return;
    // Node 5 writes the release time the drag edits, also while the alternative one is shown.
    writePosition (static_cast<std::size_t> (2 * node - 3), time);
    writePosition (static_cast<std::size_t> (2 * node - 2), level);
}

void EnvelopeEditor::UpdateViewFromModel (unsigned)
{
    // All nodes are read again rather than the one that owns the id, which also covers the switch
    // and the alternative release time.
    for (int node = 1; node <= 5; ++node)
        GetChangedValues (node);
    repaint();
}

void EnvelopeEditor::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    float x = 0.0f, y = 0.0f;
    mAxes.MouseToModel (e, x, y);
    // Only a press within reach of a node starts a drag; a press elsewhere leaves mSelectedNode at
    // -1, and mouseDrag then edits nothing. The base class gets the event in both cases.
    if (PickPoint (x, y))
    {
        mDrag.Press (e.mods, x, y);
        repaint();
    }
    SmartComponent::mouseDown (e);
}

void EnvelopeEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    if (mSelectedNode != -1)
    {
        float x = 0.0f, y = 0.0f;
        mAxes.MouseToModel (e, x, y);
        // Works on the segment's time, not the node's x: dragging node 3 sideways changes mT2
        // alone, and nodes 4 and 5 move along with it.
        const float time = mDrag.DragX (mStartTime, x);
        float level = mDrag.DragY (mStartLevel, y);
        // The lock holds the level at its value from the press; the release time can still be
        // dragged.
        if (mSelectedNode == 5 && mNode5Locked)
            level = mStartLevel;
        SetValue (mSelectedNode, time, level);
        // Reading back shows what the parameter holds, not what was asked for: a level dragged to
        // 1.2 is written as 1.
        GetChangedValues (mSelectedNode);
        repaint();
    }
    SmartComponent::mouseDrag (e);
}

void EnvelopeEditor::mouseUp (const juce::MouseEvent& e)
{
    // Ends what the press began even when the element was disabled meanwhile.
    mCanvas.Release();
    // Later drag events do nothing until a new press picks a node.
    mSelectedNode = -1;
    if (! isEnabled())
        return;
    mDrag.Release();
    SmartComponent::mouseUp (e);
}

void EnvelopeEditor::BoundsChanged()
{
    // Truncated to whole pixels: a height of 190 gives 9.
    mNodeDiameter = static_cast<std::int32_t> (0.05f * static_cast<float> (getHeight()));
    UpdateViewFromModel (0);
}

juce::Point<float> EnvelopeEditor::GetReleaseControlPoint() const
{
    const auto p4 = GetScreenNode (4);
    const auto p5 = GetScreenNode (5);
    const int dx = std::abs (p5.x - p4.x);
    const int dy = std::abs (p5.y - p4.y);
    // The control point lies 30% across and 92% of the way towards node 5's height, so the release
    // leaves node 4 steeply and then flattens out. From (100, 50) to (200, 150) it is (130, 142).
    const float cx = static_cast<float> (p4.x) + 0.3f * static_cast<float> (dx);
    const float offset = 0.92f * static_cast<float> (dy);
    // Screen y grows downwards, so a release that falls adds the offset and one that rises
    // subtracts it.
    return {cx, p5.y >= p4.y ? static_cast<float> (p4.y) + offset : static_cast<float> (p4.y) - offset};
}

void EnvelopeEditor::DrawLines (juce::Path& stroke, juce::Path& fill) const
{
    const auto p1 = GetScreenNode (1).toFloat();
    stroke.startNewSubPath (p1);
    // The area reaches the left edge at node 1's height, whereas the line starts at the node
    // itself. This relies on cpaint having begun the fill at the bottom left corner.
    fill.lineTo (0.0f, p1.y);
    fill.lineTo (p1);
    // Straight segments end at node 4; DrawSustain continues both paths from there and so has to
    // run after this.
    for (int node = 2; node <= 4; ++node)
    {
        const auto p = GetScreenNode (node).toFloat();
        stroke.lineTo (p);
        fill.lineTo (p);
    }
}

void EnvelopeEditor::DrawSustain (juce::Path& stroke, juce::Path& fill) const
{
    const auto control = GetReleaseControlPoint();
    const auto p5 = GetScreenNode (5).toFloat();
    // A single curve runs from node 4 to node 5. The sustain gap is not drawn as a flat piece; it
    // only moves node 5 further right and so widens the curve.
    stroke.quadraticTo (control, p5);
    fill.quadraticTo (control, p5);
    // Carries the area on at the end level to the right edge; the line stops at node 5.
    fill.lineTo (static_cast<float> (getWidth()), p5.y);
}

void EnvelopeEditor::DrawNode (juce::Graphics& g, float x, float y) const
{
    int sx = 0, sy = 0;
    mAxes.RealToScreen (x, y, &sx, &sy);
    const int d = mNodeDiameter;
    const auto h = static_cast<float> (getHeight());
    g.setColour (mLineColour);
    g.drawEllipse (static_cast<float> (sx - d / 2), static_cast<float> (sy - d / 2), static_cast<float> (d),
                   static_cast<float> (d), 0.005f * h);
    g.setColour (mLineColour.withAlpha (0.5f));
    // One pixel smaller on each side than the outline: with d = 10 the outline starts at sx - 5
    // and the disc at sx - 4, 8 across.
    g.fillEllipse (static_cast<float> (sx - d / 2 + 1), static_cast<float> (sy - d / 2 + 1), static_cast<float> (d - 2),
                   static_cast<float> (d - 2));
}

void EnvelopeEditor::cpaint (juce::Graphics& g) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    juce::Path stroke;
    juce::Path fill;
    // Starts at the bottom left corner before the helpers append to the path; the lineTo (w, h)
    // further down leads it to the bottom right so that it closes along the lower edge.
    fill.startNewSubPath (0.0f, h);
    DrawLines (stroke, fill);
    DrawSustain (stroke, fill);
    CSingleton<ALookAndFeel>::getInstance()->StrokePathWithGlow (g, stroke, 0.007f * h, 0.03f * h, mLineColour);
    fill.lineTo (w, h);
    fill.closeSubPath();
    // The fade spans the component's height, not the envelope's: 13% opacity at the top edge, none
    // at the bottom. A high level therefore gets a stronger tint than a low one.
    g.setGradientFill (juce::ColourGradient (mLineColour.withAlpha (0.13f), 0.0f, 0.0f, mLineColour.withAlpha (0.0f),
                                             0.0f, h, false));
    g.fillPath (fill);
    // Nodes come last, so they lie on top of both the line and the area.
    for (int node = 1; node <= 5; ++node)
    {
        const auto p = GetNode (node);
        DrawNode (g, p.x, p.y);
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
