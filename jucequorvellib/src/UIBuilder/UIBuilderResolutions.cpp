// The UI builder's resolutions and the designer's saving of moved positions
// (the rest of UIBuilder is in UIBuilder.cpp).
#include "UIBuilder/UIBuilder.h"

#include "ALookAndFeel.h"
#include "DeclarativeUI/DisplayInfo.h"
#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartComponentMover.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "QuorvelImageManager.h"

#include "CException.h"
#include "CLog.h"
#include "CTiming.h"
#include "Resources.h"
#include "files/AtomicFileWriter.h"
#include "stlutils.h"
#include "xml/XmlPrinter.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml_utils.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
/** The display holding the root: its user area and scale. */
std::pair<juce::Rectangle<int>, float> displayOf (const SmartComponent* root)
{
    // Without a root the display at the origin is used.
    const auto position = root != nullptr ? root->getScreenPosition() : juce::Point<int>();
    auto display = DisplayInfo::Get().GetDisplayAt (position);
    // The scale is used as a divisor later, so zero, negative and NaN values become 1. The negated
    // comparison is what catches NaN.
    if (! (display.second > 0.0f))
        display.second = 1.0f;
    return display;
}

/** A controller of the size parameter, deleted with the holder. */
std::unique_ptr<IParameterController> sizeController (const UIBuilder& builder, std::int32_t id)
{
    // The cast would turn -1 into a huge unsigned id, so callers test for -1, which stands for no
    // size parameter, before they come here.
    return std::unique_ptr<IParameterController> (
        builder.CreateParameterController (static_cast<unsigned> (id), nullptr, nullptr));
}

// Both limits are exclusive: a resolution 1000 wide does not fit into a width of 1000.
bool fits (const SResolution& entry, int maxWidth, int maxHeight)
{
    return entry.w < maxWidth && entry.h < maxHeight;
}
} // namespace

// Leaves at least one entry in the list when it returns. If there is a size parameter, its texts
// must match the entries in number, order and name, because SetResolution and
// FitResolutionToScreen turn an entry's index directly into a parameter value.
bool UIBuilder::BuildResolutionsNode (const void* sectionNode)
{
    auto& resolutions = mShared.mResolutions;
    resolutions.clear();
    const auto* section = AsXmlNode (sectionNode);
    if (section != nullptr)
        for (auto* child = section->first_node(); child != nullptr; child = child->next_sibling())
        {
            // Comments and other nodes that are not elements have no attributes to read.
            if (child->type() != rapidxml::node_element)
                continue;
            const auto* name = child->first_attribute ("name");
            check_required_attribute (name, __FILE__, __LINE__, "name", std::string());
            // A resolution is named by its "name".
            const ElementAttributes read (child, name->value(), mShared);
            SResolution entry;
            entry.name = name->value();
            const auto* path = child->first_attribute ("path");
            // The path is optional and falls back to the name.
            entry.path = path != nullptr ? path->value() : entry.name;
            entry.w = read.IntExpression ("w");
            entry.h = read.IntExpression ("h");
            resolutions.push_back (entry);
        }
    // An element without entries is read like an absent one: every later use
    // reads the first or the last entry.
    if (resolutions.empty())
    {
        // The default entry is not compared with the size parameter, since the method returns
        // before that.
        resolutions.push_back (SResolution());
        return true;
    }
    if (mShared.mSizeParamId == -1)
        return true;
    const auto controller = sizeController (*this, mShared.mSizeParamId);
    const auto items = controller->GetTextArray();
    // The last entry serves as the reference resolution; SetResolution computes the scale factor
    // against the same entry.
    QuorvelImageManager::GetInstance()->SetResolution (resolutions.back().path);
    const std::string prefix = "The resolutions node doesn't match the size parameter: ";
    if (items.size() != resolutions.size())
        QUORVEL_THROW (prefix + "The number of resolutions is not the same.");
    // Comparing position by position also refuses the right names in the wrong order, which would
    // make the parameter select another size than its text says.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] != resolutions[i].name)
            QUORVEL_THROW (prefix + "Got \"" + items[i] + "\" in param, \"" + resolutions[i].name
                           + "\" in resolution node.");
    return true;
}

