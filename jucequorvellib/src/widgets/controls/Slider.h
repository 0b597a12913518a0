#pragma once

#include "DeclarativeUI/ISliderState.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/ParameterGesture.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "math/mapping/Mapping.h"
#include "widgets/controls/TimerReset.h"

#include <rapidxml/rapidxml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IMidiAssignmentLookup;

/** The continuous control of the UI XML ("knob" and "fader"): a film-strip
    knob, a fader, a bar, a draggable number or a draggable icon, as its "style"
    says, editing the first parameter of its binding.

    Every value it shows and takes is a view value: the parameter's normalised
    value, or 1 minus it with "style-reverse". A gesture (press, drag, release;
    a double-click reset; a typed value; an automatic reset glide) is one
    begin/perform.../end edit of the parameter. Message thread only. */
class Slider : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
    , public juce::TextEditor::Listener
    , public DeclarativeUI::ISliderState
{
public:
    using Style = DeclarativeUI::ISliderState::Style;

    /** The parsed attributes of a slider element. */
    struct SSliderAttribute
    {
        std::string imagePath;
        int frameCount = 0;
        int style = kRotaryKnob;
        MappingTools::Mapping mapping{0.0f, 1.0f, "linear", -1};
        int precision = -1;
        int fineTunePrecision = -1;
        int automaticResetMs = -1;
        int faderCursorSize = 0;
        bool reverse = false;
        bool ownMapping = false;
        int discreteValueOffset = 0;
        float origin = 0.0f;
        bool fineTune = true;
        bool followMouse = false;
        bool circular = false;
        bool showGhost = false;
        float innerWidth = 1.0f;
        int shiftPx = 0;
    };

    static const std::string sTagNode_Knob;
    static const std::string sTagNode_Fader;
    static const std::string sSignal_ValueScaledChanged;
    static const std::string sImageKey;

    /** Builds the widget of a "knob" or "fader" element; the caller owns it.
        Throws CException for a configuration error. */
    static Slider* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                           IMidiAssignmentLookup& midi, const DeclarativeUI::SShared& shared);

    /** Reads the slider attributes of an element (and its predefined style). */
    static SSliderAttribute GetSliderAttribute (const rapidxml::xml_node<char>* node,
                                                const DeclarativeUI::SShared& shared);

    /** The style value of a style name; unknown names log a warning and give kRotaryKnob. */
    static int StyleFromName (const std::string& name);

    Slider (const std::string& name, const SSliderAttribute& attributes,
            const DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId);
    Slider (const std::string& name, const SSliderAttribute& attributes,
            const DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds);
    ~Slider() override;

    //==============================================================================
    // Values

    /** The view value of binding entry idx. */
    float GetValue (unsigned idx) const override;
    /** The view value of a parameter value. */
    float GetNormalizedGuiValueAssociatedToParamValue (float paramValue) const;
    /** The view value of the reset value of entry 0. */
    float GetResetViewValue() const;

    /** Writes a view value to the notified parameters, quantised to the
        discrete items or rounded to the display precision. A value that is not
        finite, or a mapping without range, writes nothing. */
    virtual void SetValue (const float& viewValue);

    /** The value as the user reads it: the item index (with the offset) or the
        mapped value at the display precision. */
    std::string GetMappedValue (unsigned idx) const override;

    void UpdateViewFromModel (unsigned paramId) override;
    void UpdateViewFromHardwareValue (unsigned paramId, float value) override;

    void InitTextEditorColour (const juce::Colour& focusedBg, const juce::Colour& focusedBorder);

    std::map<std::string, std::string> GetStateProperties() const override;
    /** False, changing nothing, when "slidervalue" is absent, not a number or not finite. */
    bool SetStateProperties (const std::map<std::string, std::string>& properties) override;

    //==============================================================================
    // Gestures

    /** Begins and ends an edit of entry 0 outside a mouse gesture (the reset glide). */
    void BeginEdit();
    void EndEdit();
    /** Ends the edit a press began, if it is still open: for a gesture whose
        release this slider will not see (a sweep that moved on). */
    void EndPressEdit();
    bool IsPressEditing() const { return mPressEdit.IsActive(); }

    //==============================================================================
    // Drawing and input

    void cpaint (juce::Graphics& g) const override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void inputAttemptWhenModal() override;
    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;
    /** A strip takes its size from one frame, not from the whole strip. */
    void InitBoundsFromImage (const std::string& key) override;
    /** Resolution and skin may change the images: the frames are read again. */
    void SetResolution (const std::string& name, const std::string& path) override;
    void SetSkin (const std::string& skin) override;

    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { SetTextEditorState (false); }
    void textEditorFocusLost (juce::TextEditor&) override { SetTextEditorState (false); }

    /** The pixels a drag travels for the whole range. */
    virtual float computeDragSensitivity (const juce::MouseEvent& e);

    void DrawImageInStrip (juce::Graphics& g, const std::string& key) const;
    void DrawFader (juce::Graphics& g, float v) const;
    void SetTextEditorState (bool open);

    //==============================================================================
    // State read by the knob mover, the selector and tests

    int GetStyle() const override { return mStyle; }
    int GetNbFrames() const override { return mFrameCount; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetGhostFrame() const { return mGhostFrame; }
    float GetGhostValue() const { return mGhostValue; }
    float GetInnerWidth() const { return mInnerWidth; }
    float GetNbDiscrete() const { return mNbDiscrete; }
    bool IsFineTuneActive() const { return mFineTuneActive; }
    float GetFineTuneOffset() const { return mFineTuneOffset; }
    void SetFineTuneOffset (float offset) { mFineTuneOffset = offset; }
    const MappingTools::Mapping& GetMapping() const { return mMapping; }
    bool HasTypeValue() const { return mTypeValue; }
    void SetTypeValue (bool on) { mTypeValue = on; }
    juce::TextEditor* GetTextEditor() const { return mTextEditor.get(); }
    TimerReset& GetTimerReset() { return mTimerReset; }
    void SetOwnDragSuppressed (bool suppressed) { mOwnDragSuppressed = suppressed; }
    void SetPressKeepsCursor (bool keeps) { mPressKeepsCursor = keeps; }

protected:
    /** Entry 0's controller: the viewed one once a view was chosen. */
    IParameterController* entryController() const;
    /** Entry 0's MIDI state. */
    bool isAnyAssignModeOn() const;
    bool paintMidiOverlay (juce::Graphics& g) const;
    /** Mapped value of a parameter value, and its inverse, through mMapping. */
    float mappedValue (float paramValue) const;
    float inverseMapped (float mapped) const;
    bool mappingHasRange() const;
    bool isVertical() const;
    bool isHorizontal() const;
    /** Follows the viewed parameter's discrete count; throws for an offset on a continuous one. */
    void updateDiscreteCount();

    int mFrameCount = 0;
    float mNbDiscrete = -1.0f;
    float mValueAtPress = 0.0f;
    int mStyle = kRotaryKnob;
    bool mReverse = false;
    bool mCircular = false;
    int mFaderCursorSize = 0;
    MappingTools::Mapping mMapping{0.0f, 1.0f, "linear", -1};
    float mFineTuneOffset = 0.0f;
    bool mFineTuneActive = false;
    bool mFineTuneEnabled = true;
    bool mFollowMouse = false;
    TimerReset mTimerReset{this};
    bool mOwnDragSuppressed = false;
    bool mPressKeepsCursor = true;
    int mDiscreteValueOffset = 0;
    float mOrigin = 0.0f;
    int mCurrentFrame = 1;
    DeclarativeUI::SignalOf<void (double, double)> mValueScaledChanged;
    std::unique_ptr<juce::TextEditor> mTextEditor;
    juce::Colour mFocusedBgColour;
    juce::Colour mFocusedBorderColour;
    bool mTypeValue = false;
    bool mShowGhost = false;
    float mGhostValue = -1.0f;
    int mGhostFrame = 1;
    float mInnerWidth = 1.0f;
    int mShiftPx = 0;
    int mReferenceHeight = 0;
    /** Open between a press and its release. */
    DeclarativeUI::ParameterGesture mPressEdit{*this};
    /** Open while the reset glide runs. */
    DeclarativeUI::ParameterGesture mGlideEdit{*this};

    /** Frame n (from 1) of the strip under key; the frames of the slider's own
        strip are read once, as painting follows automation many times a second. */
    juce::Image frameImage (const std::string& key, int frame) const;

private:
    void construct (const SSliderAttribute& attributes);
    int frameOf (float viewValue) const;
    /** Sets `shown` (the slider's frame or its ghost's) to the frame of viewValue, repainting
        when it moves; without a strip it is frame 1 and every value repaints. */
    void showFrame (int& shown, float viewValue);

    mutable std::vector<juce::Image> mFrames;

    JUCE_DECLARE_NON_COPYABLE (Slider)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
