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
    static const std::string sTagNode;
    static const std::string sTagNode_AboutPanel;
    static const std::string sTagAttribute_CloseOnClick;
    static const std::string sTagAttribute_CloseOnEscape;
    static const std::string sTagAttribute_DarkeningParent;

    /** The three switches of an overlay, all off by default. */
    struct ATopLevelComponentAttributes
    {
        bool closeOnClick = false;
        bool closeOnEscape = false;
        bool darkeningParent = false;
    };

    ATopLevelComponent (const std::string& title, bool closeOnPanelClick, bool closeOnEscape, bool darkenParent);
    ATopLevelComponent (const std::string& title, const ATopLevelComponentAttributes& attributes);
    ~ATopLevelComponent() override;

    /** Reads "close-on-click", "close-on-escape" and "darkening-parent" ("0" or
        "1") into attributes; an absent one leaves its field as it was. Throws
        CException for any other value. */
    static void GetATopLevelComponentAttributes (const void* node, const std::string& title,
                                                 ATopLevelComponentAttributes& attributes);
    /** The element "toplevel". */
    static ATopLevelComponent* Create (const void* node, const std::string& title);

    /** The backdrop is black at alpha 0.5 when on, else clear. */
    void SetDarkeningParent (bool on);
    /** Puts the backdrop into the parent, hidden; throws CException when the
        parent is not an element. */
    void UpdateAfterChildrenLoading() override;
    /** Shows the backdrop over the parent and the panel centred in front of it,
        with the keyboard focus. Before the children were loaded (no parent
        yet) it only shows the panel. */
    void Open (const std::string& argument) override;
    void Close (const std::string& argument) override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;

    DeclarativeUI::SmartComponent* GetBackdrop() const { return mBackdrop.getComponent(); }
    bool IsClosedOnClick() const { return mCloseOnPanelClick; }
    bool IsClosedOnEscape() const { return mCloseOnEscape; }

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
