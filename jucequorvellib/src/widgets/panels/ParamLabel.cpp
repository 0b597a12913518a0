/*
 * Turns a normalised parameter value into a whole number with a unit and keeps it as the widget's
 * text. Create reads the parameter and the attributes, then builds the label. The constructor
 * calls UpdateViewFromModel once, so a text exists before the first change, and later updates take
 * the same path through TextFor.
 */
#include "widgets/panels/ParamLabel.h"

#include "CException.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "widgets/panels/PanelWidgetVocabulary.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string ParamLabel::sTagNode = Vocabulary::ParamLabel::sTagNode;
const std::string ParamLabel::sTagAttribute_Unit = Vocabulary::ParamLabel::sTagAttribute_Unit;
const std::string ParamLabel::sTagAttribute_MinValue = Vocabulary::ParamLabel::sTagAttribute_MinValue;
const std::string ParamLabel::sTagAttribute_MaxValue = Vocabulary::ParamLabel::sTagAttribute_MaxValue;

ParamLabel::SParamLabelAttribute ParamLabel::GetParamLabelAttribute (const rapidxml::xml_node<char>* node,
                                                                     const SShared& shared)
{
    SParamLabelAttribute attributes;
    const auto* style = GetElementStyle (node, shared);
    // A missing unit leaves the string empty. The two bounds are checked further down before they
    // are read.
    if (const auto* unit = GetFirstAttribute (sTagAttribute_Unit, node, style))
        attributes.unit = SubstituteText (unit->value(), shared);
    const auto* min = GetFirstAttribute (sTagAttribute_MinValue, node, style);
    const auto* max = GetFirstAttribute (sTagAttribute_MaxValue, node, style);
    check_required_attribute (min, __FILE__, __LINE__, sTagAttribute_MinValue, "");
    check_required_attribute (max, __FILE__, __LINE__, sTagAttribute_MaxValue, "");
    // The leading decimal integers of the texts, 0 when none, held at the 32-bit bounds.
    const ElementAttributes read (node, shared, style);
    attributes.min = read.Leniently().Int (min);
    attributes.max = read.Leniently().Int (max);
    return attributes;
}

ParamLabel* ParamLabel::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto attributes = GetParamLabelAttribute (AsXmlNode (node), shared);
    auto label = std::make_unique<ParamLabel> (title, attributes, shared.mParamControllerGenerator,
                                               static_cast<unsigned> (parameters.id));
    // The unique_ptr still owns the label here, so an exception from this call frees it. After
    // release() the caller holds a raw pointer.
    RecordParamTooltip (shared, parameters, *label, *label);
    return label.release();
}

ParamLabel::ParamLabel (const std::string& name, const SParamLabelAttribute& attributes,
                        const IParameterControllerGenerator* generator, unsigned paramId)
    : SmartComponent (name)
    , IViewControlled (generator, paramId, this)
    , mParamId (paramId)
    , mUnit (attributes.unit)
    , mMin (attributes.min)
    , mMax (attributes.max)
{
    UpdateViewFromModel (mParamId);
}

ParamLabel::~ParamLabel() = default;

std::string ParamLabel::TextFor (float normalised) const
{
    // NaN would pass through clamp and make the integer cast undefined. It and the infinities
    // count as 0, which shows min-val.
    const float v = std::isfinite (normalised) ? std::clamp (normalised, 0.0f, 1.0f) : 0.0f;
    // The range is an integer difference; a scale wider than int is taken in 64 bits.
    const auto range = static_cast<long long> (mMax) - static_cast<long long> (mMin);
    // Truncation goes towards zero: on a scale from 20 to 100, 0.33 gives 46.4 and shows 46, while
    // -7.5 shows -7. A max below min gives a falling scale.
    const auto number = static_cast<long long> (std::trunc (v * static_cast<float> (range) + static_cast<float> (mMin)));
    return std::to_string (number) + " " + mUnit;
}

void ParamLabel::UpdateViewFromModel (unsigned)
{
    // Reads the controller's current value, so the id passed in is not needed.
    SetText (TextFor (GetParameterController (mParamId)->GetValue()));
    repaint();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
