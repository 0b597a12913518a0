/*
 * Routes mouse events on parameter-bound controls to a display, in one of two ways chosen by the
 * display's type at each event. A MessageManagerControlled is given the binding to watch; with
 * another display, entry, drag and exit go to the base TooltipManager, and ShowTooltip composes
 * the text itself. On the first path mCurrent remembers the watched component, from
 * UpdateParamToWatch until its exit.
 */
#include "widgets/containers/ParamTooltipManager.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "widgets/containers/MessageManagerControlled.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// Gives null for a null component too, since dynamic_cast of a null pointer yields null; callers
// need no check of their own.
DeclarativeUI::IViewControlled* flaggedBinding (DeclarativeUI::SmartComponent* component)
{
    auto* binding = dynamic_cast<DeclarativeUI::IViewControlled*> (component);
    return binding != nullptr && binding->HasParamTooltip() ? binding : nullptr;
}
} // namespace

void RecordParamTooltip (const DeclarativeUI::SShared& shared, const SParameterAttribute& parameters,
                         DeclarativeUI::SmartComponent& widget, DeclarativeUI::IViewControlled& binding)
{
    if (shared.mParamTooltipManager != nullptr && parameters.tooltip)
        shared.mParamTooltipManager->RecordComponent (&widget, &binding);
}

MessageManagerControlled* ParamTooltipManager::controlledDisplay() const
{
    // A null result is what sends the handlers below to the base class.
    return dynamic_cast<MessageManagerControlled*> (mDisplay);
}

void ParamTooltipManager::ShowTooltip (DeclarativeUI::IViewControlled* binding)
{
    auto* manager = dynamic_cast<MessageManager*> (mDisplay);
    if (! mEnabled || manager == nullptr || binding == nullptr || ! binding->HasParamTooltip())
        return;
    manager->ShowErrorNotif (binding->GetTooltipName (0) + ": "
                             + binding->GetParamText (binding->GetCurrentViewedParamId()));
}

void ParamTooltipManager::UpdateParamToWatch (MessageManagerControlled* display, DeclarativeUI::SmartComponent* component)
{
    auto* binding = flaggedBinding (component);
    // A control without a flagged binding changes nothing: the display keeps its parameter and
    // mCurrent its component.
    if (display == nullptr || binding == nullptr)
        return;
    mCurrent = component;
    display->SetCurrentViewedParam (binding);
}

void ParamTooltipManager::onSmartComponentEntry (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event)
{
    if (auto* controlled = controlledDisplay())
        UpdateParamToWatch (controlled, component);
    else
        TooltipManager::onSmartComponentEntry (component, event);
}

void ParamTooltipManager::onSmartComponentMouseMove (DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // A control with several parameters may change the one it views as the mouse moves.
    if (auto* controlled = controlledDisplay())
        UpdateParamToWatch (controlled, component);
}

void ParamTooltipManager::onSmartComponentDrag (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event)
{
    if (auto* controlled = controlledDisplay())
        UpdateParamToWatch (controlled, component);
    else
        TooltipManager::onSmartComponentDrag (component, event);
}

void ParamTooltipManager::onSmartComponentExit (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event)
{
    auto* controlled = controlledDisplay();
    if (controlled == nullptr)
    {
        TooltipManager::onSmartComponentExit (component, event);
        return;
    }
    // Only the watched component may clear the display. If the mouse goes from A to B and B's
    // entry arrives first, mCurrent is already B, so A's late exit must not wipe what B has just
    // set.
    if (component == nullptr || component != mCurrent || flaggedBinding (component) == nullptr)
        return;
    mCurrent = nullptr;
    controlled->SetCurrentViewedParam (nullptr);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
