/*
 * Shows a parameter's level as a bar or as one frame of an image strip, in one of three modes. The
 * plain meter has no timer and follows the parameter directly; in go-back-to-zero mode the level
 * jumps up and then falls linearly; in show-peak mode the level eases down while a separate peak
 * holds, then falls to meet it. Model updates and timer ticks both pass through update and then
 * repaintMeterIfNeeded, which share the counter and the step. Painting only reads the state they
 * leave.
 */
#include "widgets/containers/VuMeter.h"

#include "CException.h"
#include "DeclarativeUI/FaceImage.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "stlutils.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string VuMeter::sTagNode = "vumeter";
const std::string VuMeter::sTagAttribute_horizontal = "horizontal";
const std::string VuMeter::sTagAttribute_go_back_to_zero = "go-back-to-zero";
const std::string VuMeter::sTagAttribute_time_to_zero = "time-to-zero";
const std::string VuMeter::sTagAttribute_show_peak = "show-peak";
const std::string VuMeter::sTagAttribute_time_show_peak = "time-show-peak";
// This name and that of the peak image are also the keys under which AddImages stores the pictures
// and cpaint fetches them.
const std::string VuMeter::sTagAttribute_fg_image = "fg-image";
const std::string VuMeter::sTagAttribute_image_nb = "image-nb";
const std::string VuMeter::sTagAttribute_peak_image = "peak-image";
const std::string VuMeter::sTagAttribute_peak_image_overlap = "peak-image-overlap";

namespace
{
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

/** The path without its extension, and the extension with its dot; a dot
    inside a folder name is not an extension. */
std::pair<std::string, std::string> splitExtension (const std::string& path)
{
    const auto slash = path.rfind ('/');
    const auto dot = path.rfind ('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {path, {}};
    return {path.substr (0, dot), path.substr (dot)};
}
} // namespace

SmartComponent* VuMeter::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto* style = GetElementStyle (element, shared);
    const ElementAttributes read (element, title, shared, style);
    const auto attribute = [&] (const std::string& name)
    { return read.Find (name); };
    const auto flag = [&] (const Attribute* a)
    { return read.Bool (a); };
    const auto number = [&] (const Attribute* a, const std::string&)
    { return read.IntExpression (a); };

    const auto parameter = GetParameterAttribute (node, title, shared);

    bool vertical = true;
    if (const auto* a = attribute (sTagAttribute_horizontal))
        vertical = ! flag (a);
    // The presence of show-peak matters, not just its value: even set to false it turns
    // go-back-to-zero off below, which leaves the plain meter without a timer.
    const auto* showPeakAttribute = attribute (sTagAttribute_show_peak);
    bool goBackToZero = true;
    if (const auto* a = attribute (sTagAttribute_go_back_to_zero))
    {
        goBackToZero = flag (a);
        if (goBackToZero && showPeakAttribute != nullptr)
            throw CException ("vumeter: " + sTagAttribute_go_back_to_zero + " and " + sTagAttribute_show_peak
                                  + " are exclusive.",
                              __FILE__, __LINE__);
    }
    int timeToZero = 400;
    if (const auto* a = attribute (sTagAttribute_time_to_zero))
        timeToZero = number (a, sTagAttribute_time_to_zero);
    bool showPeak = false;
    int timeShowPeak = 400;
    if (showPeakAttribute != nullptr)
    {
        goBackToZero = false;
        showPeak = flag (showPeakAttribute);
        if (const auto* a = attribute (sTagAttribute_time_show_peak))
            timeShowPeak = number (a, sTagAttribute_time_show_peak);
    }

    std::string fgImage;
    if (const auto* a = attribute (sTagAttribute_fg_image))
        fgImage = ReplaceAll (AttributeText (a), shared.mStringConstants);
    int imageNb = fgImage.empty() ? 0 : 1;
    if (const auto* a = attribute (sTagAttribute_image_nb))
        imageNb = number (a, sTagAttribute_image_nb);
    std::string peakImage;
    if (const auto* a = attribute (sTagAttribute_peak_image))
        peakImage = ReplaceAll (AttributeText (a), shared.mStringConstants);
    int overlap = 0;
    if (const auto* a = attribute (sTagAttribute_peak_image_overlap))
        overlap = number (a, sTagAttribute_peak_image_overlap);

    // AddImages can throw, so the unique_ptr holds the meter until it has succeeded; the caller
    // then gets a raw pointer and owns the meter.
    auto meter = std::make_unique<VuMeter> (title, shared.mParamControllerGenerator, static_cast<unsigned> (parameter.id),
                                            vertical, goBackToZero, timeToZero, showPeak, timeShowPeak);
    meter->AddImages (fgImage, imageNb, peakImage, overlap);
    return meter.release();
}

