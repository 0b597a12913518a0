#pragma once

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "math/mapping/Mapping.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A passive scale beside a knob, fader or meter: tick marks with numeric
    labels spread over the displayed range of a mapping (a parameter's, read
    once at creation, or one written in the XML). The two ends always carry a
    label; intermediate ticks closer than the minimum distance are left out. */
class GraduationComponent : public DeclarativeUI::SmartComponent
{
public:
    static const std::string sTagNode;

    /** The direction in which the displayed value grows. */
    enum Style : std::int32_t
    {
        kBottomToTop = 0,
        kTopToBottom = 1,
        kLeftToRight = 2,
        kRightToLeft = 3,
    };

    struct SGraduation
    {
        /** Pixels along the axis from the top (vertical) or left (horizontal) edge. */
        std::int32_t position;
        /** Already multiplied by the factor. */
        float value;
    };

    /** Throws CException for mapping attributes beside "param", an unknown style
        or law, or an attribute that is not a valid expression. */
    static GraduationComponent* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    GraduationComponent (const std::string& title, int padding, const MappingTools::Mapping& mapping, float step,
                         Style style, float factor, int minDistance);

    void SetPadding (int padding);
    void SetMapping (const MappingTools::Mapping& mapping);
    void SetGraduationStep (float step);
    void SetStyle (Style style);

    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;

    const std::vector<SGraduation>& GetGraduations() const { return mGraduations; }
    const MappingTools::Mapping& GetMapping() const { return mMapping; }
    Style GetStyle() const { return mStyle; }
    /** The label of one entry, at the mapping's precision. */
    std::string GetLabel (const SGraduation& graduation) const;

private:
    void updateGraduations();
    bool isVertical() const { return mStyle == kBottomToTop || mStyle == kTopToBottom; }
    bool growsAlongAxis() const { return mStyle == kTopToBottom || mStyle == kLeftToRight; }
    /** Current size over the loaded size along one dimension; 1 before it is known. */
    static float ratio (int current, int reference);

    std::int32_t mPadding;
    MappingTools::Mapping mMapping;
    float mStep;
    Style mStyle;
    float mFactor;
    std::int32_t mMinDistance;
    std::int32_t mReferenceHeight = 0;
    std::int32_t mReferenceWidth = 0;
    std::vector<SGraduation> mGraduations;

    JUCE_DECLARE_NON_COPYABLE (GraduationComponent)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
