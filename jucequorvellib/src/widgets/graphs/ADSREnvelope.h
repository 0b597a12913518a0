#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/ParameterGesture.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "math/mapping/Mapping.h"
#include "widgets/graphs/DraggablePoint.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** One amplitude envelope (delay, attack to a peak, decay to a sustain level,
    release) drawn as a filled polyline with corner handles that edit its time
    and level parameters, one host edit per drag. Several usually lie on top of
    each other; the status slot tells each whether it is the one being edited
    (status 3: in front and interactive) or a background one. While edited it
    shows a dot running along the stage the sound is in, when the instrument
    reports it. Message thread only. */
class ADSREnvelope : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
    , public DraggablePoint::Owner
{
public:
    static const std::string sTagNode;
    static const std::string sTagIndex;
    /** The status the element starts in (0 when absent), for a panel with one envelope. */
    static const std::string sTagStatus;
    static const std::string sSlot_Status;
    static const std::array<std::string, 9> sParamNames;

    enum Stage : std::size_t
    {
        kAttack = 0,
        kPeak,
        kDecay,
        kSustain,
        kRelease,
        kDelay,
        kInitialPeak,
        kCurrentPhase,
        kPhasePosition,
        kStageCount
    };
    static constexpr int kHandleCount = 5;
    /** The handles' side at the loaded height; they scale with the height. */
    static constexpr int kLoadedHandleSize = 64;

    static ADSREnvelope* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                 const DeclarativeUI::SShared& shared);

    /** texts[k] is the text the XML wrote for ids[k]; throws CException when
        attack, peak, decay, sustain or release has no parameter. */
    ADSREnvelope (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<unsigned>& ids, const std::vector<std::string>& texts);
    ~ADSREnvelope() override;

    void SetIndex (int index) { mIndex = index; }
    int GetIndex() const { return mIndex; }
    void SetStatus (int status);
    int GetStatus() const { return mStatus; }

    bool hitTest (int x, int y) override;
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;

    void HandleMouseDrag (DraggablePoint* point, int index, juce::Point<int> position) override;
    void HandleMouseDown (DraggablePoint* point, int index, juce::Point<int> position,
                          const juce::MouseEvent& e) override;
    void HandleMouseUp (DraggablePoint* point, int index, juce::Point<int> position) override;

    DraggablePoint& GetHandle (int index) const { return *mHandles[static_cast<std::size_t> (index)]; }
    unsigned GetParamIdOf (Stage stage) const { return mParamTable[stage]; }
    /** What was read of a stage: a time stage's width and a level's height above the bottom, in pixels;
        the phase's item or its position along the stage. */
    float GetStageValue (Stage stage) const { return mStageValues[stage]; }
    int GetHandleSize() const;
    /** Current height over the height at load; 1 until loaded. */
    float GetScale() const;
    /** The centre of the phase dot, or nothing when no dot is drawn. */
    bool GetPhaseDotCentre (juce::Point<int>& centre) const;

private:
    bool isPresent (Stage stage) const { return mParamTable[stage] != kInvalidParamId; }
    /** The stages a handle edits, in the order they are written. */
    std::vector<Stage> stagesOf (int handle) const;
    void readStage (Stage stage);
    /** Where handle 0, the origin of every time for display and drag alike, stands: where the handles' first
        size put its centre, but never left of the element, where a drag could not reach it. */
    int originX() const;
    void placeHandles();
    void applyHandleLook();
    void write (Stage stage, float value);
    float fullScaleTime() const;

    std::int32_t mStatus = 0;
    std::int32_t mIndex = -1;
    std::int32_t mReferenceHeight = 0;
    std::array<unsigned, kStageCount> mParamTable;
    std::array<float, kStageCount> mStageValues{};
    std::array<std::unique_ptr<DraggablePoint>, kHandleCount> mHandles;
    MappingTools::Mapping mTimeMapping{0.0f, 1.0f, "linear", -1};
    /** The handle whose drag holds an edit open, -1 for none. */
    int mEditedHandle = -1;
    DeclarativeUI::ParameterGesture mEdit{*this};

    JUCE_DECLARE_NON_COPYABLE (ADSREnvelope)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
