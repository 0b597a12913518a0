#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "widgets/containers/MessageManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A message manager bound to two plug-in parameters: while the mouse is over
    a control it writes, every 20 ms, the processor parameter id that the
    control shows into its first parameter, and shows the text that comes back
    in its second (a data parameter) after the control's tooltip name and " : ".
    The plug-in side composes the description of any parameter this way.

    Ids travel as float values, which carry integers exactly only below 2^24;
    a control whose id is beyond that (internal parameters have bit 31 set) is
    not watched: the message manager acts as if the mouse had left. */
class MessageManagerControlled : public MessageManager
    , public DeclarativeUI::IViewControlled
{
public:
    /** Ids from 2^24 on do not survive the trip through a float. */
    static constexpr std::uint32_t kFirstUnwatchableId = 1u << 24;

    MessageManagerControlled (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator,
                              const std::vector<unsigned>& paramIds);
    ~MessageManagerControlled() override;

    /** Starts watching the parameter the control shows, or stops with null. */
    void SetCurrentViewedParam (DeclarativeUI::IViewControlled* control);
    /** Shows the notification like ShowErrorNotif, leaving the timer alone. */
    void ShowErrorNotif2 (const std::string& text);
    /** Shown only while nothing is watched. */
    void ShowErrorNotif (const std::string& text) override;
    /** Writes the watched id into the first parameter. */
    void timerCallback() override;
    /** The second parameter changed: shows its text after the tooltip name. */
    void UpdateViewFromModel (unsigned paramId) override;

    std::int32_t GetWatchedParamId() const { return mWatchedParamId; }
    const std::string& GetWatchedTooltipName() const { return mWatchedTooltipName; }

private:
    void stopWatching();

    std::string mWatchedTooltipName;
    std::int32_t mWatchedParamId = -1;

    JUCE_DECLARE_NON_COPYABLE (MessageManagerControlled)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
