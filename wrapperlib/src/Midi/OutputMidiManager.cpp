/*
 * Reads descriptions of MIDI controllers from XML, opens an output port for the one chosen as
 * current, and turns parameter changes into messages on that port. Loading empties the manager,
 * fills the list of controllers with their actions, then selects the default one, which may open a
 * port and run its init actions. From then on a parameter notification looks up the current
 * controller by name, filters its actions by the origin of the change and hands each match to
 * ExecuteAction, which calls the function that sActions holds for the action's type and version.
 * The listener calls work from the loaded list, so unregister before loading a new description and
 * register again afterwards.
 */
#include "Midi/OutputMidiManager.h"

#include "CException.h"
#include "CLog.h"
#include "Midi/FeedbackActions.h"
#include "Midi/JuceMidiOutputProvider.h"
#include "Midi/SteadyFeedbackClock.h"
#include "Params/ParamInterface.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace Quorvel::WrapperLib
{
namespace
{
using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

constexpr const char* kCategory = "midi";
// Used only in the text of the error message; the accepted versions are the literals 1 and 2 in
// GetProtocolVersion and ExecuteAction, which match the columns read from sActions.
constexpr unsigned long kMaxProtocolVersion = 2;
// Title and number are cut separately, so a display text has at most 16 + 5 = 21 bytes.
constexpr int kDisplayTitleLength = 16;
constexpr int kDisplayValueLength = 5;

// A missing attribute reads as an empty string. The length is passed explicitly because rapidxml
// does not guarantee a terminating zero after a value in all its parse modes.
std::string valueOf (const XmlAttribute* attribute)
{
    return attribute != nullptr ? std::string (attribute->value(), attribute->value_size()) : std::string();
}

// An absent attribute and an empty one look the same here, so this serves error messages; values
// that decide something go through requireAttribute or a null check.
std::string attributeValue (const XmlNode* node, const char* name)
{
    return valueOf (node->first_attribute (name));
}

const XmlAttribute* requireAttribute (const XmlNode* node, const char* name)
{
    const auto* attribute = node->first_attribute (name);
    check_required_attribute (attribute, __FILE__, __LINE__, name, "");
    return attribute;
}

/** Every occurrence of a repeatable attribute, in document order. */
std::vector<std::string> allValuesOf (const XmlNode* node, const char* name)
{
    // The order matters to the loader, which pairs output and input names by their position in
    // these lists.
    std::vector<std::string> values;
    for (const auto* attribute = node->first_attribute (name); attribute != nullptr;
         attribute = attribute->next_attribute (name))
        values.push_back (valueOf (attribute));
    return values;
}

// These types send text, so ParseMidiController refuses them at init and ParseAction refuses an
// onvalue or items on them.
bool isTextAction (OutputMidiManager::MidiActionType type)
{
    return type == OutputMidiManager::kActionLcd || type == OutputMidiManager::kActionDisplayValue;
}

// These types address controls on the device, so ParseAction demands either one itemid or a list
// of items for them.
bool takesItems (OutputMidiManager::MidiActionType type)
{
    return type == OutputMidiManager::kActionSetValue || type == OutputMidiManager::kActionSetLed
        || type == OutputMidiManager::kActionSetLedColor;
}

/** An item id as a data byte: an unsigned decimal of which the low 32 bits are
    kept, refused above 0x7F since no SysEx data byte can carry it. */
std::uint32_t readItemId (const std::string& text, const std::string& controllerName)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // Reading stops at the first character that is not a digit, so "12abc" gives 12, while "abc"
    // leaves end at start and is refused.
    const unsigned long long number = std::strtoull (start, &end, 10);
    if (end == start)
        QUORVEL_THROW (controllerName + ": Bad itemid: " + text);

    // The range check works on the shortened number: 200 is refused, and so is a text too large
    // for 64 bits, since strtoull then returns its maximum, whose low 32 bits are 4294967295.
    const auto itemId = static_cast<std::uint32_t> (number);
    if (itemId > OutputMidiManager::kMaxItemId)
        QUORVEL_THROW (controllerName + ": itemid must be between 0 and 127: " + text);
    return itemId;
}

/** The bytes of the file at path; a file that does not open reads as an empty
    text, which the readers answer as they answer a missing file. */
std::string readFileText (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>());
}

