#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SignalInfo.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/graphs/DraggablePoint.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace Harmonelle
{
/** A key range over the 128 MIDI keys drawn as a trapezoid: the top edge is
    the inner range, the bottom edge the outer range around it. A handle on
    each corner edits one key parameter; dragging a bottom corner carries the
    top corner on its side along, and a top corner pushes the other ahead.
    Message thread only. */
class KeyboardRangeSelector : public JuceQuorvelLib::DeclarativeUI::SmartComponent
    , public JuceQuorvelLib::DeclarativeUI::IViewControlled
    , public JuceQuorvelLib::DraggablePoint::Owner
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_SelectorColor;
    static const std::string sSignal_BeginEdit;
    static const std::string sSignal_EndEdit;
    static const std::string sSlot_UpdateParams;

    enum Corner
    {
        kBottomLeft = 0,
        kTopLeft = 1,
        kTopRight = 2,
        kBottomRight = 3,
        kNoCorner = 4
    };
    static constexpr int kKeyCount = 128;
    static constexpr int kHandleDiameter = 26;

    /** Throws CException for a binding of fewer than four parameters. */
    static KeyboardRangeSelector* Create (const void* node, const std::string& title,
                                          const JuceQuorvelLib::DeclarativeUI::SShared& shared);

    /** paramIds: bottom left, top left, top right, bottom right keys. */
    KeyboardRangeSelector (const std::string& title,
                           const JuceQuorvelLib::DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<unsigned>& paramIds);
    ~KeyboardRangeSelector() override;

    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;

    void HandleMouseDrag (JuceQuorvelLib::DraggablePoint* point, int index, juce::Point<int> position) override;
    void HandleMouseUp (JuceQuorvelLib::DraggablePoint* point, int index, juce::Point<int> position) override;
    void HandleMouseDown (JuceQuorvelLib::DraggablePoint* point, int index, juce::Point<int> position,
                          const juce::MouseEvent& e) override;

    float ConvertParamValueToPositionX (int index) const;
    float ConvertPositionXToParamValue (float x, int index) const;
    /** An edit of one corner; true when a parameter changed. */
    bool UpdateParameters (float value, int index);
    /** Sets one parameter within lo and hi; true when it changed. */
    bool UpdateParameters (float value, float lo, float hi, unsigned paramId, bool emitSignal);
    /** Moves a bottom corner and carries its follower, which may push the other top corner. */
    template <class Comparison>
    bool UpdateParameters (float value, float lo, float hi, unsigned movedId, unsigned followerId, unsigned pushedId,
                           Comparison comparison);

    JuceQuorvelLib::DraggablePoint& GetHandle (int index) const { return *mHandles[static_cast<std::size_t> (index)]; }
    int GetDraggedIndex() const { return mDraggedIndex; }
    unsigned GetCornerId (int index) const { return mIds[static_cast<std::size_t> (index)]; }
    int KeyOf (int index) const;

private:
    float keyWidth() const { return static_cast<float> (getWidth()) / static_cast<float> (kKeyCount); }
    float valueOf (int index) const;
    float cornerY (int index) const;
    int cornerOf (unsigned paramId) const;

    std::array<unsigned, 4> mIds{};
    std::array<std::unique_ptr<JuceQuorvelLib::DraggablePoint>, 4> mHandles;
    int mDraggedIndex = kNoCorner;
    JuceQuorvelLib::DeclarativeUI::SignalOf<void (int)> mBeginEditSignal;
    JuceQuorvelLib::DeclarativeUI::SignalOf<void (int)> mEndEditSignal;

    JUCE_DECLARE_NON_COPYABLE (KeyboardRangeSelector)
};

} // namespace Harmonelle
} // namespace Quorvel
