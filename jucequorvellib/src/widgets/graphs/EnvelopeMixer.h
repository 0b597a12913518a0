#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/graphs/GraphEditorMouse.h"
#include "widgets/graphs/PointCanvas.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IMidiAssignmentLookup;

/** A path of five points inside a mixing square, shown turned by an eighth of
    a turn as a diamond standing on a corner. Each point is a pair (X, Y) of
    bound parameters; dragging one edits them and, with "compute-coeff", also
    sends the bilinear weights of the square's four corners at the point (the
    mix coefficients). Segments between the points can be highlighted through
    slots. Message thread only. */
class EnvelopeMixer : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_ImgPath;
    static const std::string sTagAttribute_MousePrecision;
    static const std::string sTagAttribute_MouseFinePrecision;
    static const std::string sTagAttribute_ComputeCoeff;
    static const std::string sTagAttribute_Color;
    static const std::string sTagAttribute_HLColor;
    static const std::array<std::string, 4> sSlot_SegmentHighlight;
    static const std::array<std::string, 4> sSlot_SegmentNoHighlight;

    static constexpr std::size_t kPointParamCount = 10;
    static constexpr std::size_t kCoeffParamCount = 14;

    struct SEnvelopeMixerAttribute
    {
        std::vector<std::string> imagePaths;
        std::int32_t mousePrecision = -1;
        std::int32_t finePrecision = -5;
        bool computeCoeff = false;
        juce::Colour lineColour;
        juce::Colour highlightColour;
    };

    static SEnvelopeMixerAttribute GetEnvelopeMixerAttribute (const rapidxml::xml_node<char>* node,
                                                              const DeclarativeUI::SShared& shared);
    static EnvelopeMixer* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                  IMidiAssignmentLookup& midi, const DeclarativeUI::SShared& shared);

    /** The four corner weights (0, 0), (1, 0), (1, 1), (0, 1) of a point. */
    static std::array<float, 4> CornerWeights (float x, float y);

    /** Throws CException when a point coordinate is unbound or the list is too short. */
    EnvelopeMixer (const std::string& title, const SEnvelopeMixerAttribute& attributes,
                   const DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<unsigned>& ids);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    void UpdateViewFromModel (unsigned paramId) override;

    bool pickPoint (float x, float y);
    void RealToScreen (float x, float y, int* sx, int* sy) const;
    void ScreenToReal (int sx, int sy, float* x, float* y) const;
    void GetChangedValues (int point);
    void SetValue (int point, const float& x, const float& y);
    /** Sends the corner weights of the point's current X and Y; 0 to all four for no point. */
    void SendCoeff (int point);

    int GetSelectedPoint() const { return mCanvas.GetPressedZone(); }
    juce::Point<float> GetPoint (int point) const;
    /** The segment drawn in the highlight colour (1 to 4), 0 for none. */
    int GetHighlightedSegment() const;

private:
    IParameterController* controllerAt (std::size_t position) const;
    void writePosition (std::size_t position, float value);
    void sendWeights (float x, float y);
    void setHighlight (std::size_t segment, bool on);
    void mouseToModel (const juce::MouseEvent& e, float& x, float& y) const;
    void DrawNode (juce::Graphics& g, int index, float x, float y, bool highlighted) const;
    void DrawLines (juce::Graphics& g) const;

    std::vector<std::string> mImagePaths;
    std::vector<unsigned> mParamIds;
    GraphEditorMouse::DragPrecision mDrag;
    float mStartX = 0.0f, mStartY = 0.0f;
    std::array<float, 5> mX{};
    std::array<float, 5> mY{};
    std::array<bool, 4> mHighlight{};
    PointCanvas mCanvas{*this, *this};
    juce::Colour mLineColour;
    juce::Colour mHighlightColour;
    float mMin = -0.08f, mSpan = 1.08f - -0.08f;
    float mImageWidthRatio = 0.0f;
    float mImageHeightRatio = 0.0f;
    bool mComputeCoeff;

    JUCE_DECLARE_NON_COPYABLE (EnvelopeMixer)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
