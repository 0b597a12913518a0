/*
 * Draws a row of slider images and lets the mouse set their values by sweeping across them.
 * Loading creates one child for each slider and stores its base position under its parameter id;
 * resizes and model changes then only move these children. Positions are kept in the units of the
 * width at loading, and a transform scales them to the present width. Mouse input takes the
 * opposite way, from a point to the nearest slider to a parameter change. When the ids do not
 * match the slider count, the drawer is inert: it shows its sliders at half value and ignores the
 * mouse.
 */
#include "widgets/containers/NimbarraWaveDrawer.h"

#include "CException.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string NimbarraWaveDrawer::sTagNode = "nimbarra-wavedrawer";
const std::string NimbarraWaveDrawer::sTagAttribute_Image = "image";
const std::string NimbarraWaveDrawer::sTagAttribute_NbSliders = "nb-sliders";

namespace
{
/** The most sliders one drawer makes: far beyond a real panel, small enough
    that a stray number cannot fill the memory with children. */
constexpr int kMaxSliders = 1024;

// Gives the list of ids when there is one, else the single id, so the result always has at least
// one entry.
std::vector<unsigned> boundIds (const SParameterAttribute& parameter)
{
    if (! parameter.ids.empty())
        return {parameter.ids.begin(), parameter.ids.end()};
    return {static_cast<unsigned> (parameter.id)};
}

std::vector<unsigned> indices (int count)
{
    std::vector<unsigned> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back (static_cast<unsigned> (i));
    return ids;
}
} // namespace

SmartComponent* NimbarraWaveDrawer::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto parameter = GetParameterAttribute (node, title, shared);
    const auto* image = element->first_attribute (sTagAttribute_Image.c_str());
    // Has to come before the attribute's text is read for the constructor below.
    check_required_attribute (image, __FILE__, __LINE__, sTagAttribute_Image, std::string());
    const int sliders = ElementAttributes (element, title, shared).Leniently().Int (sTagAttribute_NbSliders);
    if (sliders < 0 || sliders > kMaxSliders)
        throw CException (sTagNode + " " + title + ": " + sTagAttribute_NbSliders + " must be within 0 and "
                              + std::to_string (kMaxSliders),
                          __FILE__, __LINE__);
    return new NimbarraWaveDrawer (title, shared.mParamControllerGenerator, boundIds (parameter), AttributeText (image),
                                   sliders);
}

NimbarraWaveDrawer::NimbarraWaveDrawer (const std::string& title, const IParameterControllerGenerator* generator,
                                        const std::vector<unsigned>& paramIds, const std::string& image, int sliderCount)
    : SmartComponent (title)
    , IViewControlled (generator, paramIds, this)
    , mParamIds (paramIds)
    , mSliderCount (sliderCount)
    , mInert (static_cast<int> (paramIds.size()) != sliderCount)
{
    // Only the folder of the image is used: "waves/1.png" gives "waves", and a text without a
    // slash is taken as the folder itself.
    const auto slash = image.rfind ('/');
    mImageFolder = slash == std::string::npos ? image : image.substr (0, slash);
    // Plain indices stand in for the ids, so mParamIds has one entry per slider in either case.
    // The loops and lookups by slider index rely on that.
    if (mInert)
        mParamIds = indices (sliderCount);
}

void NimbarraWaveDrawer::UpdateAfterChildrenLoading()
{
    // A second call would create all the sliders again.
    if (mLoaded)
        return;
    mInitialWidth = getWidth();
    const std::string title = getName().toStdString();
    for (int i = 0; i < mSliderCount; ++i)
    {
        const std::string number = std::to_string (i + 1);
        auto slider = std::make_unique<SmartComponent> (title + "Slider" + number);
        // The images are numbered from 1 while the sliders count from 0, so slider 0 loads
        // "1.png".
        const std::string path = mImageFolder + "/" + number + ".png";
        if (! slider->AddImage (sImageKey_Background, path, true))
            throw CException ("Can't find image " + path + " for " + sTagNode + " " + title, __FILE__, __LINE__);
        slider->InitBoundsFromImage (sImageKey_Background);
        slider->setInterceptsMouseClicks (false, false);
        auto* child = slider.release();
        AddChildInMap (child);
        addAndMakeVisible (child);
        const unsigned id = mParamIds[static_cast<std::size_t> (i)];
        mSliders[id] = child;
        // The bases are spread over 98 percent of the width: with 8 sliders in a width of 400,
        // slider 3 sits at 400 * 0.98 * 3 / 8 = 147.
        mSliderPositions[id] = static_cast<int> (
            std::round (static_cast<double> (getWidth()) * 0.98 * i / static_cast<double> (mSliderCount)));
    }
    // Set only after all sliders exist, because BoundsChanged uses the map entries without
    // checking them.
    mLoaded = true;
    // Until the first resize or model update the sliders would all sit at the left.
    for (const unsigned id : mParamIds)
        RepositionSlider (id);
}

// Present width over the width at loading, 1.5 for 600 over 400. It is never zero or negative, so
// callers may divide by it.
float NimbarraWaveDrawer::scale() const
{
    if (mInitialWidth <= 0 || getWidth() <= 0)
        return 1.0f;
    return static_cast<float> (getWidth()) / static_cast<float> (mInitialWidth);
}

void NimbarraWaveDrawer::BoundsChanged()
{
    if (! mLoaded)
        return;
    const float s = scale();
    for (const unsigned id : mParamIds)
    {
        // The transform applies to the position as well as the size, so a slider at x 147 appears
        // at 220.5 with a scale of 1.5. RepositionSlider therefore works in unscaled units.
        mSliders[id]->setTransform (juce::AffineTransform::scale (s));
        RepositionSlider (id);
    }
}

