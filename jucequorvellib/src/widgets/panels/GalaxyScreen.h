#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/graphs/PointCanvas.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Plots two LFO outputs against each other as a dot with a fading trail over
    a pair of rotatable axes. Bound to four parameters: the first LFO
    (horizontal), the second (vertical, 1 at the top), and the cosine and sine
    of the axes' angle. Display only; a 70 ms timer ages the trail. */
class GalaxyScreen : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
    , private juce::Timer
{
public:
    static const std::string sTagNode;
    static constexpr int kTrailLength = 50;
    static constexpr int kTimerPeriodMs = 70;

    struct SGalaxyScreenAttribute
    {
        juce::Colour background = juce::Colours::transparentBlack;
        juce::Colour axis = juce::Colours::transparentBlack;
    };

    static SGalaxyScreenAttribute GetGalaxyScreenAttribute (const rapidxml::xml_node<char>* node,
                                                            const DeclarativeUI::SShared& shared);
    static GalaxyScreen* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** Throws CException when fewer than four parameters are bound. */
    GalaxyScreen (const std::string& title, const SGalaxyScreenAttribute& attributes,
                  const DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds);
    ~GalaxyScreen() override;

    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;

    /** Takes a new point from the two LFO parameters and restarts the fading. */
    void UpdateValues();

    /** The trail in pixels, oldest first. */
    const std::vector<float>& GetTrailX() const { return mTrailX; }
    const std::vector<float>& GetTrailY() const { return mTrailY; }
    int GetFadeCountdown() const { return mFadeCountdown; }
    bool IsFading() const { return isTimerRunning(); }
    /** Ages the trail by one tick, as the timer does. */
    void AgeTrail() { timerCallback(); }

private:
    void timerCallback() override;
    void updateGeometry();
    void shiftTrail();
    static void drawTextAsPath (juce::Graphics& g, const std::string& text, const juce::AffineTransform& transform);

    SGalaxyScreenAttribute mColours;
    float mX = 0.5f;
    float mY = 0.5f;
    float mCos = 1.0f;
    float mSin = 0.0f;
    std::vector<float> mTrailX;
    std::vector<float> mTrailY;
    /** The plot: the LFO pair's unit square in pixels. */
    PointCanvas mCanvas{*this, *this};
    float mDotSize = 0.0f;
    std::int32_t mFadeCountdown = 0;

    JUCE_DECLARE_NON_COPYABLE (GalaxyScreen)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
