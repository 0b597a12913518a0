#include "widgets/panels/Stomps.h"

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/ParameterIds.h"

#include "xml/xml_tools.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string Stomps::sTagNode = "stomps";

Stomps* Stomps::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto ids = ParameterIds (parameters);
    const int effects = ElementAttributes (element, title, shared).Leniently().Int ("nb-effects");
    return new Stomps (title, shared.mParamControllerGenerator, ids, effects);
}

Stomps::Stomps (const std::string& name, const IParameterControllerGenerator* generator,
                const std::vector<unsigned>& paramIds, int nbEffects)
    : SmartComponent (name)
    , IViewControlled (generator, paramIds, this)
    , mNbEffects (std::max (0, nbEffects))
    , mParamIds (paramIds)
    // Slot numbers are single digits: groups past the ninth could never fill,
    // and a huge count in the XML must not become a huge allocation.
    , mGroups (static_cast<std::size_t> (std::min (mNbEffects, 9)))
{
}

int Stomps::discreteValue (unsigned paramId) const
{
    return DeclarativeUI::ItemOf (*GetParameterController (paramId));
}

void Stomps::UpdateAfterChildrenLoading()
{
    for (std::size_t i = 0; i < GetChildCount(); ++i)
    {
        auto* child = GetChildByIdx (static_cast<unsigned> (i));
        if (child == nullptr)
            continue;
        const std::string name = child->getName().toStdString();
        // The slot is the name's last character; a name that does not end in
        // a digit names no slot and the picture is left as the XML made it.
        if (name.rfind ("Effect", 0) != 0 || ! std::isdigit (static_cast<unsigned char> (name.back())))
            continue;
        const int slot = name.back() - '0';
        if (slot < 1 || slot > mNbEffects)
            continue;
        mGroups[static_cast<std::size_t> (slot - 1)].push_back (child);
        child->setVisible (false);
        child->setAlwaysOnTop (true);
    }
    for (const unsigned id : mParamIds)
        mLastValues[id] = GetParameterController (id)->GetValue();
    mReady = true;
}

void Stomps::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    if (! mGroups.empty())
        UpdateViewFromModel (0);
}

void Stomps::UpdateViewFromModel (unsigned paramId)
{
    if (! mReady)
        return;
    if (std::find (mParamIds.begin(), mParamIds.end(), paramId) != mParamIds.end())
    {
        const float chosen = GetParameterController (paramId)->GetValue();
        const float previous = mLastValues[paramId];
        for (auto& [other, value] : mLastValues)
            if (other != paramId && value == chosen)
            {
                value = previous;
                NotifyControllerThatOneParameterChange (other, previous, false);
            }
        mLastValues[paramId] = chosen;
    }

    for (auto& group : mGroups)
        for (auto* child : group)
            child->setVisible (false);
    for (std::size_t k = 0; k < mParamIds.size() && k < mGroups.size(); ++k)
    {
        const int value = discreteValue (mParamIds[k]);
        const auto& group = mGroups[k];
        if (value >= 0 && value < static_cast<int> (group.size()))
            group[static_cast<std::size_t> (value)]->setVisible (true);
    }
    repaint();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
