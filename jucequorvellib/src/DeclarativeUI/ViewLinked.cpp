/*
 * Keeps a group of parameters in step: when one changes, the others are set equal to it or pushed
 * just far enough to keep the group in ascending order. Create reads the element's attributes and
 * builds the link, and two slots then switch single members or the whole link on and off. Each
 * change enters through UpdateViewFromModel, which decides whether it may spread, and propagate
 * then writes to the other parameters according to the mode. Turning the link on sends every
 * member through that same path, so the order of the members decides whose value prevails.
 */
#include "DeclarativeUI/ViewLinked.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "PresetManager/IPresetManager.h"

#include "CException.h"
#include "CLog.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string ViewLinked::sTagAttribute_StartAsUnlinked = "start-as-unlinked";
const std::string ViewLinked::sTagAttribute_LinkAffinity = "link-affinity";
const std::string ViewLinked::sSlot_ToggleLinkedViewActive = "ToggleLinkedViewActive";

namespace
{
const std::string kElementName = "view_linked";
} // namespace

// Builds the link from its XML element and hands ownership to the caller through a raw pointer. An
// unknown mode or affinity throws, as does a non-discrete parameter in discrete-increasing mode;
// until the final release the unique_ptr frees the object if that happens.
ViewLinked* ViewLinked::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                IPresetManager& presetManager, const SShared& shared)
{
    const auto attributes = GetParameterAttribute (node, title, shared);
    std::vector<unsigned> ids (attributes.ids.begin(), attributes.ids.end());
    // The single id counts only when the list is empty; -1 stands for no id, and converting it to
    // unsigned would give a huge bogus one.
    if (ids.empty() && attributes.id != -1)
        ids.push_back (static_cast<unsigned> (attributes.id));

    SynchronousMode mode = kNotified;
    if (const auto* modeAttribute = node->first_attribute ("mode"))
    {
        const auto name = AttributeText (modeAttribute);
        if (name == "notified")
            mode = kNotified;
        else if (name == "increasing")
            mode = kIncreasing;
        else if (name == "discrete-increasing")
            mode = kDiscreteIncreasing;
        else
            QUORVEL_THROW ("Unknown mode " + name + " for ViewLinked");
    }

    bool startUnlinked = false;
    // Unlike mode and link-affinity, which are read from the element alone, this attribute may
    // also come from the element's predefined style.
    if (const auto* unlinked = GetFirstAttribute (sTagAttribute_StartAsUnlinked, node, GetElementStyle (node, shared)))
        startUnlinked = ElementAttributes (node, title, shared).NameBooleanNodeAs (kElementName).Bool (unlinked);

    auto linked = std::make_unique<ViewLinked> (title, presetManager, shared.mParamControllerGenerator, ids, mode);
    linked->setActiveState (startUnlinked ? 0 : 1);

    if (const auto* affinity = node->first_attribute (sTagAttribute_LinkAffinity.c_str()))
    {
        if (AttributeText (affinity) != "min")
            QUORVEL_THROW ("Unknown affinity " + AttributeText (affinity) + " for ViewLinked");
        linked->SetAffinity (kAffinityMin);
    }

    if (mode == kDiscreteIncreasing)
        for (const unsigned id : linked->mParamIds)
            if (! linked->GetParameterController (id)->IsDiscrete())
                QUORVEL_THROW ("Trying to use the discrete inscreasing mode with non discrete parameters");

    return linked.release();
}

ViewLinked::ViewLinked (const std::string& name, IPresetManager& presetManager,
                        const IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds,
                        SynchronousMode mode)
    : ISmartComponentListener (name)
    , IViewControlled (generator, paramIds, nullptr)
    , mPresetManager (presetManager)
    , mMode (mode)
    , mParamIds (paramIds)
{
    // This slot takes a position within the link, not a parameter id.
    RegisterSlot (SmartComponent::sSlot_Parameter_NotifyIdx,
                  std::function<void (int, int)> ([this] (int index, int state)
                                                  { ChangeParameterNotifiedState (index, state); }));
    RegisterSlot (sSlot_ToggleLinkedViewActive, std::function<void (int)> ([this] (int value)
                                                                           { setActiveState (value); }));
    // Every member starts as notified, so in notified mode all of them follow each other until the
    // slot above excludes one.
    for (std::size_t i = 0; i < GetParamCount(); ++i)
        ChangeParameterNotifiedState (static_cast<int> (i), 1);
}