// Brings the size parameter, the image folder, the scale factor, the popup font and the root's
// size in line with the named entry. Widths and heights in the list are in physical pixels, so
// they are divided by the display scale before they reach the root.
void UIBuilder::SetResolution (const std::string& name)
{
    const auto [userArea, s] = displayOf (mRoot);
    if (name == mShared.mCurrentResolution)
        return;
    // The name is stored before the parameter is notified, so a call that comes back with the same
    // name during the notification returns at the test above.
    mShared.mCurrentResolution = name;
    const auto& resolutions = mShared.mResolutions;
    const auto found = std::find_if (resolutions.begin(), resolutions.end(), [&name] (const SResolution& r)
                                     { return r.name == name; });
    if (found == resolutions.end())
    {
        // An unknown name gives the root the size of the last entry and leaves the parameter, the
        // images and the scale factor as they were.
        logger().buildLog ("gui", 4, QUORVEL_HERE, "Resolution ", name, " not found in UIBuilder");
        if (! resolutions.empty())
            mRoot->setSize (static_cast<int> (resolutions.back().w / s), static_cast<int> (resolutions.back().h / s));
        return;
    }
    const auto& entry = *found;
    const auto index = static_cast<std::size_t> (found - resolutions.begin());
    if (mShared.mSizeParamId != -1)
    {
        const auto controller = sizeController (*this, mShared.mSizeParamId);
        const int n = controller->GetNbDiscreteValue();
        // Spreads the indices evenly over 0 to 1: index 2 of 5 values gives 2 / 4 = 0.5. With a
        // single value the divisor would be zero, so 0 is used.
        const float target = n <= 1 ? 0.0f : static_cast<float> (index) / static_cast<float> (n - 1);
        const float current = controller->GetValue();
        // The parameter is only written when its value differs, so choosing the resolution it
        // already holds sends no change.
        if (std::isnan (current) || current != target)
            controller->NotifyController (target, true);
    }
    QuorvelImageManager::GetInstance()->SetResolution (entry.path);
    const auto& last = resolutions.back();
    // An entry 800 wide against a last entry 1600 wide gives 0.5. The casts prevent an integer
    // division, and a last entry without width gives 1.
    mShared.mScaleFactor = last.w != 0 ? static_cast<float> (entry.w) / static_cast<float> (last.w) : 1.0f;

    auto* look = ALookAndFeel::getInstance();
    const auto popupFont = look->GetDefaultPopupMenuFont();
    // The height is computed from the default font each time, so repeated changes do not add up. A
    // 12 point font with s = 2 and a factor of 0.5 becomes 6 points.
    look->setPopupMenuFont (popupFont.withPointHeight (popupFont.getHeightInPoints() * 2.0f / s * mShared.mScaleFactor));

    const int W = static_cast<int> (entry.w / s);
    const int H1 = static_cast<int> (entry.h / s);
    // Keeps the root's current proportions at the new width: a root of 1000 x 700 that becomes 500
    // wide gets 350. A root without width has no proportions yet, so the entry's own height is
    // used.
    const int H2 = mRoot->getWidth() != 0
        ? static_cast<int> (mRoot->getHeight() * (entry.w / s) / mRoot->getWidth())
        : H1;
    // With an NKS host the root states its maximum height. Otherwise the limit is what remains of
    // the user area below the root's top: a height of 1000 and a top of 50 leave 927.
    const int limit = mShared.mHasNksHost ? mRoot->GetMaxHeight() : userArea.getHeight() - 23 - mRoot->getY();
    // The larger height wins, but the limit has the last word: heights of 300 and 350 with a limit
    // of 320 give 320.
    mRoot->setSize (W, std::min (std::max (H1, H2), limit));
    mRoot->SetResolution (name, entry.path);
}

// The user area is in logical units while the resolutions are in physical pixels, so it is
// multiplied by the scale: 1280 x 720 at 1.5 becomes 1920 x 1080.
void UIBuilder::FitResolutionToScreen()
{
    const auto [userArea, s] = displayOf (mRoot);
    FitResolutionToScreen (static_cast<int> (userArea.getWidth() * s), static_cast<int> (userArea.getHeight() * s), s);
}

