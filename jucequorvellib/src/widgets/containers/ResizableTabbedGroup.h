#pragma once

#include "widgets/containers/ResizableTabbedGroupBase.h"
#include "widgets/containers/TabbedGroup.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A tabbed group that also keeps a base component sized to the page shown. */
class ResizableTabbedGroup : public TabbedGroup
    , public ResizableTabbedGroupBase
{
public:
    ResizableTabbedGroup (const std::string& name, bool selectOnMouseEntry);

    void SetActive (int index) override;
    void SetStatesForToggle (bool on) override;
    void onSmartComponentResized (DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* component) override;

    JUCE_DECLARE_NON_COPYABLE (ResizableTabbedGroup)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