ViewLinked::~ViewLinked() = default;

// Any value above zero links, anything else unlinks. Only the step from unlinked to linked aligns
// the parameters; repeating the current state or unlinking leaves their values alone.
void ViewLinked::setActiveState (int value)
{
    const bool wasActive = mIsActive;
    mIsActive = value > 0;
    if (wasActive || ! mIsActive)
        return;

    if (mAffinity == kAffinityMin)
    {
        // Equal values keep the link's own order (the position breaks the tie): a plain sort
        // rather than a stable one, whose temporary buffer some standard libraries deprecate.
        struct Entry
        {
            unsigned id;
            float value;
            std::size_t position;
        };
        // Values are copied before the first update, because the updates below can change the very
        // values being sorted.
        std::vector<Entry> byValue;
        for (const unsigned id : mParamIds)
            byValue.push_back ({id, GetParameterController (id)->GetValue(), byValue.size()});
        std::sort (byValue.begin(), byValue.end(),
                   [] (const Entry& a, const Entry& b)
                   { return a.value < b.value || (a.value == b.value && a.position < b.position); });
        // The lowest value goes first and so wins. In notified mode 0.7, 0.3, 0.5 all become 0.3,
        // and the later passes find nothing left to change.
        for (const auto& entry : byValue)
            UpdateViewFromModel (entry.id);
    }
    else
    {
        // In link order the first notified member wins instead: 0.7, 0.3, 0.5 all become 0.7 in
        // notified mode.
        for (const unsigned id : mParamIds)
            UpdateViewFromModel (id);
    }
}

void ViewLinked::UpdateViewFromModel (unsigned paramId)
{
    // Values that arrive with a preset belong together as they are.
    if (! mIsActive || mIsUpdating || mPresetManager.IsLoadingPreset())
        return;
    // Propagating notifies the controller about other parameters; if that leads back here, the
    // flag stops the link from answering its own writes. The setter restores it on every exit,
    // exceptions included.
    const juce::ScopedValueSetter<bool> updating (mIsUpdating, true);

    const int changed = GetParamIdxFromId (paramId);
    logger().buildLog ("gui", eLogInfo, "Update view for param ", paramId, ", (idx:", changed, ") on component ",
                       GetListenerName());
    // A member that is not notified never drives the others, in any mode.
    if (IsNotified (changed))
        propagate (changed, paramId);
}

// Spreads one parameter's value to the rest of the link, writing only where a value must move. The
// source is read once, so all members are compared with the same value.
void ViewLinked::propagate (int changed, unsigned changedId)
{
    const IParameterController* source = GetParameterController (changedId);
    const float value = source->GetValue();
    const int item = source->GetDiscreteValue();
    const int count = static_cast<int> (GetParamCount());

    for (int i = 0; i < count; ++i)
    {
        const unsigned id = GetParamIdFromIdx (i);
        const IParameterController* other = GetParameterController (id);
        switch (mMode)
        {
            case kNotified:
            {
                if (i == changed || ! IsNotified (i))
                    break;
                // Written as a negated equality so that a NaN counts as different.
                if (! (other->GetValue() == value))
                    NotifyControllerThatOneParameterChange (id, value, true);
                break;
            }
            case kIncreasing:
            {
                const float current = other->GetValue();
                // Later members are raised to the new value and earlier ones lowered to it; those
                // already in order stay. With 0.2, 0.5, 0.4, moving the first to 0.45 lifts only
                // the third. Notified states of the receivers are not consulted here.
                if ((i > changed && value > current) || (i < changed && current > value))
                    NotifyControllerThatOneParameterChange (id, value, true);
                break;
            }
            case kDiscreteIncreasing:
            {
                const int items = other->GetNbDiscreteValue();
                // Without items there is nothing to select, and the division below would be by
                // zero.
                if (items < 1)
                    break;
                // item / count lands on that item once read back as min(n - 1, v × n).
                const float target = juce::jlimit (0.0f, 1.0f, static_cast<float> (item) / static_cast<float> (items));
                const int current = other->GetDiscreteValue();
                // Item indices are compared rather than normalised values, since members may have
                // different item counts.
                if ((i > changed && current < item) || (i < changed && current > item))
                    NotifyControllerThatOneParameterChange (id, target, true);
                break;
            }
        }
    }
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
