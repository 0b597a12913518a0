// The "actions" lists: the action registry, action arrays and the connections
// between signals and slots.

#include "UIBuilder/UIBuilder.h"

#include "DeclarativeUI/IDiscreteConverter.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SignalConnector.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/controls/Button.h"
#include "widgets/containers/ResizableTabbedGroup.h"
#include "widgets/containers/ResizableTabbedGroupControlled.h"
#include "widgets/containers/SlidingTabbedGroupControlled.h"

#include "CException.h"
#include "CLog.h"
#include "xml/xml_tools.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
using Node = rapidxml::xml_node<char>;

// The attribute is checked before its text is read, so a missing one is reported under its own
// name. The text then goes through SubstituteText with the shared state, which lets a connector
// inside an array name a different component for each item.
std::string requiredText (const Node* node, const char* name, const SShared& shared)
{
    const auto* attribute = node->first_attribute (name);
    check_required_attribute (attribute, __FILE__, __LINE__, name, std::string());
    return SubstituteText (AttributeText (attribute), shared);
}
} // namespace

// The result has to be read together with known. A null pointer with known true means the node was
// handled and leaves no listener to own, as for a connector; a null pointer with known false means
// no branch and no registered factory took the name. A non-null pointer belongs to the caller.
ISmartComponentListener* UIBuilder::createAction (const std::string& name, const void* node,
                                                  const std::string& title, bool& known)
{
    known = true;
    if (name == "connect")
    {
        // The null source makes CreateConnector look up the node's own "src" attribute.
        CreateConnector (node, nullptr);
        return nullptr;
    }
    if (name == "multi_connect")
    {
        CreateMutliConnector (node);
        return nullptr;
    }
    // The converters are taken out before the general lookup although their factories sit in the
    // same registry, because their "src" and "dest" have to be connected after the factory has
    // made the object.
    if (name == "discrete_signal_converter" || name == "discrete_param_converter")
        return CreateDiscreteConverter (node, title, name == "discrete_param_converter");
    if (const auto* factory = mActionRegistry.Find (name))
    {
        const SElementCreation creation{AsXmlNode (node), title, mShared, *this, mPresetManager, mMidiAssignmentManager};
        return (*factory) (creation);
    }
    known = false;
    return nullptr;
}

// Nodes are handled in document order and each result is stored before the next node is read, so a
// connector can refer to a listener created above it. An unknown name is logged and turns the
// result false, but the remaining nodes are still built; a missing title or a reused one is raised
// as an error instead.
bool UIBuilder::BuildActionsNode (const void* listNode)
{
    bool result = true;
    for (auto* child = AsXmlNode (listNode)->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string name = NodeName (child);
        recordUsed (name);
        if (name == "array")
        {
            BuildArrayActionsNode (child);
            continue;
        }
        // Connectors need a title too, although they create no listener, because the title is the
        // key under which the result is stored below.
        const auto* titleAttribute = child->first_attribute ("title");
        check_required_attribute (titleAttribute, __FILE__, __LINE__, "title", std::string());
        const std::string title = SubstituteText (AttributeText (titleAttribute), mShared);
        logger().buildLog ("gui", 2, "[XML] Add actions ", name, " (", title, ")");

        countElement();
        bool known = true;
        // The pointer owns the action until it is stored in mListeners, so the duplicate checks
        // below can throw without leaking it.
        std::unique_ptr<ISmartComponentListener> action (createAction (name, child, title, known));
        if (! known)
        {
            logger().buildLog ("gui", 4, "UIBuilder", ":", __LINE__, " [ ", "BuildActionsNode", " ] ",
                               "[XML] Actions - Node not existing ", name);
            result = false;
        }
        // A refused action is deleted here, before the error is raised.
        if (mComponents.count (title) != 0)
            QUORVEL_THROW ("Name already used for component " + title + ".");
        // The test counts keys rather than looking for a non-null pointer, because connectors
        // store a null entry. A "connect" titled "a" therefore takes the name "a", and a later
        // action with that title is refused.
        if (mShared.mListeners.count (title) != 0)
            QUORVEL_THROW ("ComponentListener " + title + " already found.");
        mShared.mListeners[title] = action.release();
    }
    return result;
}

// The "actions" node is built once for each alias map. The aliases go into the string constants
// before the item's actions are read, because titles, sources and destinations are substituted
// from there; with the order reversed, an item would be built with the values of the one before
// it.
bool UIBuilder::BuildArrayActionsNode (const void* arrayNode)
{
    for (const auto& [aliases, item] : ReplaceNodeGetListOfAliasMap (AsXmlNode (arrayNode), mShared))
    {
        UpdateAliasMap (aliases, mShared.mStringConstants);
        const auto* actions = item->first_node ("actions");
        check_required_node (actions, __FILE__, __LINE__, "actions", std::string());
        BuildActionsNode (actions);
    }
    return true;
}

