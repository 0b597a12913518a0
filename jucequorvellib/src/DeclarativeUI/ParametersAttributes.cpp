/*
 * Reads the parameter references of a widget element into one SParameterAttribute, then applies
 * the result to a view. GetParameterAttribute gathers references from an index range, from child
 * nodes and from the element's own attribute, and passes each one to GetOneParameterAttribute,
 * which substitutes constants and resolves the text to an id. Constants needed during the
 * expansion go into a local copy of the build context, so the caller's context stays as it was.
 * SetViewControlledAttributes runs afterwards with the collected result.
 */
#include "DeclarativeUI/ParametersAttributes.h"

#include "DeclarativeUI/IParameterControllerGenerator.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CException.h"
#include "xml/xml_tools.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string sTagAttribute_Param = "param";
const std::string sTagAttribute_ParamInternal = "internal";
const std::string sTagAttribute_ParamName = "title";
const std::string sTagAttribute_ParamTooltip = "param-tooltip";
const std::string sTagAttribute_ParamTooltipName = "param-tooltip-name";
const std::string sTagAttribute_MacroParamId = "macro-param-id";
const std::string sTagNode_MultipleParams = "multiple_params";
const std::string sTagAttribute_MultiParam = "multi-param";
const std::string sTagAttribute_MultiParamIdxMin = "param-idx-min";
const std::string sTagAttribute_MultiParamIdxMax = "param-idx-max";
const std::string M_PARAM_IDX = "PARAM_IDX";
const std::string M_PARAM_MIN = "PARAM_MIN";
const std::string M_PARAM_MAX = "PARAM_MAX";

