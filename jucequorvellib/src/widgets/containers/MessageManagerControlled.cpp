/*
 * Describes the parameter under the mouse by a round trip through two bound parameters.
 * SetCurrentViewedParam stores the id and starts the timer, each tick writes that id to the first
 * parameter, and a change of the second comes back through UpdateViewFromModel as the text to
 * show. A watched id of -1 means that nothing is watched, and only then do ordinary notifications
 * get through.
 */
#include "widgets/containers/MessageManagerControlled.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
MessageManagerControlled::MessageManagerControlled (const std::string& title,
                                                    const DeclarativeUI::IParameterControllerGenerator* generator,
                                                    const std::vector<unsigned>& paramIds)
    : MessageManager (title)
    , IViewControlled (generator, paramIds, this)
{
}

MessageManagerControlled::~MessageManagerControlled()
{
    // Stopped here as well as in the base class, because the ticks run this class's override,
    // which needs its members.
    stopTimer();
}

void MessageManagerControlled::stopWatching()
{
    // Cleared first, so that an answer arriving later is ignored by UpdateViewFromModel.
    mWatchedParamId = -1;
    ShowErrorNotif2 ({});
    stopTimer();
}

void MessageManagerControlled::SetCurrentViewedParam (DeclarativeUI::IViewControlled* control)
{
    if (control == nullptr)
    {
        stopWatching();
        return;
    }
    const unsigned id = control->GetProcessorParamId (control->GetCurrentViewedParamId());
    // Tested before the cast to a signed type, which would turn an id with bit 31 set into a
    // negative number.
    if (id >= kFirstUnwatchableId)
    {
        if (mWatchedParamId != -1)
            stopWatching();
        return;
    }
    if (static_cast<std::int32_t> (id) == mWatchedParamId)
        return;
    mWatchedParamId = static_cast<std::int32_t> (id);
    mWatchedTooltipName = control->GetTooltipName (0);
    startTimer (20);
}

void MessageManagerControlled::ShowErrorNotif2 (const std::string& text)
{
    if (layOutNotification (text))
        GetNotification().setVisible (true);
}

void MessageManagerControlled::ShowErrorNotif (const std::string& text)
{
    if (mWatchedParamId == -1)
        MessageManager::ShowErrorNotif (text);
}

void MessageManagerControlled::timerCallback()
{
    const unsigned entry = GetParamIdFromIdx (0);
    if (entry == kInvalidParamId)
        return;
    NotifyControllerThatOneParameterChange (entry, static_cast<float> (mWatchedParamId), false);
}

void MessageManagerControlled::UpdateViewFromModel (unsigned paramId)
{
    // The count is tested before the second id is asked for, as the element may be bound to fewer
    // than two parameters.
    if (mWatchedParamId == -1 || GetParamCount() < 2 || paramId != GetParamIdFromIdx (1))
        return;
    ShowErrorNotif2 (mWatchedTooltipName + " : " + GetParameterController (paramId)->GetDataAsString());
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
