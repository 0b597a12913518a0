#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
struct SShared;
}

/** Shows a curve the engine keeps as a data parameter: N floats from -1
    (bottom) to +1 (top). Companion parameters, bound by their titles, add
    held steps ("Quantization"), play heads with fading trails ("Remanence")
    and a sweeping highlight ("Tracking", hidden while "Active" is not
    positive). Read-only; the curve editor derives from it. Message thread only. */
class CurveSmallView : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_colour;
    static const std::string sTagParameterName_curve;
    static const std::string sTagParameterName_tracking;
    static const std::string sTagParameterName_remanence;
    static const std::string sTagParameterName_quantization;
    static const std::string sTagParameterName_active;
    static constexpr int kPlayHeads = 32;
    static constexpr int kMaxAge = 100;

    struct SCurveViewAttribute
    {
        std::string colourText;
        juce::Colour colour = juce::Colours::white;
    };
    static SCurveViewAttribute GetCurveViewAttribute (const void* node, const DeclarativeUI::SShared& shared);

    /** The factory of "curve-small-view". */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& name,
                                                  const DeclarativeUI::SShared& shared);

    CurveSmallView (const std::string& name, const std::vector<unsigned>& paramIds,
                    const std::vector<std::string>& titles, juce::Colour colour,
                    const DeclarativeUI::IParameterControllerGenerator* generator);

    /** Fixes N, the trail depth and the reference height; CException without a curve parameter. */
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    /** Rebuilds everything from the parameters, whatever the id. */
    void UpdateViewFromModel (unsigned paramId) override;

    /** Whether the curve block exists and still holds N floats (logged when not). */
    bool IsCurveParamDataValid() const;
    void UpdateQuantization();
    void UpdateRemanence();
    void UpdateAge();
    void UpdateTrackingPosition();

    static float GetAlphaFromAge (int age) { return 1.0f - static_cast<float> (age) / static_cast<float> (kMaxAge); }
    /** The point index of a real x (-1..+1), within 0..N-1. */
    int RealToIndex (float x) const;
    juce::Point<float> ScreenToReal (int px, int py) const;
    juce::Point<int> RealToScreen (float x, float y) const;

    int GetPointCount() const { return mPointCount; }
    int GetQuantizationSteps() const { return mQuantizationSteps; }
    int GetTrailDepth() const { return mTrailDepth; }
    const std::vector<int>& GetAges() const { return mAges; }
    int GetDirection() const { return mDirection; }
    bool IsActive() const { return mActive; }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const juce::Path& GetDotPath() const { return mDotPath; }
    const std::vector<juce::Path>& GetTrailPaths() const { return mTrailPaths; }
    const juce::ColourGradient& GetTrackingGradient() const { return mTrackingGradient; }
    /** The value shown at point i: that of the first point of its step. */
    int QuantisedIndex (int i) const;

protected:
    /** Fixes N, the trail depth and the reference height; CException without a curve parameter. */
    void LoadCurveReferences();
    /** A copy of the curve block's floats (the block need not be aligned); empty when invalid. */
    std::vector<float> ReadCurve() const;
    /** Hands a whole curve to the curve parameter. */
    void SendCurve (const std::vector<float>& values, bool updateView);
    /** The pixel height of a value v. */
    int PixelY (float v) const;
    float StepLength() const;
    float ReferenceScale() const;

    juce::Path mCurvePath;
    std::vector<juce::Path> mTrailPaths;
    juce::Path mDotPath;
    std::int32_t mPointCount = 0;
    float mHalfSpan = 0.0f;
    std::int32_t mTrailDepth = 0;
    std::int32_t mQuantizationSteps = 0;
    std::vector<int> mAges;
    std::int32_t mDirection = 0;
    std::int32_t mLastTrackingIndex = 0;
    std::int32_t mReferenceHeight = 0;
    juce::Colour mColour;
    juce::Colour mHighlightColour;
    juce::ColourGradient mTrackingGradient;
    bool mActive = true;
    unsigned mCurveId = kInvalidParamId;
    unsigned mRemanenceId = kInvalidParamId;
    unsigned mQuantizationId = kInvalidParamId;
    unsigned mTrackingId = kInvalidParamId;
    unsigned mActiveId = kInvalidParamId;

private:
    JUCE_DECLARE_NON_COPYABLE (CurveSmallView)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
