#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Marks a zone on an on-screen keyboard (its child named title + "_Child"):
    two parameters hold the zone's normalised start and stop, two handles on
    the keyboard's top edge move them, and the keys outside the zone are
    shaded. Optional split parameters make the start or the stop follow a
    split point. */
class RangeSelector : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    /** Handles are grabbed in this band at the top of the keyboard. */
    static constexpr int kHandleBand = 10;

    static RangeSelector* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** paramIds holds the start and stop parameters first. Throws CException
        when a value is not normalised; a stop below the start is logged and kept. */
    RangeSelector (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<unsigned>& paramIds, const std::vector<std::string>& handleImagePaths);
    ~RangeSelector() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded (DeclarativeUI::SmartComponent* root) override;
    void cpaintOverChildren (juce::Graphics& g) const override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;

    void SetSplitStart (unsigned paramId) { mSplitStartId = paramId; }
    void SetSplitStop (unsigned paramId) { mSplitStopId = paramId; }
    void SetSelectorColour (juce::Colour colour) { mSelectorColour = colour; }
    /** The x in this element of a parameter's value. */
    float ConvertParamValueToPositionX (unsigned paramId) const;
    /** The value under an x of the keyboard, within [0, 1]. */
    float ConvertPositionXToParamValue (unsigned paramId, float x) const;
    /** Sends v to the handle being dragged or last moved, as one complete edit. */
    void NotifyCurrentParamIdModified (float v);

    unsigned GetStartId() const { return GetParamIdFromIdx (0); }
    unsigned GetStopId() const { return GetParamIdFromIdx (1); }
    unsigned GetCurrentParamId() const { return mCurrentParamId; }
    bool IsDragging() const { return mDragging; }
    float GetHitTolerance() const { return mHitTolerance; }
    /** Registers the handle images with this element (the start handle's first). */
    void LoadHandleImages();

private:
    float valueOf (unsigned paramId) const;
    void copySplitValue (unsigned targetId, unsigned splitId);
    void setKeyboardDrawing (bool allowed);
    const juce::Image* handleImage (std::size_t index) const;

    DeclarativeUI::SmartComponent* mKeyboard = nullptr;
    bool mDragging = false;
    unsigned mCurrentParamId = 0;
    std::optional<unsigned> mSplitStopId;
    std::optional<unsigned> mSplitStartId;
    std::int32_t mReferenceWidth = 1;
    float mHitTolerance = 10.0f;
    std::vector<std::string> mHandleImagePaths;
    std::vector<std::string> mHandleImageKeys;
    juce::Colour mSelectorColour = juce::Colours::transparentWhite;

    JUCE_DECLARE_NON_COPYABLE (RangeSelector)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
