#pragma once

#include "DeclarativeUI/Signals.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** The signals of an element that shows one page of several (the tabbed
    groups): after each switch it emits "ChangeFinishedForComponent" with the
    active index, which a layout follows to lay its pages out again without
    knowing the widget. */
class PageSwitchSignals : public Signals
{
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