void NimbarraWaveDrawer::RepositionSlider (unsigned id)
{
    const auto slider = mSliders.find (id);
    if (slider == mSliders.end())
        return;
    float v = 0.5f;
    if (! mInert)
    {
        if (std::find (mParamIds.begin(), mParamIds.end(), id) == mParamIds.end())
            return;
        v = GetParameterController (id)->GetValue();
        // A value that is not finite would spoil the conversions to int below, so it is shown as
        // the middle.
        v = std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.5f;
    }
    const float base = static_cast<float> (mSliderPositions[id]);
    // The row fans out towards the bottom: at value 1 a slider stands on its base, and lower
    // values shift it in proportion to that base, so slider 0 never moves sideways.
    const int x = static_cast<int> ((1.0f + kMagicDelta * (1.0f - v)) * base);
    // The vertical travel in unscaled units. A height of 300 at scale 1.5 with a slider 40 high
    // leaves 160, so value 0.25 puts the top at 120.
    const float room = static_cast<float> (getHeight()) / scale() - static_cast<float> (slider->second->getHeight());
    const int y = static_cast<int> ((1.0f - v) * room);
    slider->second->setTopLeftPosition (x, y);
}

void NimbarraWaveDrawer::UpdateViewFromModel (unsigned paramId)
{
    // The ids of an inert drawer are only indices, so a model id that happens to equal one must
    // not count as a match.
    if (! mInert)
        RepositionSlider (paramId);
}

// Undoes the layout of RepositionSlider: x goes back to unscaled units, and each base is shifted
// by the amount that belongs to the pointer's height. With bases 98, 147 and 196 for sliders 2 to
// 4, scale 1.5 and a point at x 220, y 0, the pointer is at 146.7 and slider 3 is chosen.
int NimbarraWaveDrawer::GetSliderIndexFromPos (int x, int y) const
{
    if (mSliderCount <= 0 || getHeight() <= 0)
        return 0;
    const float pointer = static_cast<float> (x) / scale();
    const float spread = static_cast<float> (y) / static_cast<float> (getHeight()) * kMagicDelta + 1.0f;
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < mSliderCount; ++i)
    {
        const auto found = mSliderPositions.find (mParamIds[static_cast<std::size_t> (i)]);
        const int base = found == mSliderPositions.end() ? 0 : found->second;
        const int effective = static_cast<int> (static_cast<float> (base) * spread);
        const float distance = std::abs (static_cast<float> (effective) - pointer);
        // Strictly less, so of two sliders at the same distance the one with the lower index wins.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    return juce::jlimit (0, mSliderCount - 1, best);
}

void NimbarraWaveDrawer::drawAt (const juce::MouseEvent& e)
{
    if (mInert || mSliderCount <= 0 || getHeight() <= 0)
        return;
    // The top edge is 1 and the bottom edge 0, so y 75 in a height of 300 gives 0.75. A drag
    // beyond either edge stays at the limit.
    const float value = 1.0f - juce::jlimit (0.0f, 1.0f, static_cast<float> (e.y) / static_cast<float> (getHeight()));
    const bool command = e.mods.isCommandDown();
    const bool locked = mLockedSlider >= 0 && mLockedSlider < mSliderCount;
    int index = mLockedSlider;
    // With the command key down, the first event picks a slider and later ones keep it, however
    // far the pointer strays sideways. The first press or drag without the key picks by position
    // again and drops the lock.
    if (! locked || ! command)
    {
        index = GetSliderIndexFromPos (e.x, e.y);
        mLockedSlider = command ? index : -1;
    }
    NotifyControllerThatOneParameterChange (mParamIds[static_cast<std::size_t> (index)], value, true);
}

void NimbarraWaveDrawer::mouseDown (const juce::MouseEvent& e)
{
    drawAt (e);
}

void NimbarraWaveDrawer::mouseDrag (const juce::MouseEvent& e)
{
    drawAt (e);
}

// JUCE delivers the presses through mouseDown first, so the reset value replaces what they have
// just drawn. With shift held every slider is reset, otherwise the one nearest to the pointer.
void NimbarraWaveDrawer::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (mInert || mSliderCount <= 0)
        return;
    if (e.mods.isShiftDown())
    {
        for (const unsigned id : mParamIds)
            NotifyControllerThatOneParameterChange (id, GetResetValue (id), true);
        return;
    }
    const unsigned id = mParamIds[static_cast<std::size_t> (GetSliderIndexFromPos (e.x, e.y))];
    NotifyControllerThatOneParameterChange (id, GetResetValue (id), true);
}

SmartComponent* NimbarraWaveDrawer::GetSlider (int index) const
{
    if (index < 0 || index >= mSliderCount)
        return nullptr;
    const auto found = mSliders.find (mParamIds[static_cast<std::size_t> (index)]);
    // Before loading the map is empty, so a valid index also gives null.
    return found == mSliders.end() ? nullptr : found->second;
}

int NimbarraWaveDrawer::GetSliderBaseX (int index) const
{
    if (index < 0 || index >= mSliderCount)
        return -1;
    const auto found = mSliderPositions.find (mParamIds[static_cast<std::size_t> (index)]);
    // The same -1 stands for an index out of range and for a slider not yet loaded.
    return found == mSliderPositions.end() ? -1 : found->second;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