// The concrete class depends on two things: the node name gives the resizable, sliding or plain
// kind, and a "param" attribute on the "default" child selects the variant bound to a parameter.
// The controllers refer to components by name, so those have to exist before the group is created.
// The group is held by a smart pointer until the end, so an error on the way deletes it; after
// that the caller owns it.
TabbedGroup* UIBuilder::CreateTabbedGroup (const void* xmlNode, const std::string& title)
{
    const auto* node = AsXmlNode (xmlNode);
    const std::string kind = NodeName (node);
    ElementAttributes read (node, title, mShared);
    read.NameBooleanNodeAs (title);
    const bool selectOnEntry = read.Bool (TabbedGroup::sTagAttribute_SelectOnMouseEntry, false);
    const bool activateOnShow = read.Bool (TabbedGroup::sTagAttribute_SetActiveOnShow, true);

    // This child serves twice: its "param" picks the class here, and its "component" or "idx"
    // picks the first tab once the connections exist.
    const auto* def = node->first_node ("default");
    const bool resizable = kind == "resizable_tabbed_group";
    std::unique_ptr<TabbedGroup> group;
    // Keeps the resizable type in reach after the object has moved into group, which only knows it
    // as a TabbedGroup. It owns nothing and stays null for the other kinds.
    ResizableTabbedGroupBase* resizing = nullptr;
    const bool controlled = def != nullptr && def->first_attribute ("param") != nullptr;
    if (controlled)
    {
        const int id = GetParameterAttribute (def, title, mShared).id;
        if (resizable)
        {
            auto made = std::make_unique<ResizableTabbedGroupControlled> (title, selectOnEntry, this, id);
            resizing = made.get();
            group = std::move (made);
        }
        else if (kind == "sliding_tabbed_group")
            group = std::make_unique<SlidingTabbedGroupControlled> (title, selectOnEntry, this, id);
        else
            group = std::make_unique<TabbedGroupControlled> (title, selectOnEntry, this, id);
    }
    else if (resizable)
    {
        auto made = std::make_unique<ResizableTabbedGroup> (title, selectOnEntry);
        resizing = made.get();
        group = std::move (made);
    }
    else
        group = std::make_unique<TabbedGroup> (title, selectOnEntry);
    if (resizing != nullptr)
        readResizeAttributes (node, *resizing);
    group->SetActiveOnShow (activateOnShow);

    // Controllers are read from the copies made for each alias map, not from the original node, so
    // one "controller" element can give several connections with different names.
    for (const auto& [aliases, copy] : ReplaceNodeGetListOfAliasMap (node, mShared))
    {
        UpdateAliasMap (aliases, mShared.mStringConstants);
        for (auto* controller = copy->first_node ("controller"); controller != nullptr;
             controller = controller->next_sibling ("controller"))
        {
            auto* control =
                GetComponentFromAttribute (controller->first_attribute ("control"), "control", title, ! controlled);
            auto* button = dynamic_cast<Button*> (control);
            // Only a component that exists but is no Button is refused. A null control passes this
            // test and reaches AddConnection as a null button.
            if (control != nullptr && button == nullptr)
                QUORVEL_THROW ("Controller (" + control->getName().toStdString() + ") on group " + title
                               + " should be a toggle button");
            auto* on = GetComponentFromAttribute (controller->first_attribute ("component"), "component", title, false);
            auto* off =
                GetComponentFromAttribute (controller->first_attribute ("component_off"), "component_off", title, false);
            group->AddConnection (button, on, off);
        }
    }

    // The first tab is chosen after the loop, since the group has no connections before it. A
    // "component" takes precedence and is shown whatever activateOnShow says; "idx" is read only
    // when activateOnShow is true, and counts as -1 when it is absent.
    if (def != nullptr)
    {
        if (const auto* component = def->first_attribute ("component"))
            group->Show (GetComponentFromAttribute (component, "component", title, true));
        else if (activateOnShow)
        {
            group->SetActive (ElementAttributes (def, title, mShared).Leniently().Int ("idx", -1));
        }
    }
    // The check runs last so that it sees all connections. It depends on one bit of mOptions: a
    // value of 3 turns it on, a value of 4 does not.
    if ((mOptions & 2u) != 0)
        group->CheckParameter();
    return group.release();
}

