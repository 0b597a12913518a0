/*
 * Turns a UI XML file into a component tree with its listeners. BuildUI checks the file, adds
 * resource folders and guards buildFromDocument, which reads the sections in a fixed order, from
 * look and feel and constants through styles and components to actions. The sections meet in
 * mShared, where earlier ones leave values for later ones, while mComponents and the listener map
 * let built objects be found by title. Style entries are bare pointers into the parsed documents,
 * so both are dropped together when the build ends. Exceptions thrown during the build end in
 * BuildUI as a log line and a false result.
 */
#include "UIBuilder/UIBuilder.h"

#include "ALookAndFeel.h"

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "MidiAssignments/IMidiAssignmentLookup.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "QuorvelImageManager.h"
#include "widgets/containers/AboutPanel.h"
#include "widgets/controls/ColorSelector.h"

#include "CException.h"
#include "CLog.h"
#include "CTiming.h"
#include "ModulePath.h"
#include "Resources.h"
#include "files/AtomicFileWriter.h"
#include "xml/xml_tools.h"

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string UIBuilder::kViewComponentName = "View Component";

namespace
{
using Node = rapidxml::xml_node<char>;

/** A document the parser refused. It carries no text on purpose: the
    parser's own points into a buffer that is about to go, so the build's
    error line ends with the file's path. */
struct UnreadableDocument
{
};

// InitMacroBounds puts these names among the numeric constants before the file's own are read. The
// conflict check in BuildConstantsAndMacrosNode therefore reserves them: a double called "PW2" is
// refused because it contains "PW".
const char* const kGeometryMacros[] = {"PW", "PH", "PXB", "PXE", "PYB", "PYE", "FILL"};

/** Hands each child of a predefined-styles section to `action`; a child of any other kind is refused. */
template <typename Action>
void forEachPredefinedStyle (const void* sectionNode, Action action)
{
    // The section must not be null here; editPredefinedStyles tests that first. The next sibling
    // is read after the action has run, so an action has to leave its node in the document.
    for (auto* child = AsXmlNode (sectionNode)->first_node(); child != nullptr; child = child->next_sibling())
    {
        // The throw comes when the odd child is reached, so the styles before it have already been
        // handed to the action.
        if (NodeName (child) != "predefined-style")
            QUORVEL_THROW ("predefined-styles\t- Node not existing\t" + NodeName (child));
        action (child);
    }
}

/** Whether the file can be opened for reading. A stream would do the same
    with a buffer it allocates and fills for nothing. */
bool isReadable (const std::string& path)
{
    // O_CLOEXEC keeps the descriptor from leaking into a process the host may start while the file
    // is open.
    const int file = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    ::close (file);
    return true;
}

/** Whether the file holds exactly text. */
bool fileHolds (const std::string& path, const std::string& text)
{
    // A file that can't be opened counts as different, which makes ComputeUsedComponentInfo go on
    // to write it.
    const int file = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat info
    {
    };
    // The size is compared first, so a file of another length is rejected without reading it or
    // allocating a buffer. An empty file matches an empty text: the loop below then has nothing to
    // do.
    bool same = ::fstat (file, &info) == 0 && static_cast<std::size_t> (info.st_size) == text.size();
    std::string held (same ? text.size() : 0, '\0');
    for (std::size_t done = 0; same && done < held.size();)
    {
        // read may deliver fewer bytes than asked, so each round continues at the offset reached.
        // For 10 bytes that arrive as 6 and 4, done goes 0, 6, 10.
        const ssize_t got = ::read (file, held.data() + done, held.size() - done);
        // Both an error (-1) and an early end of file (0) stop the loop as "not the same"; without
        // the test for 0, a file that shrank after fstat would loop forever.
        same = got > 0;
        done += same ? static_cast<std::size_t> (got) : 0;
    }
    ::close (file);
    return same && held == text;
}
} // namespace

