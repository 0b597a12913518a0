#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A panel shown over its parent, with a backdrop that covers the parent
    behind it (darkened or clear) and closes the panel when clicked, if asked. */
class ATopLevelComponent : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
{
public:
    static const std::string sTagNode_AboutPanel;

    ATopLevelComponent (const std::string& title, bool closeOnPanelClick, bool closeOnEscape, bool darkenParent);
    ~ATopLevelComponent() override;

    /** The backdrop is black at alpha 0.5 when on, else clear. */
    void SetDarkeningParent (bool on);
    /** Puts the backdrop into the parent, hidden; throws CException when the
        parent is not an element. */
    void UpdateAfterChildrenLoading() override;
    /** Shows the backdrop over the parent and the panel centred in front of it. */
    void Open (const std::string& argument) override;
    void Close (const std::string& argument) override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;

    DeclarativeUI::SmartComponent* GetBackdrop() const { return mBackdrop.getComponent(); }

protected:
    bool mCloseOnPanelClick;
    bool mCloseOnEscape;

private:
    /** Owned here until the parent takes it. */
    std::unique_ptr<DeclarativeUI::SmartComponent> mOwnedBackdrop;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mBackdrop;

    JUCE_DECLARE_NON_COPYABLE (ATopLevelComponent)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
