#pragma once

#include "DeclarativeUI/IDrawableComponent.h"
#include "widgets/graphs/CurveSmallView.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The curve view made editable: the user draws the curve parameter's points
    with one of the tools chosen through the slot "SetActive" (0 free hand,
    1 line, 2 exponential curve, 3 one sine period, 4 noise, 5 square, 6 erase)
    and steps through an undo history with the slots "Undo" and "Redo". Free
    hand writes while the mouse moves; the shape tools preview their shape and
    write it at the release. Message thread only. */
class CurveEditor : public CurveSmallView
    , public DeclarativeUI::IDrawableComponent
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_GlowSize;
    static const std::string sTagAttribute_AlphaValue;
    static const std::string sSlot_SetActive;
    static const std::string sSlot_Undo;
    static const std::string sSlot_Redo;

    enum Tool
    {
        kFreeHand = 0,
        kLine = 1,
        kCurve = 2,
        kSine = 3,
        kNoise = 4,
        kSquare = 5,
        kErase = 6,
        kAfterCurve = 7
    };

    struct SCurveEditorAttribute
    {
        std::string colourText;
        juce::Colour colour = juce::Colours::white;
        float glowSize = 1.0f;
        float alphaValue = 1.0f;
    };
    static SCurveEditorAttribute GetCurveEditorAttribute (const void* node, const DeclarativeUI::SShared& shared);

    /** The factory of "curve-editor". */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& name,
                                                  const DeclarativeUI::SShared& shared);

    CurveEditor (const std::string& name, const std::vector<unsigned>& paramIds, const std::vector<std::string>& titles,
                 const SCurveEditorAttribute& attributes, const DeclarativeUI::IParameterControllerGenerator* generator);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;

    void SetActive (int tool) { mTool = tool; }
    int GetTool() const { return mTool; }
    void Undo();
    void Redo();
    void AddCurrentCurveToUndoBuffer();
    /** Rebuilds the curve, fill and preview paths. */
    void UpdateCurve();
    /** One drag step of the current tool at the real point (x, y). */
    void Draw (float x, float y);

    std::size_t GetUndoDepth() const { return mUndo.size(); }
    std::size_t GetRedoDepth() const { return mRedo.size(); }
    const std::vector<float>& GetWorkingBuffer() const { return mBuffer; }
    bool IsPreviewActive() const { return mPreviewActive; }
    const juce::Path& GetPreviewPath() const { return mPreviewPath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    /** The real point of a component position (mouse coordinates). */
    juce::Point<float> RealPointAt (juce::Point<float> position) const;

private:
    /** The curve as it stands: the erase tool's pending copy during an erase, else the parameter's. */
    std::vector<float> currentCurve() const;
    /** Index and unrounded position of a real x. */
    float positionOf (float x) const { return (x + 1.0f) * mHalfSpan; }
    void gestureIndexes (int& i0, int& i1, float& p0, float& p1) const;
    /** The free-hand fill between two real points of values. */
    void line (std::vector<float>& values, float x0, float y0, float x1, float y1) const;
    void curveDrawing (float y);
    void resizeBuffer();
    bool canDraw() const;
    /** Moves the latest state of one history onto the other and sends the undo history's latest. */
    void moveLatest (std::deque<std::vector<float>>& from, std::deque<std::vector<float>>& to);

    juce::Path mPreviewPath;
    juce::Path mFillPath;
    int mTool = kFreeHand;
    float mCurvature = 1.0f;
    juce::Colour mPreviewColour = juce::Colours::magenta;
    bool mPreviewActive = false;
    bool mFreeHand = false;
    bool mUndoRedo = false;
    juce::Point<float> mLastPoint;
    juce::Point<float> mPressPoint;
    std::vector<float> mBuffer;
    std::deque<std::vector<float>> mUndo;
    std::deque<std::vector<float>> mRedo;
    float mLeftX = 0.0f, mRightX = 0.0f, mLeftY = 0.0f, mRightY = 0.0f;
    float mSavedLeftX = 0.0f, mSavedRightX = 0.0f;
    juce::Point<float> mSavedRelease;
    std::int32_t mNoiseState = 0;
    bool mLoaded = false;
    float mGlowSize;
    float mAlphaValue;
    /** The erase tool's curve while its gesture runs: sent once, at the release. */
    std::vector<float> mPendingErase;

    JUCE_DECLARE_NON_COPYABLE (CurveEditor)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