template <class... Values>
void logMidi (ELogLevel level, const Values&... values)
{
    logger().buildLog (kCategory, level, values...);
}

/** The default controller's name of a configuration's root node: false when
    the node is missing (logged as an error) or lists no controller (logged as
    information, with what that means to the caller), with operation naming the
    caller in the line. Throws when the default controller is not named. */
bool readDefaultControllerName (const XmlNode* rootNode, const std::string& sourceName, const char* noController,
                                const char* operation, std::string& defaultName)
{
    if (rootNode == nullptr)
    {
        logMidi (eLogError, QUORVEL_HERE_AS (operation), " Error on opening XML file : ", sourceName);
        return false;
    }

    if (rootNode->first_node ("controller") == nullptr)
    {
        logMidi (eLogInfo, QUORVEL_HERE_AS (operation), sourceName, noController);
        return false;
    }

    // Looked for only once a controller was found, so a description without controllers needs no
    // default and is answered with false instead of an exception.
    const auto* defaultNode = rootNode->first_node ("defaultcontroller");
    check_required_node (defaultNode, __FILE__, __LINE__, "defaultcontroller", "");
    defaultName = valueOf (requireAttribute (defaultNode, "name"));
    return true;
}
} // namespace

//==============================================================================
OutputMidiManager::OutputMidiManager (IParamManager* paramManager)
    : OutputMidiManager (paramManager, nullptr, nullptr)
{
}

// A null provider or clock is replaced here, so the other methods use both pointers without
// checking. The parameter manager may stay null, and the methods that need it check for that
// themselves.
OutputMidiManager::OutputMidiManager (IParamManager* paramManager, std::unique_ptr<IMidiOutputProvider> outputProvider,
                                      std::unique_ptr<IFeedbackClock> clock)
    : mOutputProvider (std::move (outputProvider))
    , mClock (std::move (clock))
    , mParamManager (paramManager)
{
    mNoController.mOpenOutput = false;

    if (mOutputProvider == nullptr)
        mOutputProvider = std::make_unique<JuceMidiOutputProvider>();
    if (mClock == nullptr)
        mClock = std::make_unique<SteadyFeedbackClock>();
}

OutputMidiManager::~OutputMidiManager()
{
    // The port goes before the provider that opened it. The order of the member declarations gives
    // the same result, so keep mMidiOutput declared after mOutputProvider.
    mMidiOutput.reset();
}

// Drops what was loaded but keeps the provider, the clock and the parameter manager, so the
// manager can be loaded again at once. References to controllers obtained earlier dangle after
// this.
void OutputMidiManager::clear()
{
    mControllers.clear();
    mMidiOutput.reset();
    mCurrentControllerName.clear();
}

//==============================================================================
bool OutputMidiManager::LoadMIDIControllers (const std::string& path, const ParamIdFromName& paramIdFromName)
{
    return LoadMIDIControllersFromText (readFileText (path), path, paramIdFromName);
}

bool OutputMidiManager::LoadMIDIControllersFromText (const std::string& fileText, const std::string& sourceName,
                                                     const ParamIdFromName& paramIdFromName)
{
    // The rapidxml nodes point into the document's memory and the parsed text, so both are
    // declared outside the try block and outlive the load that walks rootNode.
    std::unique_ptr<rapidxml::xml_document<char>> document;
    std::string buffer;
    const XmlNode* rootNode = nullptr;

    try
    {
        if (ReadXmlText (fileText, document, buffer, false) && document != nullptr)
            rootNode = document->first_node ("rootnode");
    }
    catch (const rapidxml::parse_error& error)
    {
        logMidi (eLogError, "Error when parsing xml file: ", error.what());
        // Called with a null node for its side effect: it empties the manager, so no controllers
        // of the previous description stay behind when the exception reaches the caller.
        LoadMIDIControllers (nullptr, sourceName, paramIdFromName);
        throw;
    }

    return LoadMIDIControllers (rootNode, sourceName, paramIdFromName);
}

