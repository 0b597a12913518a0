#pragma once

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A horizontal time scale from 0 to a maximum time: ticks and labels in a
    strip along its top. Dragging vertically in the strip zooms (100 pixels
    down doubles the zoom), dragging horizontally scrolls, and a double-click
    may return to the default zoom. It zooms by growing wider than the area it
    was laid out in and moving left inside its parent, which clips it. */
class TimeRuler : public DeclarativeUI::SmartComponent
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_MaxTime;
    static const std::string sTagAttribute_RulerHeight;
    static const std::string sTagAttribute_ZoomReset;
    static const std::string sTagAttribute_DefaultZoom;
    static const std::string sTagAttribute_MaxZoomFactor;
    static constexpr int kDefaultMaxZoomFactor = 256;

    /** Throws CException for a missing "max_time" or "ruler_height" and for unreadable values. */
    static TimeRuler* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    TimeRuler (const std::string& name, float maxTime, int rulerHeight, float defaultZoom);
    ~TimeRuler() override;

    /** Applies the zoom times factor around the last press. */
    void ZoomX (float factor);
    /** Scrolls by dx pixels, never past either end. */
    void ScrollX (int dx);
    /** The default zoom at the left end. */
    void Reset();
    void SetResettable (bool resettable) { mResettable = resettable; }
    void SetMaxZoomFactor (int factor) { mMaxZoomFactor = factor; }

    float GetZoom() const { return mZoom; }
    int GetBaseWidth() const { return mBaseWidth; }
    float GetRulerRatio() const { return mRulerRatio; }
    bool IsResettable() const { return mResettable; }
    int GetMaxZoomFactor() const { return mMaxZoomFactor; }
    float GetMaxTime() const { return mMaxTime; }
    float GetDefaultZoom() const { return mDefaultZoom; }

    /** The tick step and label step for a label width and a ruler width. */
    struct SSteps
    {
        double tick = 1.0;
        double label = 1.0;
    };
    static SSteps ChooseSteps (float labelWidth, int width);
    /** A tick's label: whole numbers bare, quarters with two decimals, else three. */
    static std::string FormatTime (double t);

    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;
    void cpaint (juce::Graphics& g) const override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

private:
    void applyZoom (float candidate);
    int stripHeight() const;

    float mMaxTime;
    float mRulerRatio = 1.0f;
    int mRulerHeight;
    int mBaseWidth = 0;
    float mZoom = 1.0f;
    float mAnchorRatio = 0.0f;
    int mAnchorX = 0;
    int mLastScreenX = 0;
    int mLastY = 0;
    int mLastHeight = 0;
    bool mDragging = false;
    bool mResettable = false;
    float mDefaultZoom;
    int mMaxZoomFactor = kDefaultMaxZoomFactor;

    JUCE_DECLARE_NON_COPYABLE (TimeRuler)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
