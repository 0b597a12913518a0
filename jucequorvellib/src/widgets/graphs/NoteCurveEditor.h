#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/ParameterGesture.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** One curve over the 128 MIDI keys: a chain of points joined by segments,
    each bent by a handle at its middle. The editable form (points and bends)
    is kept in a state data parameter so that a preset restores the curve
    exactly; the curve sampled at each key goes to the processor as a table
    data parameter. Over it, keyboard octaves and a short-lived glowing bar at
    each key whose display parameter is set. Message thread only. */
class NoteCurveEditor : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
    , public juce::Timer
{
public:
    /** What the grab handles share: their place in the curve, and a left-button
        drag that is one gesture of the editor, measured from where the handle
        stood when the button went down. */
    class CurveHandle : public DeclarativeUI::SmartComponent
    {
    public:
        CurveHandle (NoteCurveEditor& owner, const std::string& name, std::uint32_t index);

        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;

        std::uint32_t GetIndex() const { return mIndex; }
        void SetIndex (std::uint32_t index) { mIndex = index; }

    protected:
        /** Opens the editor's gesture with the handle where it stands now. */
        void StartDrag();
        /** Where the drag would put the handle's top-left corner; the editor has the last word. */
        virtual void DragTo (std::int32_t left, std::int32_t top) = 0;

        NoteCurveEditor& mOwner;
        std::uint32_t mIndex;

    private:
        std::int32_t mDragStartLeft = 0;
        std::int32_t mDragStartTop = 0;
        bool mDragging = false;

        JUCE_DECLARE_NON_COPYABLE (CurveHandle)
    };

    /** A square grab handle of the curve; the end points move only vertically. */
    class DraggablePoint : public CurveHandle
    {
    public:
        DraggablePoint (NoteCurveEditor& owner, std::size_t pointsBefore);

        void mouseDown (const juce::MouseEvent& e) override;
        void cpaint (juce::Graphics& g) const override;

    private:
        void DragTo (std::int32_t left, std::int32_t top) override;

        JUCE_DECLARE_NON_COPYABLE (DraggablePoint)
    };

    /** The up-down handle at the middle of a segment, which bends it. */
    class BendableSegment : public CurveHandle
    {
    public:
        BendableSegment (NoteCurveEditor& owner, std::uint32_t index, float bend);

        void mouseDown (const juce::MouseEvent& e) override;
        void cpaint (juce::Graphics& g) const override;

        float GetBend() const { return mBend; }
        void SetBend (float bend) { mBend = bend; }

    private:
        void DragTo (std::int32_t left, std::int32_t top) override;

        float mBend;

        JUCE_DECLARE_NON_COPYABLE (BendableSegment)
    };

    static constexpr std::size_t kMaxPoints = 32;
    static constexpr std::size_t kKeyCount = 128;
    static constexpr std::size_t kParamCount = kKeyCount + 2;
    static constexpr int kInitialPointSize = 60;
    static constexpr int kGlowTicks = 20;
    static constexpr int kGlowPeriodMs = 60;

    /** The editable curve as the state parameter holds it (native byte order);
        slots beyond the count are 0. */
    struct CurveGuiSaveStruct
    {
        std::uint32_t count;
        float x[kMaxPoints];
        float y[kMaxPoints];
        float bend[kMaxPoints - 1];
    };
    static_assert (sizeof (CurveGuiSaveStruct) == 384, "the state parameter is 384 bytes");

    using KeyTable = std::array<float, kKeyCount>;
    static_assert (sizeof (KeyTable) == 512, "the table parameter is 512 bytes");

    static const std::string sTagNode;

    /** Reads "bg-color" (the curve) and "fg-color" (the grid), both required,
        from the element or its predefined style, and the 130 parameters. */
    static NoteCurveEditor* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** ids: the 128 key display parameters, the state, the table. Throws
        CException for any other number of ids. */
    NoteCurveEditor (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<unsigned>& ids, juce::Colour curveColour, juce::Colour gridColour);
    ~NoteCurveEditor() override;

    /** A left press adds a point with a straight segment to its right. */
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    /** Builds the default curve, or the stored one when the state parameter holds one. */
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    /** Scales the points and handles with the height; the end points stay on the edges. */
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;
    void timerCallback() override;

    /** Adds a point at a normalised place (y downwards); its index, or -1 as
        unsigned when the curve is full. Writes no state. */
    std::uint32_t AddPoint (float x, float y, bool withSegment, float bend);
    /** Inserts a segment (at the end for an index past the last); -1 for a negative index. */
    int AddSegment (int index, float bend);
    /** Removes an inner point; its left segment then joins its neighbours. */
    void RemovePoint (std::uint32_t index);
    void DeleteChilds();
    /** The default curve: flat through the middle. */
    void ResetGuiCurve();
    /** Writes the points and bends to the state parameter. */
    void SaveGuiParam();
    /** Sends the curve sampled at each key to the table parameter. */
    void SendCurveDataToProcessor();
    /** Restores the curve from a state block; a block that is short or
        inconsistent is logged as corrupted and gives the default curve (false). */
    bool ConsumeGuiData (const std::uint8_t* data, std::size_t size);

    void ApplyPointConstraints (std::uint32_t index, int left, int top);
    void ApplySegmentArrowConstraints (std::uint32_t index, int requestedTop);
    void UpdateSegment (std::uint32_t index);

    /** One edit of the state and table parameters towards the host: the
        press opens it, the release closes it, however many writes between. */
    void BeginGesture();
    void EndGesture();

    /** The curve sampled at each key, 0 at the bottom edge, 1 at the top. */
    KeyTable ComputeKeyTable() const;
    /** The curve between two point centres (pixels) at x, for a bend u (0 straight). */
    static float CurveAt (float x, float x0, float y0, float x1, float y1, float bend);

    std::size_t GetPointCount() const { return mPoints.size(); }
    std::size_t GetSegmentCount() const { return mSegments.size(); }
    DraggablePoint* GetPoint (std::size_t index) const { return index < mPoints.size() ? mPoints[index].get() : nullptr; }
    BendableSegment* GetSegment (std::size_t index) const
    {
        return index < mSegments.size() ? mSegments[index].get() : nullptr;
    }
    /** A point's centre in pixels. */
    juce::Point<int> GetPointCentre (std::size_t index) const;
    int GetPointSize() const { return mPointSize; }
    int GetHandleWidth() const { return mHandleWidth; }
    int GetHandleHeight() const { return mHandleHeight; }
    int GetActivityCounter (std::size_t key) const { return key < kKeyCount ? mActivityCounters[key] : 0; }
    int GetActivityLevel (std::size_t key) const { return key < kKeyCount ? mActivityLevels[key] : 0; }
    const juce::Colour& GetCurveColour() const { return mCurveColour; }

private:
    void buildDefaultCurve();
    void renumber();
    void updateHandleSize (int height);
    /** The left edges of the end points on the component's edges. */
    void pinEndPoints();
    IParameterController* stateController() const;
    IParameterController* tableController() const;
    void DrawCurve (juce::Graphics& g) const;
    static void DrawAntiAliasedStep (juce::Graphics& g, juce::Colour colour, float x, float ya, float yb);

    std::array<unsigned, kKeyCount> mKeyParamIds{};
    unsigned mStateParamId = 0;
    unsigned mTableParamId = 0;
    std::array<int, kKeyCount> mActivityCounters{};
    std::array<int, kKeyCount> mActivityLevels{};
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    std::vector<std::unique_ptr<BendableSegment>> mSegments;
    juce::Colour mCurveColour;
    juce::Colour mGridColour;
    std::int32_t mReferenceHeight = 0;
    std::int32_t mReferencePointSize = kInitialPointSize;
    std::int32_t mPointSize = kInitialPointSize;
    std::int32_t mHandleWidth = 0;
    std::int32_t mHandleHeight = 0;
    DeclarativeUI::ParameterGesture mGesture{*this};

    JUCE_DECLARE_NON_COPYABLE (NoteCurveEditor)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
