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
    /** The handles' size at the loaded height (64 when absent), for an envelope drawn smaller than
        the panels it was first made for. */
    static const std::string sTagHandleSize;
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
    static constexpr int kLoadedHandleSize = 64;

    /** How the graph's time runs along its width, in pixels from the origin
        with the gaps between handles taken out. Linear up to the fitted time,
        which lands on the fitted pixel; from there to the end of the axis
        geometric up to the longest envelope the parameters allow, so a drag
        reaches any time while the envelope itself fills most of the width.
        The one mapping of both painting and dragging. */
    struct TimeAxis
    {
        /** The axis's length. */
        float pixels = 0.0f;
        /** Where the fitted time lands: the end of the linear part. */
        float fitPixels = 0.0f;
        float fitTime = 0.0f;
        /** The longest envelope, every time stage at its longest: at the axis's end. */
        float maxTime = 0.0f;

        /** The pixels from the origin that a time (in the time mapping's units) lies at, within 0 to pixels. */
        float PixelsOf (float time) const;
        /** The time at a number of pixels from the origin, within 0 to maxTime: PixelsOf's inverse. */
        float TimeAt (float pixels) const;
    };
    /** The share of the axis the envelope fills when it is not being dragged; the rest leaves a drag room to
        lengthen it up to the longest envelope. */
    static constexpr float kFilledShare = 0.85f;
    /** The shortest fitted time as a share of the longest envelope, so that a very short envelope is not
        blown up into a few huge stages. */
    static constexpr float kShortestFitShare = 1.0f / 16.0f;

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
    /** The handles' size at the loaded height, kept within 8 to 256 pixels. */
    void SetLoadedHandleSize (int size);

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
    /** What was read of a stage: a time in the time mapping's units, a level in pixels above the bottom, the
        phase's item or its position along the stage. */
    float GetStageValue (Stage stage) const { return mStageValues[stage]; }
    int GetHandleSize() const;
    /** The shortest distance between the centres of two shown handles in a row: far enough that no handle's
        drawn square lies under the grab area of its neighbour. */
    int GetHandleGap() const;
    /** The axis the handles stand on now: fitted to the envelope, or as it was at the press while a handle is
        dragged. */
    const TimeAxis& GetTimeAxis() const { return mAxis; }
    /** Current height over the height at load; 1 until loaded. */
    float GetScale() const;
    /** The centre of the phase dot, or nothing when no dot is drawn. */
    bool GetPhaseDotCentre (juce::Point<int>& centre) const;

private:
    bool isPresent (Stage stage) const { return mParamTable[stage] != kInvalidParamId; }
    /** The stages a handle edits, in the order they are written. */
    std::vector<Stage> stagesOf (int handle) const;
    void readStage (Stage stage);
    /** Sizes the axis to the width; fits its time to the envelope unless a drag holds it. */
    void layOutTimeAxis();
    void placeHandles();
    /** Where handle 0, the origin of every time, stands; the last handle stays as far from the right edge. */
    int originX() const;
    /** The gaps left of a handle: one after each shown handle before it (handle 0 is never shown). */
    int gapsBefore (int handle) const;
    /** The time from the origin to a handle: the stages up to and including the one it ends. */
    float timeUpTo (int handle) const;
    /** A handle's x for a time from the origin, and the time a handle at x stands for: the pair that painting
        and dragging share. */
    int xOfTime (int handle, float time) const;
    float timeAtX (int handle, int x) const;
    void applyHandleLook();
    void write (Stage stage, float value);
    float fullScaleTime() const;

    std::int32_t mStatus = 0;
    std::int32_t mIndex = -1;
    std::int32_t mReferenceHeight = 0;
    int mLoadedHandleSize = kLoadedHandleSize;
    std::array<unsigned, kStageCount> mParamTable;
    std::array<float, kStageCount> mStageValues{};
    std::array<std::unique_ptr<DraggablePoint>, kHandleCount> mHandles;
    MappingTools::Mapping mTimeMapping{0.0f, 1.0f, "linear", -1};
    TimeAxis mAxis;
    /** The handle whose drag holds an edit open, -1 for none. */
    int mEditedHandle = -1;
    DeclarativeUI::ParameterGesture mEdit{*this};

    JUCE_DECLARE_NON_COPYABLE (ADSREnvelope)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