// The text is taken by value because parsing in place writes into it; the nodes point into this
// copy, which lives until the load returns. An empty text skips the parser and is treated as a
// missing root node.
bool OutputMidiManager::LoadMIDIControllersFromString (std::string xmlText, const ParamIdFromName& paramIdFromName)
{
    static const std::string sourceName = "<xml string>";
    if (xmlText.empty())
        return LoadMIDIControllers (nullptr, sourceName, paramIdFromName);

    rapidxml::xml_document<char> document;
    try
    {
        ParseXmlInPlace (document, xmlText, false);
    }
    catch (const rapidxml::parse_error& error)
    {
        logMidi (eLogError, "Error when parsing xml string: ", error.what());
        LoadMIDIControllers (nullptr, sourceName, paramIdFromName);
        throw;
    }

    return LoadMIDIControllers (document.first_node ("rootnode"), sourceName, paramIdFromName);
}

// The other loading methods end here. The manager is emptied before the node is examined, so an
// answer of false also means that the former controllers are gone and the port is closed.
bool OutputMidiManager::LoadMIDIControllers (const XmlNode* rootNode, const std::string& sourceName,
                                             const ParamIdFromName& paramIdFromName)
{
    clear();

    std::string defaultName;
    if (! readDefaultControllerName (rootNode, sourceName, ": no output midi config.", __func__, defaultName))
        return false;

    for (auto it = xml_tools::BeginNodes (*rootNode, "controller"); it != xml_tools::EndNodes(); ++it)
    {
        const XmlNode* node = it.get();
        MidiController controller;
        controller.mName = valueOf (requireAttribute (node, "name"));
        // The result is not needed; the call makes sure that at least one output name exists
        // before the lists are built.
        requireAttribute (node, "midiname");

        controller.mOutputNames = allValuesOf (node, "midiname");
        // Without input names the output names serve for both directions, which makes the two
        // lists equal in length by construction.
        controller.mInputNames = allValuesOf (node, "inputname");
        if (controller.mInputNames.empty())
            controller.mInputNames = controller.mOutputNames;

        // One index, mPortIndex, addresses both lists, so two outputs with a single input name
        // would leave the second port without a partner.
        if (controller.mInputNames.size() != controller.mOutputNames.size())
            QUORVEL_THROW (sourceName + ": " + controller.mName
                           + " : there must be as much midi input names as output names.(or don't give any input "
                             "name to use the same as output).");

        if (const auto* openOutput = node->first_attribute ("openoutput"))
            controller.mOpenOutput = ReadBool (valueOf (openOutput), "openoutput", "openoutput");

        // The controller is moved into the list first and its actions are parsed in place. The
        // reference from back() holds because nothing is appended until the parsing returns.
        mControllers.push_back (std::move (controller));
        ParseMidiController (node, mControllers.back(), paramIdFromName);
    }

    // A default name that no controller element describes still becomes a selectable entry. It has
    // no port names and no actions, so choosing it only sets the current name.
    if (! HasMidiController (defaultName))
    {
        MidiController placeholder;
        placeholder.mName = defaultName;
        placeholder.mOpenOutput = false;
        mControllers.push_back (std::move (placeholder));
    }

    // Selected last, when the list has its final size: the reference passed on would not survive a
    // later push_back that reallocates.
    SetCurrentController (GetMidiController_internal (defaultName), -1);
    return true;
}

std::vector<std::string> OutputMidiManager::ParseControllerNames (const std::string& path)
{
    return ParseControllerNamesFromText (readFileText (path), path);
}

// Works without a manager and changes none. It requires only a name on each controller and does
// not look at ports or actions, so a description can list its names here and still be refused by
// the loader. A parse error passes straight to the caller.
std::vector<std::string> OutputMidiManager::ParseControllerNamesFromText (const std::string& fileText,
                                                                          const std::string& sourceName)
{
    std::vector<std::string> names;
    std::unique_ptr<rapidxml::xml_document<char>> document;
    std::string buffer;

    const XmlNode* rootNode = nullptr;
    if (ReadXmlText (fileText, document, buffer, false) && document != nullptr)
        rootNode = document->first_node ("rootnode");

    std::string defaultName;
    if (! readDefaultControllerName (rootNode, sourceName, ": no MIDI controller.", __func__, defaultName))
        return names;

    for (auto it = xml_tools::BeginNodes (*rootNode, "controller"); it != xml_tools::EndNodes(); ++it)
        names.push_back (valueOf (requireAttribute (it.get(), "name")));

    // Mirrors the placeholder that loading adds, so this list and GetMidiControllerNames agree on
    // a default that has no element of its own.
    if (std::find (names.begin(), names.end(), defaultName) == names.end())
        names.push_back (defaultName);
    return names;
}

