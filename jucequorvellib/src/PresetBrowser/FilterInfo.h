#pragma once

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The place a hardware controller's encoder points at among the browser's
    filters, as its display shows it. A plain value. */
struct FilterInfo
{
    /** Text of the highlighted entry as its widget shows it. */
    std::string itemName;
    /** Name of the filter (its widget's display name). */
    std::string filterName;
    /** Whether the entry is selected in its filter. */
    bool isSelected = false;

    /** The display text: the filter's name, ":", a line feed, then "*" for a
        selected entry or a blank for another, then the entry. */
    std::string toHwMsg() const { return filterName + ":\n" + (isSelected ? "*" : " ") + itemName; }
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
