#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/graphs/GraphEditorMouse.h"
#include "widgets/graphs/PointCanvas.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A curve of three points (a level at each end and a free middle point that
    bends it as the control point of a quadratic curve) over two axis arrows.
    Dragging a point edits the four bound parameters; the pressed point jumps
    to the pointer at once. Message thread only. */
class ModulationCurve : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_LineColor;
    static const std::string sTagAttribute_BgColor;
    static const std::string sTagAttribute_ArrowColor;

    static constexpr std::size_t kParamCount = 4;

    struct SModulationCurveAttribute
    {
        juce::Colour lineColour;
        juce::Colour backgroundColour;
        juce::Colour arrowColour;
    };

    static SModulationCurveAttribute GetModulationCurveAttribute (const rapidxml::xml_node<char>* node,
                                                                  const DeclarativeUI::SShared& shared);
    static ModulationCurve* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                    const DeclarativeUI::SShared& shared);

    /** Throws CException for a list shorter than the four positions. */
    ModulationCurve (const std::string& title, const SModulationCurveAttribute& attributes,
                     const DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<unsigned>& ids);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void cpaint (juce::Graphics& g) const override;
    void UpdateViewFromModel (unsigned paramId) override;

    bool pickPoint (float x, float y);
    /** The mapping between model and screen the editor draws and picks with. */
    const GraphEditorMouse::AxesOnScreen& GetAxes() const { return mAxes; }
    void GetChangedValues (int point);
    void SetValue (int point, const float& x, const float& y);

    int GetSelectedPoint() const { return mCanvas.GetPressedZone(); }
    /** Point 1 (left), 2 (middle) or 3 (right) in model coordinates. */
    juce::Point<float> GetPoint (int point) const;
    /** The curve as drawn, for checks of its shape. */
    juce::Path GetCurvePath() const;

private:
    IParameterController* controllerAt (std::size_t position) const;
    float readPosition (std::size_t position, float current) const;
    void writePosition (std::size_t position, float value);
    std::vector<std::size_t> positionsOf (int point) const;
    std::vector<IParameterController*> controllersOf (int point) const;
    void DrawNode (juce::Graphics& g, float x, float y) const;

    std::vector<unsigned> mParamIds;
    float mDownX = 0.0f, mDownY = 0.0f;
    float mGrabX = 0.0f, mGrabY = 0.0f;
    float mLeft = 0.0f, mMiddleX = 0.0f, mMiddleY = 0.0f, mRight = 0.0f;
    PointCanvas mCanvas{*this, *this};
    GraphEditorMouse::AxesOnScreen mAxes{*this, {-0.055f, 1.045f - -0.055f, 1.1f, 1.1f - -0.1f}};
    juce::Colour mLineColour;
    juce::Colour mArrowColour;
    juce::Colour mBackgroundColour;

    JUCE_DECLARE_NON_COPYABLE (ModulationCurve)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
