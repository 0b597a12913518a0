#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "widgets/TabbedGroup.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A tabbed group whose active tab is a discrete parameter: a tab chosen by
    the user is written to the parameter, and the parameter's item chooses
    the tab. */
class TabbedGroupControlled : public TabbedGroup
    , public DeclarativeUI::IViewControlled
{
public:
    TabbedGroupControlled (const std::string& name, bool selectOnMouseEntry,
                           const DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    /** Activates the tab and writes its index to the parameter; -1 takes the
        tab from the parameter. */
    void SetActive (int index) override;
    /** Throws CException when the parameter has not one item per tab. */
    void CheckParameter() override;
    void UpdateViewFromModel (unsigned paramId) override;

private:
    bool mWriting = false;

    JUCE_DECLARE_NON_COPYABLE (TabbedGroupControlled)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
