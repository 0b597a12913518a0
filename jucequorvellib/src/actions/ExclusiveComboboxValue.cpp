/*
 * Turns each reported parameter value into an item index and moves that parameter's disabled mark
 * in the target comboboxes. Create() finds the comboboxes by title under the root component, so
 * they must exist before the action is built. From then on UpdateViewFromModel() does the work,
 * using the last item remembered per parameter, while deletion callbacks blank the targets that go
 * away.
 */
#include "actions/ExclusiveComboboxValue.h"

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/controls/Combobox.h"

#include "CException.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string ExclusiveComboboxValue::sTagNode = "exclusive_combobox";

ExclusiveComboboxValue* ExclusiveComboboxValue::Create (const rapidxml::xml_node<char>* node,
                                                        const std::string& title, const SShared& shared)
{
    const auto attributes = GetParameterAttribute (node, title, shared);
    // The id list takes precedence; the single id is used only when the list is empty, and -1
    // stands for no id.
    std::vector<unsigned> ids (attributes.ids.begin(), attributes.ids.end());
    if (ids.empty() && attributes.id != -1)
        ids.push_back (static_cast<unsigned> (attributes.id));

    // Held by a unique_ptr so that a throw below destroys the action, whose destructor stops
    // listening to the targets already added.
    auto element = std::make_unique<ExclusiveComboboxValue> (title, shared.mParamControllerGenerator, ids);
    for (const auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string name (child->name(), child->name_size());
        if (name == "multiple_params")
            continue;
        if (name != "combobox")
            QUORVEL_THROW ("[ExclusiveComboboxValue] Unknown node " + name);
        const auto* titleAttribute = child->first_attribute ("title");
        check_required_attribute (titleAttribute, __FILE__, __LINE__, "title", std::string());
        const std::string target = AttributeText (titleAttribute);
        auto* found = shared.mRootComponent != nullptr ? shared.mRootComponent->GetChild (target, true, 0) : nullptr;
        auto* combobox = dynamic_cast<Combobox*> (found);
        if (combobox == nullptr)
            QUORVEL_THROW ("The ExclusiveComboboxValue target component " + target + " has not been found.");
        element->AddTarget (combobox);
    }
    return element.release();
}

ExclusiveComboboxValue::ExclusiveComboboxValue (const std::string& title, const IParameterControllerGenerator* generator,
                                                const std::vector<unsigned>& paramIds)
    : IViewControlled (generator, paramIds, nullptr)
    , ISmartComponentListener (title)
{
    // Without parameters there is no first one to take the item count from.
    if (paramIds.empty())
        return;
    const int count = GetParameterController (paramIds.front())->GetNbDiscreteValue();
    for (const unsigned id : paramIds)
    {
        mLastItems[id] = -1;
        if (GetParameterController (id)->GetNbDiscreteValue() != count)
            QUORVEL_THROW ("[ExclusiveComboboxValue] Not all the parameters have the same number of items");
    }
}

ExclusiveComboboxValue::~ExclusiveComboboxValue()
{
    // Null entries are comboboxes already destroyed.
    for (auto* target : mTargets)
        if (target != nullptr)
            target->RemoveListener (this);
}

void ExclusiveComboboxValue::AddTarget (Combobox* combobox)
{
    if (combobox == nullptr)
        return;
    combobox->AddListener (this);
    // Both vectors grow together, so an index found in one is valid in the other.
    mTargets.push_back (combobox);
    mTargetComponents.push_back (combobox);
}

void ExclusiveComboboxValue::UpdateViewFromModel (unsigned paramId)
{
    const float value = GetParameterController (paramId)->GetValue();
    const int count = GetParameterController (0)->GetNbDiscreteValue();
    // Scales the value to an item and clamps the top end: with 4 items, 0.5 gives 2, while 1.0
    // gives 4 and is cut to 3.
    const int item = count < 1 ? 0 : std::min (count - 1, static_cast<int> (value * static_cast<float> (count)));

    const auto last = mLastItems.find (paramId);
    const int previous = last == mLastItems.end() ? -1 : last->second;
    for (auto* target : mTargets)
    {
        if (target == nullptr)
            continue;
        // Enabling comes first, so an unchanged item ends up disabled.
        target->SetItemDisabled (previous, false);
        target->SetItemDisabled (item, true);
    }
    mLastItems[paramId] = item;
}

void ExclusiveComboboxValue::onSmartComponentDeleted (SmartComponent* component)
{
    const auto found = std::find (mTargetComponents.begin(), mTargetComponents.end(), component);
    if (found == mTargetComponents.end())
        return;
    const auto index = static_cast<std::size_t> (found - mTargetComponents.begin());
    // Blanked instead of erased, which keeps the two vectors aligned.
    mTargets[index] = nullptr;
    *found = nullptr;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