// Single "action" elements are read before the "actions" groups, whatever their order in the
// document, and within a group the "param" children come before the "init" children. The actions
// later run in the order in which they are appended here.
void OutputMidiManager::ParseMidiController (const XmlNode* controllerNode, MidiController& controller,
                                             const ParamIdFromName& paramIdFromName)
{
    const std::string& name = controller.mName;

    for (auto it = xml_tools::BeginNodes (*controllerNode, "action"); it != xml_tools::EndNodes(); ++it)
    {
        const XmlNode* node = it.get();
        const auto type = GetActionType (node, name);
        // A single action that sends the current values needs no version attribute: ExecuteAction
        // handles it before it reaches the action table, and 1 merely passes the version check
        // there.
        const unsigned long version = type == kActionSendCurrentValues ? 1 : GetProtocolVersion (node, type, name);

        // Only the presence of "init" counts, not its value, and it wins when the element also has
        // "param".
        if (node->first_attribute ("init") != nullptr)
        {
            if (isTextAction (type))
                QUORVEL_THROW (name + ": lcd action can't be done at init.");
            controller.mActionsOnInit.emplace_back();
            ParseAction (node, controller.mActionsOnInit.back(), type, version, name, paramIdFromName);
        }
        else if (node->first_attribute ("param") != nullptr)
        {
            controller.mParamActions.emplace_back();
            auto& action = controller.mParamActions.back();
            action.mParamId = GetParamId (node, name, paramIdFromName);
            ParseAction (node, action, type, version, name, paramIdFromName);
        }
        else
        {
            QUORVEL_THROW ("  " + name
                           + ": single action node requires \"init\" or \"param\" attribute.\n"
                             "  Did you mean \"actions\" instead of \"action\" ?\n");
        }
    }

    for (auto it = xml_tools::BeginNodes (*controllerNode, "actions"); it != xml_tools::EndNodes(); ++it)
    {
        const XmlNode* group = it.get();
        // Type and version are read once from the group and shared by its children; the remaining
        // attributes are read from each child.
        const auto type = GetActionType (group, name);
        const unsigned long version = GetProtocolVersion (group, type, name);

        // On the group these attributes would be silently passed over, since only the children are
        // searched for them, so they are refused with a hint at the likely mix-up.
        if (group->first_attribute ("init") != nullptr || group->first_attribute ("param") != nullptr)
            QUORVEL_THROW ("  " + name
                           + ": actions node can't have \"init\" or \"param\" attribute (must be child nodes).\n"
                             "  Did you mean \"action\" instead of \"actions\" ?\n");

        for (auto child = xml_tools::BeginNodes (*group, "param"); child != xml_tools::EndNodes(); ++child)
        {
            controller.mParamActions.emplace_back();
            auto& action = controller.mParamActions.back();
            action.mParamId = GetParamId (child.get(), name, paramIdFromName);
            ParseAction (child.get(), action, type, version, name, paramIdFromName);
        }

        for (auto child = xml_tools::BeginNodes (*group, "init"); child != xml_tools::EndNodes(); ++child)
        {
            if (isTextAction (type))
                QUORVEL_THROW (name + ": lcd or display_value action can't be done at init.");
            controller.mActionsOnInit.emplace_back();
            ParseAction (child.get(), controller.mActionsOnInit.back(), type, version, name, paramIdFromName);
        }
    }
}


// The position of the name in kActionNames is the enum value, so that array must keep the order of
// MidiActionType: a match at index 1 means kActionSetLed.
OutputMidiManager::MidiActionType GetActionType (const rapidxml::xml_node<char>* actionNode,
                                                 const std::string& controllerName)
{
    const std::string type = valueOf (requireAttribute (actionNode, "type"));
    for (std::size_t i = 0; i < kActionNames.size(); ++i)
        if (type == kActionNames[i])
            return static_cast<OutputMidiManager::MidiActionType> (i);

    QUORVEL_THROW (controllerName + ": Unknown midi message type '" + type + "'");
}

