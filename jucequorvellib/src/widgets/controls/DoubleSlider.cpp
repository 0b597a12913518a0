/*
 * Lets one slider edit two parameters by switching which of them the inherited Slider code works
 * on. A press picks the parameter before the base class starts its edit, and the release ends that
 * edit before going back to entry 0. Between gestures the slider is therefore on its first
 * parameter, an order that each mouse handler here has to keep.
 */
#include "widgets/controls/DoubleSlider.h"

#include "DeclarativeUI/FaceImage.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "widgets/containers/ParamTooltipManager.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string DoubleSlider::sTagNode_DoubleKnob = "double_knob";
const std::string DoubleSlider::sTagNode_DoubleFader = "double_fader";

DoubleSlider* DoubleSlider::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                    IMidiAssignmentLookup& midi, const SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto attributes = GetSliderAttribute (node, shared);
    // The unique_ptr frees the slider if a later step throws. The image has to be added before
    // InitBoundsFromImage, which looks it up by the same key.
    auto slider = std::make_unique<DoubleSlider> (title, attributes, shared.mParamControllerGenerator,
                                                  static_cast<unsigned> (parameters.id));
    AddFaceImage (*slider, sImageKey, attributes.imagePath, attributes.frameCount, "double slider " + title);
    slider->InitBoundsFromImage (sImageKey);
    SetViewControlledAttributes (node, title, shared, parameters, slider.get());
    slider->InitMidiAssignable (midi, slider.get());
    RecordParamTooltip (shared, parameters, *slider, *slider);
    return slider.release();
}

DoubleSlider::DoubleSlider (const std::string& name, const SSliderAttribute& attributes,
                            const IParameterControllerGenerator* generator, unsigned paramId)
    : Slider (name, attributes, generator, paramId)
{
}

void DoubleSlider::InternalSwitchParamFromIdx (unsigned idx)
{
    SwitchParamFromIdx (static_cast<int> (idx));
    updateDiscreteCount();
}

void DoubleSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // Any glide of the first parameter ends before the gesture may switch away from it.
    mTimerReset.Stop();
    // Tested before Shift, so a right press with Shift held takes this branch.
    if (e.mods.isRightButtonDown())
    {
        entryController()->SelectController (true);
        InternalSwitchParamFromIdx (1);
    }
    else if (e.mods.isShiftDown())
    {
        InternalSwitchParamFromIdx (1);
        entryController()->SelectController (e.mods.isRightButtonDown());
    }
    // Called after the switch, so that the base class begins the edit on the parameter just
    // chosen.
    Slider::mouseDown (e);
}

void DoubleSlider::mouseUp (const juce::MouseEvent&)
{
    // Ends the edit while its own parameter is still the current one; switching first would end it
    // on the other.
    EndPressEdit();
    InternalSwitchParamFromIdx (0);
}

void DoubleSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // Each reset is a gesture of its own parameter.
    for (const unsigned idx : {0u, 1u})
    {
        InternalSwitchParamFromIdx (idx);
        DeclarativeUI::ParameterGesture::Once (*this, entryController(), [this]
                                               { ResetParameters (true); });
    }
    InternalSwitchParamFromIdx (0);
}

float DoubleSlider::computeDragSensitivity (const juce::MouseEvent& e)
{
    if (! e.mods.isCtrlDown())
    {
        // Releasing Ctrl during a drag also leaves fine tuning, so a later Ctrl starts it afresh
        // in the base class.
        mFineTuneActive = false;
        return 250.0f;
    }
    return Slider::computeDragSensitivity (e);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