// Times become whole ticks by integer division, so a time shorter than kTickMs gives 0 ticks,
// which the later divisions guard against. Showing the peak rules out go-back-to-zero even if both
// are asked for.
VuMeter::VuMeter (const std::string& title, const IParameterControllerGenerator* generator, unsigned paramId,
                  bool vertical, bool goBackToZero, int timeToZeroMs, bool showPeak, int timeShowPeakMs)
    : SmartComponent (title)
    , IViewControlled (generator, paramId, this)
    , mVertical (vertical)
    , mGoBackToZero (goBackToZero && ! showPeak)
    , mTicksToZero (timeToZeroMs / kTickMs)
    , mShowPeak (showPeak)
    , mTicksOfPeakHold (timeShowPeakMs / kTickMs)
{
    if (mShowPeak || mGoBackToZero)
        startTimer (kTickMs);
}

VuMeter::~VuMeter()
{
    stopTimer();
}

// Maps the parameter value to a bar position with straight segments over log10. Neighbouring
// segments meet at their corners, so a changed coefficient needs a matching change next door: at x
// = 0.1 both 0.5 * -1 + 1.0 and 0.4 * -1 + 0.9 give 0.5. An x of 1 gives 1.0 and a larger x goes
// beyond it, which is why painting clamps the result.
float VuMeter::PositionOf (float x)
{
    if (! std::isfinite (x))
        return 0.0f;
    // The corners of the law, as single-precision values.
    const float minus30dB = std::pow (10.0f, -1.5f);
    const float minus50dB = std::pow (10.0f, -2.5f);
    const float minus70dB = std::pow (10.0f, -3.5f);
    if (x > 0.1f)
        return 0.5f * std::log10 (x) + 1.0f;
    if (x > minus30dB)
        return 0.4f * std::log10 (x) + 0.9f;
    if (x > 0.01f)
        return 0.3f * std::log10 (x) + 0.75f;
    if (x > minus50dB)
        return 0.15f * std::log10 (x) + 0.45f;
    if (x > 0.001f)
        return 0.05f * std::log10 (x) + 0.2f;
    if (x > minus70dB)
        return 0.1f * std::log10 (x) + 0.35f;
    // Zero and negative values end here too, so log10 never sees them.
    return 0.0f;
}

float VuMeter::positionOfParameter() const
{
    return PositionOf (GetParameterController (0)->GetValue());
}

int VuMeter::frameOf (float position) const
{
    // Splits 0..1 into equal parts numbered from 0. With 10 images, 0.55 gives frame 5, while 1.0
    // would give 10 and is held at 9.
    return std::min (mImageCount - 1, static_cast<int> (std::floor (static_cast<float> (mImageCount) * position)));
}

void VuMeter::UpdateViewFromModel (unsigned)
{
    // The old level is kept because update decides on repainting a bar by comparing levels, and
    // the plain mode changes mLevel before that call. In go-back-to-zero mode nothing is set here:
    // repaintMeterIfNeeded reads the parameter itself.
    const float before = mLevel;
    if (mShowPeak)
        mTargetLevel = positionOfParameter();
    else if (! mGoBackToZero)
        mLevel = positionOfParameter();
    update (before);
}

void VuMeter::timerCallback()
{
    update (mLevel);
}

void VuMeter::update (float levelBefore)
{
    if (mShowPeak)
    {
        // A rise is taken at once; a fall covers a fifth of the remaining distance per call, so
        // from 1.0 towards 0 it goes 0.8, 0.64, 0.512.
        if (mLevel > mTargetLevel)
            mLevel += (mTargetLevel - mLevel) * 0.2f;
        else
            mLevel = mTargetLevel;
    }

    if (mImageCount >= 2)
    {
        const int frame = frameOf (mLevel) + 1;
        if (frame != mCurrentImage)
        {
            mCurrentImage = frame;
            repaint();
        }
    }
    else if (mLevel != levelBefore)
    {
        repaint();
    }

    if (mShowPeak)
    {
        if (mLevel > mPeak)
        {
            // One counter covers the hold and the fall: with 10 ticks for each it starts at 20,
            // and the peak stands still until it has dropped to 10. On a strip, mPeakImage is one
            // less than the peak's frame, so -1 means frame 0 and no marker.
            mPeak = ClampUnit (mLevel);
            mPeakImage = mImageCount > 0 ? frameOf (mPeak) - 1 : -1;
            mCounter = mTicksOfPeakHold + mTicksToZero;
        }
        // At rest (or at the very first update) there is no distance left to
        // share out: a zero divisor would make the step NaN.
        const int remaining = std::min (mCounter, mTicksToZero);
        // The step is worked out anew from the distance left, so the peak still meets a moving
        // level when the counter runs out: 4 ticks left and a distance of 0.4 give 0.1.
        if (mTicksToZero <= 0 || remaining <= 0)
            mStep = mPeak - mLevel;
        else if (mCounter >= 0)
            mStep = (mPeak - mLevel) / static_cast<float> (remaining);
    }

    repaintMeterIfNeeded();
}