namespace
{
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

const Node* asNode (const void* node)
{
    return static_cast<const Node*> (node);
}

int readInt (const void* node, const std::string& title, const Attribute* attribute,
             const DeclarativeUI::SShared& shared)
{
    return ElementAttributes (static_cast<const Node*> (node), title, shared).Leniently().Int (attribute);
}

/** The decimal id written in the text: leading spaces skipped, trailing text
    ignored; -1 when it does not parse or does not fit an int. */
int parseDecimalId (const std::string& text)
{
    // strtol reports overflow only through errno and does not reset it on success, hence the
    // clearing beforehand. The int limits matter where long is wider than int. "12abc" gives 12;
    // "abc" leaves end at begin and gives -1.
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol (begin, &end, 10);
    if (end == begin || errno == ERANGE || value < std::numeric_limits<int>::min()
        || value > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int> (value);
}
} // namespace

SParameterAttribute GetOneParameterAttribute (const void* node, const std::string& title, const void* attribute,
                                              const DeclarativeUI::SShared& shared)
{
    // The attribute is required here; callers look it up first and this turns a null into an
    // exception that names the element.
    if (attribute == nullptr)
        QUORVEL_THROW ("No parameter attribute for node " + title);
    const auto* element = asNode (node);
    SParameterAttribute result;
    result.name = SubstituteText (AttributeText (static_cast<const Attribute*> (attribute)), shared);
    const auto* internal = element->first_attribute (sTagAttribute_ParamInternal.c_str());
    result.internal = internal != nullptr && readInt (element, title, internal, shared) > 0;

    // The converter receives the flag preset from the element's own attribute and may change it
    // through the reference; what it leaves there is the final answer.
    bool internalFlag = result.internal;
    // All bits set becomes -1 once cast to int, so a build without a converter takes the same
    // unresolved path as a name the converter does not know.
    unsigned converted = static_cast<unsigned> (-1);
    if (shared.mConvertParamStringToId)
        converted = shared.mConvertParamStringToId (title, result.name, internalFlag);
    result.internal = internalFlag;
    result.id = static_cast<int> (converted);
    // "-1" is a name like any other: a strict build refuses it as not found,
    // a lenient one reads it as the number and leaves the position unbound.
    if (result.id == -1)
    {
        if (shared.mStrictParamIds)
            QUORVEL_THROW ("Param id not found " + result.name);
        // A lenient build accepts a plain number: "42" becomes id 42, and text that is no number
        // stays at -1.
        result.id = parseDecimalId (result.name);
    }

    const auto* style = GetElementStyle (element, shared);
    const auto* tooltip = GetFirstAttribute (sTagAttribute_ParamTooltip, element, style);
    // Tooltips are on by default; an attribute that reads as 0 or less turns them off.
    result.tooltip = tooltip == nullptr || readInt (element, title, tooltip, shared) > 0;
    return result;
}

// Order matters for the outcome: the range comes first, then the children, then the element's own
// reference, and ids keeps that reading order for the first two. The element's own reference sets
// id but is not added to ids.
SParameterAttribute GetParameterAttribute (const void* node, const std::string& title,
                                           const DeclarativeUI::SShared& shared)
{
    const auto* element = asNode (node);
    DeclarativeUI::SShared copy = shared;
    std::vector<std::uint32_t> ids;
    std::vector<std::string> names;
    SParameterAttribute result;

    if (const auto* multi = element->first_attribute (sTagAttribute_MultiParam.c_str()))
    {
        // A limit on the element replaces the constant of the same name in the copy; without the
        // attribute, a constant already in the context serves.
        if (const auto* minimum = element->first_attribute (sTagAttribute_MultiParamIdxMin.c_str()))
            copy.mDoubleConstants[M_PARAM_MIN] = readInt (element, title, minimum, shared);
        if (const auto* maximum = element->first_attribute (sTagAttribute_MultiParamIdxMax.c_str()))
            copy.mDoubleConstants[M_PARAM_MAX] = readInt (element, title, maximum, shared);
        if (copy.mDoubleConstants.count (M_PARAM_MIN) == 0)
            QUORVEL_THROW (M_PARAM_MIN + " need to be defined as double when using multi-param");
        if (copy.mDoubleConstants.count (M_PARAM_MAX) == 0)
            QUORVEL_THROW (M_PARAM_MAX + " need to be defined when using multi-param");
        if (copy.mStringConstants.count (M_PARAM_IDX) == 0)
            QUORVEL_THROW (M_PARAM_IDX + " need to be defined as string when using multi-param");
        const std::int64_t first = TruncateToInt (copy.mDoubleConstants[M_PARAM_MIN], M_PARAM_MIN);
        const std::int64_t last = TruncateToInt (copy.mDoubleConstants[M_PARAM_MAX], M_PARAM_MAX);
        // Both ends are included, so 3 to 6 names 4 parameters. The limit is tested before the
        // loop, so an oversized range is refused before anything is resolved. A last index below
        // the first passes the test and adds no ids.
        if (last - first + 1 > kMaxMultiParamCount)
            QUORVEL_THROW ("multi-param names more than " + std::to_string (kMaxMultiParamCount) + " parameters");
        for (std::int64_t index = first; index <= last; ++index)
        {
            // The placeholder is updated before each call because the same attribute text is
            // substituted anew for every index.
            UpdateAliasMap ({{M_PARAM_IDX, std::to_string (index)}}, copy.mStringConstants);
            result = GetOneParameterAttribute (element, title, multi, copy);
            ids.push_back (static_cast<std::uint32_t> (result.id));
            names.push_back (result.name);
        }
    }

    for (const auto& [aliases, item] : ReplaceNodeGetListOfAliasMap (element, copy))
    {
        // The aliases go into the copy before the item's children are read, since their references
        // are substituted from it.
        UpdateAliasMap (aliases, copy.mStringConstants);
        for (auto* child = item->first_node (sTagNode_MultipleParams.c_str()); child != nullptr;
             child = child->next_sibling (sTagNode_MultipleParams.c_str()))
        {
            const auto* param = child->first_attribute (sTagAttribute_Param.c_str());
            check_required_attribute (param, __FILE__, __LINE__, sTagAttribute_Param, std::string());
            result = GetOneParameterAttribute (child, title, param, copy);
            ids.push_back (static_cast<std::uint32_t> (result.id));
            // Untitled children add an id but no name, so names can be shorter than ids and must
            // not be indexed in step with it. Three children of which only the second has a title
            // give 3 ids and 1 name.
            if (const auto* name = child->first_attribute (sTagAttribute_ParamName.c_str()))
                names.push_back (AttributeText (name));
        }
    }

    // Resolved against the caller's context, so the range constants and aliases set above do not
    // reach it. Without this attribute, id is the first one collected, while name, internal and
    // tooltip stay those of the last reference read: a range of 3 to 6 gives the id of index 3 and
    // the name of index 6.
    if (const auto* param = element->first_attribute (sTagAttribute_Param.c_str()))
        result = GetOneParameterAttribute (element, title, param, shared);
    else if (ids.empty())
        QUORVEL_THROW ("No parameter passed to component: " + title);
    else
        result.id = static_cast<int> (ids.front());

    // The lists are stored last because each call to GetOneParameterAttribute replaces the whole
    // result, which would discard lists placed in it earlier.
    result.ids = std::move (ids);
    result.names = std::move (names);
    return result;
}

void SetViewControlledAttributes (const void* node, const std::string& title, const DeclarativeUI::SShared& shared,
                                  const SParameterAttribute& attributes, DeclarativeUI::IViewControlled* view)
{
    const auto* element = asNode (node);
    // A null view is accepted and nothing is applied.
    if (view == nullptr)
        return;
    // Only a multiple binding is attached here; attributes.id is not used in this function.
    if (! attributes.ids.empty())
        view->AttachExclusiveMultipleParamId (attributes.ids);
    if (const auto* macro = element->first_attribute (sTagAttribute_MacroParamId.c_str()))
    {
        // The converter's signature demands a flag, but its answer is not used for the macro
        // parameter.
        bool internal = false;
        const unsigned id =
            shared.mConvertParamStringToId ? shared.mConvertParamStringToId (title, AttributeText (macro), internal)
                                           : static_cast<unsigned> (-1);
        view->SetMacroParamId (id);
    }
    const auto* style = GetElementStyle (element, shared);
    if (const auto* tooltipName = GetFirstAttribute (sTagAttribute_ParamTooltipName, element, style))
        view->SetTooltipName (SubstituteText (AttributeText (tooltipName), shared));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