// Refuses at load time a type that has no function for the requested version, so the mistake shows
// when the description is read and not when a parameter changes.
unsigned long GetProtocolVersion (const rapidxml::xml_node<char>* actionNode, OutputMidiManager::MidiActionType type,
                                  const std::string& controllerName)
{
    const std::string text = valueOf (requireAttribute (actionNode, "version"));

    const char* start = text.c_str();
    char* end = nullptr;
    const unsigned long version = std::strtoul (start, &end, 10);
    if (end == start)
        QUORVEL_THROW (controllerName + ": Bad version for action node: '" + text + "'");
    // Must come before the table lookup below: version - 1 is the column, and a version of 0 would
    // wrap around to a huge index.
    if (version != 1 && version != 2)
        QUORVEL_THROW (controllerName + ": Bad version for action node: '" + text + "'. Max version is "
                       + std::to_string (kMaxProtocolVersion));

    if (sActions[type][version - 1] == nullptr)
        QUORVEL_THROW (controllerName + ": Action '" + attributeValue (actionNode, "type")
                       + "' not supported by protocol version " + std::to_string (version));
    return version;
}

// The lookup answers kNoParamId for a name it does not know. Stopping here keeps that value out of
// the list of watched parameters, where it would be used to fetch a parameter.
std::uint32_t OutputMidiManager::GetParamId (const XmlNode* node, const std::string& controllerName,
                                             const ParamIdFromName& paramIdFromName)
{
    const std::string name = valueOf (requireAttribute (node, "param"));
    const std::uint32_t id = paramIdFromName (name);
    if (id == kNoParamId)
        QUORVEL_THROW (controllerName + ": bad parameter name: " + name);
    return id;
}

void OutputMidiManager::ParseAction (const XmlNode* actionNode, MidiAction& action, MidiActionType type,
                                     std::uint64_t version, const std::string& controllerName,
                                     const ParamIdFromName&)
{
    action.mType = type;
    action.mVersion = version;

    // These types have no use for a value byte or an item, so both are refused below instead of
    // being ignored.
    const bool carriesNoValue = isTextAction (type) || type == kActionSendCurrentValues;
    const std::string ownType = attributeValue (actionNode, "type");

    if (const auto* onValue = actionNode->first_attribute ("onvalue"))
    {
        if (carriesNoValue)
            QUORVEL_THROW (controllerName + ": " + ownType + ": can't have 'onvalue' attribute.");

        const std::string text = valueOf (onValue);
        const char* start = text.c_str();
        char* end = nullptr;
        // strtol reports overflow through errno but never clears it, so an ERANGE left by an
        // earlier call would otherwise make a good value fail.
        errno = 0;
        // Base 0 follows the C prefixes: "0x7F" gives 127 and "010" gives 8. Item ids, in
        // contrast, are read as decimal only.
        const long number = std::strtol (start, &end, 0);
        if (end == start)
            QUORVEL_THROW (controllerName + ": Bad onvalue: " + text);
        if (errno == ERANGE || number < 0 || number > 127)
            QUORVEL_THROW (controllerName + ": onvalue must be between 0 and 127.");
        action.mOnValue = static_cast<std::int32_t> (number);
    }
    else
    {
        action.mOnValue = kDefaultOnValue;
    }

    const auto* transmitFromCC = actionNode->first_attribute ("transmitfromcc");
    const auto* onlyFromCC = actionNode->first_attribute ("onlyfromcc");
    if (transmitFromCC != nullptr && onlyFromCC != nullptr)
        QUORVEL_THROW (controllerName + ": can't have both transmitfromcc and onlyfromcc.");
    // An attribute explicitly set to false has the same effect as leaving it out. Having both
    // attributes is refused above even if one of them is false.
    if (transmitFromCC != nullptr)
        action.mTransmitMode = ReadBool (valueOf (transmitFromCC), "transmitfromcc", "transmitfromcc") ? kTransmitFromCC
                                                                                                       : kTransmitDefault;
    else if (onlyFromCC != nullptr)
        action.mTransmitMode = ReadBool (valueOf (onlyFromCC), "onlyfromcc", "onlyfromcc") ? kTransmitOnlyFromCC
                                                                                           : kTransmitDefault;
    else
        action.mTransmitMode = kTransmitDefault;

    const auto* itemId = actionNode->first_attribute ("itemid");
    const bool hasItemList = actionNode->first_node ("item") != nullptr;

    if (carriesNoValue && (itemId != nullptr || hasItemList))
        QUORVEL_THROW (controllerName + ": " + ownType
                       + " action can't have an itemid attribute or a list of items.'");

    const bool isParamNode = std::string (actionNode->name(), actionNode->name_size()) == "param";
    const std::string prefix = isParamNode
        ? controllerName + ": action on param " + attributeValue (actionNode, "param")
        : controllerName + ": action on init ";

    if (itemId != nullptr && hasItemList)
        QUORVEL_THROW (prefix + ": can't have an itemid attribute and a list of items'");
    // Together with the check above, exactly one of the two forms is present for these types, so
    // an itemid and a list never compete.
    if (takesItems (type) && itemId == nullptr && ! hasItemList)
        QUORVEL_THROW (prefix + ": must have either an itemid attribute or a list of items'");

    if (itemId != nullptr)
        action.mItemId = readItemId (valueOf (itemId), controllerName);

    for (auto item = xml_tools::BeginNodes (*actionNode, "item"); item != xml_tools::EndNodes(); ++item)
        action.mItems.push_back (readItemId (valueOf (requireAttribute (item.get(), "itemid")), controllerName));
}

