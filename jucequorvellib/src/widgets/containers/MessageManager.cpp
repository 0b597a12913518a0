/*
 * Shows one text either in an overlay window or in a notification strip, both of which are placed
 * in the parent element rather than in this one. Attaching to a parent comes first: until a holder
 * is known, the show methods return without effect. Loading the children then copies this
 * element's look to both and records the ratio of font height to holder width, from which each
 * later notification is scaled. The holder is kept as a safe pointer, so it reads as null once
 * that element is deleted.
 */
#include "widgets/containers/MessageManager.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/containers/MessageManagerControlled.h"

#include "CException.h"
#include "CLog.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string MessageManager::sTagNode = "messagemanager";
const std::string MessageManager::sSlot_ShowErrorWindow = "show-msg-window";
const std::string MessageManager::sSlot_ShowErrorNotif = "show-msg-notif";

MessageManager::MessageManager (const std::string& title)
    : SmartComponent (title)
    , ISmartComponentListener (title)
    , mWindowPanel (title + "_TopLevel", true, false, false)
    , mNotification (title + "_Notif")
{
    // Clicks on the rectangle reach what lies below it.
    setInterceptsMouseClicks (false, true);
    mNotification.SetResizeFont (false);
    mNotification.setInterceptsMouseClicks (false, false);
    mWindowPanel.SetResizeFont (false);
    mWindowPanel.SetTextFitted (true, 3);
    // Both slots call through this object, so a subclass that overrides ShowErrorNotif also
    // changes what the notification slot does.
    RegisterSlot (sSlot_ShowErrorWindow, std::function<void (const std::string&)> ([this] (const std::string& text)
                                                                                   { ShowErrorWindow (text); }));
    RegisterSlot (sSlot_ShowErrorNotif, std::function<void (const std::string&)> ([this] (const std::string& text)
                                                                                  { ShowErrorNotif (text); }));
}

MessageManager::~MessageManager()
{
    stopTimer();
}

DeclarativeUI::SmartComponent* MessageManager::Create (const void* node, const std::string& title,
                                                       const DeclarativeUI::SShared& shared)
{
    // Owned here until the attributes are read, so an exception on the way frees the element;
    // release then hands it to the caller.
    std::unique_ptr<MessageManager> manager;
    if (FirstChild (AsXmlNode (node), "multiple_params") != nullptr)
    {
        const auto parameter = GetParameterAttribute (node, title, shared);
        manager = std::make_unique<MessageManagerControlled> (title, shared.mParamControllerGenerator, parameter.ids);
    }
    else
        manager = std::make_unique<MessageManager> (title);
    GetSmartComponentAttribute (node, *manager, shared);
    return manager.release();
}

void MessageManager::UpdateMessage (const std::string& text)
{
    if (mWindowPanel.GetText() != text)
    {
        mWindowPanel.SetText (text);
        mWindowPanel.repaint();
    }
    if (mNotification.GetText() != text)
    {
        mNotification.SetText (text);
        mNotification.repaint();
    }
}

bool MessageManager::layOutNotification (const std::string& text)
{
    auto* holder = mHolder.getComponent();
    if (holder == nullptr)
        return false;
    UpdateMessage (text);
    // The font follows the holder's width. With a 16 high font in a holder 800 wide the ratio is
    // 0.02; at 1200 wide the height becomes 24 and the scale 1.5, so a rectangle at 100, 20 sized
    // 200 by 30 is laid out at 150, 30 sized 300 by 45.
    const float height = static_cast<float> (holder->getWidth()) * mFontRatio;
    const float ownHeight = GetFont().getHeight();
    if (height > 0.0f)
        mNotification.SetFont (GetFont().withHeight (height));
    // Without a usable height on either side the rectangle is taken over unscaled, which also
    // avoids a division by zero.
    const float scale = ownHeight > 0.0f && height > 0.0f ? height / ownHeight : 1.0f;
    // Truncated, with room for the rounding of the ratio: an unchanged holder
    // gives back the very rectangle.
    const auto scaled = [scale] (int value)
    { return static_cast<int> (std::floor (static_cast<float> (value) * scale + 1.0e-3f)); };
    mNotification.setBounds (scaled (getX()), scaled (getY()), scaled (getWidth()), scaled (getHeight()));
    return true;
}

