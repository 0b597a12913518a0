#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/controls/Button.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IMidiAssignmentEditor;

/** The callout in which the user sees and edits the MIDI controller of one
    parameter while MIDI learn is on: the controller (CC and channel,
    aftertouch or pitch bend), the part of the range it covers (MIN, MAX) and
    whether it sends relative values. One per editor, shown by the editor view
    beside the widget clicked in learn mode; it closes itself when learn goes
    off. Message thread only. */
class ParamMidiAssignDialog : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
    , public DeclarativeUI::IViewControlled
    , public juce::Button::Listener
    , public juce::Slider::Listener
{
public:
    static const std::string sTagNode;
    static constexpr int kWidth = 310;
    static constexpr int kHeight = 120;

    ParamMidiAssignDialog (IMidiAssignmentEditor& manager, const DeclarativeUI::IParameterControllerGenerator* generator);
    ~ParamMidiAssignDialog() override;

    /** The factory of the shared element "dialog_midi_assign". */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title, IMidiAssignmentEditor& manager,
                                                  const DeclarativeUI::SShared& shared);

    void SetParamId (unsigned paramId) { mParamId = paramId; }
    unsigned GetParamId() const { return mParamId; }
    /** Reads the parameter's assignment and refreshes every child, without notifications. */
    void Update();
    /** Moves the dialog beside the widget, 20 pixels away, where the top-level component has room. */
    void PlaceNextToComponent (const juce::Component& anchor);

    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override;
    void UpdateViewFromModel (unsigned paramId) override;

    static void DrawMidiAssignDialog (juce::Graphics& g, int width, int height, int marginX, int marginY, bool placedLeft,
                                      bool placedAbove);

    // What tests and the editor look at.
    const juce::Label& GetStatusLabel() const { return mStatusLabel; }
    const juce::Label& GetAssignmentLabel() const { return mAssignmentLabel; }
    const juce::Label& GetParamNameLabel() const { return mParamNameLabel; }
    juce::Slider& GetMinSlider() { return mMinSlider; }
    juce::Slider& GetMaxSlider() { return mMaxSlider; }
    juce::TextButton& GetUnassignButton() { return mUnassignButton; }
    juce::ToggleButton& GetRelativeToggle() { return mRelativeToggle; }
    Button& GetCloseButton() { return mCloseButton; }
    bool IsPlacedLeft() const { return mPlacedLeft; }
    bool IsPlacedAbove() const { return mPlacedAbove; }

private:
    juce::Label mTitleLabel;
    Button mCloseButton;
    juce::BubbleMessageComponent mValueBubble{150};
    juce::Label mParamNameLabel;
    juce::Label mLearningLabel;
    juce::Label mStatusLabel;
    juce::Label mAssignmentLabel;
    juce::Label mMinLabel;
    juce::Label mMaxLabel;
    juce::TextButton mUnassignButton;
    juce::ToggleButton mRelativeToggle;
    juce::Slider mMinSlider;
    juce::Slider mMaxSlider;
    juce::Component mBackground;
    IMidiAssignmentEditor& mMidiAssignmentManager;
    unsigned mParamId = kInvalidParamId;
    int mMidiCC = -1;
    int mMidiChannel = -1;
    bool mPlacedLeft = true;
    bool mPlacedAbove = true;

    JUCE_DECLARE_NON_COPYABLE (ParamMidiAssignDialog)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