UIBuilder::UIBuilder (IPresetManager& presets, IMidiAssignmentLookup& midi, SmartComponent* root, unsigned slot)
    : mRoot (root)
    , mPresetManager (presets)
    , mMidiAssignmentManager (midi)
{
    mShared.mRootComponent = root;
    mShared.mSlot = slot;
    mShared.mParamControllerGenerator = this;
    // The lambda calls the virtual method when it is used, not now, so a derived builder's
    // override answers once that builder is constructed. It holds this, so it must not be called
    // after the builder is gone.
    mShared.mConvertParamStringToId = [this] (const std::string& title, const std::string& param, bool& internal)
    { return ConvertParamStringToId (title, param, internal); };
    InitMacroBounds();
    mShared.mStrictParamIds = (mOptions & 2u) != 0;
    // A mismatch makes the constructor throw, so no builder exists whose tables disagree with the
    // MIDI side.
    if (! midi.IsChannelAndControlPerChannelOK (IMidiAssignmentLookup::kNbChannels,
                                                IMidiAssignmentLookup::kNbControllersPerChannel))
        QUORVEL_THROW ("MidiAssignmentConfig NbChannels/kNbControllersPerChannel not linked to values on VST3 side");
    // With the root registered like any other element, GetComponent and attributes that name a
    // component can find it by this title.
    mComponents[kViewComponentName] = root;
}

UIBuilder::~UIBuilder()
{
    for (auto& [title, listener] : mShared.mListeners)
    {
        // The builder owns the listeners. Each entry is set to null after its delete, so a lookup
        // made while later ones are destroyed gets null instead of a dangling pointer.
        delete listener;
        listener = nullptr;
    }
    mStyleTable.clear();
    mShared.mPredefinedStyles.clear();
    releaseSharedObjects();
}

//==============================================================================
bool UIBuilder::BuildUI (const std::string& xmlPath, const std::string& productName, bool addResourceFolders)
{
    CTiming timer ("BuildUI");
    mXmlPath = xmlPath;
    bool result = false;

    if (! isReadable (xmlPath))
    {
        logger().buildLog ("gui", 4, QUORVEL_HERE, "[XML] File not existing ", xmlPath);
        // The record is still written for a missing file, with whatever names mShared holds by
        // then.
        ComputeUsedComponentInfo();
        return false;
    }
    logger().buildLog ("gui", 2, "[XML] Parse file ", xmlPath);

    if (addResourceFolders)
    {
        auto& resources = *CSingleton<Resources>::getInstance();
        if (productName.empty())
            resources.AddNewResourcesPath (GetFolder (xmlPath));
        else
        {
            // The product's folders are derived from the XML file's place, three GetFolder steps
            // up. If that gives "/p" and the product is "X", the installed path below is
            // "/p/X/resources".
            const std::string threeUp = GetFolder (GetFolder (GetFolder (xmlPath)));
            std::string productFolder;
            const bool found = Resources::GetProductFolderLocalOrInstalled (threeUp, productFolder);
            logger().buildLog ("gui", 2, "[BuildUI Slot] Tonefield Product Folder : ", productFolder);
            const std::string installed = threeUp + "/" + productName + "/resources";
            const std::string instrument =
                found ? GetFolder (productFolder) + "/"
                    + GetInstrumentComponentName (GetInstrumentIdFromVersionedInstrument (productName))
                    + "/data/resources"
                      : GetFolder (productFolder) + "/" + productName + "/resources";
            logger().buildLog ("init", 2, "[BuildUI Slot] Tonefield : instrument_resources_path : ", instrument);
            resources.AddNewResourcesPath (instrument);
            resources.AddNewResourcesPath (installed);
        }
    }

    // The include stack and the element count start afresh, so a second BuildUI has the full
    // element budget and no leftover path that would look like an include cycle.
    mIncludeStack.clear();
    mElementCount = 0;
    try
    {
        result = buildFromDocument (xmlPath);
    }
    catch (const std::exception& error)
    {
        logger().buildLog ("gui", 4, QUORVEL_HERE, "[XML] Error on parse file ", xmlPath, " : ", error.what());
        result = false;
    }
    catch (...)
    {
        logger().buildLog ("gui", 4, QUORVEL_HERE, "[XML] Error on parse file ", xmlPath);
        result = false;
    }
    // This cleanup runs after success and failure alike, because both handlers above fall through
    // to it. An early return inside the try would skip it and leave styles, documents and borrowed
    // tooltips in place.
    returnBorrowedTooltips();
    mIncludeStack.clear();
    releaseDocuments();
    ComputeUsedComponentInfo();
    return result;
}

