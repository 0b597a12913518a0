#pragma once

#include "DeclarativeUI/SShared.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class IViewControlled;
}

/** The parameter references read from one widget element. */
struct SParameterAttribute
{
    /** The last reference read, after the text constants were substituted. */
    std::string name;
    /** The element's parameter, -1 when unresolved. */
    int id = -1;
    /** The parameters of a multi-parameter binding, in reading order. */
    std::vector<std::uint32_t> ids;
    /** The names of a "multi-param" expansion and of titled "multiple_params" children. */
    std::vector<std::string> names;
    bool internal = false;
    /** Whether the widget registers with the parameter tooltip manager. */
    bool tooltip = true;
};

extern const std::string sTagAttribute_Param;
extern const std::string sTagAttribute_ParamInternal;
extern const std::string sTagAttribute_ParamName;
extern const std::string sTagAttribute_ParamTooltip;
extern const std::string sTagAttribute_ParamTooltipName;
extern const std::string sTagAttribute_MacroParamId;
extern const std::string sTagNode_MultipleParams;
extern const std::string sTagAttribute_MultiParam;
extern const std::string sTagAttribute_MultiParamIdxMin;
extern const std::string sTagAttribute_MultiParamIdxMax;
/** The index placeholder of "multi-param" (a text constant). */
extern const std::string M_PARAM_IDX;
/** The first and last index of "multi-param" (numeric constants). */
extern const std::string M_PARAM_MIN;
extern const std::string M_PARAM_MAX;

/** The most parameters one "multi-param" range may name. */
constexpr std::int64_t kMaxMultiParamCount = 100000;

/** Every parameter reference of an element: "param", "multi-param" and
    "multiple_params" children. Throws CException when there is none. */
SParameterAttribute GetParameterAttribute (const void* node, const std::string& title,
                                           const DeclarativeUI::SShared& shared);

/** One reference (attribute) carried by node, resolved to an id. */
SParameterAttribute GetOneParameterAttribute (const void* node, const std::string& title, const void* attribute,
                                              const DeclarativeUI::SShared& shared);

/** Applies the binding, the macro parameter and the tooltip name of the element to the view. */
void SetViewControlledAttributes (const void* node, const std::string& title, const DeclarativeUI::SShared& shared,
                                  const SParameterAttribute& attributes, DeclarativeUI::IViewControlled* view);

} // namespace JuceQuorvelLib
} // namespace Quorvel
