/*
 * Keeps named float settings in memory and moves them to and from an XML file beside the resources
 * folder. Load and Save build the same path through GetPrefFile and share the element and
 * attribute names set in the constructor, so what one writes the other finds. The setters change
 * memory only, and nothing reaches the file until Save is called. Standard and other exceptions
 * raised while the XML is handled are logged and turned into a false result.
 */
#include "Params/Preferences.h"

#include "CLog.h"
#include "Resources.h"
#include "xml/xml_tools.h"

#include <cstdlib>
#include <exception>
#include <memory>

namespace Quorvel
{
namespace WrapperLib
{
// Starts with a slash because GetPrefFile appends it to a folder whose trailing separators are
// gone.
const std::string kPrefFile = "/tmp/plugin.pref.xml";

namespace
{
// The category of log lines. It matches the text of mGuiNodeName, but the file format does not
// depend on it.
constexpr const char* kCategory = "gui";

} // namespace

Preferences::Preferences()
    : mParamNodeName ("param")
    , mGuiNodeName ("gui")
    , mNameAttribute ("name")
    , mValueAttribute ("value")
{
}

Preferences::~Preferences() = default;

std::string Preferences::GetPrefFile() const
{
    std::string folder = CSingleton<Resources>::getInstance()->GetResourcesFolder();

    if (folder.empty())
        logger().buildLog ("description", eLogError, "Resources Folder not yet defined");

    // Trailing separators go first, otherwise the cut at the last slash would remove only an empty
    // last part. "/a/Resources/" becomes "/a/Resources", then "/a", and the result is
    // "/a/tmp/plugin.pref.xml".
    const auto last = folder.find_last_not_of ("/\\");
    folder.erase (last == std::string::npos ? 0 : last + 1);

    const auto slash = folder.rfind ('/');
    folder.erase (slash == std::string::npos ? 0 : slash);

    return folder + kPrefFile;
}

bool Preferences::Load()
{
    // Cleared before the file is opened, so a failed read leaves both collections empty instead of
    // keeping the old values.
    Clear();
    const std::string path = GetPrefFile();

    try
    {
        std::unique_ptr<XmlDocument> document;
        // rapidxml nodes point into the parsed text instead of copying it, so buffer has to stay
        // in scope while the nodes are read.
        std::string buffer;
        const bool read = ReadXml (path, document, buffer, false);

        const XmlNode* root = read && document != nullptr ? document->first_node ("rootnode") : nullptr;
        if (root == nullptr)
        {
            logger().buildLog (kCategory, eLogError, QUORVEL_HERE, " Error on opening preferences XML file : ", path);
            return false;
        }

        for (const XmlNode* node = root->first_node(); node != nullptr; node = node->next_sibling())
        {
            // Skips nodes that are not elements, such as comments, which carry no attributes.
            if (node->type() != rapidxml::node_element)
                continue;

            // Both attributes are checked before the element's name is looked at, so an element of
            // some other name is held to them too.
            const auto* name = node->first_attribute (mNameAttribute.c_str());
            check_required_attribute (name, __FILE__, __LINE__, mNameAttribute, "");
            const auto* value = node->first_attribute (mValueAttribute.c_str());
            check_required_attribute (value, __FILE__, __LINE__, mValueAttribute, "");

            // Built with explicit lengths, since rapidxml does not promise a terminating zero in
            // every parse mode. The copy in valueText gives strtod the terminator it needs.
            const std::string entryName (name->value(), name->value_size());
            const std::string valueText (value->value(), value->value_size());
            // strtod reads the leading number and ignores the rest; text that begins with no
            // number gives 0.
            const auto number = static_cast<float> (std::strtod (valueText.c_str(), nullptr));
            const std::string element (node->name(), node->name_size());

            // Parameter entries keep the file's order, and a repeated name is appended again. A
            // repeated GUI name overwrites the earlier value, and elements of other names are
            // ignored.
            if (element == mParamNodeName)
                mParamValues.emplace_back (entryName, number);
            else if (element == mGuiNodeName)
                mGuiValues[entryName] = number;
        }

        return true;
    }
    catch (const std::exception& e)
    {
        logger().buildLog (kCategory, eLogError, "[XML] Error on parse preferences file ", path, " : ", e.what());
    }
    catch (...)
    {
        logger().buildLog (kCategory, eLogError, "[XML] Error on parse preferences file ", path);
    }

    return false;
}

bool Preferences::Save()
{
    const std::string path = GetPrefFile();

    try
    {
        // Starts from a new document, not from the file on disk, so elements that Load ignored are
        // not carried over.
        auto document = std::make_unique<XmlDocument>();
        XmlNode* root = OpenXmlGetRootNodeBeforeWrite (document);
        if (root == nullptr)
        {
            logger().buildLog (kCategory, eLogError, QUORVEL_HERE, " Error on opening XML document.");
            return false;
        }

        for (const auto& [name, value] : mParamValues)
            CreateXmlNode (document.get(), mParamNodeName, root, mNameAttribute, name, mValueAttribute,
                           std::to_string (value));

        for (const auto& [name, value] : mGuiValues)
            CreateXmlNode (document.get(), mGuiNodeName, root, mNameAttribute, name, mValueAttribute,
                           std::to_string (value));

        // The folder is the controller's to make when it starts: a save never
        // creates it, so one that is gone fails here and the values stay in memory.
        if (! SaveXmlInFileAndCloseAfterWrite (path, document))
        {
            logger().buildLog (kCategory, eLogError, QUORVEL_HERE, " Failed to save preferences on file ", path);
            return false;
        }

        return true;
    }
    catch (const std::exception& e)
    {
        logger().buildLog (kCategory, eLogError, "[XML] Error on write preferences file ", path, " : ", e.what());
    }
    catch (...)
    {
        logger().buildLog (kCategory, eLogError, "[XML] Error on write preferences file ", path);
    }

    return false;
}

void Preferences::Clear()
{
    mParamValues.clear();
    mGuiValues.clear();
}

void Preferences::SetPrefValue (const std::string& name, float value)
{
    // A linear search, so that entries keep their list order, which is also the order Save writes.
    // The first entry of that name is the one changed.
    for (auto& entry : mParamValues)
    {
        if (entry.first == name)
        {
            entry.second = value;
            return;
        }
    }

    mParamValues.emplace_back (name, value);
}

bool Preferences::GetPrefGuiValue (const std::string& name, float& value) const
{
    const auto found = mGuiValues.find (name);
    if (found == mGuiValues.end())
        return false;

    value = found->second;
    return true;
}

void Preferences::SetPrefGuiValue (const std::string& name, float value)
{
    mGuiValues[name] = value;
}

} // namespace WrapperLib
} // namespace Quorvel