bool UIBuilder::buildFromDocument (const std::string& path)
{
    // The canonical form makes different spellings of one file equal: "ui/../ui/main.xml" and
    // "ui/main.xml" give the same entry when ui exists, so an include cycle can be recognised by
    // comparing strings.
    mIncludeStack.push_back (std::filesystem::weakly_canonical (path).string());
    const Node* root = nullptr;
    try
    {
        auto& parsed = readDocument (path);
        // readDocument leaves the document null when the file could not be read; that case and a
        // missing "rootnode" both end as a null root.
        root = parsed.document != nullptr ? parsed.document->first_node ("rootnode") : nullptr;
    }
    catch (const rapidxml::parse_error& error)
    {
        if (std::string (error.what()) == "expected element name")
            logger().buildLog ("gui", 4, QUORVEL_HERE,
                               " Error parsing the XML document, you might have too many closing brackets ", path);
        throw UnreadableDocument();
    }
    if (root == nullptr)
        logger().buildLog ("gui", 4, QUORVEL_HERE, " Error on opening XML document ", path);
    // Everything below uses root without testing it, so this check has to leave the method for a
    // null root.
    check_required_node (root, __FILE__, __LINE__, "rootnode", std::string());

    // The look and feel is a single shared instance, so only the builder of slot 0 applies the
    // section; the other slots count as successful.
    const bool lookOk = mShared.mSlot != 0 ? true : InitLookAndFeel (root->first_node ("lookandfeel"));
    // Constants come before the sections whose attributes may refer to them. A false result does
    // not stop the build; it is kept and makes the final result false.
    const bool constOk = BuildConstantsAndMacrosNode (root->first_node ("constants"), true);
    BuildResolutionsNode (root->first_node ("resolutions"));
    BuildPredefinedStylesNode (root->first_node ("predefined-styles"));
    BuildSharedComponentsNode (root->first_node ("sharedcomponents"));

    bool result = false;
    {
        CTiming componentsTimer ("BuildComponentsNode");
        const auto* components = root->first_node ("components");
        check_required_node (components, __FILE__, __LINE__, "components", std::string());
        // A root without a parent has no outer area to measure, so its own size serves: a root of
        // 800 by 600 gives PW = 800 and PH = 600. A zero dimension leaves the 0 that
        // InitMacroBounds set. This must precede the root's attributes, which are read with these
        // constants.
        if (mRoot->getParentComponent() == nullptr)
        {
            if (mRoot->getWidth() != 0)
                mShared.mDoubleConstants["PW"] = mRoot->getWidth();
            if (mRoot->getHeight() != 0)
                mShared.mDoubleConstants["PH"] = mRoot->getHeight();
        }
        SmartComponent::GetSmartComponentAttribute (components, *mRoot, mShared);
        // A first resolution without a name stands for the size the root has just received from
        // its attributes, so it can only be filled in after they are applied.
        if (! mShared.mResolutions.empty() && mShared.mResolutions.front().name.empty())
        {
            mShared.mResolutions.front().w = mRoot->getWidth();
            mShared.mResolutions.front().h = mRoot->getHeight();
        }
        BuildComponentsNode (components, mRoot, 0);
        result = constOk && lookOk;
    }
    // The call stands left of &&, so the actions are built even when an earlier section failed.
    // The message manager below is placed in the same way.
    if (const auto* actions = root->first_node ("actions"))
        result = BuildActionsNode (actions) && result;
    result = placeMessageManager() && result;

    runPostBuildPasses();
    logger().buildLog ("timing", 2, "[Images] Loading time : ",
                       QuorvelImageManager::GetInstance()->GetLoadingTimeAllImages_ms(), " ms.");
    logger().buildLog ("timing", 2, "[XML] Parse file OK. (", mComponents.size(), " Components)");
    return result;
}

UIBuilder::SParsedXml& UIBuilder::readDocument (const std::string& path)
{
    // The entry joins the list before parsing, so buffer and document already sit at their final
    // address. A std::list keeps references valid when included files add more entries; a vector
    // could move them.
    mDocuments.emplace_back();
    auto& parsed = mDocuments.back();
    parsed.document = std::make_unique<rapidxml::xml_document<char>>();
    // A null document is the sign of failure for the caller; the entry itself stays in the list
    // until releaseDocuments.
    if (! ReadXml (path, parsed.document, parsed.buffer, false))
        parsed.document.reset();
    return parsed;
}

void UIBuilder::releaseDocuments()
{
    // The styles point into the documents: they go first.
    mStyleTable.clear();
    mShared.mPredefinedStyles.clear();
    mDocuments.clear();
}