// The resolution chosen by the size parameter is kept if it fits. Otherwise the list decides and
// the parameter is changed to match, so that both agree again. The maximum sizes are in physical
// pixels, and s converts an entry to the root's units.
void UIBuilder::FitResolutionToScreen (int maxWidth, int maxHeight, float s)
{
    const auto& resolutions = mShared.mResolutions;
    // The scale is a divisor in apply, so zero, negative and NaN values stop here.
    if (resolutions.empty() || ! (s > 0.0f))
        return;
    const auto apply = [this, s] (const SResolution& entry)
    {
        mRoot->setSize (static_cast<int> (entry.w / s), static_cast<int> (entry.h / s));
        mRoot->SetResolution (entry.name, entry.path);
    };
    if (mShared.mSizeParamId != -1)
    {
        const int index = sizeController (*this, mShared.mSizeParamId)->GetDiscreteValue();
        // The index comes from the parameter: it is checked before it is used.
        if (index >= 0 && index < static_cast<int> (resolutions.size())
            && fits (resolutions[static_cast<std::size_t> (index)], maxWidth, maxHeight))
        {
            apply (resolutions[static_cast<std::size_t> (index)]);
            return;
        }
    }
    // The last fitting entry in list order is taken, not the largest by area, so the result relies
    // on the list growing in size. Widths of 800, 1200 and 1600 with a maximum of 1300 give index
    // 1. If none fits, the first entry is used.
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < resolutions.size(); ++i)
        if (fits (resolutions[i], maxWidth, maxHeight))
            chosen = i;
    const auto& entry = resolutions[chosen];
    logger().buildLog ("gui", 2, "[XML] Set Current size to ", entry.name);
    if (mShared.mSizeParamId != -1)
    {
        const auto controller = sizeController (*this, mShared.mSizeParamId);
        const int n = controller->GetNbDiscreteValue();
        // Same mapping as in SetResolution: index 1 of 3 values is sent as 0.5.
        controller->NotifyController (n <= 1 ? 0.0f : static_cast<float> (chosen) / static_cast<float> (n - 1), true);
    }
    apply (entry);
}

//==============================================================================
bool UIBuilder::SaveComponentPosition()
{
    if (! mShared.mDesignMode)
        return false;
    // The mover is optional, and even an attached one has no last component until something has
    // been moved.
    if (mComponentMover == nullptr || mComponentMover->GetLastMovedComponent() == nullptr)
    {
        logger().buildLog ("gui", 4, "Could not save the current component's position since no current component is set");
        return false;
    }
    return SaveComponentBoundsInFile (mComponentMover->GetLastMovedComponent(), mXmlPath);
}

// Each save starts with an empty stack, so an exception during an earlier save leaves nothing
// behind.
bool UIBuilder::SaveComponentBoundsInFile (SmartComponent* component, const std::string& path)
{
    std::vector<std::string> includeStack;
    return saveComponentBounds (component, path, includeStack);
}

bool UIBuilder::saveComponentBounds (SmartComponent* component, const std::string& path,
                                     std::vector<std::string>& includeStack)
{
    // A file that includes itself, directly or not, would be searched without
    // end: the files being searched are on the stack, as when building.
    const std::string canonical = std::filesystem::weakly_canonical (path).string();
    // A cycle is logged and counts as not found, so the caller goes on with its next file. The
    // path is removed after the search, which lets two branches include the same file.
    if (std::find (includeStack.begin(), includeStack.end(), canonical) != includeStack.end())
    {
        logger().buildLog ("gui", 4, QUORVEL_HERE, "Include cycle: ",
                           stlutils::join (" -> ", includeStack.begin(), includeStack.end()), " -> ", canonical);
        return false;
    }
    includeStack.push_back (canonical);
    const bool saved = saveComponentBoundsInOneFile (component, path, includeStack);
    includeStack.pop_back();
    return saved;
}