void VuMeter::repaintMeterIfNeeded()
{
    // At rest the counter stays at -1 rather than run down for as long as the editor is open.
    const int old = mCounter;
    if (mCounter >= 0)
        --mCounter;
    if (mGoBackToZero)
    {
        // Read on each call, so a value above the falling level restarts the fall. From 1.0 with
        // 10 ticks the step is 0.1, and the first step is already taken in this call.
        const float v = positionOfParameter();
        if (v > mLevel)
        {
            mLevel = v;
            mCounter = mTicksToZero;
            mStep = v / static_cast<float> (std::max (1, mTicksToZero));
            repaint();
        }
        if (mCounter >= 0)
        {
            mLevel -= mStep;
            // With 10 ticks the counter allows 11 steps of a tenth, so a rounding remainder ends
            // up clamped to 0; the -1 then stops further steps.
            if (mLevel < 0.0f)
            {
                mLevel = 0.0f;
                mCounter = -1;
            }
            repaint();
        }
        return;
    }
    if (! mShowPeak || old <= 0 || mCounter > mTicksToZero)
        return;

    const float peakBefore = mPeak;
    mPeak -= mStep;
    if (mPeak <= 0.0f)
    {
        mPeak = 0.0f;
        mCounter = -1;
    }
    else if (mCounter == 0)
    {
        // From here on the peak rides on the level.
        mStep = (mPeak - mLevel) / static_cast<float> (std::max (1, mTicksToZero));
        // A counter of 1 makes the next update put the whole remaining distance into the step, so
        // the peak lands on the level at each call.
        mCounter = 1;
    }
    if (mImageCount >= 2)
    {
        const int k = frameOf (mPeak) - 1;
        if (k != mPeakImage)
        {
            mPeakImage = k;
            repaint();
        }
    }
    else if (mPeak != peakBefore)
    {
        repaint();
    }
}

void VuMeter::AddImages (const std::string& fgImage, int imageNb, const std::string& peakImage, int overlap)
{
    mImageCount = imageNb;
    const std::string title = getName().toStdString();
    AddFaceImage (*this, sTagAttribute_fg_image, fgImage, imageNb, "vumeter " + title);

    std::string peak = peakImage;
    if (peak.empty() && ! fgImage.empty())
    {
        const auto [stem, extension] = splitExtension (fgImage);
        // The name is derived from the foreground image: "bar.png" with 20 frames gives
        // "bar20.png", while with fewer than 2 the foreground image itself serves.
        peak = imageNb < 2 ? fgImage : stem + std::to_string (imageNb) + extension;
    }
    if (peak.empty())
        return;
    if (AddImage (sTagAttribute_peak_image, peak, false))
    {
        mPeakImages.clear();
        return;
    }
    // The strip has one picture fewer than the meter has frames, since frame 0 has no marker.
    if (imageNb > 1 && AddImageStrip (sTagAttribute_peak_image, peak, static_cast<unsigned> (imageNb - 1)))
    {
        mPeakImages.assign (static_cast<std::size_t> (imageNb - 1), {});
        float sum = 0.0f;
        // Walks from the highest picture down, so that one gets start 0, the top of a vertical
        // meter. Three pictures 10 high with an overlap of 2 start at 0, 8 and 16 and sum to 26;
        // the last loses no overlap because none follows it.
        for (int i = imageNb - 2; i >= 0; --i)
        {
            auto& entry = mPeakImages[static_cast<std::size_t> (i)];
            entry.image = GetImageFromStrip (sTagAttribute_peak_image, static_cast<unsigned> (i + 1));
            entry.start = sum;
            entry.size = ! entry.image.isValid() ? 0.0f
                                                 : static_cast<float> (mVertical ? entry.image.getHeight()
                                                                                 : entry.image.getWidth());
            sum += i > 0 ? entry.size - static_cast<float> (overlap) : entry.size;
        }
        if (sum > 0.0f)
            for (auto& entry : mPeakImages)
            {
                entry.start /= sum;
                entry.size /= sum;
            }
        return;
    }
    throw CException ("Can't find image " + peak + " for vumeter " + title, __FILE__, __LINE__);
}

void VuMeter::placePeakImages()
{
    // Only the pictures are fetched again: start and size are fractions of the meter and hold at
    // its new size.
    for (std::size_t i = 0; i < mPeakImages.size(); ++i)
        mPeakImages[i].image = GetImageFromStrip (sTagAttribute_peak_image, static_cast<unsigned> (i + 1));
}

