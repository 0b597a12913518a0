/*
 * Relabels one parameter according to the value of another. Create reads an XML element into two
 * parameter ids, source first and destination second, and an ordered list of children, each with a
 * name and a reset value. The constructor subscribes to the source, and each notification from it
 * turns the value into a step, picks the child at that position and hands its name and reset value
 * to the controller for the destination. The destructor unsubscribes, so the controller must
 * outlive the object.
 */
#include "actions/ParamInfoModifier.h"

#include "CException.h"
#include "Params/IControllerServices.h"
#include "Params/IParametersModifier.h"
#include "Params/ParamIdSpace.h"
#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cstdlib>

namespace Quorvel
{
namespace WrapperLib
{
// These strings are the XML vocabulary and are matched exactly; changing one makes existing
// elements unreadable. The src and dest attributes hold parameter names, which are resolved to ids
// while the element is read.
const std::string ParamInfoModifier::sTagNode = "param_info_modifier";
const std::string ParamInfoModifier::sTagAttribute_Type = "type";
const std::string ParamInfoModifier::sTagAttribute_Src_param = "src";
const std::string ParamInfoModifier::sTagAttribute_Dest_param = "dest";
const std::string ParamInfoModifier::sTagNode_Child = "child";
const std::string ParamInfoModifier::sTagAttribute_Child_name = "name";
const std::string ParamInfoModifier::sTagAttribute_Child_resetvalue = "defaultvalnorm";

namespace
{
/** The fixed line an unknown child element is reported with. */
constexpr int kUnknownNodeLine = 105;

// Uses the stored size because rapidxml, depending on its parse flags, may leave values without a
// terminating zero.
std::string valueOf (const XmlAttribute& attribute)
{
    return std::string (attribute.value(), attribute.value_size());
}

/** The id of the parameter an attribute names. A missing attribute or a name the
        slot does not know cannot be tied to anything, so the element is refused. */
std::uint32_t resolveParameter (const XmlNode& element, const std::string& attributeName,
                                const std::function<unsigned int (const std::string&)>& paramIdFromName)
{
    const auto* attribute = element.first_attribute (attributeName.c_str());
    check_required_attribute (attribute, __FILE__, __LINE__, attributeName, ParamInfoModifier::sTagNode);

    const std::string parameterName = valueOf (*attribute);
    // With no lookup function the id counts as invalid, so the element is refused just like one
    // with an unknown name.
    const std::uint32_t id = paramIdFromName ? paramIdFromName (parameterName) : ParamIdSpace::kInvalidParamId;

    if (id == ParamIdSpace::kInvalidParamId)
        QUORVEL_THROW ("[DISCRETE PARAM CONVERTER] Unknown parameter " + parameterName + " in attribute "
                       + attributeName);

    return id;
}
} // namespace

// Everything that can be wrong with the element is checked before the object is constructed, so a
// refused element never leaves a listener behind. The caller receives an object made with new and
// has to delete it. The node pointer must really point to an XmlNode, since the cast cannot check
// it.
ParamInfoModifier* ParamInfoModifier::Create (const void* node, const std::string& /*name*/,
                                              std::function<unsigned int (const std::string&)> paramIdFromName,
                                              IControllerServices* controller)
{
    if (node == nullptr)
        QUORVEL_THROW ("[DISCRETE PARAM CONVERTER] No element");

    const auto& element = *static_cast<const XmlNode*> (node);

    std::vector<std::uint32_t> ids;
    // The order matters: the rest of the class takes the front id as the source and the back id as
    // the destination.
    ids.push_back (resolveParameter (element, sTagAttribute_Src_param, paramIdFromName));
    ids.push_back (resolveParameter (element, sTagAttribute_Dest_param, paramIdFromName));

    std::vector<SChildInfo> children;

    for (const XmlNode* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        // Comments and text between the elements are skipped, so they do not shift the position of
        // the children, which is what a step selects.
        if (child->type() != rapidxml::node_element)
            continue;

        const std::string childName (child->name(), child->name_size());
        if (childName != sTagNode_Child)
            throw CException ("[DISCRETE PARAM CONVERTER] Unknown node " + childName, "Create", kUnknownNodeLine);

        const auto* nameAttribute = child->first_attribute (sTagAttribute_Child_name.c_str());
        check_required_attribute (nameAttribute, "wrapperlib/src/actions/ParamInfoModifier", 95,
                                  sTagAttribute_Child_name, "");

        SChildInfo info;
        info.mName = valueOf (*nameAttribute);

        // The reset value is optional; without it the one SChildInfo starts with stays. Text that
        // strtod cannot read as a number gives 0.
        if (const auto* reset = child->first_attribute (sTagAttribute_Child_resetvalue.c_str()))
            info.mResetValue = static_cast<float> (std::strtod (valueOf (*reset).c_str(), nullptr));

        children.push_back (std::move (info));
    }

    return new ParamInfoModifier (ids, children, controller);
}

ParamInfoModifier::ParamInfoModifier (const std::vector<std::uint32_t>& ids, const std::vector<SChildInfo>& children,
                                      IControllerServices* controller)
    : mChildren (children)
    , mController (controller)
    , mIds (ids)
{
    // Only the source is listened to. The controller's side now holds this object's address, so
    // the object must stay where it is until the destructor has removed it.
    if (! mIds.empty() && mController != nullptr)
        mController->GetParamInterface (mIds.front())->AddListener (this);
}

ParamInfoModifier::~ParamInfoModifier()
{
    if (mIds.empty() || mController == nullptr)
        return;

    // An exception leaving a destructor would end the program, so a failed lookup has to stop
    // here.
    try
    {
        mController->GetParamInterface (mIds.front())->RemoveListener (this);
    }
    catch (const std::exception&)
    {
        // The source's parameter object is already gone: nothing left to leave.
    }
}

// Reacts only to the source and only with exactly two ids, which is what makes front and back
// below distinct entries.
void ParamInfoModifier::ParamChangedNotification (std::uint32_t paramId, const ParamValue& value, ControllerId)
{
    if (mIds.size() != 2 || paramId != mIds.front() || mController == nullptr)
        return;

    // Without a child for a step there is nothing to write; the step is limited
    // to the children the element gave, so the list is never read beyond its end.
    if (mChildren.empty())
        return;

    const auto& descriptor = mController->GetParametersModifier().GetDescriptor (mIds.front());
    // Four items give 3 steps, so a value of 0.5 scales to 1.5 and selects child 1, and 1.0
    // selects child 3. With no items the count is -1, and a positive value scales below zero and
    // ends at child 0.
    const auto stepCount = static_cast<std::int32_t> (descriptor.Items().size()) - 1;
    const float scaled = 0.0f + static_cast<float> (stepCount) * value.GetValue();

    std::int64_t step = 0;
    // The comparison is made in float before the cast, because converting a float too large for
    // the integer type is undefined. With 2 children a scaled value of 3 selects child 1, the last
    // one; a NaN fails both tests and leaves step 0.
    if (scaled >= static_cast<float> (mChildren.size()))
        step = static_cast<std::int64_t> (mChildren.size()) - 1;
    else if (scaled > 0.0f)
        step = static_cast<std::int64_t> (scaled);

    // The upper bound is at least 0 only because an empty list has already returned; std::clamp
    // requires its bounds in order.
    step = std::clamp<std::int64_t> (step, 0, static_cast<std::int64_t> (mChildren.size()) - 1);
    const auto& child = mChildren[static_cast<std::size_t> (step)];

    const auto destination = mIds.back();
    mController->SetParamDisplayName (destination, child.mName);
    mController->SetParamResetValue (destination, child.mResetValue);
}

} // namespace WrapperLib
} // namespace Quorvel
