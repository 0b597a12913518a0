/*
 * Keeps a tabbed group and one discrete parameter in step. A click, or the activate and reset
 * slots, writes the parameter and changes the page, while an update from the model reads the
 * parameter's index back and opens the page it selects. Page switches call the base class by name,
 * because the override of SetActive here ignores its index and re-reads the parameter. Writes go
 * through writeParameter, which wraps them in an edit gesture.
 */
#include "widgets/containers/TabbedGroupControlled.h"

#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParameterGesture.h"
#include "widgets/controls/Button.h"

#include "CException.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
TabbedGroupControlled::TabbedGroupControlled (const std::string& name, bool selectOnMouseEntry,
                                              const DeclarativeUI::IParameterControllerGenerator* generator,
                                              int paramId)
    : TabbedGroup (name, selectOnMouseEntry)
    , IViewControlled (generator, static_cast<unsigned> (paramId), nullptr)
{
    RegisterSlot (sSlot_ActivateParameter, std::function<void (int)> ([this] (int index)
                                                                      { ActivateParameter (index); }));
    RegisterSlot (sSlot_ResetParameter, std::function<void()> ([this]
                                                               { ResetParameter(); }));
}

int TabbedGroupControlled::GetIdxAssociatedToParam() const
{
    return DeclarativeUI::ItemOf (*GetParameterController (0));
}

float TabbedGroupControlled::GetValueForIdx (int index) const
{
    return DeclarativeUI::ValueOfItem (index, GetParameterController (0)->GetNbDiscreteValue());
}

void TabbedGroupControlled::writeParameter (float value)
{
    // The clamp keeps the written value within 0..1 even if it was computed from an index outside
    // the item range.
    DeclarativeUI::ParameterGesture::Once (*this, GetParameterController (0),
                                           [this, value]
                                           { NotifyController (std::clamp (value, 0.0f, 1.0f), true); });
}

void TabbedGroupControlled::SetActive (int)
{
    UpdateViewFromModel (0);
}

void TabbedGroupControlled::UpdateViewFromModel (unsigned)
{
    // Reached from parameter updates, where nobody could catch an index the
    // group has no page for.
    const int index = GetIdxAssociatedToParam();
    // The qualified call is required: the virtual SetActive leads straight back here and would
    // recurse without end.
    guarded ("UpdateViewFromModel", [&]
             { TabbedGroup::SetActive (index); });
}

void TabbedGroupControlled::SelectFromGuiAction (DeclarativeUI::SmartComponent* component)
{
    // The base class goes first because the writes below read the toggle states that the click
    // leaves behind.
    TabbedGroup::SelectFromGuiAction (component);
    if (mConnections.size() == 1)
    {
        // One button stands for two items: on writes 1, off writes 0.
        if (auto* button = mConnections.front().button.getComponent())
            writeParameter (button->GetToggleState() ? 1.0f : 0.0f);
        return;
    }
    for (std::size_t i = 0; i < mConnections.size(); ++i)
        if (auto* button = mConnections[i].button.getComponent(); button != nullptr && button->GetToggleState())
            writeParameter (GetValueForIdx (static_cast<int> (i)));
}

void TabbedGroupControlled::ActivateParameter (int index)
{
    writeParameter (GetValueForIdx (index));
    guarded ("ActivateParameter", [&]
             { TabbedGroup::SetActive (index); });
}

void TabbedGroupControlled::ResetParameter()
{
    auto* controller = GetParameterController (0);
    writeParameter (controller->GetResetValue());
    // Taken after the write, so that the index belongs to the reset value and not to the item
    // selected before.
    const int index = controller->GetDiscreteValue();
    guarded ("ResetParameter", [&]
             { TabbedGroup::SetActive (index); });
}

void TabbedGroupControlled::onAllGUILoaded()
{
    // Emits the starting index; this method itself changes neither the page nor the parameter.
    mSignalSwitchVisible (GetIdxAssociatedToParam());
}

void TabbedGroupControlled::CheckParameter()
{
    // A single button has an off and an on state and so needs two items; otherwise three buttons
    // need exactly three items.
    const auto items = GetParameterController (0)->GetTextArray().size();
    if (mConnections.size() == 1)
    {
        if (items != 2)
            QUORVEL_THROW ("Parameter used for tabbed group '" + mListenerName
                           + "' with 2 elements should have 2 items instead of " + std::to_string (items));
        return;
    }
    if (items != mConnections.size())
        QUORVEL_THROW ("There is not as many parameter id as buttons in the tabbed group '" + mListenerName
                       + "'. comp: " + std::to_string (mConnections.size()) + " param: " + std::to_string (items));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
