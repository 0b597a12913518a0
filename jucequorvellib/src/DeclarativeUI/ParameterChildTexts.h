#pragma once

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The texts an element's "multiple_params" children were written with, in
    order: a child's title where it has one, else its parameter text. A widget
    that names its parameters after the XML reads them from here when the
    parameter attribute holds no name for every id. */
inline std::vector<std::string> ParameterChildTexts (const rapidxml::xml_node<char>* node)
{
    std::vector<std::string> texts;
    for (auto* child = node->first_node (sTagNode_MultipleParams.c_str()); child != nullptr;
         child = child->next_sibling (sTagNode_MultipleParams.c_str()))
    {
        const auto* title = child->first_attribute (sTagAttribute_ParamName.c_str());
        texts.push_back (AttributeText (title != nullptr ? title : child->first_attribute (sTagAttribute_Param.c_str())));
    }
    return texts;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
