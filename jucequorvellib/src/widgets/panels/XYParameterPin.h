#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/graphs/PointCanvas.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A small draggable marker that sets two parameters at once: its horizontal
    place inside its parent is the first parameter, its vertical place the
    second (top 1, bottom 0). A change of either parameter from elsewhere moves
    it. Its look is the widget base's (background image or colour). */
class XYParameterPin : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;

    /** Builds the pin of an element; throws CException unless the element binds two parameters. */
    static XYParameterPin* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** paramIds holds the x parameter, then the y parameter; fewer than two throws CException. */
    XYParameterPin (const std::string& name, const std::vector<unsigned>& paramIds,
                    const DeclarativeUI::IParameterControllerGenerator* generator);
    ~XYParameterPin() override;

    /** The values of a top-left position in the parent; outputs unchanged without a parent. */
    void getParamValuesFromPos (int x, int y, float& xValue, float& yValue) const;
    /** The top-left position in the parent of a value pair; (0, 0) without a parent. */
    void getPosFromParamValues (float xValue, float yValue, int& x, int& y) const;

    /** Drag limits of the top-left position; a value outside the parent clears the limit (-1). */
    void setXMin (int value);
    void setXMax (int value);
    void setYMin (int value);
    void setYMax (int value);

    float GetXParamValue() const { return mXValue; }
    float GetYParamValue() const { return mYValue; }
    /** Sends both values to their parameters and moves the pin there. */
    void SetXYParamValues (float x, float y);

    void UpdateViewFromModel (unsigned paramId) override;
    /** The pin's place follows its parameters: it is never saved with the layout. */
    bool ShouldSaveBounds() const override { return false; }
    void BoundsChanged() override;
    void parentSizeChanged() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

private:
    void findParent();
    void sendValues();
    int limitAgainst (int value, int extent) const;
    void layoutTravel();

    std::vector<unsigned> mParamIds;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    float mXValue = 0.0f;
    float mYValue = 0.0f;
    juce::Point<int> mDragStart;
    /** The travel of the top-left corner in the parent's pixels. */
    PointCanvas mCanvas{*this, *this};
    int mXMin = -1;
    int mXMax = -1;
    int mYMin = -1;
    int mYMax = -1;

    JUCE_DECLARE_NON_COPYABLE (XYParameterPin)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
