#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "widgets/containers/TabbedGroup.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A tabbed group bound to one discrete parameter: the parameter's index
    chooses the page, and a click on a button writes the parameter. */
class TabbedGroupControlled : public TabbedGroup
    , public DeclarativeUI::IViewControlled
{
public:
    TabbedGroupControlled (const std::string& name, bool selectOnMouseEntry,
                           const DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    /** Ignores index: re-applies the page the parameter selects. */
    void SetActive (int index) override;
    /** Throws CException when the parameter has not one item per button (two
        for a one-button group). */
    void CheckParameter() override;
    void SelectFromGuiAction (DeclarativeUI::SmartComponent* component) override;
    void UpdateViewFromModel (unsigned paramId) override;
    void onAllGUILoaded() override;

    /** The page index the parameter's current value selects. */
    int GetIdxAssociatedToParam() const;
    /** The normalised value that selects page index, always within 0..1. */
    float GetValueForIdx (int index) const;

    /** Writes the value of page index, then shows that page. */
    void ActivateParameter (int index);
    /** Writes the parameter's reset value, then shows its page. */
    void ResetParameter();

protected:
    /** One edit gesture around one write. */
    void writeParameter (float value);

    JUCE_DECLARE_NON_COPYABLE (TabbedGroupControlled)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
