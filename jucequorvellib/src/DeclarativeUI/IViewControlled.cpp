/*
 * Binds a view to a list of parameters through one controller each and routes reads and writes
 * between them. Two pieces of state steer it: a notified flag on each entry picks the parameters a
 * shared write reaches, while the viewed index, -1 until the first switch, redirects lookups in
 * GetParameterController to one entry. Constructors fill the list and then register the owner's
 * signals and slots, through which other elements can switch, reset or regroup the parameters.
 * Open gestures are counted in a separate list of raw controller pointers, so they must be closed
 * before their controllers are deleted.
 */
#include "DeclarativeUI/IViewControlled.h"

#include "DeclarativeUI/IParameterControllerGenerator.h"
#include "DeclarativeUI/SmartComponent.h"

#include "CException.h"
#include "CLog.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
IViewControlled::IViewControlled (const IParameterControllerGenerator* generator, unsigned paramId,
                                  SmartComponent* owner)
    : IViewControlled (generator, std::vector<unsigned>{paramId}, owner)
{
}

IViewControlled::IViewControlled (const IParameterControllerGenerator* generator,
                                  const std::vector<unsigned>& paramIds, SmartComponent* owner)
    : mGenerator (generator)
    , mOwner (owner)
{
    // InitParam comes first, so a null generator or a refused list throws before any slot that
    // captures this reaches the owner.
    InitParam (paramIds);
    InitSlot();
}

// mEmptyListAllowed is set in the initialiser list because InitParam reads it to decide whether an
// empty list throws.
IViewControlled::IViewControlled (const IParameterControllerGenerator* generator,
                                  const std::vector<unsigned>& paramIds, SmartComponent* owner, SEmptyListAllowed)
    : mEmptyListAllowed (true)
    , mGenerator (generator)
    , mOwner (owner)
{
    InitParam (paramIds);
    InitSlot();
}

IViewControlled::~IViewControlled()
{
    // The open edits point at controllers the entries own, so they are closed while those entries
    // still exist.
    closeAllEdits();
    mTooltipName.clear();
    mMacroController.reset();
    while (! mEntries.empty())
        mEntries.pop_back();
}

std::string IViewControlled::ownerName() const
{
    return mOwner != nullptr ? mOwner->getName().toStdString() : std::string();
}

void IViewControlled::InitParam (const std::vector<unsigned>& paramIds)
{
    if (mGenerator == nullptr)
        QUORVEL_THROW ("Init failed, ParameterController Generator is null for component " + ownerName());
    // An empty list passes only with mEmptyListAllowed, and the loop below then adds nothing.
    if (paramIds.empty() && ! mEmptyListAllowed)
        QUORVEL_THROW ("Init failed, no param id defined for component" + ownerName());

    for (std::size_t i = 0; i < paramIds.size(); ++i)
    {
        auto entry = std::make_unique<SParamInfo>();
        // Only the first parameter starts notified: for ids {7, 9} a write reaches 7 alone until a
        // slot or a call changes the flags.
        entry->notified = i == 0;
        entry->controller.reset (mGenerator->CreateParameterController (paramIds[i], mOwner, this));
        entry->paramId = paramIds[i];
        mEntries.push_back (std::move (entry));
    }
}

void IViewControlled::InitSlot()
{
    // Without an owner there is nowhere to register, and the binding works through direct calls
    // alone. The lambdas below capture this, so the slots must not be called once this object is
    // gone.
    if (mOwner == nullptr)
        return;
    mOwner->RegisterSignal<void (double)> (SmartComponent::sSignal_ParameterValueChanged, e_void_double,
                                           &mParameterValueChanged);
    mOwner->RegisterSignal<void (int, float)> (SmartComponent::sSignal_ParameterValueChangedWithParamId,
                                               e_void_int_float, &mParameterValueChangedWithParamId);
    mOwner->RegisterSlot (SmartComponent::sSlot_Parameter_Switch,
                          std::function<void (int)> ([this] (int index)
                                                     { SwitchParamFromIdx (index); }));
    // Sends one value to all notified parameters: the default of the viewed entry or, before any
    // switch, of the entry with id 0, else of the first entry. ResetParameters differs in giving
    // each parameter its own default. The string argument is ignored.
    mOwner->RegisterSlot (SmartComponent::sSlot_Parameter_Reset,
                          std::function<void (const std::string&)> (
                              [this] (const std::string&)
                              { NotifyController (GetResetValue (0), true); }));
    mOwner->RegisterSlot (SmartComponent::sSlot_Parameter_NotifyAll, std::function<void()> ([this]
                                                                                            {
                                                                             for (auto& entry : mEntries)
                                                                                 entry->notified = true; }));
    mOwner->RegisterSlot (SmartComponent::sSlot_Parameter_NotifyFirst, std::function<void()> ([this]
                                                                                              {
                                                                               // Restores the flags as InitParam sets them; the
                                                                               // viewed index stays where it is.
                                                                               for (auto& entry : mEntries)
                                                                                   entry->notified = false;
                                                                               if (! mEntries.empty())
                                                                                   mEntries.front()->notified = true; }));
    mOwner->RegisterSlot (SmartComponent::sSlot_Parameter_NotifyIdx,
                          std::function<void (int, int)> ([this] (int index, int state)
                                                          { ChangeParameterNotifiedState (index, state); }));
}

