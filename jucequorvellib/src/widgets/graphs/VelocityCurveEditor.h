#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/ParameterGesture.h"
#include "widgets/graphs/BasicCurveEditor.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The curve editor bound to a velocity response: x is the velocity of an
    incoming note, y the velocity played, both 0 to 1 with y = 1 at the top.

    Its parameter list holds, by position: 128 velocity display parameters
    (each positive value lights a fading line at that velocity), the point
    count, then an (x, y) pair per point; the pairs fix the most points the
    curve may have. Every user edit writes the count and every point, as one
    edit gesture per click or drag. Message thread only. */
class VelocityCurveEditor : public BasicCurveEditor
    , public DeclarativeUI::IViewControlled
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static constexpr std::size_t kDisplayCount = 128;
    /** Timer ticks a display line lives. */
    static constexpr int kDisplayLife = 20;
    static constexpr int kDisplayTickMs = 60;

    /** The factory of "velocitycurveeditor". */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& name,
                                                  const DeclarativeUI::SShared& shared);

    /** Throws CException for a list shorter than 129 ids or an odd number of point ids. */
    VelocityCurveEditor (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<unsigned>& paramIds, bool seqXAxisConstraint, bool firstXAxisFixed,
                         bool lastXAxisFixed, int gapSize);
    ~VelocityCurveEditor() override;

    void mouseDown (const juce::MouseEvent& e) override;
    /** Takes the curve from the parameters. */
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    void HandleMouseDrag (int index, juce::Point<int> corner) override;
    void HandleMouseDown (int index, const juce::MouseEvent& e) override;
    void HandleMouseUp (int index) override;
    void UpdateViewFromModel (unsigned paramId) override;
    void timerCallback() override;

    /** Replaces the handles by these (x, y) points, clamped to 0..1; writes no
        parameter. Throws CException, changing nothing, for more points than the maximum. */
    void SetCurveData (const std::vector<std::pair<float, float>>& points);
    /** The points as (x, y) in parameter terms, in curve order. */
    std::vector<std::pair<float, float>> GetCurveData() const;
    /** Writes the point count and every point. */
    void SendCurveToProcessor();
    /** SendCurveToProcessor inside one edit gesture of the parameters it writes. */
    void SendCurveToProcessorAsOneEdit();

    /** The line through (x0, y0) and (x1, y1) at x; y1 when both share their x. */
    float LinearInterpolation (float x0, float y0, float x1, float y1, float x) const;
    int GetXDisplayValue (float x) const;
    int GetYDisplayValue (float y) const;
    float GetXParamValue (int left) const;
    float GetYParamValue (int top) const;

    int GetDisplayCountdown (std::size_t slot) const { return slot < kDisplayCount ? mDisplayCountdowns[slot] : 0; }
    float GetDisplayVelocity (std::size_t slot) const { return slot < kDisplayCount ? mDisplayVelocities[slot] : 0.0f; }

private:
    /** The ids written by a curve of count points (count and pairs), unbound ones left out. */
    std::vector<unsigned> writtenIds (std::size_t count) const;
    void beginGesture();
    void endGesture();
    float valueOf (unsigned paramId) const;

    std::uint32_t mPointCountParamId = kInvalidParamId;
    std::vector<std::uint32_t> mPointParamIds;
    std::vector<std::uint32_t> mDisplayParamIds;
    std::array<std::int32_t, kDisplayCount> mDisplayCountdowns{};
    std::array<float, kDisplayCount> mDisplayVelocities{};
    DeclarativeUI::ParameterGesture mGesture{*this};

    JUCE_DECLARE_NON_COPYABLE (VelocityCurveEditor)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
