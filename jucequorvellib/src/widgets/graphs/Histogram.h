#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/graphs/BarEditRules.h"
#include "widgets/graphs/PointCanvas.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A row of bars, one parameter each, typically the amplitudes or phases of
    the harmonics of an additive sound (bar i is harmonic i + 1). The bars are
    drawn with a pen, line, eraser or offset tool, editing may be restricted to
    a family of harmonics, and the row can be set to the series of a classic
    waveform and played as a short grow animation. Bars rise from the bottom,
    or with "signed" from the middle. A "shift" rotates values between the view
    and the parameters modulo 1. Message thread only. */
class Histogram : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_BarsCount;
    static const std::string sTagAttribute_Signed;
    static const std::string sTagAttribute_Shift;
    static const std::string sSignal_AnimationTriggered;
    static const std::string sSlot_SwitchTool;
    static const std::string sSlot_SwitchRestriction;
    static const std::string sSlot_Reset;
    static const std::string sSlot_Animate;
    static const std::string sSlot_SineHarmonics;
    static const std::string sSlot_SawtoothHarmonics;
    static const std::string sSlot_TriangleHarmonics;
    static const std::string sSlot_SquareHarmonics;
    static const std::string sSlot_TrianglePhases;

    /** Which harmonics n = bar + 1 may be edited. */
    enum DrawRestriction
    {
        kAllHarmonics = 0,
        kOddHarmonics = 1,
        kEvenHarmonics = 2,
        kOctaves = 3,
        kOctavesOfThird = 4
    };

    /** The waveforms whose harmonic series fill the row (0 empties it). */
    enum PredefinedScheme
    {
        kReset = 0,
        kSine = 1,
        kSawtooth = 2,
        kTriangle = 3,
        kSquare = 4,
        kTrianglePhases = 5
    };

    enum Tool
    {
        kPen = 0,
        kLine = 1,
        kEraser = 2,
        kOffset = 3,
        kByModifier = 4
    };

    static constexpr int kAnimationPeriodMs = 50;
    static constexpr int kAnimationSteps = 10;

    /** Reads the parameters and "bars-count" (16), "signed" (only 1 signs) and
        "shift" (0) from the element itself. */
    static Histogram* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** Throws CException when the bar count is not the number of parameters
        or the shift is not finite. The bars start from the parameters' values. */
    Histogram (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator,
               const std::vector<unsigned>& ids, int barCount, bool isSigned, float shift);
    ~Histogram() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;
    void timerCallback() override;

    void SwitchTool (int tool) { mTool = tool; }
    void UpdateRestriction (int restriction);
    bool IsBarDisabled (int bar) const;
    /** Sends a drawn value through the shift and shows what the model will give back. */
    void SetBarValue (int bar, float value, bool respectRestriction);
    bool HandleMouse (int x, int y, const juce::MouseEvent& e);
    void PenTool (int fromBar, int toBar, float value);
    void LineTool (int fromBar, int toBar, float fromValue, float toValue);
    void OffsetTool (int y);
    void DrawPredefinedScheme (int scheme);
    /** Starts the grow animation towards the current bars, unless one runs. */
    void Animate();
    void GetBarAndValFromCoords (int x, int y, int& bar, float& value) const;

    int GetBarCount() const { return mBarCount; }
    float GetBarValue (int bar) const;
    float GetBaseline() const { return mBaseline; }
    int GetTool() const { return mTool; }
    int GetRestriction() const { return mRestriction; }
    int GetAnimationStep() const { return mAnimationStep; }
    const std::vector<float>& GetOffsetValues() const { return mOffsetValues; }

private:
    /** The value a bar shows for a parameter value: undoes the shift, and
        shows the top for a wrap to exactly 0 of a bar standing above the baseline. */
    float fromModel (int bar, float sent) const;
    int barOf (unsigned paramId) const;
    /** SetBarValue with the restriction, for the editing rules. */
    BarEditRules::SetBar setBar();

    std::vector<unsigned> mParamIds;
    std::vector<float> mBarValues;
    std::vector<float> mOffsetValues;
    std::vector<bool> mDisabled;
    std::int32_t mBarCount;
    bool mSigned;
    float mShift;
    bool mDragging = false;
    std::int32_t mPressBar = -1;
    std::int32_t mCurrentBar = -1;
    float mPressValue = 0.0f;
    float mCurrentValue = 0.0f;
    float mOffsetReferenceY = 0.0f;
    std::int32_t mTool = kPen;
    std::int32_t mRestriction = kAllHarmonics;
    float mBaseline;
    std::vector<float> mAnimationTargets;
    std::int32_t mAnimationStep = 0;
    DeclarativeUI::SignalOf<void()> mSignalAnimationTriggered;
    PointCanvas mCanvas{*this, *this};

    JUCE_DECLARE_NON_COPYABLE (Histogram)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