void IViewControlled::logBadIndex (int index) const
{
    logger().buildLog ("gui", eLogError, "Cannot find index ", index, " on the parameter controller list (size:",
                       mEntries.size(), ")");
}

// Finds the first entry with this id. An unknown id falls back to the front entry, so with ids {7,
// 9} asking for 5 yields the entry of 7. Callers can therefore pass 0 for the first parameter as
// long as no entry has that id. Only an empty list throws.
const IViewControlled::SParamInfo& IViewControlled::entryOf (unsigned paramId) const
{
    for (const auto& entry : mEntries)
        if (entry->paramId == paramId)
            return *entry;
    if (mEntries.empty())
        QUORVEL_THROW ("No parameter is bound to " + (mOwner != nullptr ? ownerName() : std::string ("None")));
    return *mEntries.front();
}

// Once a switch has set the viewed index, it overrides the requested id: with ids {7, 9} and
// viewed index 1, a request for 7 returns the controller of 9. Before that, the id is looked up as
// given. The entry keeps ownership of the returned pointer, which dies when the list is rebound.
IParameterController* IViewControlled::GetParameterController (unsigned paramId) const
{
    if (mViewedIndex != -1)
    {
        if (mViewedIndex >= 0 && static_cast<std::size_t> (mViewedIndex) < mEntries.size())
        {
            paramId = mEntries[static_cast<std::size_t> (mViewedIndex)]->paramId;
        }
        else
        {
            logBadIndex (mViewedIndex);
            // The lookup goes on with the invalid id, which entryOf resolves to the front entry
            // unless one carries that id.
            paramId = kInvalidParamId;
        }
    }
    const SParamInfo& entry = entryOf (paramId);
    if (entry.controller == nullptr)
        QUORVEL_THROW ("An IViewControlled does not have its IParameterController param_id "
                       + std::to_string (paramId));
    return entry.controller.get();
}

// Edits nest per controller: only the first open calls StartEditing, and later ones raise the
// count.
void IViewControlled::openEdit (IParameterController* controller)
{
    for (auto& open : mOpenEdits)
        if (open.first == controller)
        {
            ++open.second;
            return;
        }
    // Recorded before StartEditing, so a nested open during that call only raises the count.
    mOpenEdits.emplace_back (controller, 1);
    controller->StartEditing();
}

// Undoes one openEdit. After two opens the first close lowers the count to 1 and returns; the
// second reaches 0 and ends the gesture. A controller with no open edit is ignored, so a late
// close after closeAllEdits does nothing.
void IViewControlled::closeEdit (IParameterController* controller)
{
    const auto found = std::find_if (mOpenEdits.begin(), mOpenEdits.end(),
                                     [controller] (const auto& open)
                                     { return open.first == controller; });
    if (found == mOpenEdits.end() || --found->second > 0)
        return;
    // Erased before StopEditing, so a callback from it already finds the edit closed.
    mOpenEdits.erase (found);
    controller->StopEditing();
}

// Ends each open gesture with a single StopEditing, whatever its count. The edit generation
// advances even when nothing was open.
void IViewControlled::closeAllEdits()
{
    ++mEditGeneration;
    // The list is moved to a local first, so a StopEditing that leads back into openEdit or
    // closeEdit cannot disturb the loop.
    const auto open = std::move (mOpenEdits);
    mOpenEdits.clear();
    for (const auto& edit : open)
        edit.first->StopEditing();
}

unsigned IViewControlled::GetProcessorParamId (unsigned paramId) const
{
    return GetParameterController (paramId)->GetProcessorParamId();
}

std::string IViewControlled::GetParamName (unsigned paramId) const
{
    return GetParameterController (paramId)->GetName();
}

std::string IViewControlled::GetParamDisplayName (unsigned paramId) const
{
    return GetParameterController (paramId)->GetDisplayName();
}