// Runs three passes over the finished tree, each complete before the next starts: components, then
// listeners, then components again. Within a pass the order is that of the map's titles, not of
// the file: "Tab10" comes before "Tab2".
void UIBuilder::runPostBuildPasses()
{
    {
        CTiming timer ("InitAfterAllGUILoaded");
        for (auto& [title, component] : mComponents)
            if (component != nullptr)
                component->InitAfterAllGUILoaded (mRoot);
        for (auto& [title, listener] : mShared.mListeners)
            if (listener != nullptr)
                listener->onAllGUILoaded();
    }
    CTiming timer ("InitAsynchronouslyAtTheEnd (not asynchronous for now)");
    for (auto& [title, component] : mComponents)
        if (component != nullptr)
            component->InitAsynchronouslyAtTheEnd();
}

//==============================================================================
SmartComponent* UIBuilder::GetComponent (const std::string& title) const
{
    // Null means either an unknown title or one registered with a null component, and callers
    // can't tell the two apart.
    const auto found = mComponents.find (title);
    return found == mComponents.end() ? nullptr : found->second;
}

ISmartComponentListener* UIBuilder::GetComponentListener (const std::string& title) const
{
    const auto found = mShared.mListeners.find (title);
    return found == mShared.mListeners.end() ? nullptr : found->second;
}

SmartComponent* UIBuilder::GetComponentFromAttribute (const rapidxml::xml_attribute<char>* attribute,
                                                      const std::string& attributeName, const std::string& nodeName,
                                                      bool required) const
{
    // The required flag covers only an absent attribute: without it the result is null. An
    // attribute that is present but names no component throws below in either case.
    if (attribute == nullptr)
    {
        if (required)
            check_required_attribute (attribute, __FILE__, __LINE__, attributeName, std::string());
        return nullptr;
    }
    // Text constants are replaced before the lookup, so the name can come from a constant. The
    // component must have been built already, since only mComponents is searched.
    const std::string value = SubstituteText (AttributeText (attribute), mShared);
    auto* component = GetComponent (value);
    if (component == nullptr)
        QUORVEL_THROW ("Widget (" + value + ") not found on node " + nodeName);
    return component;
}

void UIBuilder::AddGlobalViewComponentInMap (SmartComponent* component)
{
    // Takes over the entry the constructor made for the root. mRoot is unchanged, so the build
    // still fills the original root.
    mComponents[kViewComponentName] = component;
}

void UIBuilder::InitMacroBounds()
{
    // Assignment, not insert, so values left from an earlier build go back to 0.
    for (const char* macro : kGeometryMacros)
        mShared.mDoubleConstants[macro] = 0.0;
}

void UIBuilder::AddDoubleConstants (const std::map<std::string, double>& constants)
{
    // insert skips names already present, which includes the geometry macros: passing "PW" here
    // has no effect. Constants of the file are later checked against these names, so "Gap" added
    // here makes a file's double "GapX" fail.
    mShared.mDoubleConstants.insert (constants.begin(), constants.end());
}

void UIBuilder::AddStringConstants (const std::map<std::string, std::string>& constants)
{
    mShared.mStringConstants.insert (constants.begin(), constants.end());
}

void UIBuilder::RegisterComponent (const std::string& name, ComponentRegistry::Entry entry)
{
    // Replace, unlike Register, accepts a name that already has a row, which lets a product
    // override a built-in element.
    mComponentRegistry.Replace (name, std::move (entry));
}

void UIBuilder::RegisterAction (const std::string& name, ActionRegistry::Factory factory)
{
    mActionRegistry.Replace (name, std::move (factory));
}

void UIBuilder::OpenAboutBox()
{
    // dynamic_cast turns both a missing component and one of another type into null, so both end
    // in the log line.
    if (auto* panel = dynamic_cast<AboutPanel*> (GetComponent ("AboutPanel")))
        panel->Open ({});
    else
        logger().buildLog ("gui", 4, "No component called AboutPanel");
}

// The title and the internal flag are unused here and the flag keeps the caller's value; they are
// there for overrides. Text after the number is ignored: "42 dB" gives 42.
unsigned UIBuilder::ConvertParamStringToId (const std::string&, const std::string& param, bool&) const
{
    // The decimal number the text begins with; std::stoi's own error ends the
    // build for a text without one or beyond 32 bits. A negative reference
    // keeps the unsigned value it always had: -1 is the invalid id.
    return static_cast<unsigned> (std::stoi (param, nullptr, 10));
}

std::string UIBuilder::RequiredTitle (const void* node, const char* file, int line) const
{
    const auto& titleName = ADrawable::sTagAttribute_title;
    const auto* title = AsXmlNode (node)->first_attribute (titleName.c_str());
    check_required_attribute (title, file, line, titleName, std::string());
    return SubstituteText (AttributeText (title), mShared);
}