// Each attribute is optional: without them the base component is null, the base width and height
// are 0 and the flags are kFollowHeight. The numbers are read as expressions, and the base
// component is looked up by its substituted name.
void UIBuilder::readResizeAttributes (const void* xmlNode, ResizableTabbedGroupBase& group)
{
    const auto* node = AsXmlNode (xmlNode);
    const ElementAttributes read (node, mShared);
    const auto number = [&] (const std::string& name, int fallback)
    { return read.IntExpression (name, fallback); };
    SmartComponent* base = nullptr;
    if (const auto* name = node->first_attribute (ResizableTabbedGroupBase::sTagAttribute_BaseComponent.c_str()))
        base = GetComponent (SubstituteText (AttributeText (name), mShared));
    group.SetResizeAttributes (base, number (ResizableTabbedGroupBase::sTagAttribute_BaseW, 0),
                               number (ResizableTabbedGroupBase::sTagAttribute_BaseH, 0),
                               number (ResizableTabbedGroupBase::sTagAttribute_ResizeFlags,
                                       ResizableTabbedGroupBase::kFollowHeight));
}

//==============================================================================
Signals* UIBuilder::findSource (const std::string& name) const
{
    // A component is tried first, and the listeners only when there is none. The cast gives null
    // both for an unknown listener and for one that emits no signals, so callers report the two
    // cases with one message.
    if (auto* component = GetComponent (name))
        return component;
    return dynamic_cast<Signals*> (GetComponentListener (name));
}

// Mirrors findSource for the receiving end: a listener that has no Slots base counts as not found.
Slots* UIBuilder::findDestination (const std::string& name) const
{
    if (auto* component = GetComponent (name))
        return component;
    return dynamic_cast<Slots*> (GetComponentListener (name));
}

// A caller that already holds the source passes it in, and "src" is then not read. Failures to
// find or connect a single destination are thrown, so the return value carries no information
// beyond true.
bool UIBuilder::CreateConnector (const void* xmlNode, Signals* source)
{
    const auto* node = AsXmlNode (xmlNode);
    std::string srcName;
    if (source == nullptr)
    {
        srcName = requiredText (node, "src", mShared);
        source = findSource (srcName);
        if (source == nullptr)
            QUORVEL_THROW ("Connector src (" + srcName + ") not found on component or listener");
    }
    const std::string signal = requiredText (node, "signal", mShared);
    const std::string slot = requiredText (node, "slot", mShared);
    const std::string dest = requiredText (node, "dest", mShared);
    // A positive "subname" turns "dest" from an exact name into a piece of text to search for in
    // the names.
    const bool multi = ElementAttributes (node, mShared).Leniently().Int ("subname", 0) > 0;
    const auto cannotConnect = [&] (const std::string& destination)
    {
        return "Cannot connect signal " + signal + " from component  (" + srcName + ") to slot " + slot
            + " for component (" + destination + ")";
    };

    // One connector can reach many destinations here. With "subname" 1 and "dest" "osc", both
    // "osc1" and "main_osc" match, while "*" matches any name. A search without a match connects
    // nothing and still returns true, unlike the single destination below.
    if (multi || dest == "*")
    {
        const bool all = dest == "*";
        // A matching component that cannot take the connection raises an error, so a partial name
        // must not also match components without the slot. Connections made earlier in the loop
        // are not undone by that error.
        for (const auto& [name, component] : mComponents)
            if (component != nullptr && (all || name.find (dest) != std::string::npos))
                if (! SignalConnector (source, component).Connect (signal, slot))
                    QUORVEL_THROW (cannotConnect (name));
        for (const auto& [title, listener] : mShared.mListeners)
        {
            // Listeners are treated more leniently than components: one without the slot is passed
            // over. The cast also filters out the null entries that connectors leave in the map,
            // since casting a null pointer gives null.
            auto* slots = dynamic_cast<Slots*> (listener);
            if (slots == nullptr || ! slots->IsExisting (slot))
                continue;
            if (all || title.find (dest) != std::string::npos)
                SignalConnector (source, slots).Connect (signal, slot);
        }
        return true;
    }

    auto* destination = findDestination (dest);
    if (destination == nullptr)
        QUORVEL_THROW ("Component dest (" + dest + ") not found on component or listener");
    if (! SignalConnector (source, destination).Connect (signal, slot))
        QUORVEL_THROW (cannotConnect (dest));
    return true;
}