std::string IViewControlled::GetParamText (unsigned paramId) const
{
    return GetParameterController (paramId)->GetParamText();
}

std::string IViewControlled::GetMappedValue (unsigned paramId) const
{
    return std::to_string (GetParameterController (paramId)->GetValue());
}

float IViewControlled::GetResetValue (unsigned paramId) const
{
    return GetParameterController (paramId)->GetResetValue();
}

bool IViewControlled::IsDiscrete (unsigned paramId) const
{
    return GetParameterController (paramId)->IsDiscrete();
}

// Follows list order and looks at the notified flags only, not at the viewed index; the result is
// empty when no entry is notified.
std::vector<std::string> IViewControlled::GetNotifiedParamName() const
{
    std::vector<std::string> names;
    for (const auto& entry : mEntries)
        if (entry->notified)
            names.push_back (entry->controller->GetName());
    return names;
}

std::vector<std::string> IViewControlled::GetNotifiedParamText() const
{
    std::vector<std::string> texts;
    for (const auto& entry : mEntries)
        if (entry->notified)
            texts.push_back (entry->controller->GetParamText());
    return texts;
}

std::vector<float> IViewControlled::GetNotifiedParamValue() const
{
    std::vector<float> values;
    for (const auto& entry : mEntries)
        if (entry->notified)
            values.push_back (entry->controller->GetValue());
    return values;
}

// A non-empty tooltip name replaces the display name of every parameter of this view.
std::string IViewControlled::GetTooltipName (unsigned paramId) const
{
    return mTooltipName.empty() ? GetParamDisplayName (paramId) : mTooltipName;
}

// Writes the same value to each notified parameter. The viewed index plays no part, and an entry
// without a controller is skipped.
void IViewControlled::NotifyController (float value, bool editCompleted)
{
    for (auto& entry : mEntries)
        if (entry->notified && entry->controller != nullptr)
            entry->controller->NotifyController (value, editCompleted);
}

void IViewControlled::NotifyController (const IParameterController::Data& data, bool editCompleted)
{
    for (auto& entry : mEntries)
        if (entry->notified && entry->controller != nullptr)
            entry->controller->NotifyController (data, editCompleted);
}

// Ignores the notified flags, but goes through GetParameterController, so after a switch the write
// lands on the viewed parameter whatever id is passed.
void IViewControlled::NotifyControllerThatOneParameterChange (unsigned paramId, float value, bool editCompleted)
{
    GetParameterController (paramId)->NotifyController (value, editCompleted);
}

void IViewControlled::ResetParameters (bool editCompleted)
{
    for (auto& entry : mEntries)
        if (entry->notified && entry->controller != nullptr)
            entry->controller->NotifyController (entry->controller->GetResetValue(), editCompleted);
}

unsigned IViewControlled::GetParamIdFromIdx (int index) const
{
    if (index < 0 || static_cast<std::size_t> (index) >= mEntries.size())
    {
        logBadIndex (index);
        return kInvalidParamId;
    }
    return mEntries[static_cast<std::size_t> (index)]->paramId;
}

// With duplicate ids the first position wins. An unknown id is logged as an error and gives -1,
// which callers must check before indexing.
int IViewControlled::GetParamIdxFromId (unsigned paramId) const
{
    for (std::size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i]->paramId == paramId)
            return static_cast<int> (i);
    logger().buildLog ("gui", eLogError, "Cannot find param id ", paramId, " on the parameter controller list (size:",
                       mEntries.size(), ")");
    return -1;
}

// Replaces the whole list, then views and notifies a single entry. The old front parameter stays
// selected if the new list has it: going from {7, 9} to {4, 7} selects index 1. Otherwise, or when
// nothing was bound before, index 0 is taken.
void IViewControlled::AttachExclusiveMultipleParamId (const std::vector<unsigned>& paramIds)
{
    const bool hadEntries = ! mEntries.empty();
    const unsigned previousId = hadEntries ? mEntries.front()->paramId : 0;
    // Checked first, so that a refused list leaves the binding as it was.
    if (mGenerator == nullptr || paramIds.empty())
    {
        // InitParam throws here for a null generator or a forbidden empty list. Where an empty
        // list is allowed it adds nothing, and the old entries stay.
        InitParam (paramIds);
        return;
    }
    // Must precede the removal below, which deletes the controllers the open edits point to.
    closeAllEdits();
    while (! mEntries.empty())
        mEntries.pop_back();
    InitParam (paramIds);

    int index = 0;
    if (hadEntries)
    {
        index = GetParamIdxFromId (previousId);
        if (index < 0)
            index = 0;
    }
    SwitchParamFromIdx (index);
}