SmartComponent* UIBuilder::BuildSpecificComponent (const void*, const std::string&)
{
    return nullptr;
}

bool UIBuilder::InitLookAndFeel (const void* node)
{
    return ALookAndFeel::getInstance()->InitFromXML (node, mShared);
}

void UIBuilder::countElement()
{
    // The count rises before the comparison, so with a limit of 20000 the 20000th element passes
    // and the next one throws. With a limit of 0 the test stops early and nothing is counted.
    if (mMaxElements != 0 && ++mElementCount > mMaxElements)
        QUORVEL_THROW ("The UI creates more than " + std::to_string (mMaxElements) + " elements");
}

void UIBuilder::recordUsed (const std::string& name)
{
    if (mShared.mRecordUsedComponents)
        mShared.mUsedComponents.insert (name);
}

//==============================================================================
// Constants

bool UIBuilder::BuildConstantsAndMacrosNode (const void* sectionNode, bool resetMacros)
{
    CTiming timer ("BuildConstantsAndMacrosNode");
    // The reset happens before the test for a missing section, so a file without constants also
    // starts with geometry macros of 0.
    if (resetMacros)
        InitMacroBounds();
    const auto* section = AsXmlNode (sectionNode);
    if (section == nullptr)
        return true;
    auto& numbers = mShared.mDoubleConstants;
    auto& texts = mShared.mStringConstants;
    for (auto* child = section->first_node(); child != nullptr; child = child->next_sibling())
    {
        const auto* nameAttribute = child->first_attribute ("name");
        check_required_attribute (nameAttribute, __FILE__, __LINE__, "name", std::string());
        const std::string name = AttributeText (nameAttribute);
        // "Row2" is accepted, while "2Row", "-Row" and an empty name are refused.
        if (name.empty() || name[0] == '-' || (name[0] >= '0' && name[0] <= '9'))
            QUORVEL_THROW ("Constants can't begin with a '-' or a number: " + name);
        const auto* ignore = child->first_attribute ("ignore-if-exists");
        // Lets a number set earlier, for example through AddDoubleConstants, win over the file's
        // value. Without "ignore-if-exists" set to "1" the same name would reach the conflict
        // check and throw.
        if (numbers.count (name) != 0 && ignore != nullptr && AttributeText (ignore) == "1")
            continue;

        const std::string element = NodeName (child);
        const auto checkConflicts = [&name] (const auto& table)
        {
            // Containment is tested in both directions, so "Row" and "RowGap" clash whichever
            // comes first. Equal names contain each other, so this also refuses duplicates, and
            // the emplace calls below never meet an existing key.
            for (const auto& entry : table)
                if (entry.first.find (name) != std::string::npos || name.find (entry.first) != std::string::npos)
                    QUORVEL_THROW ("Conflict in constant names (one is a substring of the other): " + name + " vs "
                                   + entry.first + " ");
        };
        if (element == "double")
        {
            const double value = ElementAttributes (child, name, mShared).Leniently().Double ("value");
            checkConflicts (numbers);
            numbers.emplace (name, value);
        }
        else if (element == "string")
        {
            // Texts are compared with texts only, so a string "RowName" can stand beside a double
            // "Row".
            checkConflicts (texts);
            const auto* value = child->first_attribute ("value");
            // Reads the current text of the parameter the child refers to. The controller is
            // created just for this question and deleted on return; the id is handed back through
            // the argument for callers that keep it.
            const auto readParameterText = [this, child, &name] (int& id)
            {
                const auto parameter = GetParameterAttribute (child, name, mShared);
                id = parameter.id;
                std::unique_ptr<IParameterController> controller (
                    CreateParameterController (static_cast<unsigned> (parameter.id), nullptr, nullptr));
                if (controller == nullptr)
                    QUORVEL_THROW ("No parameter controller for " + name);
                return controller->GetParamText();
            };
            if (name == kSkinMacro)
            {
                int id = -1;
                // An explicit value wins; otherwise the skin follows the parameter's current text,
                // and its id is not kept.
                const std::string skin = value != nullptr ? AttributeText (value) : readParameterText (id);
                mShared.mSkin = skin;
                // The image manager is a shared instance, so the skin applies beyond this builder.
                // It is set here, before the components section is built.
                QuorvelImageManager::GetInstance()->SetSkin (skin);
                logger().buildLog ("gui", 2, "[XML] Set Current skin to ", skin);
            }
            else if (name == kSizeMacro)
            {
                // The size comes from the parameter even if the child has a value attribute. Like
                // the skin, it goes to fields of its own in mShared and not into the text table.
                int id = -1;
                mShared.mSizeText = readParameterText (id);
                mShared.mSizeParamId = id;
            }
            else
            {
                check_required_attribute (value, __FILE__, __LINE__, "value", std::string());
                texts.emplace (name, AttributeText (value));
            }
        }
        else
        {
            logger().buildLog ("gui", 4, CLog::fileNameOf (__FILE__), ":", __LINE__, " [ ",
                               "BuildConstantsAndMacrosNode", " ] ", "[XML] Constants Node not existing ", element,
                               " title = ", name);
            // Constants read before the unknown element stay in force and those after it are not
            // read. buildFromDocument carries on and reports false at the end.
            return false;
        }
    }
    return true;
}

