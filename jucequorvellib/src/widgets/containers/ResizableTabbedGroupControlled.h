#pragma once

#include "widgets/containers/ResizableTabbedGroupBase.h"
#include "widgets/containers/TabbedGroupControlled.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A parameter-bound tabbed group that also keeps a base component sized to
    the page the parameter selects. */
class ResizableTabbedGroupControlled : public ResizableTabbedGroupOf<TabbedGroupControlled>
{
public:
    ResizableTabbedGroupControlled (const std::string& name, bool selectOnMouseEntry,
                                    const DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    void UpdateViewFromModel (unsigned paramId) override;

    JUCE_DECLARE_NON_COPYABLE (ResizableTabbedGroupControlled)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