// Sets one flag; a state above 0 turns it on, and an index out of range changes no flag. In viewed
// mode the view then moves to the first notified entry: with entry 2 viewed and notified, turning
// on entry 0 moves it to 0. If no entry is left notified, the view stays.
void IViewControlled::ChangeParameterNotifiedState (int index, int state)
{
    if (index >= 0 && static_cast<std::size_t> (index) < mEntries.size())
        mEntries[static_cast<std::size_t> (index)]->notified = state > 0;
    // Before the first switch no entry is singled out, so the view needs no move.
    if (mViewedIndex == -1)
        return;
    for (const auto& entry : mEntries)
        if (entry->notified)
        {
            mViewedIndex = GetParamIdxFromId (entry->paramId);
            UpdateViewFromModel (entry->paramId);
            return;
        }
}

// Makes one parameter the only notified one and shows it. An empty list is left alone.
void IViewControlled::SwitchParamFromIdx (int index)
{
    if (mEntries.empty())
        return;
    for (auto& entry : mEntries)
        entry->notified = false;
    ChangeParameterNotifiedState (index, 1);
    // Set here as well because the call above leaves the viewed index alone while it is -1. The
    // clamp keeps it inside the list: with three entries, -2 gives 0 and 7 gives 2.
    mViewedIndex = std::max (0, std::min (index, static_cast<int> (mEntries.size()) - 1));
    UpdateViewFromModel (mEntries[static_cast<std::size_t> (mViewedIndex)]->paramId);
}

bool IViewControlled::IsNotified (int index) const
{
    return index >= 0 && static_cast<std::size_t> (index) < mEntries.size()
        && mEntries[static_cast<std::size_t> (index)]->notified;
}

// The macro controller lives outside the entry list, so NotifyController and ResetParameters do
// not reach it. A second call replaces and deletes the earlier one.
void IViewControlled::SetMacroParamId (unsigned paramId)
{
    mMacroController.reset (mGenerator->CreateParameterController (paramId, mOwner, this));
}

int IViewControlled::GetMacroParamId() const
{
    return mMacroController != nullptr ? static_cast<int> (mMacroController->GetParamId()) : -1;
}

// Covers the entries present at the time of the call. AttachExclusiveMultipleParamId creates new
// entries, which need another call.
void IViewControlled::InitMidiAssignable (IMidiAssignmentLookup& manager, SmartComponent* owner)
{
    for (auto& entry : mEntries)
        entry->midi.Init (manager, owner, entry->controller.get());
}

// Looks the id up directly, so unlike the value getters it is not redirected by the viewed index.
const MidiAssignable& IViewControlled::GetMidiAssignable (unsigned paramId) const
{
    return entryOf (paramId).midi;
}

MidiAssignable* IViewControlled::GetMidiAssignablePtr (unsigned paramId)
{
    // The cast only undoes the const that entryOf adds; the entries themselves are not const. The
    // pointer stays valid until its entry is removed.
    return &const_cast<SParamInfo&> (entryOf (paramId)).midi;
}

// Judges by the size of the item list, not by IsDiscrete: a parameter with no items throws.
void IViewControlled::EnsureParamIsDiscrete (unsigned paramId) const
{
    const IParameterController* controller = GetParameterController (paramId);
    if (controller->GetNbDiscreteValue() != 0)
        return;
    const std::string owner = mOwner != nullptr ? ownerName() : "None";
    QUORVEL_THROW ("IViewControlled - The parameter " + controller->GetName() + "(attached to " + owner
                   + ") should be discrete but isn't, maybe you forgot to assign an item list for this parameter.");
}

void IViewControlled::EnsureParamNbDiscreteValue (unsigned paramId, unsigned expectedCount) const
{
    // Runs first so that a parameter without items gets the message about the missing list, not
    // one about a count of 0.
    EnsureParamIsDiscrete (paramId);
    const IParameterController* controller = GetParameterController (paramId);
    const int count = controller->GetNbDiscreteValue();
    if (count == static_cast<int> (expectedCount))
        return;
    const std::string owner = mOwner != nullptr ? ownerName() : "None";
    QUORVEL_THROW ("IViewControlled - The parameter " + controller->GetName() + "(attached to " + owner + ") have "
                   + std::to_string (count) + " discrete values but this not match to the component nb values ("
                   + std::to_string (expectedCount) + ")");
}

float IViewControlled::GetParamValueForTest (unsigned paramId) const
{
    return GetParameterController (paramId)->GetValue();
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
