// The "components" lists: the registry call around every element, arrays and
// included files.

#include "UIBuilder/UIBuilder.h"

#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CException.h"
#include "CLog.h"
#include "CTiming.h"
#include "Resources.h"
#include "stlutils.h"
#include "xml/xml_tools.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
using Node = rapidxml::xml_node<char>;

// These kinds are recorded as used but not built. They are filtered out before the title is
// checked, so they need none.
bool isSkippedKind (const std::string& name)
{
    return name == "graphics" || name == "multiple_params" || name == "input-submenu" || name == "output-submenu";
}

/** The number a text is, when it is entirely one finite decimal number. */
bool wholeNumber (const std::string& text, double& value)
{
    // Returning here leaves value untouched, which callers must not read after a false result.
    if (text.empty())
        return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    value = std::strtod (begin, &end);
    // The conversion has to consume something, reach the end of the text and give a finite number.
    // "12" and "1.5" pass; "12px" stops at the "p", and "1e999" overflows to infinity, so both are
    // refused.
    return end != begin && *end == '\0' && std::isfinite (value);
}
} // namespace

// The registry is asked first, and BuildSpecificComponent gets the names it does not know. Only a
// registry entry can turn walkChildren off; a specific component has its children walked. A null
// result is raised as an error by BuildComponentsNode.
SmartComponent* UIBuilder::createComponent (const std::string& name, const void* node, const std::string& title,
                                            bool& walkChildren)
{
    walkChildren = true;
    if (const auto* entry = mComponentRegistry.Find (name))
    {
        walkChildren = entry->walkChildren;
        const SElementCreation creation{AsXmlNode (node), title, mShared, *this, mPresetManager, mMidiAssignmentManager};
        return entry->create (creation);
    }
    return BuildSpecificComponent (node, title);
}

// Works depth first: a component is created, attached to its parent, filled with its children and
// only then told to update, so UpdateAfterChildrenLoading sees the complete subtree. Arrays and
// included files add no level of their own here and pass the same parent and depth on. The depth
// only serves the log and error texts in this method.
bool UIBuilder::BuildComponentsNode (const void* listNode, SmartComponent* parent, int depth)
{
    std::string indent;
    for (int level = 0; level < depth; ++level)
        indent += "    ";
    int index = 0;
    // The index is advanced in the loop header, so skipped nodes, arrays and included files count
    // as well and the logged number is the position in the list.
    for (auto* child = AsXmlNode (listNode)->first_node(); child != nullptr; child = child->next_sibling(), ++index)
    {
        const std::string name = NodeName (child);
        recordUsed (name);
        if (isSkippedKind (name))
            continue;
        if (name == "array")
        {
            BuildArrayComponentsNode (child, parent, depth);
            continue;
        }
        if (name == "xmlfile_component")
        {
            BuildXMLFileComponentNode (parent, depth, child);
            continue;
        }

        const auto* titleAttribute = child->first_attribute ("title");
        check_required_attribute (titleAttribute, __FILE__, __LINE__, "title", std::string());
        const std::string title = SubstituteText (AttributeText (titleAttribute), mShared);
        logger().buildLog ("gui", 2, "[XML] ", indent, "(", depth, ") Add node ", index, ":", name,
                           ", attribute = ", title);

        countElement();
        bool walkChildren = true;
        SmartComponent* component = createComponent (name, child, title, walkChildren);
        if (component == nullptr)
            throw CException ("[XML] " + indent + "(" + std::to_string (depth) + ") Node not existing " + name
                                  + " title = " + title,
                              "BuildComponentsNode", 1374);
        // Attaching comes before the recursion, so the component already has its parent, its
        // attributes and its entry in mComponents when its children are built.
        InitAndAddChildComponent (parent, component, child);
        // When the registry entry turns this off, the child nodes are not built as components, but
        // the update below still runs.
        if (walkChildren)
            BuildComponentsNode (child, component, depth + 1);
        component->UpdateAfterChildrenLoading();
    }
    return true;
}

// The parent must not be null. The child gets its parent before its context and attributes are
// set, and its name is read only after the attributes have been applied.
void UIBuilder::InitAndAddChildComponent (SmartComponent* parent, SmartComponent* child, const void* node)
{
    // The child belongs to nobody until the parent's list takes it: an
    // attribute error before that deletes it rather than leave it behind.
    std::unique_ptr<SmartComponent> owned (child);
    parent->addAndMakeVisible (child, -1);
    try
    {
        child->InitQuorvelContext();
        InitMacroBounds();
        SmartComponent::GetSmartComponentAttribute (node, *child, mShared);
    }
    catch (...)
    {
        // Undoes addAndMakeVisible before the smart pointer deletes the child during unwinding.
        parent->removeChildComponent (child);
        throw;
    }
    // The builder records the text tooltips only: a parameter-bound widget
    // records its parameter tooltip itself, in its Create, when it shows one.
    if (mTextTooltipManager != nullptr && ! child->GetTextTooltip().empty())
        mTextTooltipManager->RecordComponent (child, child);
    const std::string name = child->getName().toStdString();
    // Ownership passes to the parent here, so the duplicate error below leaves the child with the
    // parent and does not delete it.
    parent->AddChildInMap (owned.release());
    if (mComponents.count (name) != 0)
        QUORVEL_THROW ("Component " + name + " already found.");
    mComponents[name] = child;
}

