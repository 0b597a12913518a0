#pragma once

#include "widgets/containers/ResizableTabbedGroupBase.h"
#include "widgets/containers/TabbedGroup.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A tabbed group that also keeps a base component sized to the page shown. */
class ResizableTabbedGroup : public ResizableTabbedGroupOf<TabbedGroup>
{
public:
    ResizableTabbedGroup (const std::string& name, bool selectOnMouseEntry);

    void SetActive (int index) override;
    void SetStatesForToggle (bool on) override;

    JUCE_DECLARE_NON_COPYABLE (ResizableTabbedGroup)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