// Connects each source to each destination with one signal and one slot, so two sources and three
// destinations give six connections. The names are collected first, which means a malformed child
// or an empty list is reported before anything is connected. A name that is not found later on
// stops the work with the earlier pairs already connected.
bool UIBuilder::CreateMutliConnector (const void* xmlNode)
{
    const auto* node = AsXmlNode (xmlNode);
    const std::string signal = requiredText (node, "signal", mShared);
    const std::string slot = requiredText (node, "slot", mShared);
    std::vector<std::string> sources, destinations;
    for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string name = NodeName (child);
        const auto* nameAttribute = child->first_attribute ("name");
        // The order of "src" and "dest" children is free, but no other child is accepted.
        if ((name != "src" && name != "dest") || nameAttribute == nullptr)
            QUORVEL_THROW ("[multi_connect] Unknown node " + name + ", or missing name attribute");
        (name == "src" ? sources : destinations).push_back (SubstituteText (AttributeText (nameAttribute), mShared));
    }
    if (sources.empty() || destinations.empty())
        QUORVEL_THROW ("[multi_connect] Missing sources or destinations");
    for (const auto& sourceName : sources)
        for (const auto& destinationName : destinations)
        {
            auto* source = findSource (sourceName);
            if (source == nullptr)
                QUORVEL_THROW ("[multi_connect] Connector src (" + sourceName + ") not found on component or listener");
            auto* destination = findDestination (destinationName);
            if (destination == nullptr)
                QUORVEL_THROW ("[multi_connect] Component dest (" + destinationName
                               + ") not found on component or listener");
            if (! SignalConnector (source, destination).Connect (signal, slot))
                QUORVEL_THROW ("[multi_connect] Cannot connect signal " + signal + " from component  (" + sourceName
                               + ") to slot " + slot + " for component (" + destinationName + ")");
        }
    return true;
}

// The flag only selects the factory. The source pair "src" and "signal" and the destination pair
// "dest" and "slot" are each optional, but half a pair is an error. Both ends are looked up by
// name, so they have to exist before the converter. Until the final release the smart pointer
// deletes the converter on any error.
ISmartComponentListener* UIBuilder::CreateDiscreteConverter (const void* xmlNode, const std::string& title,
                                                             bool isParam)
{
    const auto* node = AsXmlNode (xmlNode);
    const auto* factory =
        mActionRegistry.Find (isParam ? "discrete_param_converter" : "discrete_signal_converter");
    if (factory == nullptr)
        QUORVEL_THROW ("No discrete converter known for " + title);
    const SElementCreation creation{node, title, mShared, *this, mPresetManager, mMidiAssignmentManager};
    std::unique_ptr<ISmartComponentListener> listener ((*factory) (creation));
    // A factory may decline by returning null; the title is then still stored by BuildActionsNode,
    // with a null listener.
    if (listener == nullptr)
        return nullptr;
    // This is a second view of the same object, used for connecting; listener remains the owner.
    auto* converter = dynamic_cast<IDiscreteConverter*> (listener.get());
    if (converter == nullptr)
        QUORVEL_THROW ("Action " + title + " is not a discrete converter");

    const auto* src = node->first_attribute ("src");
    const auto* signal = node->first_attribute ("signal");
    // Entering when either attribute is present is what lets the inner test catch the one that is
    // missing.
    if (src != nullptr || signal != nullptr)
    {
        if (src == nullptr || signal == nullptr)
            QUORVEL_THROW ("[discrete converter] can't have attribute src without attribute signal.");
        const std::string srcName = SubstituteText (AttributeText (src), mShared);
        const std::string signalName = SubstituteText (AttributeText (signal), mShared);
        auto* source = findSource (srcName);
        if (source == nullptr)
            QUORVEL_THROW ("Connector src (" + srcName + ") not found on component or listener");
        // The converter makes the connection itself, where plain connectors go through
        // SignalConnector.
        if (! converter->ConnectSrc (*source, signalName))
            QUORVEL_THROW ("Cannot connect signal " + signalName + " from component  (" + srcName
                           + ") to discrete converter (" + title + ")");
    }
    const auto* dest = node->first_attribute ("dest");
    const auto* slot = node->first_attribute ("slot");
    if (dest != nullptr || slot != nullptr)
    {
        if (dest == nullptr || slot == nullptr)
            QUORVEL_THROW ("[discrete converter] can't have attribute dest without attribute slot.");
        const std::string destName = SubstituteText (AttributeText (dest), mShared);
        const std::string slotName = SubstituteText (AttributeText (slot), mShared);
        auto* destination = findDestination (destName);
        if (destination == nullptr)
            QUORVEL_THROW ("Connector dest (" + destName + ") not found on component or listener");
        if (! converter->ConnectDest (*destination, slotName))
            QUORVEL_THROW ("Cannot connect discrete converter (" + title + ") to slot " + slotName
                           + " for component (" + destName + ")");
    }
    return listener.release();
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
