/*
 * Runs a panel that opens over its parent with a backdrop between the two. The constructor creates
 * the backdrop and listens to it, UpdateAfterChildrenLoading hands it to the parent, and Open and
 * Close then show and hide both together. The panel must already have its parent when
 * UpdateAfterChildrenLoading runs. Backdrop clicks and the Escape key both end in Close, each
 * under its own flag.
 */
#include "widgets/ATopLevelComponent.h"

#include "CException.h"
#include "CLog.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string ATopLevelComponent::sTagNode_AboutPanel = "aboutpanel";

ATopLevelComponent::ATopLevelComponent (const std::string& title, bool closeOnPanelClick, bool closeOnEscape,
                                        bool darkenParent)
    : SmartComponent (title)
    , ISmartComponentListener (title)
    , mCloseOnPanelClick (closeOnPanelClick)
    , mCloseOnEscape (closeOnEscape)
    , mOwnedBackdrop (std::make_unique<DeclarativeUI::SmartComponent> (title + "_TransparentPanel"))
    , mBackdrop (mOwnedBackdrop.get())
{
    mOwnedBackdrop->AddListener (this);
    SetDarkeningParent (darkenParent);
}

ATopLevelComponent::~ATopLevelComponent()
{
    // The backdrop may have been deleted before the panel; the SafePointer then reads null and
    // there is no listener to remove.
    if (auto* backdrop = mBackdrop.getComponent())
        backdrop->RemoveListener (this);
}

void ATopLevelComponent::SetDarkeningParent (bool on)
{
    if (auto* backdrop = mBackdrop.getComponent())
        backdrop->SetBackgroundColor (on ? juce::Colours::black.withAlpha (0.5f) : juce::Colours::transparentWhite);
}

void ATopLevelComponent::UpdateAfterChildrenLoading()
{
    auto* parent = dynamic_cast<DeclarativeUI::SmartComponent*> (getParentComponent());
    if (parent == nullptr)
        QUORVEL_THROW ("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent");
    // A second call finds the backdrop already handed over and adds nothing.
    if (mOwnedBackdrop == nullptr)
        return;
    auto* backdrop = mOwnedBackdrop.release();
    backdrop->setBounds (parent->getLocalBounds());
    parent->addChildComponent (backdrop);
    parent->AddChildInMap (backdrop);
}

void ATopLevelComponent::Open (const std::string& argument)
{
    auto* parent = getParentComponent();
    auto* backdrop = mBackdrop.getComponent();
    if (parent != nullptr && backdrop != nullptr)
    {
        backdrop->setBounds (parent->getLocalBounds());
        backdrop->setVisible (true);
    }
    // Centres the panel: a 300x200 panel in an 800x600 parent goes to (250, 200).
    if (parent != nullptr)
        setTopLeftPosition ((parent->getWidth() - getWidth()) / 2, (parent->getHeight() - getHeight()) / 2);
    SmartComponent::Open (argument);
    // The backdrop is raised first and the panel after it; the reverse order would leave the
    // backdrop covering the panel.
    if (backdrop != nullptr)
        backdrop->toFront (false);
    toFront (false);
    setAlwaysOnTop (true);
    // JUCE expects a component to be on screen before it takes the focus, which keyPressed needs
    // to receive Escape.
    if (isShowing())
        grabKeyboardFocus();
}

void ATopLevelComponent::Close (const std::string& argument)
{
    if (auto* backdrop = mBackdrop.getComponent())
        backdrop->setVisible (false);
    SmartComponent::Close (argument);
}

void ATopLevelComponent::onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent&)
{
    // The null test matters once the backdrop is gone: a null element would otherwise equal the
    // null pointer.
    if (element == nullptr || element != mBackdrop.getComponent())
        return;
    logger().buildLog ("gui", 1, "Click on transparent panel ", element->getName().toStdString());
    if (mCloseOnPanelClick)
        Close ({});
}

bool ATopLevelComponent::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey && mCloseOnEscape)
    {
        Close ({});
        return true;
    }
    return SmartComponent::keyPressed (key);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