void OutputMidiManager::UseOutputProvider (std::unique_ptr<IMidiOutputProvider> outputProvider)
{
    // The port belongs to the provider that opened it.
    mMidiOutput.reset();
    mOutputProvider = outputProvider != nullptr ? std::move (outputProvider) : std::make_unique<JuceMidiOutputProvider>();
}

//==============================================================================
void OutputMidiManager::SetCurrentControllerName (const std::string& name)
{
    SetCurrentController (GetMidiController_internal (name), -1);
}

// The name changes and the old port closes even when no new port can be opened; the controller is
// then current without feedback. With ports A, B and C described and only B and C present, -1
// opens B, 2 opens C, and 0 opens nothing.
void OutputMidiManager::SetCurrentController (MidiController& controller, std::int32_t portIndex)
{
    // Stored before the init actions run, because an init action that sends the current values
    // finds its controller through this name.
    mCurrentControllerName = controller.mName;
    mMidiOutput.reset();

    if (! controller.mOpenOutput || controller.mOutputNames.empty())
        return;

    const auto devices = mOutputProvider->getDeviceNames();
    const auto isPresent = [&devices] (const std::string& name)
    {
        return std::find (devices.begin(), devices.end(), name) != devices.end();
    };

    std::int32_t found = -1;
    if (portIndex < 0)
    {
        for (std::size_t i = 0; i < controller.mOutputNames.size() && found < 0; ++i)
            if (isPresent (controller.mOutputNames[i]))
                found = static_cast<std::int32_t> (i);
    }
    else if (static_cast<std::size_t> (portIndex) < controller.mOutputNames.size()
             && isPresent (controller.mOutputNames[static_cast<std::size_t> (portIndex)]))
    {
        found = portIndex;
    }

    if (found < 0)
        return;

    controller.mPortIndex = found;
    mMidiOutput = mOutputProvider->openDevice (controller.mOutputNames[static_cast<std::size_t> (found)]);
    // If the provider returned no port, ExecuteAction leaves at its first check and these actions
    // do nothing.
    ExecuteInitActions (controller);
}

// The first controller that lists the input name decides. If it is already current on the same
// port pair, nothing is reopened and the init actions do not run again. The result true means the
// controller was chosen anew; its output port may still be absent.
bool OutputMidiManager::SetCurrentControllerFromInputName (const std::string& inputName)
{
    for (auto& controller : mControllers)
    {
        const auto& inputs = controller.mInputNames;
        const auto position = std::find (inputs.begin(), inputs.end(), inputName);
        if (position == inputs.end())
            continue;

        const auto index = static_cast<std::int32_t> (position - inputs.begin());
        if (controller.mName == mCurrentControllerName && index == controller.mPortIndex)
            return false;

        SetCurrentController (controller, index);
        return true;
    }
    return false;
}

// With an unknown or empty current name the lookup yields the empty controller, whose input list
// is empty, so the result is an empty string.
std::string OutputMidiManager::GetInputNameOfCurrentController() const
{
    const auto& controller = GetMidiController (mCurrentControllerName);
    const auto& inputs = controller.mInputNames;
    if (controller.mPortIndex >= 0 && static_cast<std::size_t> (controller.mPortIndex) < inputs.size())
        return inputs[static_cast<std::size_t> (controller.mPortIndex)];
    return inputs.empty() ? std::string() : inputs.front();
}