// The file's own components are searched before the files it includes, and only the first matching
// node is changed.
bool UIBuilder::saveComponentBoundsInOneFile (SmartComponent* component, const std::string& path,
                                              std::vector<std::string>& includeStack)
{
    // The nodes of rapidxml point into the parsed text instead of copying it, so buffer has to
    // stay in scope for as long as the document is used.
    std::unique_ptr<XmlDocument> document;
    std::string buffer;
    try
    {
        if (! ReadXml (path, document, buffer, true))
            logger().buildLog ("gui", 4, QUORVEL_HERE, " Error on opening XML document ", path);
    }
    catch (const rapidxml::parse_error& e)
    {
        logger().buildLog ("gui", 4, QUORVEL_HERE, e.what(),
                           " Error parsing the XML document, you might have too many closing brackets ", path);
        throw;
    }
    auto* root = document != nullptr ? document->first_node ("rootnode") : nullptr;
    check_required_node (root, __FILE__, __LINE__, "rootnode", std::string());
    auto* components = root->first_node ("components");
    check_required_node (components, __FILE__, __LINE__, "components", std::string());

    if (auto* node = GetComponentNode (component, components))
    {
        // Converts from the root's current units back to those of the XML file by undoing both
        // scalings. With a display scale of 2 and a factor of 0.5, v is 4 and an x of 100 is
        // written as 400. A factor that is not positive counts as 1.
        const float v = displayOf (mRoot).second / (mShared.mScaleFactor > 0.0f ? mShared.mScaleFactor : 1.0f);
        // Only attributes already present are changed; a node without "x" gets none. The text is
        // copied into the document's own memory because rapidxml keeps just the pointer, and the
        // temporary string is gone after the statement.
        const auto write = [&document, node] (const char* name, int value)
        {
            if (auto* attribute = node->first_attribute (name))
                attribute->value (document->allocate_string (std::to_string (value).c_str()));
        };
        // The cast drops the fraction, so 10 at v = 1.25 is written as 12.
        write ("x", static_cast<int> (component->getX() * v));
        write ("y", static_cast<int> (component->getY() * v));
        // The whole text is printed first: a text that is not valid UTF-8 stops
        // the save before the file is touched, and the file is then replaced
        // through a temporary file, never truncated.
        std::string text;
        try
        {
            XmlPrinter::print (*document, text);
        }
        catch (const std::exception& e)
        {
            logger().buildLog ("gui", 4, QUORVEL_HERE, "Not saved, invalid text in ", path, ": ", e.what());
            return false;
        }
        std::string error;
        if (! AtomicFileWriter::Replace (path, text, AtomicFileWriter::Check::none, error))
            logger().buildLog ("gui", 4, QUORVEL_HERE, "Not saved: ", error);
        return true;
    }
    // The component is not in this file, so the included files are tried in document order until
    // one reports success.
    std::vector<std::string> files;
    GetXMLFiles (components, files);
    for (const auto& file : files)
        if (saveComponentBounds (component, file, includeStack))
            return true;
    return false;
}

// Searches depth first and returns the first element whose "title" equals the component's name.
// The title is compared as it is written in the file, without substitution, so one written with an
// alias does not match the name it had after building.
rapidxml::xml_node<char>* UIBuilder::GetComponentNode (const SmartComponent* component, rapidxml::xml_node<char>* node)
{
    const std::string name = component->getName().toStdString();
    for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (const auto* title = child->first_attribute ("title"); title != nullptr && name == title->value())
            return child;
        if (auto* found = GetComponentNode (component, child))
            return found;
    }
    return nullptr;
}

// Collects the files of all include elements below the node, however deep, in document order. It
// does not look inside an include element, which has no children by the rule in
// BuildXMLFileComponentNode. A file that cannot be located is logged and left out, so the others
// can still be searched.
void UIBuilder::GetXMLFiles (const rapidxml::xml_node<char>* node, std::vector<std::string>& files)
{
    for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (std::string (child->name()) != "xmlfile_component")
        {
            GetXMLFiles (child, files);
            continue;
        }
        const auto* filename = child->first_attribute ("filename");
        check_required_attribute (filename, __FILE__, __LINE__, "filename", std::string());
        std::string folder;
        if (CSingleton<Resources>::getInstance()->GetAbsoluteFolder (filename->value(), folder, false))
            files.push_back (folder + filename->value());
        else
            logger().buildLog ("gui", 4, "Could not get xml file: ", filename->value());
    }
}

// Moves the components from the old mover to the new one; null only detaches. The early return
// keeps the same mover from being attached twice. The components are those registered at the time
// of the call, so one built later is not attached here.
void UIBuilder::SetComponentMover (SmartComponentMover* mover)
{
    if (mover == mComponentMover)
        return;
    // The old mover has to let go before the pointer is replaced, since it is reached only through
    // mComponentMover here.
    for (auto& [title, component] : mComponents)
        if (mComponentMover != nullptr)
            mComponentMover->Detach (component);
    mComponentMover = mover;
    if (mover != nullptr)
        for (auto& [title, component] : mComponents)
            mover->Attach (component);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
