#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/containers/ATopLevelComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The shared feedback element of a UI tree (element "messagemanager"). It
    shows a text as a message window (an overlay centred over the element that
    holds it, above a darkened backdrop, closed by a click on the backdrop) or
    as a notification: a strip at the message manager's own rectangle, scaled
    with the width of the holding element, shown until it is hidden. The
    tooltip managers show their texts in the notification.

    The window panel and the notification are children of the holding element;
    when the message manager is moved into another element they follow it. */
class MessageManager : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sSlot_ShowErrorWindow;
    static const std::string sSlot_ShowErrorNotif;

    explicit MessageManager (const std::string& title);
    ~MessageManager() override;

    /** A MessageManagerControlled when the node has a "multiple_params" child,
        else a plain one; then the common element attributes. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  const DeclarativeUI::SShared& shared);

    /** Writes the text into the window panel and the notification; an
        unchanged text repaints neither. */
    void UpdateMessage (const std::string& text);
    /** Opens the message window with the text; nothing before the message
        manager is attached. */
    void ShowErrorWindow (const std::string& text);
    /** Shows the notification with the text, scaled to the holding element;
        nothing before the message manager is attached. */
    virtual void ShowErrorNotif (const std::string& text);
    /** Hides the notification now. */
    void Hide();

    /** Stops the timer and hides the notification. */
    void timerCallback() override;
    /** A click on the window's backdrop closes the window. */
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event) override;
    /** Follows a move into another element. */
    void parentHierarchyChanged() override;
    /** Attaches to the parent and gives the notification this element's look;
        throws CException when the parent is not an element. */
    void UpdateAfterChildrenLoading() override;

    ATopLevelComponent& GetWindowPanel() { return mWindowPanel; }
    DeclarativeUI::SmartComponent& GetNotification() { return mNotification; }
    DeclarativeUI::SmartComponent* GetHoldingElement() const { return mHolder.getComponent(); }
    float GetFontRatio() const { return mFontRatio; }

protected:
    /** Writes the text and scales the notification to the holding element;
        false before the message manager is attached. */
    bool layOutNotification (const std::string& text);

private:
    void attachToParent();

    float mFontRatio = 0.0f;
    ATopLevelComponent mWindowPanel;
    DeclarativeUI::SmartComponent mNotification;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mHolder;

    JUCE_DECLARE_NON_COPYABLE (MessageManager)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