const OutputMidiManager::MidiController& OutputMidiManager::GetMidiController (const std::string& name) const
{
    for (const auto& controller : mControllers)
        if (controller.mName == name)
            return controller;
    return mNoController;
}

// The same search as GetMidiController, but for callers that change the controller, such as its
// port index or the CC times of its actions. The reference is valid only until the list is next
// loaded.
OutputMidiManager::MidiController& OutputMidiManager::GetMidiController_internal (const std::string& name)
{
    for (auto& controller : mControllers)
        if (controller.mName == name)
            return controller;
    return mNoController;
}

// Needed beside GetMidiController, which answers an unknown name with the empty controller and so
// cannot tell whether the name exists.
bool OutputMidiManager::HasMidiController (const std::string& name) const
{
    return std::any_of (mControllers.begin(), mControllers.end(),
                        [&name] (const MidiController& controller)
                        { return controller.mName == name; });
}

void OutputMidiManager::GetMidiControllerNames (std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& controller : mControllers)
        names.push_back (controller.mName);
}

// Only reports a name; selecting it is up to the caller. The order of the description decides
// between several connected devices, not the order of the system's port list.
std::string OutputMidiManager::FindControllerInMidiPorts() const
{
    const auto devices = mOutputProvider->getDeviceNames();
    for (const auto& controller : mControllers)
        for (const auto& output : controller.mOutputNames)
            if (std::find (devices.begin(), devices.end(), output) != devices.end())
                return controller.mName;
    return {};
}

//==============================================================================
std::vector<std::uint32_t> OutputMidiManager::collectWatchedParamIds() const
{
    // The set drops duplicates, so a parameter watched by several actions is registered once: ids
    // 7, 3 and 7 give 3 and 7. Without that, one change could be notified twice and sent twice.
    // Init actions are left out, as they watch no parameter.
    std::set<std::uint32_t> ids;
    for (const auto& controller : mControllers)
        for (const auto& action : controller.mParamActions)
            ids.insert (action.mParamId);
    return {ids.begin(), ids.end()};
}

// Covers the loaded controllers and not just the current one, so switching controllers needs no
// new registration.
void OutputMidiManager::RegisterAsParamListener()
{
    if (mParamManager == nullptr)
        return;
    for (auto id : collectWatchedParamIds())
        mParamManager->GetParamInterface (id)->AddListener (this);
}

// The ids are collected anew from the list, so this has to run while the controllers that were
// registered are still loaded.
void OutputMidiManager::UnregisterAsParamListener()
{
    if (mParamManager == nullptr)
        return;
    for (auto id : collectWatchedParamIds())
        mParamManager->GetParamInterface (id)->RemoveListener (this);
}

// A change from the MIDI assignment notes the time for default actions and runs the others at
// once. A change from another origin skips the actions meant only for CC changes and runs default
// ones unless they are inside their window. Each action sent adds a pause on the calling thread.
void OutputMidiManager::ParamChangedNotification (std::uint32_t paramId, const ParamValue& value, ControllerId origin)
{
    // The host knows its own changes, and shown-only values are not the parameter's.
    if (origin == kControllerIdHost || origin == kControllerIdHardwareDisplay || mMidiOutput == nullptr)
        return;

    auto& controller = GetMidiController_internal (mCurrentControllerName);
    for (auto& action : controller.mParamActions)
    {
        if (action.mParamId != paramId)
            continue;

        // Read anew for each action because the pause after a sent action moves the time on.
        const auto now = mClock->now();
        if (origin == kControllerIdMidiAssignment)
        {
            // The device shows its own move: a default action only opens the window.
            if (action.mTransmitMode == kTransmitDefault)
            {
                action.mLastCCChangeTime = now;
                continue;
            }
        }
        else if (action.mTransmitMode == kTransmitOnlyFromCC)
        {
            continue;
        }

        // The time is kept per action and written only for default ones, so the window holds back
        // no other mode. With a CC change at 0 ms, a change from elsewhere at 50 ms is still held
        // back, and one at 51 ms is sent.
        if (now - action.mLastCCChangeTime > kCCChangeWindow)
        {
            ExecuteAction (action, value);
            mClock->pause (kPauseAfterAction);
        }
    }
}

