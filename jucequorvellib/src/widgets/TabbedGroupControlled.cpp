/*
 * Links the base class's tab switching to parameter controller 0 in both directions. SetActive
 * switches the view and then writes the parameter, UpdateViewFromModel reads the parameter and
 * switches the view, and mWriting keeps one direction from setting off the other.
 */
#include "widgets/TabbedGroupControlled.h"

#include "CException.h"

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
}

void TabbedGroupControlled::SetActive (int index)
{
    if (index < 0)
    {
        UpdateViewFromModel (0);
        return;
    }
    TabbedGroup::SetActive (index);
    if (mWriting || mTabs.size() < 2)
        return;
    // The controller may call the view back with the value just written.
    mWriting = true;
    // The index is scaled to 0..1: with four tabs, tab 2 gives 2 / 3 = 0.667. A single tab would
    // divide by zero, hence the size test above.
    NotifyController (static_cast<float> (index) / static_cast<float> (mTabs.size() - 1), true);
    mWriting = false;
}

void TabbedGroupControlled::CheckParameter()
{
    // Item numbers are used directly as tab indexes, so the two counts must agree.
    const int items = GetParameterController (0)->GetNbDiscreteValue();
    if (items != static_cast<int> (mTabs.size()))
        QUORVEL_THROW ("Tabbed group " + mListenerName + " has " + std::to_string (mTabs.size())
                       + " tabs for a parameter of " + std::to_string (items) + " items");
}

void TabbedGroupControlled::UpdateViewFromModel (unsigned)
{
    if (mWriting)
        return;
    const int index = GetParameterController (0)->GetDiscreteValue();
    // An item without a tab leaves the present one active.
    if (index >= 0 && index < static_cast<int> (mTabs.size()))
    {
        // A SetActive made by a signal listener during this switch then writes nothing back.
        mWriting = true;
        TabbedGroup::SetActive (index);
        mWriting = false;
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
