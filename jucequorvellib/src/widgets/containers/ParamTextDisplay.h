#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Shows the display text of one parameter ("paramtext"), drawn with the
    element's own font, colours and justification. Message thread only. */
class ParamTextDisplay : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;

    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  const DeclarativeUI::SShared& shared);

    ParamTextDisplay (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator,
                      unsigned paramId);

    /** Takes the parameter's display text. */
    void UpdateViewFromModel (unsigned paramId) override;

private:
    JUCE_DECLARE_NON_COPYABLE (ParamTextDisplay)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
