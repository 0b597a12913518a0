#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
struct SShared;
}

/** A piecewise-linear curve through a row of square handles, shaped with the
    mouse: a left click on free space adds a handle, a drag moves one between
    its neighbours, a right click on a middle handle removes it. The curve is a
    glowing line in "fg-color" over a translucent fill; "bg-image" and
    "bg-image-hover" are the handles' images. Binds no parameter itself: the
    velocity curve editor derives from it. Message thread only. */
class BasicCurveEditor : public DeclarativeUI::SmartComponent
{
public:
    /** One grab handle. It reports its presses and drags to its editor, which
        alone decides where it may go. */
    class BasicPoint : public DeclarativeUI::SmartComponent
    {
    public:
        BasicPoint (std::string name, BasicCurveEditor* owner, int index);

        void mouseEnter (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        /** The hover image while pressed; a plain square when the editor gave no image. */
        void cpaint (juce::Graphics& g) const override;

        int GetIndex() const { return mIndex; }
        void SetIndex (int index) { mIndex = index; }
        bool IsPressed() const { return mPressed; }

    private:
        std::int32_t mDragStartLeft = 0;
        std::int32_t mDragStartTop = 0;
        bool mPressed = false;
        BasicCurveEditor* mOwner;
        std::int32_t mIndex;

        JUCE_DECLARE_NON_COPYABLE (BasicPoint)
    };

    static const std::string sTagNode;
    static const std::string sTagAttribute_SeqXAxisConstraint;
    static const std::string sTagAttribute_FirstXAxisFixed;
    static const std::string sTagAttribute_LastXAxisFixed;
    static const std::string sTagAttribute_GapSize;

    /** The four attributes every curve editor of this family reads from its own element. */
    struct SAttributes
    {
        bool seqXAxisConstraint = false;
        bool firstXAxisFixed = false;
        bool lastXAxisFixed = false;
        int gapSize = 0;
    };
    static SAttributes ReadAttributes (const void* node);

    /** The factory of "basiccurveeditor". */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& name,
                                                  const DeclarativeUI::SShared& shared);

    BasicCurveEditor (const std::string& name, bool seqXAxisConstraint, bool firstXAxisFixed, bool lastXAxisFixed,
                      int gapSize);
    ~BasicCurveEditor() override;

    /** Adds a handle under the pointer (left button, below the maximum). */
    void mouseDown (const juce::MouseEvent& e) override;
    /** Takes the reference height and point size, then resets to the two end handles. */
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    /** Scales the handles with the editor and keeps their relative places. */
    void BoundsChanged() override;

    /** A handle was dragged; corner is its proposed top-left corner. */
    virtual void HandleMouseDrag (int index, juce::Point<int> corner);
    /** A handle was pressed; the right button removes it. */
    virtual void HandleMouseDown (int index, const juce::MouseEvent& e);
    /** A handle was released (ends what its press began). */
    virtual void HandleMouseUp (int index);
    /** Adds a handle at a normalised position, y measured downwards. */
    virtual void AddPoint (float x, float y);
    /** Removes a middle handle; the end handles stay. */
    virtual void RemovePoint (int index);
    /** Rebuilds the line and the fill from the handles and repaints. */
    virtual void UpdateCurve();
    /** Back to the two end handles, bottom left and top right. */
    virtual void ResetCurve();

    /** Moves a handle to the nearest place between its neighbours and inside the editor. */
    void ApplyConstraints (unsigned index, int left, int top);
    void ApplyConstraintsToAllPointsAndUpdateCurve();

    bool GetEdited() const { return mEdited; }
    void SetEdited (bool edited) { mEdited = edited; }
    std::string GetBackgroundHoverImagePath() const;

    /** The side of a handle at the current height. */
    int GetPointSize() const;
    std::size_t GetPointCount() const { return mPoints.size(); }
    BasicPoint* GetPoint (std::size_t index) const { return index < mPoints.size() ? mPoints[index].get() : nullptr; }
    int GetMaxPoints() const { return mMaxPoints; }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    /** Kept for the UI description; the neighbour constraint applies whatever its value. */
    bool GetSeqXAxisConstraint() const { return mSeqXAxisConstraint; }

protected:
    /** Deletes every handle. */
    void DeletePoints();
    /** height / reference height; 1 before a usable reference height exists. */
    float GetScale() const;

    std::int32_t mMaxPoints = 32;

private:
    void renumber();

    bool mSeqXAxisConstraint;
    bool mFirstXAxisFixed;
    bool mLastXAxisFixed;
    juce::Path mCurvePath;
    juce::Path mFillPath;
    std::int32_t mReferenceHeight = 0;
    std::int32_t mReferencePointSize = 0;
    juce::Rectangle<int> mLastBounds;
    std::int32_t mGapSize;
    bool mEdited = true;
    /** The handles in curve order; they are child components owned here. */
    std::deque<std::unique_ptr<BasicPoint>> mPoints;

    JUCE_DECLARE_NON_COPYABLE (BasicCurveEditor)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
