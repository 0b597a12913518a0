#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SignalInfo.h"
#include "DeclarativeUI/SmartComponent.h"
#include "math/mapping/Mapping.h"
#include "widgets/graphs/DraggablePoint.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace Harmonelle
{
/** The timeline of the additive editor: the used time slices of the sound as
    points on a horizontal line. A click on the line adds a slice, dragging a
    point or its delay anchor retimes a slice, and slots copy, paste and delete
    the current partial's slice blocks. A marker follows the slice the engine
    plays. Everything shown is read from, and written to, parameters; the line
    itself keeps only the selection, the partial, the playing position and a
    one-slice copy buffer. Message thread only. */
class TimeSliceLine : public JuceQuorvelLib::DeclarativeUI::SmartComponent
    , public JuceQuorvelLib::DeclarativeUI::IViewControlled
    , public JuceQuorvelLib::DraggablePoint::Owner
{
public:
    static const std::string sTagNode;
    static const std::string sAttr_MaxTime;
    static const std::string sSignal_FrameChanged;
    static const std::string sSlot_StoreSlice;
    static const std::string sSlot_PasteSlice;
    static const std::string sSlot_DeleteSlice;
    static const std::string sSlot_ResetSelectedSlice;

    static constexpr int kSliceCount = 51;
    static constexpr int kPartialCount = 12;
    static constexpr unsigned kSliceBlockSize = 448;
    /** The base ids the element's binding gives, expanded into kEntryCount entries. */
    static constexpr std::size_t kBaseIdCount = 9;
    static constexpr std::size_t kEntryCount = 803;

    // Entries of the expanded id list.
    static constexpr int kEntryPartial = 0;
    static constexpr int kEntrySelectedSlice = 1;
    static constexpr int kEntryUsed = 2;
    static constexpr int kEntryDelay = 53;
    static constexpr int kEntrySpan = 104;
    static constexpr int kEntryBlocks = 155;
    static constexpr int kEntryLastBlock = 766;
    static constexpr int kEntryPlayingPosition = 767;
    static constexpr int kEntryPlayingFraction = 779;
    static constexpr int kEntryPartialSlice = 791;

    /** Throws CException without "max_time" or with fewer than nine base parameters. */
    static TimeSliceLine* Create (const void* node, const std::string& title,
                                  const JuceQuorvelLib::DeclarativeUI::SShared& shared);
    /** The nine base ids B0 to B8 spread into the 803 ids of the line. */
    static std::vector<unsigned> ExpandParamIds (const std::vector<std::uint32_t>& baseIds);

    TimeSliceLine (const std::string& title, const JuceQuorvelLib::DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<unsigned>& paramIds, int maxTime);
    ~TimeSliceLine() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;

    void HandleMouseDrag (JuceQuorvelLib::DraggablePoint* point, int index, juce::Point<int> position) override;
    void HandleMouseDown (JuceQuorvelLib::DraggablePoint* point, int index, juce::Point<int> position,
                          const juce::MouseEvent& e) override;
    void HandleMouseEnter (JuceQuorvelLib::DraggablePoint* point, int index, const juce::MouseEvent& e) override;
    void HandleMouseExit (JuceQuorvelLib::DraggablePoint* point, int index, const juce::MouseEvent& e) override;

    /** A click on the line at x: appends or inserts a slice. False when nothing was added. */
    bool AddNewSlice (int x);
    void SelectSlice (unsigned slice, bool propagate);
    /** Rebuilds the handles from the leading run of used slices. */
    void UpdateAllSlices();
    void UpdateSlicePointsPositions (int firstSlice);
    bool AddSlicePoint (int x);
    int GetXFromIndex (int slice) const;
    /** The first slice point whose centre is at or right of x, or the point count. */
    unsigned GetIndexFromX (int x) const;
    /** Copies the current partial's block of slice from (-1: the copy buffer) to slice to. */
    bool CopySlice (int from, int to);
    bool DeleteCurrentSlice();
    bool StoreCurrentSlice();
    bool PasteSlice() { return CopySlice (-1, mSelectedSlice); }
    void ResetSelectedSlice();
    void ResizePoint (JuceQuorvelLib::DraggablePoint& point, int size);

    int GetSelectedSlice() const { return mSelectedSlice; }
    int GetPartial() const { return mPartial; }
    int GetPointCount() const { return static_cast<int> (mSlicePoints.size()); }
    int GetAnchorCount() const { return static_cast<int> (mDelayAnchors.size()); }
    JuceQuorvelLib::DraggablePoint* GetSlicePoint (int index) const;
    JuceQuorvelLib::DraggablePoint* GetDelayAnchor (int index) const;
    float GetDelay (int slice) const { return mSlices[static_cast<std::size_t> (slice)].delay; }
    float GetSpan (int slice) const { return mSlices[static_cast<std::size_t> (slice)].span; }
    bool IsUsed (int slice) const { return mUsedSlices[static_cast<std::size_t> (slice)]; }
    bool HasCopiedSlice() const { return mClipboardSize == static_cast<int> (kSliceBlockSize); }
    int GetPlayingSlice() const { return mPlayingSlice; }
    float GetPlayingFraction() const { return mPlayingFraction; }
    /** The largest delay or span a slice may have, in displayed time. */
    float GetMaxSliceTime() const { return mTimeMapping.ScaleNormalized (1.0f); }
    /** The entry of a partial's slice block; -1 when the partial or the slice is none of ours. */
    static int BlockEntry (int partial, int slice);

private:
    struct SSlice
    {
        float delay = 0.0f;
        float span = 0.0f;
    };

    unsigned idOf (int entry) const { return mParamIds[static_cast<std::size_t> (entry)]; }
    float valueOf (int entry) const;
    int discreteValueOf (int entry) const;
    int discreteCountOf (int entry) const;
    void write (int entry, float normalised, bool echo);
    void writeDelay (int slice, float time) { write (kEntryDelay + slice, mTimeMapping.NormalizeFloat (time), true); }
    void writeSpan (int slice, float time) { write (kEntrySpan + slice, mTimeMapping.NormalizeFloat (time), true); }
    /** Time of a pixel distance along the line. */
    float timeOf (float dx) const;
    /** Pixel distance of a time along the line. */
    int pixelsOf (float time) const;
    float heightScale() const;
    int pointSize() const;
    int anchorSize() const;
    bool hasPartial() const { return mPartial >= 1 && mPartial <= kPartialCount; }
    void removeHandles();

    int mMaxTime;
    int mReferenceHeight = 0;
    std::vector<unsigned> mParamIds;
    std::vector<SSlice> mSlices;
    std::vector<bool> mUsedSlices;
    std::vector<std::unique_ptr<JuceQuorvelLib::DraggablePoint>> mSlicePoints;
    std::vector<std::unique_ptr<JuceQuorvelLib::DraggablePoint>> mDelayAnchors;
    int mSelectedSlice = 0;
    int mPartial = 0;
    std::unique_ptr<std::uint8_t[]> mClipboard;
    int mClipboardSize = 0;
    int mPlayingSlice = 0;
    float mPlayingFraction = 0.0f;
    MappingTools::Mapping mTimeMapping{0.0f, 1.0f, "linear", -1};
    JuceQuorvelLib::DeclarativeUI::SignalOf<void()> mFrameChangedSignal;

    JUCE_DECLARE_NON_COPYABLE (TimeSliceLine)
};

} // namespace Harmonelle
} // namespace Quorvel
