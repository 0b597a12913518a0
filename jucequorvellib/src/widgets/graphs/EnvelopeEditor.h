#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/graphs/GraphEditorMouse.h"
#include "widgets/graphs/PointCanvas.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IMidiAssignmentLookup;

/** A five-node envelope (start level, three timed segments, a fixed sustain
    gap and a curved release) drawn as a glowing line over a faded area. Its
    nodes are dragged to edit eleven bound parameters: horizontally the segment
    times, vertically the levels. Model coordinates are normalised values: a
    level in [0, 1], segment times laid end to end along x. Every value shown is
    read back from the parameters. Message thread only. */
class EnvelopeEditor : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_LineColor;
    static const std::string sTagAttribute_MousePrecision;
    static const std::string sTagAttribute_MouseFinePrecision;
    static const std::string sTagAttribute_Y5Locked;

    /** The positions of the parameter list. */
    static constexpr std::size_t kParamCount = 11;
    static constexpr int kDefaultPrecision = -1;
    static constexpr int kDefaultFinePrecision = -5;

    struct SEnvelopeEditorAttribute
    {
        std::int32_t mousePrecision = kDefaultPrecision;
        std::int32_t finePrecision = kDefaultFinePrecision;
        bool node5Locked = false;
        juce::Colour lineColour;
    };

    static SEnvelopeEditorAttribute GetEnvelopeEditorAttribute (const rapidxml::xml_node<char>* node,
                                                                const DeclarativeUI::SShared& shared);
    static EnvelopeEditor* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                   IMidiAssignmentLookup& midi, const DeclarativeUI::SShared& shared);

    /** Throws CException for a list shorter than the eleven positions. */
    EnvelopeEditor (const std::string& title, const SEnvelopeEditorAttribute& attributes,
                    const DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<unsigned>& ids);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;

    /** Recomputes the node x values from the times; returns node 5's x. */
    float UpdatePositions();
    /** The nearest node within reach of (x, y), without starting an edit. */
    void SelectNode (float x, float y);
    /** Selects the nearest node within reach and begins the edit of its parameters. */
    bool PickPoint (float x, float y);
    /** The mapping between model and screen the editor draws and picks with. */
    const GraphEditorMouse::AxesOnScreen& GetAxes() const { return mAxes; }
    void GetChangedValues (int node);
    void SetValue (int node, const float& time, const float& level);

    int GetSelectedNode() const { return mSelectedNode; }
    int GetNodeDiameter() const { return mNodeDiameter; }
    int GetCurrentPrecision() const { return mDrag.GetCurrent(); }
    /** Node k (1 to 5) in model coordinates. */
    juce::Point<float> GetNode (int node) const;
    /** Node k (1 to 5) on screen. */
    juce::Point<int> GetScreenNode (int node) const;
    /** The control point of the release curve on screen. */
    juce::Point<float> GetReleaseControlPoint() const;

private:
    /** The controller of a bound position, null for an unbound one. */
    IParameterController* controllerAt (std::size_t position) const;
    float readPosition (std::size_t position) const;
    void writePosition (std::size_t position, float value);
    /** The positions a node edits, in the order their edits begin. */
    std::vector<std::size_t> positionsOf (int node) const;
    int nearestNode (float x, float y) const;
    void DrawNode (juce::Graphics& g, float x, float y) const;
    void DrawLines (juce::Path& stroke, juce::Path& fill) const;
    void DrawSustain (juce::Path& stroke, juce::Path& fill) const;

    std::vector<unsigned> mParamIds;
    GraphEditorMouse::DragPrecision mDrag;
    float mStartTime = 0.0f, mStartLevel = 0.0f;
    float mT1 = 0.0f, mT2 = 0.0f, mT3 = 0.0f, mT4 = 0.0f;
    std::int32_t mSwitch = 0;
    float mX1 = 0.0f, mY1 = 0.0f, mX2 = 0.0f, mY2 = 0.0f, mX3 = 0.0f, mY3 = 0.0f, mX4 = 0.0f, mY4 = 0.0f;
    float mXS = 0.0f, mX5 = 0.0f, mY5 = 0.0f;
    float mSustainWidth = 0.2f;
    juce::Colour mLineColour;
    bool mNode5Locked;
    std::int32_t mSelectedNode = -1;
    PointCanvas mCanvas{*this, *this};
    GraphEditorMouse::AxesOnScreen mAxes{*this, {-0.05f, 4.24f - -0.05f, 1.03f, 1.03f - -0.03f}};
    std::int32_t mNodeDiameter = 0;

    JUCE_DECLARE_NON_COPYABLE (EnvelopeEditor)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
