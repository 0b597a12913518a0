#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Shows one of its own children (typically a whole instrument panel larger
    than the space available) inside a scrollable viewport. With "fit-instrument"
    the panel is kept as large as the extent of its visible children, so the
    scrolling range follows what is shown. */
class InstrumentViewer : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
{
public:
    static const std::string sTagNode;

    /** Throws CException for a "fit-instrument" other than "0" or "1". */
    static InstrumentViewer* Create (const void* node, const std::string& title);

    InstrumentViewer (const std::string& title, const std::string& attachedName, bool fitInstrument);
    ~InstrumentViewer() override;

    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized (DeclarativeUI::SmartComponent* component) override;
    bool onSmartComponentSetVisible (DeclarativeUI::SmartComponent* component, bool visible) override;

    /** Sizes the attached panel to its children that are visible (or are component). */
    void FitInstrumentViewToChildren (DeclarativeUI::SmartComponent* component);

    DeclarativeUI::SmartComponent* GetAttachedComponent() const { return mAttached.get(); }
    juce::Viewport& GetViewport() { return mViewport; }

private:
    juce::Viewport mViewport{"Viewport"};
    std::string mAttachedName;
    /** Taken out of this element's own children to live in the viewport; owned here. */
    std::unique_ptr<DeclarativeUI::SmartComponent> mAttached;
    bool mFitInstrument;
    bool mFitting = false;

    JUCE_DECLARE_NON_COPYABLE (InstrumentViewer)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
