/*
 * Places child modules in a row of equal slots, each slot following a discrete parameter that
 * picks a module by index. UpdateViewFromModel() does the main work: it checks the new value,
 * empties any other slot holding the same module, hides the module that was replaced and then
 * places every chosen one. mSlotContents remembers what each slot last held, while the parameters
 * supply the current choice. The children must be collected and the slot fraction set before
 * modules can be placed.
 */
#include "widgets/panels/ModuleManager.h"

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/ParameterIds.h"

#include "CException.h"
#include "CLog.h"
#include "CSingleton.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string ModuleManager::sTagNode = "modulemanager";
const std::string ModuleManager::sSignal_ModuleChanged = "ModuleChanged";

ModuleManager* ModuleManager::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto ids = ParameterIds (parameters);
    // Without the attribute the empty index is 0, and the child at the empty index is never placed
    // or shown by a slot.
    const int empty = ElementAttributes (element, title, shared).Leniently().Int ("empty-index", 0);
    return new ModuleManager (title, shared.mParamControllerGenerator, ids, empty);
}

ModuleManager::ModuleManager (const std::string& name, const IParameterControllerGenerator* generator,
                              const std::vector<unsigned>& paramIds, int emptyIndex)
    : SmartComponent (name)
    , IViewControlled (generator, paramIds, this)
    , mEmptyIndex (emptyIndex)
    , mParamIds (paramIds)
{
    if (paramIds.size() < 2)
        QUORVEL_THROW ("Module Manager - This component must contain at least two modules");
    // Slots start as empty, so the first update after loading sees each occupied slot as changed
    // and also sorts out modules chosen twice.
    mSlotContents.assign (paramIds.size(), emptyIndex);
    // The signal is registered by address, so it has to remain a member of this object, which
    // cannot be copied.
    RegisterSignal (sSignal_ModuleChanged, e_void_int_int, &mSignalModuleChanged);
}

int ModuleManager::discreteValue (unsigned paramId) const
{
    return DeclarativeUI::ItemOf (*GetParameterController (paramId));
}

bool ModuleManager::isSelected (int module) const
{
    return std::any_of (mParamIds.begin(), mParamIds.end(), [this, module] (unsigned id)
                        { return discreteValue (id) == module; });
}

void ModuleManager::UpdateAfterChildrenLoading()
{
    mModules.clear();
    for (std::size_t i = 0; i < GetChildCount(); ++i)
        if (auto* child = GetChildByIdx (static_cast<unsigned> (i)))
        {
            mModules.push_back (child);
            child->setAlwaysOnTop (true);
        }
    // This has to be set before the updates below, which multiply by it to find each slot's left
    // edge.
    mSlotFraction = 1.0f / static_cast<float> (mParamIds.size());
    for (const unsigned id : mParamIds)
        UpdateViewFromModel (id);
    // The updates hide only modules that a slot has held before, so those no slot picks are hidden
    // here.
    for (int module = 0; module < static_cast<int> (mModules.size()); ++module)
        if (! isSelected (module))
        {
            mModules[static_cast<std::size_t> (module)]->setVisible (false);
            mSignalModuleChanged (module, 0);
        }
}

void ModuleManager::InitAfterAllGUILoaded (SmartComponent*)
{
    // Sends the state of every module again without touching visibility, so a receiver connected
    // after the first round still learns it.
    for (int module = 0; module < static_cast<int> (mModules.size()); ++module)
        mSignalModuleChanged (module, isSelected (module) ? 1 : 0);
}

void ModuleManager::UpdateViewFromModel (unsigned paramId)
{
    const auto found = std::find (mParamIds.begin(), mParamIds.end(), paramId);
    const int moduleCount = static_cast<int> (mModules.size());
    const int v = found == mParamIds.end() ? -1 : discreteValue (paramId);
    // Before the children are collected the module count is 0, so only the empty index passes. A
    // refused value leaves the slot's remembered content and the view as they were.
    if (found == mParamIds.end() || ! ((v >= 0 && v < moduleCount) || v == mEmptyIndex))
    {
        CSingleton<CLog>::getInstance()->buildLog ("parameters", 4, __FILE__, ":", __LINE__, " [ UpdateViewFromModel ] ",
                                                   "Module Manager - Incorrect index value");
        return;
    }
    const auto slot = static_cast<std::size_t> (found - mParamIds.begin());
    const int previous = mSlotContents[slot];
    // Stored before anything is notified, so that a nested call for this slot with the same value
    // finds no change and does not start the exchange again.
    mSlotContents[slot] = v;

    // Take slots holding 1, 2 and 0, four modules and empty index 0. Setting the last slot to 1
    // finds module 1 in the first slot and writes 0 / 3 = 0 to that parameter, which leaves the
    // module in the last slot only. The value is normalised, hence the division by the module
    // count less one.
    if (v != previous && v != mEmptyIndex)
    {
        // With a single module there is no spacing of values to write: empty is 0.
        const float empty = moduleCount > 1 ? static_cast<float> (mEmptyIndex) / static_cast<float> (moduleCount - 1) : 0.0f;
        for (std::size_t other = 0; other < mParamIds.size(); ++other)
            if (other != slot && discreteValue (mParamIds[other]) == v)
                NotifyControllerThatOneParameterChange (mParamIds[other], juce::jlimit (0.0f, 1.0f, empty), false);
    }
    // Hiding comes before the placing loop, so a module that another slot holds is shown again
    // below.
    if (v != previous && previous != mEmptyIndex && previous >= 0 && previous < moduleCount)
    {
        mModules[static_cast<std::size_t> (previous)]->setVisible (false);
        mSignalModuleChanged (previous, 0);
    }

    const float width = static_cast<float> (getWidth());
    // All slots are placed again, not just the changed one. Each shown module therefore signals 1
    // on every accepted update, and receivers must cope with repeats.
    for (std::size_t i = 0; i < mParamIds.size(); ++i)
    {
        const int u = discreteValue (mParamIds[i]);
        if (u == mEmptyIndex || u < 0 || u >= moduleCount)
            continue;
        auto* module = mModules[static_cast<std::size_t> (u)];
        // With a width of 300 and three slots, slot 2 starts at 200. The module keeps its own
        // height position and size.
        module->setTopLeftPosition (static_cast<int> (static_cast<float> (i) * width * mSlotFraction), module->getY());
        UpdateChildRelBounds (module, module->getX(), module->getY(), module->getWidth(), module->getHeight());
        module->setVisible (true);
        mSignalModuleChanged (u, 1);
    }
    repaint();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