// The sections are handled in a fixed order: constants before anything that substitutes them,
// styles before the components that use them, and actions last because connectors look up
// components by name.
void UIBuilder::BuildXMLFileComponentNode (SmartComponent* parent, int depth, const void* xmlNode)
{
    const auto* node = AsXmlNode (xmlNode);
    const auto* titleAttribute = node->first_attribute ("title");
    check_required_attribute (titleAttribute, __FILE__, __LINE__, "title", std::string());
    const std::string title = SubstituteText (AttributeText (titleAttribute), mShared);
    if (node->first_node() != nullptr)
        throw CException ("XML File component " + title + " Should not have children", "BuildXMLFileComponentNode",
                          982);
    const auto* fileAttribute = node->first_attribute ("filename");
    check_required_attribute (fileAttribute, __FILE__, __LINE__, "filename", std::string());
    const std::string file = AttributeText (fileAttribute);

    std::string folder;
    const bool found = CSingleton<Resources>::getInstance()->GetAbsoluteFolder (file, folder, true);
    const std::string path = found ? folder + file : std::string();
    logger().buildLog ("gui", 1, "Read xmlfilecomponent ", path);
    if (! found)
        throw CException ("File not found " + file, "BuildXMLFileComponentNode", 1031);

    // A file on the stack of files being read would be read again without end.
    const std::string canonical = std::filesystem::weakly_canonical (path).string();
    // Only files still being read are on the stack, so one file may be included twice side by side
    // but not from within itself. Canonical paths make different spellings of one path compare
    // equal. For a file a that includes b, which includes a again, the message shows a -> b -> a.
    for (const auto& open : mIncludeStack)
        if (open == canonical)
        {
            std::string chain = stlutils::join (" -> ", mIncludeStack.begin(), mIncludeStack.end());
            QUORVEL_THROW ("Include cycle: " + chain + " -> " + canonical);
        }
    mIncludeStack.push_back (canonical);

    auto& parsed = readDocument (path);
    const Node* root = parsed.document != nullptr ? parsed.document->first_node ("rootnode") : nullptr;
    check_required_node (root, __FILE__, __LINE__, "rootnode in file " + path, std::string());

    if (const auto* constants = root->first_node ("constants"))
        BuildConstantsAndMacrosNode (constants, false);
    const auto* styles = root->first_node ("predefined-styles");
    if (styles != nullptr)
        BuildPredefinedStylesNode (styles);

    const auto* components = root->first_node ("components");
    check_required_node (components, __FILE__, __LINE__, "components", std::string());
    // Attributes on "components" need a component to carry them, so a wrapper named after the
    // include is put between the parent and the file's content. Without attributes the content
    // goes straight into the parent.
    if (components->first_attribute() != nullptr)
    {
        countElement();
        auto* wrapper = new SmartComponent (title);
        InitAndAddChildComponent (parent, wrapper, components);
        BuildComponentsNode (components, wrapper, depth);
        wrapper->UpdateAfterChildrenLoading();
    }
    else
        BuildComponentsNode (components, parent, depth);

    // Takes the same node that was given to BuildPredefinedStylesNode, once the components have
    // been built.
    if (styles != nullptr)
        CleanPredefinedStylesFromNode (styles);
    if (const auto* actions = root->first_node ("actions"))
        BuildActionsNode (actions);
    // Allows the file to be included again by a later sibling.
    mIncludeStack.pop_back();
}

// Builds the "components" of each item into the same parent. Each alias becomes a string constant,
// and one that is entirely a number also becomes a double constant: "3" is stored as 3.0 too,
// while "left" stays text only. Both maps are filled before the item is built.
bool UIBuilder::BuildArrayComponentsNode (const void* arrayNode, SmartComponent* parent, int depth)
{
    const auto* array = AsXmlNode (arrayNode);
    CTiming timer ("Build Array " + AttributeText (array->first_attribute ("title"))
                   + " - parent : " + parent->getName().toStdString());
    for (const auto& [aliases, item] : ReplaceNodeGetListOfAliasMap (array, mShared))
    {
        UpdateAliasMap (aliases, mShared.mStringConstants);
        for (const auto& [name, text] : aliases)
        {
            double value = 0.0;
            if (wholeNumber (text, value))
                mShared.mDoubleConstants[name] = value;
        }
        const auto* components = item->first_node ("components");
        check_required_node (components, __FILE__, __LINE__, "components", std::string());
        BuildComponentsNode (components, parent, depth);
    }
    return true;
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