void MessageManager::ShowErrorNotif (const std::string& text)
{
    if (! layOutNotification (text))
        return;
    mNotification.setVisible (true);
    // A timer left running would reach timerCallback, which hides the strip again.
    stopTimer();
}

void MessageManager::ShowErrorWindow (const std::string& text)
{
    auto* holder = mHolder.getComponent();
    if (holder == nullptr)
        return;
    UpdateMessage (text);
    const auto font = mNotification.GetFont();
    // The text width plus 40, but never wider than the holder: a text 300 wide gives 340, or 320
    // in a holder of that width.
    const int width = std::min (font.getStringWidth (juce::String::fromUTF8 (text.c_str())) + 40, holder->getWidth());
    const int height = static_cast<int> (GetFont().getHeight()) + 46;
    mWindowPanel.setSize (width, height);
    mWindowPanel.SetDarkeningParent (true);
    mWindowPanel.Open ({});
}

void MessageManager::Hide()
{
    timerCallback();
}

void MessageManager::timerCallback()
{
    stopTimer();
    mNotification.setVisible (false);
}

void MessageManager::onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event)
{
    mWindowPanel.onSmartComponentClicked (element, event);
}

// Safe to call repeatedly: JUCE reports a hierarchy change for moves of any ancestor, and nothing
// happens while the direct parent is the same. A missing parent, or one that is not a
// SmartComponent, leaves the earlier holder in place.
void MessageManager::attachToParent()
{
    auto* parent = dynamic_cast<DeclarativeUI::SmartComponent*> (getParentComponent());
    auto* holder = mHolder.getComponent();
    if (parent == nullptr || parent == holder)
        return;
    // Right after a move the notification keeps the font height it had.
    if (holder != nullptr && parent->getWidth() > 0)
        mFontRatio = mFontRatio * static_cast<float> (holder->getWidth()) / static_cast<float> (parent->getWidth());
    mHolder = parent;
    // JUCE takes a component out of its former parent when it is added to a new one, so no removal
    // is needed. The notification is added without being made visible and stays hidden or shown as
    // it was.
    parent->addAndMakeVisible (mWindowPanel);
    parent->addChildComponent (mNotification);
    mWindowPanel.UpdateAfterChildrenLoading();
}

void MessageManager::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    attachToParent();
}

void MessageManager::UpdateAfterChildrenLoading()
{
    // Does nothing when parentHierarchyChanged has already attached the element to this parent.
    attachToParent();
    auto* holder = mHolder.getComponent();
    if (holder == nullptr)
        QUORVEL_THROW ("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent");
    mWindowPanel.setAlwaysOnTop (true);
    mNotification.setAlwaysOnTop (true);
    mNotification.SetBackgroundColor (GetBackgroundColor());
    mNotification.SetTextColour (GetTextColour());
    mNotification.SetJustificationType (GetJustificationType());
    mNotification.SetFont (GetFont());
    // The window panel reads like the notification, on the window colours
    // when the element gives no background.
    mWindowPanel.SetTextColour (GetTextColour());
    mWindowPanel.SetFont (GetFont());
    // A fully transparent background gets a fixed dark colour; a partly transparent one is made
    // opaque, so the content below does not show through the window.
    if (GetBackgroundColor().isTransparent())
        mWindowPanel.SetBackgroundColor (juce::Colour (0xFF2B2B2Bu));
    else
        mWindowPanel.SetBackgroundColor (GetBackgroundColor().withAlpha (1.0f));
    // Measured afresh from the current font and holder, replacing what attachToParent carried
    // over. A holder without a width gives 0, which layOutNotification takes as no scaling.
    mFontRatio = holder->getWidth() > 0 ? GetFont().getHeight() / static_cast<float> (holder->getWidth()) : 0.0f;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
