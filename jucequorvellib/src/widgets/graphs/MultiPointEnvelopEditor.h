#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/ParameterGesture.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/graphs/DraggablePoint.h"
#include "widgets/graphs/MultiPointEnvelopeRules.h"
#include "widgets/graphs/PointCanvas.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A free-form envelope of a variable number of points joined by curved
    segments, time across and value up. A background click inserts a point,
    a right click removes an inner one, a drag moves one (inner points only
    between their neighbours) and each segment's double-arrow handle bends it.
    Points travel to their parameters as 8-byte blocks (x, y as native floats),
    bends and the number of active points as normalised values; every gesture
    is one host edit. While the play-state parameter is on, a cursor runs
    across at the time axis' speed. Message thread only. */
class MultiPointEnvelopEditor : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
    , public DraggablePoint::Owner
    , private juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sTagSegmentColor;
    static const std::string sTagMaxPoint;
    static const std::string sTagMinX, sTagMaxX, sTagMinY, sTagMaxY;
    static const std::string sTagMaxTension;
    static const std::string sTagCursorColor, sTagCursorWidth, sTagCursorRate;
    static const std::string sLastActiveIndex;
    static constexpr int kPointDiameter = 26;
    static constexpr int kSegmentAnchorWidth = 22;
    static constexpr int kSegmentAnchorHeight = 34;
    static constexpr float kMinTension = MultiPointEnvelopeRules::kMinTension;
    static constexpr float kMaxTension = MultiPointEnvelopeRules::kMaxTension;

    /** The double-arrow handle in the middle of a segment, dragged to bend it. */
    class BendableSegment : public DeclarativeUI::SmartComponent
    {
    public:
        BendableSegment (MultiPointEnvelopEditor& editor, unsigned index);
        /** The bend is kept with the editor's rules, which move it along when points come and go. */
        void SetTension (float tension);
        float GetTension() const;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;
        void cpaint (juce::Graphics& g) const override;

    private:
        MultiPointEnvelopEditor& mEditor;
        unsigned mIndex;
        juce::Point<int> mDownTopLeft;
        /** One host edit of the bend per drag. */
        PointCanvas mCanvas;

        JUCE_DECLARE_NON_COPYABLE (BendableSegment)
    };

    static MultiPointEnvelopEditor* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                            const DeclarativeUI::SShared& shared);

    /** ids: the point parameters (the first maxPoints), then the segments;
        lastActiveId may also appear among them and is left out of the segments.
        Throws CException when maxPoints exceeds the list, std::logic_error for
        fewer than 2 points or no segment. */
    MultiPointEnvelopEditor (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<unsigned>& ids, int maxPoints, unsigned playStateId,
                             unsigned lastActiveId);
    ~MultiPointEnvelopEditor() override;

    void SetCursorColor (const juce::Colour& colour) { mCursorColour = colour; }
    void SetCursorWidth (int width) { mCursorWidth = width; }
    void SetCursorRate (float rate) { mCursorRate = rate; }
    void SetSegmentColor (const juce::Colour& colour) { mSegmentColour = colour; }
    juce::Colour GetSegmentColor() const { return mSegmentColour; }
    void SetMinX (float value) { mMinX = value; }
    void SetMaxX (float value) { mMaxX = value; }
    void SetMinY (float value) { mMinY = value; }
    void SetMaxY (float value) { mMaxY = value; }
    void SetMaxTension (float value) { mMaxTension = value; }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded (DeclarativeUI::SmartComponent* root) override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;

    void HandleMouseDrag (DraggablePoint* point, int index, juce::Point<int> position) override;
    void HandleMouseDown (DraggablePoint* point, int index, juce::Point<int> position,
                          const juce::MouseEvent& e) override;
    void HandleMouseUp (DraggablePoint* point, int index, juce::Point<int> position) override;
    void HandleDoubleClick (DraggablePoint* point, int index, const juce::MouseEvent& e) override;

    void AddPoint (int x, int y);
    void RemovePoint (int index);
    void ApplyPointsConstraint (bool sort);
    void UpdateAllActiveSegment (unsigned activeCount);
    void UpdateSegment (unsigned index);
    void SegmentPositionChanged (unsigned index, bool);
    void NotifyActiveParameters();
    void NotifyInActiveParameters();
    void UpdateLabels (int x, int y);
    /** "N ms" below 10 s, else "N.NNN s". */
    static std::string limitTimeValue (float seconds);
    /** The normalised value a bend (tension) is sent as, and back. */
    float BendValueOf (float tension) const;
    float TensionOf (float value) const;
    /** The height of a segment's curve at x, in pixels. */
    static float CurveY (float x, float x1, float y1, float x2, float y2, float tension);
    /** Advances the cursor by one tick (the timer's work). */
    void timerCallback() override;

    unsigned GetActiveCount() const { return mRules.GetActiveCount(); }
    std::size_t GetPointCount() const { return mPoints.size(); }
    std::size_t GetSegmentCount() const { return mSegments.size(); }
    DraggablePoint& GetPoint (std::size_t index) const { return *mPoints[index]; }
    BendableSegment& GetSegment (std::size_t index) const { return *mSegments[index]; }
    float GetCursorPosition() const { return mCursorPosition; }
    bool IsCursorRunning() const { return isTimerRunning(); }

private:
    /** Orders the handles by their x, keeping the order of handles at one x. */
    void sortPointsByX();
    friend class BendableSegment;
    void sendPoint (std::size_t index);
    void sendBend (std::size_t index);
    void sendActiveCount();
    /** Redraws the segments that end at a moved handle, then the editor. */
    void repaintAroundPoint (unsigned index);
    /** Every parameter a click may write, opened together as one edit. */
    std::vector<unsigned> clickEditIds() const;
    unsigned activeCount() const { return mRules.GetActiveCount(); }
    void findLabels();
    void setActiveCount (long long count);
    void placeSegmentsAfterClick();
    void DrawCurve (juce::Graphics& g) const;

    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mXLabel;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mYLabel;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mCursorLabel;
    unsigned mPlayStateId;
    juce::Colour mCursorColour{127, 0, 0};
    std::int32_t mCursorWidth = 4;
    float mCursorRate = 50.0f;
    float mMinX = 0.0f, mMaxX = 40.0f, mMinY = -1.0f, mMaxY = 1.0f, mMaxTension = 10.0f;
    float mCursorPosition = -1.0f;
    std::int32_t mReferenceHeight = 0;
    std::vector<unsigned> mPointIds;
    std::vector<unsigned> mSegmentIds;
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    std::vector<std::unique_ptr<BendableSegment>> mSegments;
    MultiPointEnvelopeRules mRules{2, 1};
    unsigned mLastActiveId;
    juce::Colour mSegmentColour;
    /** The dragged point (its index as the pressed zone): one host edit per drag, opened at the press. */
    PointCanvas mCanvas{*this, *this};

    JUCE_DECLARE_NON_COPYABLE (MultiPointEnvelopEditor)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
