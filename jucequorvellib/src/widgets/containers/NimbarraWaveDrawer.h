#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"

#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A row of drawbar-like sliders, one parameter each ("nimbarra-wavedrawer"):
    each slider is a child image that sinks as its value falls, and pressing or
    dragging across the panel draws a waveform, each pointer position setting
    the nearest slider to the pointer's height. Command locks a drag to the
    first slider touched; a double-click resets the slider under the pointer,
    with Shift every slider. When the bound parameters do not match the slider
    count the drawer is inert: sliders sit in the middle and input is ignored.
    Message thread only. */
class NimbarraWaveDrawer : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_Image;
    static const std::string sTagAttribute_NbSliders;
    /** The horizontal spread per unit of lowered value. */
    static constexpr float kMagicDelta = 0.015f;

    /** Throws CException without "image" or "nb-sliders". */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  const DeclarativeUI::SShared& shared);

    NimbarraWaveDrawer (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator,
                        const std::vector<unsigned>& paramIds, const std::string& image, int sliderCount);

    /** Creates the sliders; throws CException for a slider image that cannot be found. */
    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    /** Places one slider from its parameter's value; ignores an id that is not bound. */
    void RepositionSlider (unsigned id);
    /** The slider nearest to a point of the panel, within [0, count). */
    int GetSliderIndexFromPos (int x, int y) const;

    bool IsInert() const { return mInert; }
    int GetSliderCount() const { return mSliderCount; }
    int GetLockedSlider() const { return mLockedSlider; }
    /** The slider of index i, or null. */
    DeclarativeUI::SmartComponent* GetSlider (int index) const;
    int GetSliderBaseX (int index) const;

private:
    float scale() const;
    void drawAt (const juce::MouseEvent& e);

    std::vector<unsigned> mParamIds;
    int mSliderCount;
    bool mLoaded = false;
    bool mInert;
    int mInitialWidth = 0;
    std::string mImageFolder;
    std::map<unsigned, DeclarativeUI::SmartComponent*> mSliders;
    std::map<unsigned, int> mSliderPositions;
    int mLockedSlider = -1;

    JUCE_DECLARE_NON_COPYABLE (NimbarraWaveDrawer)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
