#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/ParameterGesture.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/graphs/ParamEQFilters.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A four-band equaliser over fourteen parameters: band 1 a low shelf, bands 2
    and 3 peaks, band 4 a high shelf. It draws the combined magnitude response
    over a logarithmic frequency axis and one pin per enabled band; a left drag
    moves a pin's frequency and gain, a right drag narrows or widens a peak.
    The filters (ParamEQFilters) serve the drawing only: the parameters receive their values.
    A position bound to no parameter (-1) keeps its default and is never read
    or written. Message thread only. */
class ParamEQ : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_Color;
    static const std::string sTagAttribute_PointSize;
    static const std::string sTagAttribute_FreqMin;
    static const std::string sTagAttribute_FreqMax;
    static const std::string sTagAttribute_GriddB;
    static const std::string sTagAttribute_GridFreq;
    static const std::string sTagAttribute_DrawGrid;
    static const std::string sTagAttribute_DrawGlow;
    static const std::string sTagAttribute_PinImage;
    static const std::string sTagAttribute_Min1, sTagAttribute_Min2, sTagAttribute_Min3, sTagAttribute_Min4;
    static const std::string sTagAttribute_Max1, sTagAttribute_Max2, sTagAttribute_Max3, sTagAttribute_Max4;

    static constexpr int kBandCount = ParamEQFilters::kBandCount;
    static constexpr std::size_t kParamCount = 14;
    static constexpr float kLevelRange = 40.0f;

    struct SParamEQAttribute
    {
        juce::Colour colour = juce::Colours::transparentBlack;
        int pointSize = 10;
        int freqMin = 12;
        int freqMax = 20000;
        int dBLines = 2;
        int freqLines = 11;
        bool drawGrid = true;
        bool drawGlow = false;
        /** Resolved through the image manager; empty without a pin image. */
        std::string pinImage;
        std::array<int, kBandCount> bandMin{{-1, -1, -1, -1}};
        std::array<int, kBandCount> bandMax{{-1, -1, -1, -1}};
    };

    /** Throws CException when only one end of the axis is given, when the axis
        is not a rising range of positive frequencies, or when the pin image is
        not found. */
    static SParamEQAttribute GetParamEQAttribute (const rapidxml::xml_node<char>* node,
                                                  const DeclarativeUI::SShared& shared);
    static ParamEQ* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** Throws CException for fewer than fourteen parameters, or when none of them is bound. */
    ParamEQ (const std::string& title, const SParamEQAttribute& attributes,
             const DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds);

    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;
    void cpaint (juce::Graphics& g) const override;
    void UpdateViewFromModel (unsigned paramId) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** Reads one band's frequency, gain and width, then every on flag, and recomputes the filters. */
    void GetChangedValues (int band);
    void CalculateParams();

    /** Magnitude of one band (1 to 4), or of every enabled band together, at f Hz. */
    double GetFilterFrequencyResponse (int band, double f) const;
    double GetFinalFrequencyResponse (double f) const;

    /** The frequency in Hz that a frequency value gives band (0 to 3). */
    float FrequencyOfValue (float value, int bandIndex) const;
    /** The gain in dB of a gain value: 0.5 is flat, the range is +-20 dB. */
    static float GainOfValue (float value);
    /** The filter Q of a width value on this axis. */
    float QOfValue (float value) const;

    /** Pixel x of a frequency value of band (0 to 3), and its inverse. */
    int positionForParameterFreq (float value, int bandIndex) const;
    float parameterFreqForPosition (float x, int bandIndex) const;
    float freqValueForLocation (float x) const;
    int locationForFrequencyValue (float f) const;
    float valueAtGridIndex (float offset) const;
    float locationForDBValue (float level) const;

    /** An axis label: thousands as "K", cut down to tenths, one decimal only when there is one. */
    static std::string stringForValue (float value);

    /** One label of the level scale, on the line at y. */
    struct ScaleMark
    {
        float level;
        int y;
        std::string text;
    };
    /** The level scale from the bottom line up (what the grid draws on the left). */
    std::vector<ScaleMark> LevelScale() const;

    /** Where a band's pin is drawn (band 1 to 4), and whether it is. */
    juce::Point<int> PinPosition (int band) const;
    bool IsBandOn (int band) const { return mOn[index (band)] != 0; }
    int GetSelectedBand() const { return mSelected; }
    const juce::Path& GetResponsePath() const { return mResponse; }
    /** The plot's margins: left, top, right, bottom. */
    juce::BorderSize<int> GetMargins() const { return {mTop, mLeft, mBottom, mRight}; }

private:
    static std::size_t index (int band) { return static_cast<std::size_t> (band - 1); }
    /** The parameter position of a band's frequency, gain, width (-1 for the shelves) and on flag. */
    static int frequencyPosition (int band);
    static int gainPosition (int band);
    static int widthPosition (int band);
    static int onPosition (int band);

    bool isBound (int position) const;
    /** The bound parameter's value at position, within [0, 1]; fallback when unbound. */
    float readValue (int position, float fallback) const;
    void notifyValue (int position, float value);
    /** Opens the edit of the selected band's bound parameters. */
    void beginSelectedEdit();

    void pickPoint (float x, float y);
    void setValue (int band, float frequencyValue, float secondValue, bool rightButton);
    /** Moves the selected pin to the pointer: at the press, or dragging. */
    void moveSelected (const juce::MouseEvent& e, bool dragging);
    void drawResponse();
    void drawGrid (juce::Graphics& g) const;
    void drawScale (juce::Graphics& g) const;
    int plotWidth() const;
    float plotHeight() const;
    /** Current height over the height the element was laid out at; 1 before then. */
    float heightRatio() const;

    std::array<float, kBandCount> mFrequency{{0.0f, 0.3f, 0.5f, 0.7f}};
    std::array<float, kBandCount> mGain{{0.6f, 0.6f, 0.6f, 0.6f}};
    std::array<float, 2> mWidth{{0.5f, 0.5f}};
    std::array<int, kBandCount> mOn{{0, 0, 0, 0}};
    float mWidthAtPress = 0.0f;
    juce::Colour mColour;
    juce::Colour mHalfColour;
    juce::Path mResponse;
    juce::Path mArea;
    int mSelected = -1;
    DeclarativeUI::ParameterGesture mEdit{*this};
    SParamEQAttribute mAttributes;
    ParamEQFilters mFilters;
    int mLeft = 0, mBottom = 0, mRight = 1, mTop = 1;
    int mReferenceHeight = 0;
    int mPinImageHeight = 0;
    std::vector<unsigned> mIds;

    JUCE_DECLARE_NON_COPYABLE (ParamEQ)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