// The order of the checks matters: version and type are verified before they index sActions and
// kActionNames. The method is public, so an action may arrive that did not pass through the
// parser.
void OutputMidiManager::ExecuteAction (const MidiAction& action, const ParamValue& value)
{
    if (mMidiOutput == nullptr)
        return;

    if (action.mVersion != 1 && action.mVersion != 2)
    {
        logMidi (eLogError, "OutputMidiManager: Unknown protocol version '", action.mVersion, "'");
        return;
    }
    if (action.mType >= kActionTypesNb)
    {
        logMidi (eLogError, "OutputMidiManager: Unknown action");
        return;
    }

    // Handled ahead of the table since this type sends nothing itself; it fans out into other
    // actions and ignores the value passed in.
    if (action.mType == kActionSendCurrentValues)
    {
        SendAllCurrentValues();
        return;
    }
    if (action.mType == kActionDisplayValue)
    {
        executeDisplayValue (action);
        return;
    }

    const auto function = sActions[action.mType][action.mVersion - 1];
    if (function == nullptr)
    {
        logMidi (eLogError, "OutputMidiManager: No action ", kActionNames[action.mType], " for protocol version ",
                 action.mVersion);
        return;
    }
    function (mMidiOutput.get(), action, value);
}

// Builds the text from the parameter's present title and value, not from the value that triggered
// the action, and passes it to the table function as raw bytes.
void OutputMidiManager::executeDisplayValue (const MidiAction& action)
{
    if (mParamManager == nullptr)
    {
        logMidi (eLogError, "OutputMidiManager: Can't execute display_value action: ", " can't get parameter interface.");
        return;
    }

    auto* parameter = mParamManager->GetParamInterface (action.mParamId);
    std::string text = parameter->GetTitle() + ":\n";
    // A title of up to 14 characters keeps its colon and line break; a longer one is cut so that
    // the number still starts after 16 bytes at most.
    text.resize (std::min<std::size_t> (text.size(), kDisplayTitleLength));

    // Rounded to three decimals by the cut: 0.9996 shows as 1.000.
    char number[64];
    // A value of 0.25 becomes "0.250500" and is cut to "0.250". The cut counts characters, so
    // three decimals remain when a single digit stands before the point.
    std::snprintf (number, sizeof (number), "%.6f", static_cast<double> (parameter->GetParamValue().GetValue()) + 0.0005);
    text += std::string (number).substr (0, kDisplayValueLength);

    const auto function = sActions[kActionDisplayValue][action.mVersion - 1];
    if (function == nullptr)
    {
        logMidi (eLogError, "OutputMidiManager: No action ", kActionNames[kActionDisplayValue],
                 " for protocol version ", action.mVersion);
        return;
    }

    // The value serves as a byte container here: exactly text.size() bytes are copied, without a
    // terminating zero.
    ParamValue display;
    display.InitData (text.size());
    std::memcpy (display.GetMutableData(), text.data(), text.size());
    function (mMidiOutput.get(), action, display);
}

void OutputMidiManager::ExecuteInitActions (const MidiController& controller)
{
    // Init actions have no parameter to read, so they get full scale as their value; an action
    // with its own mOnValue sends that byte instead.
    const ParamValue fullOn (1.0f);
    for (const auto& action : controller.mActionsOnInit)
        ExecuteAction (action, fullOn);
}

// Reads the values afresh from the parameters and ignores the transmit modes and the CC window, so
// that a device just connected receives its complete state. Thirty matching actions mean thirty
// pauses of 1 ms on the calling thread.
void OutputMidiManager::SendAllCurrentValues()
{
    if (mParamManager == nullptr)
    {
        logMidi (eLogError, "OutputMidiManager: Can't send current values without a parameter manager.");
        return;
    }

    const auto& controller = GetMidiController (mCurrentControllerName);
    for (const auto& action : controller.mParamActions)
    {
        // Besides limiting what is sent again, this skips actions of type
        // kActionSendCurrentValues, which would call this method again through ExecuteAction and
        // never end.
        if (action.mType != kActionSetValue && action.mType != kActionSetLed)
            continue;

        const ParamValue current = mParamManager->GetParamInterface (action.mParamId)->GetParamValue();
        ExecuteAction (action, current);
        mClock->pause (kPauseAfterAction);
    }
}

} // namespace Quorvel::WrapperLib
