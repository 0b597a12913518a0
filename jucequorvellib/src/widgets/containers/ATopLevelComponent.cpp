/*
 * Shows a panel centred in its parent, with a backdrop behind it that covers the parent and
 * reports clicks. The constructor creates and owns the backdrop; UpdateAfterChildrenLoading hands
 * it to the parent's child map, after which mBackdrop only tracks it. That step must come before
 * Open for the backdrop to appear. Open and Close show and hide panel and backdrop together, and a
 * backdrop click or Escape leads to Close when the matching flag is set.
 */
#include "widgets/containers/ATopLevelComponent.h"

#include "DeclarativeUI/UIBuilderUtils.h"

#include "CException.h"
#include "CLog.h"
#include "xml/xml_tools.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string ATopLevelComponent::sTagNode = "toplevel";
const std::string ATopLevelComponent::sTagNode_AboutPanel = "aboutpanel";
const std::string ATopLevelComponent::sTagAttribute_CloseOnClick = "close-on-click";
const std::string ATopLevelComponent::sTagAttribute_CloseOnEscape = "close-on-escape";
const std::string ATopLevelComponent::sTagAttribute_DarkeningParent = "darkening-parent";

// Members are initialised in declaration order, so mOwnedBackdrop has to be declared before
// mBackdrop, which reads it.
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
    // A click on the backdrop closes at once, before the button is released.
    mOwnedBackdrop->SetTriggerOnMouseDown (true);
    SetDarkeningParent (darkenParent);
}

ATopLevelComponent::ATopLevelComponent (const std::string& title, const ATopLevelComponentAttributes& attributes)
    : ATopLevelComponent (title, attributes.closeOnClick, attributes.closeOnEscape, attributes.darkeningParent)
{
}

void ATopLevelComponent::GetATopLevelComponentAttributes (const void* node, const std::string& title,
                                                          ATopLevelComponentAttributes& attributes)
{
    const auto* element = AsXmlNode (node);
    const SConstants noConstants;
    ElementAttributes flags (element, title, noConstants);
    flags.NameBooleanNodeAs (title);
    const auto read = [&flags] (const std::string& name, bool& field)
    { field = flags.Bool (name, field); };
    read (sTagAttribute_CloseOnClick, attributes.closeOnClick);
    read (sTagAttribute_CloseOnEscape, attributes.closeOnEscape);
    read (sTagAttribute_DarkeningParent, attributes.darkeningParent);
}

ATopLevelComponent* ATopLevelComponent::Create (const void* node, const std::string& title)
{
    ATopLevelComponentAttributes attributes;
    GetATopLevelComponentAttributes (node, title, attributes);
    return new ATopLevelComponent (title, attributes);
}

// Once handed over, the backdrop can outlive the panel or be gone before it: in the first case the
// listener must be removed, in the second the pointer is null.
ATopLevelComponent::~ATopLevelComponent()
{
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
    // Thrown before the backdrop is moved out, so the panel still owns it afterwards.
    if (parent == nullptr)
        QUORVEL_THROW ("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent");
    // The backdrop belongs to the parent's children; a panel moved into another
    // parent (the message manager's follows its holder) takes it along.
    std::unique_ptr<DeclarativeUI::SmartComponent> backdrop = std::move (mOwnedBackdrop);
    if (backdrop == nullptr)
    {
        auto* current = mBackdrop.getComponent();
        auto* oldParent = current != nullptr ? dynamic_cast<DeclarativeUI::SmartComponent*> (current->getParentComponent())
                                             : nullptr;
        // With the backdrop gone or already in the right parent there is nothing to move, so a
        // repeated call changes nothing.
        if (current == nullptr || oldParent == parent)
            return;
        if (oldParent != nullptr)
        {
            backdrop.reset (oldParent->ReleaseChildInMap (current->getName().toStdString()));
            if (backdrop.get() != current)
            {
                // Another child of the same name was released: give it back, keep ours where it is.
                if (backdrop != nullptr)
                    oldParent->AddChildInMap (backdrop.release());
                return;
            }
            // Leaving the child map and leaving JUCE's child list are separate steps here, as
            // joining them is below.
            oldParent->removeChildComponent (current);
        }
    }
    backdrop->setVisible (false);
    backdrop->setBounds (parent->getLocalBounds());
    parent->addChildComponent (backdrop.get());
    parent->AddChildInMap (backdrop.release());
}

void ATopLevelComponent::Open (const std::string& argument)
{
    auto* parent = getParentComponent();
    auto* backdrop = mBackdrop.getComponent();
    if (parent != nullptr && backdrop != nullptr)
    {
        // The parent may have been resized since the last opening.
        backdrop->setBounds (parent->getLocalBounds());
        backdrop->setVisible (true);
    }
    // A 300 by 200 panel in an 800 by 600 parent lands at x = (800 - 300) / 2 = 250 and y = (600 -
    // 200) / 2 = 200.
    if (parent != nullptr)
        setTopLeftPosition ((parent->getWidth() - getWidth()) / 2, (parent->getHeight() - getHeight()) / 2);
    SmartComponent::Open (argument);
    // The order matters: the backdrop rises above its siblings first and the panel after it,
    // otherwise the backdrop would cover the panel and take its clicks.
    if (backdrop != nullptr)
        backdrop->toFront (false);
    setAlwaysOnTop (true);
    toFront (false);
    setWantsKeyboardFocus (true);
    // JUCE expects a component to be showing before it grabs the focus, which the panel needs for
    // Escape to reach keyPressed.
    if (isShowing())
        grabKeyboardFocus();
}

void ATopLevelComponent::Close (const std::string& argument)
{
    // Left visible, the backdrop would go on covering the parent and taking its clicks.
    if (auto* backdrop = mBackdrop.getComponent())
        backdrop->setVisible (false);
    SmartComponent::Close (argument);
}

void ATopLevelComponent::onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent&)
{
    // Null is refused first, because with the backdrop gone both sides would be null and the log
    // line would dereference it.
    if (element == nullptr || element != mBackdrop.getComponent())
        return;
    logger().buildLog ("gui", 1, "Click on transparent panel ", element->getName().toStdString());
    if (mCloseOnPanelClick)
        Close ({});
}

bool ATopLevelComponent::keyPressed (const juce::KeyPress& key)
{
    // With the flag off, Escape goes to the base class like other keys.
    if (key == juce::KeyPress::escapeKey && mCloseOnEscape)
    {
        Close ({});
        return true;
    }
    return SmartComponent::keyPressed (key);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
