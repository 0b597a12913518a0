#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A level meter bound to one parameter ("vumeter"). The parameter's linear
    value is mapped to a meter position with a dB-like law (0 dB is 1, -20 dB
    is 0.5, -70 dB and below 0) and drawn as a bar: the background colour, a
    cut-out of "fg-image" or one frame of an "fg-image" strip. Two ballistic
    modes run on a 40 ms timer: go-back-to-zero (the bar jumps up and falls
    linearly over "time-to-zero") and show-peak (the bar falls by a fifth of the
    distance per update while a peak marker is held for "time-show-peak", then
    falls onto the bar). Without either the bar follows the parameter at once.
    Message thread only; an idle meter does not repaint. */
class VuMeter : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_horizontal;
    static const std::string sTagAttribute_go_back_to_zero;
    static const std::string sTagAttribute_time_to_zero;
    static const std::string sTagAttribute_show_peak;
    static const std::string sTagAttribute_time_show_peak;
    static const std::string sTagAttribute_fg_image;
    static const std::string sTagAttribute_image_nb;
    static const std::string sTagAttribute_peak_image;
    static const std::string sTagAttribute_peak_image_overlap;

    /** The period of the ballistics, in milliseconds. */
    static constexpr int kTickMs = 40;

    /** One frame of a peak-marker strip: where it sits along the meter, as
        fractions of the meter's length from the top (or left). */
    struct PeakImageInfo
    {
        juce::Image image;
        float start = 0.0f;
        float size = 0.0f;
    };

    /** Builds the meter of a "vumeter" element. Throws CException when both
        "show-peak" and a true "go-back-to-zero" are given, for a bad flag or
        expression, or for an image that cannot be found. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  const DeclarativeUI::SShared& shared);

    VuMeter (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId,
             bool vertical, bool goBackToZero, int timeToZeroMs, bool showPeak, int timeShowPeakMs);
    ~VuMeter() override;

    /** The meter position of a linear level; non-finite and tiny levels give 0. */
    static float PositionOf (float linear);

    /** Registers the bar image (or strip of imageNb frames) and the peak
        marker image or strip. Throws CException for an image that cannot be found. */
    void AddImages (const std::string& fgImage, int imageNb, const std::string& peakImage, int overlap);

    void UpdateViewFromModel (unsigned paramId) override;
    /** One update of the ballistics. */
    void timerCallback() override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;

    float GetLevel() const { return mLevel; }
    float GetPeak() const { return mPeak; }
    int GetCurrentImage() const { return mCurrentImage; }
    int GetPeakImage() const { return mPeakImage; }
    const std::vector<PeakImageInfo>& GetPeakImages() const { return mPeakImages; }
    bool IsVertical() const { return mVertical; }
    bool IsGoingBackToZero() const { return mGoBackToZero; }
    bool IsShowingPeak() const { return mShowPeak; }

private:
    float positionOfParameter() const;
    void update (float levelBefore);
    void repaintMeterIfNeeded();
    int frameOf (float position) const;
    void placePeakImages();

    bool mVertical;
    float mTargetLevel = 0.0f;
    float mLevel = 0.0f;
    float mPeak = 0.0f;
    float mStep = 0.0f;
    bool mGoBackToZero;
    int mTicksToZero;
    int mCounter = 0;
    bool mShowPeak;
    int mTicksOfPeakHold;
    int mImageCount = 0;
    int mCurrentImage = 1;
    std::vector<PeakImageInfo> mPeakImages;
    int mPeakImage = -1;

    JUCE_DECLARE_NON_COPYABLE (VuMeter)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
