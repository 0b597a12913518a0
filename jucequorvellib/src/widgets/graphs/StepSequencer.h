#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/graphs/PointCanvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IMidiAssignmentLookup;

/** A row of bipolar step values drawn as bars up or down from a centre line,
    with a join and an accent flag per step, a sequence length and the playing
    step as feedback. The values are painted with the tool chosen through
    "selectCurrentTool" (draw, line, zero) or set all at once (random, centre).
    Every value is a parameter, read back after each change. Message thread only. */
class StepSequencer : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_NbSteps;
    static const std::string sTagAttribute_StepOffColor;
    static const std::string sTagAttribute_StepAccentColor;
    static const std::string sTagAttribute_CurrentStepColor;
    static const std::string sTagAttribute_CurrentStepTextColor;
    static const std::string sTagAttribute_BgColor;
    static const std::string sTagAttribute_LengthBarOnColor;
    static const std::string sSlot_SelectCurrentTool;

    enum Tool
    {
        kDraw = 0,
        kLine = 1,
        kZero = 2,
        kRandom = 3,
        kAllToZero = 4
    };

    struct SStepSequencerAttribute
    {
        juce::Colour offColour;
        juce::Colour accentColour;
        juce::Colour currentColour;
        juce::Colour stepBackgroundColour;
        juce::Colour lengthColour;
        juce::Colour currentTextColour;
        std::int32_t stepCount = 0;
    };

    /** The element's own attributes, from the node or its predefined style; no "max-step" gives 0 steps. */
    static SStepSequencerAttribute GetStepSequencerAttribute (const void* node, const DeclarativeUI::SShared& shared);
    static StepSequencer* Create (const void* node, const std::string& title, IMidiAssignmentLookup& midi,
                                  const DeclarativeUI::SShared& shared);

    /** ids: n step values, the playing step, n join flags, n accent flags, the
        length. Throws CException for fewer than 2 steps or 3n + 2 ids. */
    StepSequencer (const std::string& title, const SStepSequencerAttribute& attributes,
                   const DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<unsigned>& ids);

    /** trunc(n x v) within [0, n - 1]. */
    static int FloatToEnumValue (int n, float value);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;
    unsigned GetCurrentViewedParamId() override;

    void selectCurrentTool (int tool);
    void SetValue (int step, const float& value);
    void GetChangedValues();

    int GetStepCount() const { return mStepCount; }
    int GetCurrentTool() const { return mCurrentTool; }
    float GetStepValue (int step) const;
    bool IsJoined (int step) const;
    bool IsAccented (int step) const;
    int GetPlayingStep() const { return mPlayingStep; }
    int GetLength() const { return mLength; }
    int GetHoveredStep() const { return mHoveredStep; }
    int GetLeftMargin() const { return mLeftMargin; }
    int GetTop() const { return mTop; }
    int GetLengthBarHeight() const { return mLengthBarHeight; }
    float GetStepWidth() const { return mStepWidth; }
    /** Where step i's column starts, and its width (a pixel gap stays between columns). */
    int GetColumnX (int step) const;
    int GetColumnWidth (int step) const;
    bool IsEditing() const { return mCanvas.IsEditing(); }

private:
    bool inStepsArea (juce::Point<float> pixel) const;
    void handleMouse (juce::Point<float> pixel);
    void computeGeometry();
    unsigned stepValueId (int step) const { return mParamIds[static_cast<std::size_t> (step)]; }
    float readValue (std::size_t position) const;
    void DrawStep (juce::Graphics& g, int step) const;
    void DrawGradient (juce::Graphics& g, int rightEdge, int step) const;
    void DrawBarLabel (juce::Graphics& g, int step) const;

    std::vector<float> mStepValues;
    std::vector<int> mJoinFlags;
    std::vector<int> mAccentFlags;
    std::int32_t mCurrentTool = kDraw;
    std::int32_t mPressStep = 0;
    float mPressValue = 0.0f;
    std::int32_t mHoveredStep = 0;
    float mDragValue = 0.0f;
    std::int32_t mPlayingStep = 0;
    std::int32_t mLength = 0;
    std::vector<unsigned> mParamIds;
    juce::Colour mOffColour;
    juce::Colour mAccentColour;
    juce::Colour mCurrentColour;
    juce::Colour mStepBackgroundColour;
    juce::Colour mLengthColour;
    juce::Colour mCurrentTextColour;
    std::int32_t mLeftMargin = 0;
    std::int32_t mTop = 0;
    std::int32_t mLengthBarHeight = 0;
    float mStepWidth = 0.0f;
    std::int32_t mStepCount;
    std::int32_t mPlayingStepPosition = 0;
    std::int32_t mFirstJoinPosition = 0;
    std::int32_t mFirstAccentPosition = 0;
    std::int32_t mLengthPosition = 0;
    /** The steps area; a press there opens an edit of every step value that its release closes. */
    PointCanvas mCanvas{*this, *this};

    JUCE_DECLARE_NON_COPYABLE (StepSequencer)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