//==============================================================================
// Styles

bool UIBuilder::editPredefinedStyles (const void* sectionNode, void (UIBuilder::*edit) (const void*))
{
    if (sectionNode == nullptr)
        return true;
    forEachPredefinedStyle (sectionNode, [this, edit] (const Node* style)
                            { (this->*edit) (style); });
    // Published once, after the last child. If an edit throws, this line is not reached and the
    // elements keep the styles published before.
    mShared.mPredefinedStyles = mStyleTable;
    return true;
}

bool UIBuilder::BuildPredefinedStylesNode (const void* sectionNode)
{
    return editPredefinedStyles (sectionNode, &UIBuilder::AddPredefinedStyle);
}

void UIBuilder::AddPredefinedStyle (const void* styleNode)
{
    // The style table holds non-const nodes, hence the cast; nothing is changed here.
    auto* style = const_cast<Node*> (AsXmlNode (styleNode));
    const auto* title = style->first_attribute ("title");
    check_required_attribute (title, __FILE__, __LINE__, "title", std::string());
    // The title is taken as written, without substituting text constants, and
    // RemovePredefinedStyle reads it the same way, so the two always agree on the key.
    const std::string name = AttributeText (title);
    if (mStyleTable.count (name) != 0)
        QUORVEL_THROW ("Style\t" + name + " already found\tin predefined styles");
    // Only the pointer is stored, so the parsed document has to live as long as this entry.
    mStyleTable[name] = style;
}

// Undoes BuildPredefinedStylesNode for the same section: it erases by title, after which those
// titles can be added again without meeting the duplicate check.
bool UIBuilder::CleanPredefinedStylesFromNode (const void* sectionNode)
{
    return editPredefinedStyles (sectionNode, &UIBuilder::RemovePredefinedStyle);
}

void UIBuilder::RemovePredefinedStyle (const void* styleNode)
{
    const auto* title = AsXmlNode (styleNode)->first_attribute ("title");
    check_required_attribute (title, __FILE__, __LINE__, "title", std::string());
    // Erasing a title that is not in the table does nothing, so cleaning the same section twice
    // does no harm.
    mStyleTable.erase (AttributeText (title));
}

//==============================================================================
void UIBuilder::ComputeUsedComponentInfo()
{
    if (! mShared.mRecordUsedComponents)
        return;
    const auto slash = mXmlPath.find_last_of ('/');
    // A bare file name lies in the working folder, not at the file system's root.
    const std::string folder = slash == std::string::npos ? std::string (".") : GetFolder (mXmlPath);
    // Only the last extension is dropped: "main.view.xml" becomes "main.view". A bare "main.xml"
    // gives "./usedcomponents_main.csv".
    std::string base = slash == std::string::npos ? mXmlPath : mXmlPath.substr (slash + 1);
    const auto dot = base.find_last_of ('.');
    if (dot != std::string::npos)
        base.erase (dot);
    const std::string path = folder + "/usedcomponents_" + base + ".csv";
    logger().buildLog ("description", 2, "Record all used components on file ", path);
    std::string text;
    // A comma follows every name, the last included: two names give "Knob,Label,". fileHolds
    // compares exact bytes, so a change of this format makes the next build rewrite the file.
    for (const auto& name : mShared.mUsedComponents)
        text += name + ",";
    // A UI built again records what it recorded before: the file is only read
    // then, not replaced (each replacement waits for the disk).
    if (fileHolds (path, text))
        return;
    std::string error;
    AtomicFileWriter::Replace (path, text, AtomicFileWriter::Check::none, error);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