void VuMeter::BoundsChanged()
{
    placePeakImages();
}

void VuMeter::cpaint (juce::Graphics& g) const
{
    const int w = getWidth();
    const int h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    const float bar = ClampUnit (mLevel);

    juce::Rectangle<int> area;
    if (mImageCount > 1)
        area = {0, 0, w, h};
    else if (mVertical)
    {
        const int y = static_cast<int> ((1.0f - bar) * static_cast<float> (h));
        area = {0, y, w, h - y};
    }
    else
        area = {0, 0, static_cast<int> (bar * static_cast<float> (w)), h};

    // Draws the part of image that corresponds to a rectangle of the meter.
    const auto drawPartOf = [&] (const juce::Image& image, juce::Rectangle<int> r)
    {
        // The image is scaled as if it filled the whole meter, so the bar uncovers it instead of
        // squeezing it: for y = 150 and 50 rows of a 200-high meter, a 400-high image supplies 100
        // rows from row 300. The early return on an empty size keeps these divisions valid.
        const float sx = static_cast<float> (image.getWidth()) / static_cast<float> (w);
        const float sy = static_cast<float> (image.getHeight()) / static_cast<float> (h);
        const int srcW = std::max (1, static_cast<int> (static_cast<float> (r.getWidth()) * sx));
        const int srcH = std::max (1, static_cast<int> (static_cast<float> (r.getHeight()) * sy));
        g.drawImage (image, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                     static_cast<int> (static_cast<float> (r.getX()) * sx),
                     static_cast<int> (static_cast<float> (r.getY()) * sy), srcW, srcH);
    };

    juce::Image barImage;
    if (mImageCount >= 2)
        barImage = GetImageFromStrip (sTagAttribute_fg_image, static_cast<unsigned> (mCurrentImage));
    else if (const auto* image = GetImage (sTagAttribute_fg_image))
        barImage = *image;
    if (barImage.isValid())
    {
        SmartComponent::cpaint (g);
        if (! area.isEmpty())
            drawPartOf (barImage, area);
    }
    else
    {
        g.setColour (GetBackgroundColor());
        g.fillRect (area);
    }

    const float peak = ClampUnit (mPeak);
    if (! mShowPeak || peak <= mLevel)
        return;

    const int p = mPeakImage;
    if (! mPeakImages.empty())
    {
        // p + 1 is the peak's frame and mCurrentImage is the level's frame plus one, so the last
        // test drops a marker that is not above the level's frame.
        if (p < 0 || p >= static_cast<int> (mPeakImages.size()) || p + 2 <= mCurrentImage)
            return;
        const auto& entry = mPeakImages[static_cast<std::size_t> (p)];
        const juce::Rectangle<int> r =
            mVertical ? juce::Rectangle<int> (0, static_cast<int> (entry.start * static_cast<float> (h)), w,
                                              static_cast<int> (std::ceil (entry.size * static_cast<float> (h))))
                      : juce::Rectangle<int> (static_cast<int> (entry.start * static_cast<float> (w)), 0,
                                              static_cast<int> (std::ceil (entry.size * static_cast<float> (w))), h);
        if (entry.image.isValid())
            g.drawImage (entry.image, r.toFloat());
        return;
    }

    juce::Rectangle<int> marker;
    if (mImageCount < 2)
    {
        marker = mVertical ? juce::Rectangle<int> (0, static_cast<int> ((1.0f - peak) * static_cast<float> (h)) + w / 2, w,
                                                   w / 2)
                           : juce::Rectangle<int> (static_cast<int> (peak * static_cast<float> (w)) - h / 2, 0, h / 2, h);
    }
    else
    {
        if (p + 2 <= mCurrentImage || p < 0)
            return;
        const float frames = static_cast<float> (mImageCount - 1);
        // With 9 frames in a vertical meter 160 high, a peak in frame 4 has p = 3 and at = 0.5,
        // which puts a marker 20 high at y = 80.
        const float at = static_cast<float> (p + 1) / frames;
        marker = mVertical ? juce::Rectangle<int> (0, static_cast<int> (std::ceil ((1.0f - at) * static_cast<float> (h))),
                                                   w, static_cast<int> (std::ceil (static_cast<float> (h) / frames)))
                           : juce::Rectangle<int> (static_cast<int> (std::ceil (at * static_cast<float> (w))), 0,
                                                   static_cast<int> (std::ceil (static_cast<float> (w) / frames)), h);
    }
    if (marker.isEmpty())
        return;
    if (const auto* image = GetImage (sTagAttribute_peak_image))
        drawPartOf (*image, marker);
    else
    {
        g.setColour (GetBackgroundColor());
        g.fillRect (marker);
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
