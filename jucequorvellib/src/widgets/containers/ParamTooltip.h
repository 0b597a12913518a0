#pragma once

#include "widgets/containers/Tooltip.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A bubble (element "param_tooltip") with a flag that says whether it shows
    every notified parameter; the flag is kept for the descriptions that set
    it, nothing reads it yet. */
class ParamTooltip : public Tooltip
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_DisplayAllNotified;

    /** Reads "display-all-notified" ("0" or "1"; CException otherwise). */
    static ParamTooltip* Create (const void* node, const std::string& title);

    bool IsDisplayingAllNotified() const { return mDisplayAllNotified; }

private:
    bool mDisplayAllNotified = false;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
