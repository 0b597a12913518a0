#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "widgets/controls/Button.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IMidiAssignmentLookup;

/** A momentary button that steps a discrete parameter by a signed number of
    items per click, wrapping at either end ("circularbutton"). It never shows
    the parameter's value, only its pressed look. Message thread only. */
class CircularButton : public Button
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_Step;

    CircularButton (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                    int step);

    /** The factory of "circularbutton"; throws CException. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title, IMidiAssignmentLookup& midi,
                                                  const DeclarativeUI::SShared& shared);

    /** One step: writes the item mStep away from the current one (logged and
        nothing written for a parameter without items). */
    void UpdateValueOnMousEvent();

    void UpdateViewFromModel (unsigned) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override { Button::mouseEnter (e); }
    void mouseExit (const juce::MouseEvent& e) override { Button::mouseExit (e); }
    void cpaint (juce::Graphics& g) const override;

    int GetStep() const { return mStep; }

private:
    int mStep;
    unsigned mParamId;

    JUCE_DECLARE_NON_COPYABLE (CircularButton)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
