#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/graphs/PointCanvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A round XY pad over two parameters: horizontal position, and vertical
    position with 1 at the top. The dot is dragged inside a circle centred in
    the pad; a ring and a faint disc around the centre pass through it. It draws
    nothing else, so the picture behind it comes from the elements below. */
class VocalFilterComponentXY : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;

    static VocalFilterComponentXY* Create (const void* node, const std::string& title,
                                           const DeclarativeUI::SShared& shared);

    /** Throws CException when fewer than two parameters are bound. */
    VocalFilterComponentXY (const std::string& title, const std::vector<unsigned>& paramIds,
                            const DeclarativeUI::IParameterControllerGenerator* generator);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;

    float VocalFilter_NormalizedToPixel_X (float v) const;
    float VocalFilter_NormalizedToPixel_Y (float v) const;
    float VocalFilter_PixelToNormalized_X (float p) const;
    float VocalFilter_PixelToNormalized_Y (float p) const;

    float GetX() const { return mX; }
    float GetY() const { return mY; }
    bool IsPressed() const { return mCanvas.IsPressed(); }

private:
    unsigned horizontalId() const { return GetParamIdFromIdx (0); }
    unsigned verticalId() const { return GetParamIdFromIdx (1); }
    float sizeRatio() const;

    std::vector<unsigned> mParamIds;
    float mX = 0.5f;
    float mY = 0.5f;
    /** The pad; one host edit of both axes per drag: one undo step, one automation pass. */
    PointCanvas mCanvas{*this, *this};
    std::int32_t mReferenceHeight = 0;

    JUCE_DECLARE_NON_COPYABLE (VocalFilterComponentXY)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
