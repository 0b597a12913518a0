#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "math/mapping/Mapping.h"
#include "widgets/graphs/PointCanvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IMidiAssignmentLookup;

/** A two-axis control drawn from a grid of N x N pre-rendered frames. The first
    parameter is X, the second Y; a drag anywhere moves both relative to their
    values at the press. With "rotate" the axes run along the grid's diagonals. */
class Joystick : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sImageKey;

    /** {angle in radians, centre x, centre y, scale}. */
    static const float kRotationFactors[4];
    static const float kRotationInvFactors[4];

    struct SJoystickAttribute
    {
        std::string imagePath;
        std::int32_t frameCount = 0;
        MappingTools::Mapping mappingX{0.0f, 1.0f, "linear", -1};
        MappingTools::Mapping mappingY{0.0f, 1.0f, "linear", -1};
        std::int32_t precision = -1;
        bool mappingGiven = false;
        bool rotate = false;
    };

    /** Throws CException for a missing "image-nb" (when the image name carries
        no count), missing mapping bounds, a bad "rotate" or an unknown law. */
    static SJoystickAttribute GetJoystickAttribute (const rapidxml::xml_node<char>* node,
                                                    const DeclarativeUI::SShared& shared);
    static Joystick* Create (const void* node, const std::string& title, IMidiAssignmentLookup& midi,
                             const DeclarativeUI::SShared& shared);

    /** Throws CException when fewer than two parameters are bound. */
    Joystick (const std::string& title, const SJoystickAttribute& attributes,
              const DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void cpaint (juce::Graphics& g) const override;
    void InitBoundsFromImage (const std::string& key) override;
    /** Turns a drag distance in pixels into value space, in place. */
    virtual void RotationValues (float* x, float* y) const;
    void UpdateViewFromModel (unsigned paramId) override;
    std::string GetMappedValue (unsigned index) const override;

    /** Sends x to the X parameter and y to the Y parameter. */
    void SetValue (const float& x, const float& y);
    /** The 1-based frame for the values (read again from the parameters without rotate). */
    int GetDiscreteImageValue (float x, float y) const;
    int GetHeightOneImage() const;
    void DrawImageInStrip (juce::Graphics& g) const;

    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetFrameCount() const { return mFrameCount; }

private:
    unsigned xId() const { return GetParamIdFromIdx (0); }
    unsigned yId() const { return GetParamIdFromIdx (1); }
    float valueOf (unsigned id) const;
    juce::Image currentFrameImage() const;

    std::int32_t mFrameCount = 0;
    float mXAtPress = 0.5f;
    float mYAtPress = 0.5f;
    /** One host edit of both axes per drag. */
    PointCanvas mCanvas{*this, *this};
    std::int32_t mCurrentFrame = 1;
    std::vector<unsigned> mParamIds;
    MappingTools::Mapping mMappingX{0.0f, 1.0f, "linear", -1};
    MappingTools::Mapping mMappingY{0.0f, 1.0f, "linear", -1};
    bool mRotate = false;
    /** The frame last read from disk, so painting does not read a file each time. */
    mutable juce::Image mFrameCache;
    mutable std::int32_t mFrameCacheIndex = 0;

    JUCE_DECLARE_NON_COPYABLE (Joystick)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
