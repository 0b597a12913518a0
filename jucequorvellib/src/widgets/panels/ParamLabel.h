#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Shows one parameter's value as a whole number on a linear scale from
    "min-val" to "max-val", followed by a unit ("440 Hz"). Display only; the
    text is the widget base's drawable text. */
class ParamLabel : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_Unit;
    static const std::string sTagAttribute_MinValue;
    static const std::string sTagAttribute_MaxValue;

    struct SParamLabelAttribute
    {
        std::string unit;
        int min = 0;
        int max = 0;
    };

    /** Throws CException for a missing "min-val" or "max-val" or an unknown style. */
    static SParamLabelAttribute GetParamLabelAttribute (const rapidxml::xml_node<char>* node,
                                                        const DeclarativeUI::SShared& shared);
    static ParamLabel* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    ParamLabel (const std::string& name, const SParamLabelAttribute& attributes,
                const DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId);
    ~ParamLabel() override;

    void UpdateViewFromModel (unsigned paramId) override;

    /** The text shown for a normalised value. */
    std::string TextFor (float normalised) const;

private:
    unsigned mParamId;
    std::string mUnit;
    int mMin;
    int mMax;

    JUCE_DECLARE_NON_COPYABLE (ParamLabel)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
