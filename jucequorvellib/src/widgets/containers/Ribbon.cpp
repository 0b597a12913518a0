/*
 * Turns a horizontal drag into a parameter value and draws a thumb at the place that value maps
 * back to. mouseDown only stores the press point; mouseDrag and mouseUp send values to the
 * controller, and UpdateViewFromModel shows the thumb and starts the timer that hides it.
 * mouseDrag and GetThumbX use inverse formulas over the same range() and anchor(), so a change to
 * one needs the matching change in the other.
 */
#include "widgets/containers/Ribbon.h"

#include "CException.h"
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

const std::string Ribbon::sTagNode = "ribbon";
const std::string Ribbon::sTagAttribute_Img = "image";

SmartComponent* Ribbon::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto parameter = GetParameterAttribute (node, title, shared);
    const auto* image = element->first_attribute (sTagAttribute_Img.c_str());
    check_required_attribute (image, __FILE__, __LINE__, sTagAttribute_Img, std::string());
    // Held by unique_ptr so that the throw below frees it. A path that is empty after substitution
    // is accepted and gives a ribbon without a thumb.
    auto ribbon = std::make_unique<Ribbon> (title, shared.mParamControllerGenerator, static_cast<unsigned> (parameter.id));
    const std::string path = ReplaceAll (AttributeText (image), shared.mStringConstants);
    if (! path.empty() && ! ribbon->AddImage (sTagAttribute_Img, path, true))
        throw CException ("Can't find image " + path + " for ribbon " + title, __FILE__, __LINE__);
    return ribbon.release();
}

Ribbon::Ribbon (const std::string& title, const IParameterControllerGenerator* generator, unsigned paramId)
    : SmartComponent (title)
    , IViewControlled (generator, paramId, this)
{
}

Ribbon::~Ribbon()
{
    stopTimer();
}

int Ribbon::thumbWidth() const
{
    const auto* image = GetImage (sTagAttribute_Img);
    return image == nullptr ? 0 : image->getWidth();
}

int Ribbon::range() const
{
    return getWidth() - thumbWidth();
}

int Ribbon::anchor() const
{
    // Without a stored press, the middle of the range stands for 0.5.
    return mPressX >= 0 ? mPressX : range() / 2;
}

void Ribbon::mouseDown (const juce::MouseEvent& e)
{
    mPressX = e.getMouseDownX();
}

void Ribbon::mouseDrag (const juce::MouseEvent& e)
{
    const int r = range();
    // Without a thumb, or with one that fills the ribbon, there is nothing to
    // measure a drag against (and the value would divide by zero).
    if (GetImage (sTagAttribute_Img) == nullptr || r <= 0)
        return;
    const int px = juce::jlimit (0, r, e.x);
    // With a range of 200 and a press at 100, a drag to 150 gives (200 - 100 + 150) / 400 = 0.625.
    const float value = static_cast<float> (r - anchor() + px) / static_cast<float> (2 * r);
    NotifyController (juce::jlimit (0.0f, 1.0f, value), true);
}

void Ribbon::mouseUp (const juce::MouseEvent&)
{
    NotifyController (0.5f, true);
}

void Ribbon::UpdateViewFromModel (unsigned)
{
    mThumbVisible = true;
    // Restarts the countdown if it is already running, so the thumb stays while changes keep
    // coming.
    startTimer (kThumbMs);
    repaint();
}

void Ribbon::timerCallback()
{
    stopTimer();
    mThumbVisible = false;
    mPressX = -1;
    repaint();
}

int Ribbon::GetThumbX() const
{
    if (GetImage (sTagAttribute_Img) == nullptr || ! mThumbVisible)
        return -1;
    const int r = range();
    float v = GetParameterController (0)->GetValue();
    // NaN and infinity have no defined conversion to int, so the thumb falls back to the neutral
    // value.
    if (! std::isfinite (v))
        v = 0.5f;
    // Reverses mouseDrag: 0.625 with anchor 100 and range 200 gives 100 + 250 - 200 = 150.
    const int x = static_cast<int> (static_cast<float> (anchor()) + v * 2.0f * static_cast<float> (r) - static_cast<float> (r));
    return std::max (0, std::min (r, x));
}

void Ribbon::cpaint (juce::Graphics& g) const
{
    const int x = GetThumbX();
    const auto* image = GetImage (sTagAttribute_Img);
    if (x < 0 || image == nullptr)
        return;
    g.drawImage (*image, juce::Rectangle<int> (x, 0, image->getWidth(), getHeight()).toFloat());
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
