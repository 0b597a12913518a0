#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/containers/ComponentBoundsConstrainer.h"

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

/** A drag handle in the bottom-right corner of its parent element that
    resizes the parent: freely, keeping its aspect ratio ("uniform") or only
    its height ("vertical"), within minimum sizes that scale with the parent's
    width relative to its built width, and never below the bottom of the
    displays' user area. */
class ResizableCornerComponent : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_AttachedComp;
    static const std::string sTagAttribute_Mode;
    static const std::string sTagAttribute_MinWidth;
    static const std::string sTagAttribute_MinHeight;
    static const std::string sTagAttribute_MaxHeight;

    ResizableCornerComponent (const std::string& name, const std::string& attachedCompName, bool uniform,
                              bool vertical, int minWidth, int minHeight, int maxHeight);
    ~ResizableCornerComponent() override;

    static ResizableCornerComponent* Create (const void* node, const std::string& title,
                                             const DeclarativeUI::SShared& shared);

    /** Captures the parent's bounds and the limits for the drag that starts. */
    void initResizing();
    /** Resizes the parent by the distance dragged since the drag started. */
    void resizeComponent (int dx, int dy);

    const ComponentBoundsConstrainer& GetConstrainer() const { return *mConstrainer; }
    const std::string& GetAttachedCompName() const { return mAttachedCompName; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized (DeclarativeUI::SmartComponent* component) override;

private:
    DeclarativeUI::SmartComponent* smartParent() const;

    std::string mAttachedCompName;
    juce::Rectangle<int> mStartBounds;
    bool mUniform;
    bool mVertical;
    int mMinWidth;
    int mMinHeight;
    int mMaxHeight;
    int mInitialParentWidth = 0;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mListenedParent;
    std::unique_ptr<ComponentBoundsConstrainer> mConstrainer;

    JUCE_DECLARE_NON_COPYABLE (ResizableCornerComponent)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
