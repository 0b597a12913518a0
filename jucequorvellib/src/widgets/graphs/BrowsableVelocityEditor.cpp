/*
 * Runs a velocity profile browser: a button opens a menu built from a disk scan, and the choice
 * either loads a profile into the curve editor or saves the present curve under a typed name. Each
 * scan refills two parallel lists, names and user flags, and a position in them gives the menu id,
 * so menu, scan and load must agree on the order. The child lookup has to succeed before the menu
 * or the profile code can do anything. File errors end in the log or a false result, while a
 * missing child throws.
 */
#include "widgets/graphs/BrowsableVelocityEditor.h"

#include "AColour.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/controls/Button.h"
#include "dialogs/OkCancelDialog.h"
#include "widgets/graphs/VelocityCurveEditor.h"
#include "widgets/graphs/VelocityCurvePopup.h"

#include "CException.h"
#include "CLog.h"
#include "ModulePath.h"
#include "Resources.h"
#include "ValidChars.h"
#include "xml/xml_tools.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;
namespace fs = std::filesystem;

const std::string BrowsableVelocityEditor::sTagNode = "browsablevelocityeditor";
const std::string BrowsableVelocityEditor::sTagAttribute_BrowserTextColor = "browser-text-color";
const std::string BrowsableVelocityEditor::sTagAttribute_BrowserHoverColor = "browser-hover-color";
const std::string BrowsableVelocityEditor::sVelocityCurvePointTagNode = "velocity-curve-point";
const std::string BrowsableVelocityEditor::kProfilesLocation = "resources/vel_profiles/";
const std::string BrowsableVelocityEditor::kSaveAsCompText = "Save As";
// Held without its dot; scanning, loading and saving each put the "." in front themselves.
const std::string BrowsableVelocityEditor::kExtension = "vel";

namespace
{
const char* const kCategory = "gui";
/** The item height, in pixels, at the height the browser was loaded with. */
constexpr float kItemHeightAtLoad = 52.0f;
constexpr int kNameLengthMax = 32;

/** A float as strtof reads it: leading blanks skipped, trailing text ignored;
    throws when there is no number or it is outside the float range. */
float readFloat (const char* text)
{
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good number without this reset. For example "1e99" exceeds a float and throws, and
    // "abc" leaves end at text and throws too.
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof (text, &end);
    if (end == text || errno == ERANGE)
        throw CException (std::string ("Not a velocity value: \"") + text + "\"", __FILE__, __LINE__);
    return value;
}

/** Whether name, as a file name, stays inside its folder. */
bool namesOneFile (const std::string& name)
{
    // The explicit length 3 makes the null character part of the refused set; without it the
    // string would stop after the backslash. "a/b" and ".." are refused, "a.b" passes.
    return ! name.empty() && name != "." && name != ".." && name.find_first_of (std::string ("/\\\0", 3)) == std::string::npos;
}

/** The profiles found in folder, in the order the file system gives them. */
void scanFolder (const fs::path& folder, bool user, BrowsableVelocityEditor& browser)
{
    std::error_code error;
    if (! fs::is_directory (folder, error))
        return;
    for (fs::directory_iterator it (folder, error), end; ! error && it != end; it.increment (error))
    {
        // A separate error code, because the loop condition tests the other one: an entry whose
        // type cannot be read is skipped and the scan goes on. The extension must match exactly,
        // so "Soft.vel" is listed as "Soft" and "Soft.VEL" is left out.
        std::error_code typeError;
        if (it->is_regular_file (typeError) && it->path().extension() == "." + BrowsableVelocityEditor::kExtension)
            browser.InsertItemInList (it->path().stem().string(), user);
    }
    // A failure in the middle of the scan also lands here; the profiles found before it stay
    // listed.
    if (error)
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Cannot list velocity profiles in ", folder.string(),
                           ": ", error.message());
}
} // namespace

SmartComponent* BrowsableVelocityEditor::Create (const void* node, const std::string& name, const SShared& shared)
{
    const auto* element = static_cast<const rapidxml::xml_node<char>*> (node);
    const auto* style = GetElementStyle (element, shared);
    // The unique_ptr keeps ownership while the colours are read, so an exception there frees the
    // browser. The release at the end hands it to the caller. A colour found neither on the
    // element nor in its style stays transparent black.
    auto browser = std::make_unique<BrowsableVelocityEditor> (name);
    if (const auto* text = GetFirstAttribute (sTagAttribute_BrowserTextColor, element, style))
        browser->mBrowserTextColour = ElementAttributes (element, name, shared).Colour (text);
    if (const auto* hover = GetFirstAttribute (sTagAttribute_BrowserHoverColor, element, style))
        browser->mBrowserHoverColour = ElementAttributes (element, name, shared).Colour (hover);
    return browser.release();
}

BrowsableVelocityEditor::BrowsableVelocityEditor (const std::string& name)
    : SmartComponent (name)
    , ISmartComponentListener (name)
{
}

BrowsableVelocityEditor::~BrowsableVelocityEditor()
{
    // Null when the children were not found or when the button was deleted first, which
    // onSmartComponentDeleted records.
    if (mListButton != nullptr)
        mListButton->RemoveListener (this);
}

std::string BrowsableVelocityEditor::GetProfilesFolder() const
{
    std::string resources = Resources::getInstance()->GetResourcesFolder();
    if (resources.empty())
        logger().buildLog ("description", eLogError, QUORVEL_HERE, "Resources Folder not yet defined");
    // Drops the last character of kProfilesLocation, its slash, so callers can append "/Factory"
    // or "/User" to the result.
    return GetFolder (resources) + "/" + kProfilesLocation.substr (0, kProfilesLocation.size() - 1);
}

bool BrowsableVelocityEditor::IsValidProfileName (const std::string& name)
{
    // The length is counted in bytes, not letters: a name of 32 bytes passes and one of 33 is
    // refused, so accented UTF-8 letters use up the limit faster.
    return namesOneFile (name) && name.size() <= static_cast<std::size_t> (kNameLengthMax) && HasOnlyValidChars (name);
}

//==============================================================================
void BrowsableVelocityEditor::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    // For a browser named "Vel" the children are "Vel Editor" and "Vel List Button". A child of
    // the wrong type casts to null and is treated like a missing one.
    mEditor = dynamic_cast<VelocityCurveEditor*> (GetChild (name + " Editor", false, 0));
    mListButton = dynamic_cast<Button*> (GetChild (name + " List Button", false, 0));
    if (mEditor == nullptr || mListButton == nullptr)
        throw CException ("Velocity profile browser " + name + " needs a velocitycurveeditor \"" + name
                              + " Editor\" and a button \"" + name + " List Button\" as children",
                          __FILE__, __LINE__);
    mListButton->AddListener (this);
    RefreshProfiles();
    mCurrentProfileName.clear();
    mCurrentProfileIndex = -1;
    // Ties the menu item height to the browser height. Loaded at height 208 the factor is 52 / 208
    // = 0.25, so items are 52 pixels high, and 104 once the browser has grown to 416. A height of
    // zero falls back to 1 to avoid the division.
    mItemHeightFactor = getHeight() > 0 ? kItemHeightAtLoad / static_cast<float> (getHeight()) : 1.0f;
}

void BrowsableVelocityEditor::onSmartComponentDeleted (SmartComponent* element)
{
    // Only compares addresses. Clearing the pointer keeps the destructor from calling into a
    // deleted button.
    if (element == mListButton)
        mListButton = nullptr;
}

void BrowsableVelocityEditor::InsertItemInList (const std::string& name, bool user)
{
    // Both lists must grow together, since one index reads the name from the first and the folder
    // from the second.
    mProfileNames.push_back (name);
    mUserFlags.push_back (user);
}

void BrowsableVelocityEditor::RefreshProfiles()
{
    // Cleared before the folder checks, so a missing profiles folder gives an empty list rather
    // than an outdated one. Factory profiles take the lower indices and user profiles follow.
    mProfileNames.clear();
    mUserFlags.clear();
    const fs::path folder (GetProfilesFolder());
    std::error_code error;
    if (! fs::is_directory (folder, error) || ! fs::is_directory (folder / "Factory", error))
        return;
    scanFolder (folder / "Factory", false, *this);
    scanFolder (folder / "User", true, *this);
}

//==============================================================================
void BrowsableVelocityEditor::onSmartComponentClicked (SmartComponent* element, const juce::MouseEvent&)
{
    if (element == nullptr || element != mListButton || mEditor == nullptr)
        return;
    // A click handler is no place for an exception to leave: the host would end the editor.
    try
    {
        openMenu();
    }
    catch (const std::exception& error)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Velocity profile menu failed: ", error.what());
    }
}

void BrowsableVelocityEditor::openMenu()
{
    RefreshProfiles();
    VelocityCurvePopup popup (GetProfilesFolder());
    popup.AddHeader();
    VelocityCurvePopup::SItemInfo info;
    info.font = mListButton->GetFont();
    info.hoverColour = mBrowserHoverColour;
    info.textColour = mListButton->GetTextColour();
    info.currentTextColour = mBrowserTextColour;
    info.itemHeight = static_cast<int> (static_cast<float> (getHeight()) * mItemHeightFactor);
    popup.SetInfo (info);
    // Ids start at 1 because a choice of 0 or less is handled as no selection. With 3 profiles the
    // items get ids 1 to 3 and Save As gets 4. The last argument is true only for the loaded
    // profile, and only while its curve is unedited.
    for (std::size_t i = 0; i < mProfileNames.size(); ++i)
        popup.AddItem (static_cast<int> (i + 1), mProfileNames[i], mUserFlags[i],
                       ! mEditor->GetEdited() && static_cast<int> (i) == mCurrentProfileIndex);
    int saveAsId = static_cast<int> (mProfileNames.size() + 1);
    popup.AddSaveAs (saveAsId);

    // The popup receives the address of saveAsId and may change it, so the tests below use its
    // value after the call. Profiles can be deleted from the menu, hence the new scan and the
    // check against the list size before indexing.
    const int choice = popup.ShowPopup (mListButton, &saveAsId);
    RefreshProfiles();
    if (choice > 0 && choice < saveAsId && static_cast<std::size_t> (choice) <= mProfileNames.size())
        LoadProfile (mProfileNames[static_cast<std::size_t> (choice - 1)], mUserFlags[static_cast<std::size_t> (choice - 1)],
                     choice - 1);
    else if (choice == saveAsId)
        showSaveDialog();
}

void BrowsableVelocityEditor::showSaveDialog()
{
    auto dialog = std::make_unique<OkCancelDialog> (
        "Save current velocity curve", "Please choose a new name \nfor this velocity curve",
        [this] (QuorvelDialog* d)
        { return SaveVelocityCurveFile (d); },
        std::string(), std::string());
    dialog->setSize (300, 130);
    dialog->SetLabelDescription ("Please choose a new name \nfor this velocity curve", 50);
    dialog->mPaddingWidth = 20;
    // The key "velcurve" must be the one SaveVelocityCurveFile reads back. The entry gets the same
    // length limit that IsValidProfileName applies.
    dialog->AddTextEntry ("velcurve", "", mCurrentProfileName, 25, kNameLengthMax, QuorvelDialog::DoNothing, false);
    dialog->ShowDialogModalAndClose();
}

//==============================================================================
void BrowsableVelocityEditor::LoadProfile (const std::string& name, bool user, int index)
{
    if (mEditor == nullptr)
        return;
    // The flag matters because a factory and a user profile may share a name.
    const fs::path folder = fs::path (GetProfilesFolder()) / (user ? "User" : "Factory");
    std::error_code error;
    if (! fs::is_directory (folder, error))
        return;
    // Only the listed ".vel" file of that name: another file sharing its stem is no profile.
    const fs::path path = folder / (name + "." + kExtension);
    // Listed names come from the folder itself; a name that could leave it is none of them.
    if (! namesOneFile (name) || ! fs::is_regular_file (path, error))
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Velocity profile not found: ", path.string());
        return;
    }

    try
    {
        // rapidxml nodes can point into the text they were parsed from, so document and buffer
        // must both outlive the reading of the points.
        std::unique_ptr<XmlDocument> document;
        std::string buffer;
        const XmlNode* root = nullptr;
        if (ReadXml (path.string(), document, buffer, false) && document != nullptr)
            root = document->first_node ("rootnode");
        if (root == nullptr)
        {
            logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Cannot read velocity profile ", path.string());
            return;
        }
        // All points are collected before the editor is touched, so a bad number in a late point
        // throws while the old curve is still in place.
        std::vector<std::pair<float, float>> points;
        for (const auto* point = root->first_node (sVelocityCurvePointTagNode.c_str()); point != nullptr;
             point = point->next_sibling (sVelocityCurvePointTagNode.c_str()))
        {
            const auto* x = point->first_attribute ("x");
            const auto* y = point->first_attribute ("y");
            if (x == nullptr || y == nullptr)
                return;
            points.emplace_back (readFloat (x->value()), readFloat (y->value()));
        }
        if (points.size() < 2)
        {
            logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Velocity profile ", path.string(), " holds ",
                               points.size(), " points; a curve needs at least 2");
            return;
        }
        mEditor->SetCurveData (points);
        // The engine must play what the editor shows.
        mEditor->SendCurveToProcessorAsOneEdit();
        // openMenu marks the current profile only while this flag is false, so it is cleared once
        // the new curve is set and sent.
        mEditor->SetEdited (false);
        mCurrentProfileName = name;
        mCurrentProfileIndex = index;
    }
    catch (const std::exception& e)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Cannot load velocity profile ", path.string(), ": ",
                           e.what());
        mCurrentProfileName.clear();
        // No list index equals -1, so the menu marks no profile as current.
        mCurrentProfileIndex = -1;
    }
}

bool BrowsableVelocityEditor::SaveVelocityCurveFile (QuorvelDialog* dialog)
{
    if (dialog == nullptr)
        return false;
    return SaveProfile (dialog->GetAttributeValue ("velcurve"));
}

bool BrowsableVelocityEditor::SaveProfile (const std::string& name)
{
    if (mEditor == nullptr)
        return false;
    // Checked before the name becomes part of a path, so a name with a separator cannot lead out
    // of the User folder.
    if (! IsValidProfileName (name))
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Refused velocity profile name \"", name, "\"");
        return false;
    }
    const fs::path user = fs::path (GetProfilesFolder()) / "User";
    const fs::path path = user / (name + "." + kExtension);
    try
    {
        std::error_code error;
        if (! fs::is_directory (user, error))
        {
            // Creates one level only: the folder above must already exist, otherwise the error is
            // logged and nothing is saved.
            fs::create_directory (user, error);
            if (error)
            {
                logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Cannot create ", user.string(), ": ",
                                   error.message());
                return false;
            }
        }
        std::unique_ptr<XmlDocument> document = std::make_unique<XmlDocument>();
        XmlNode* root = OpenXmlGetRootNodeBeforeWrite (document);
        if (root == nullptr)
        {
            logger().buildLog (kCategory, eLogError, QUORVEL_HERE, " Error on opening XML document.");
            return false;
        }
        for (const auto& [x, y] : mEditor->GetCurveData())
        {
            // "%f" writes six decimals, so 0.1234567 is stored as 0.123457. The longest finite
            // float takes 47 characters this way (sign, 39 digits, point, 6 decimals), which fits
            // in 64.
            char xText[64], yText[64];
            std::snprintf (xText, sizeof (xText), "%f", static_cast<double> (x));
            std::snprintf (yText, sizeof (yText), "%f", static_cast<double> (y));
            CreateXmlNode (document.get(), sVelocityCurvePointTagNode, root, "x", xText, "y", yText);
        }
        if (! SaveXmlInFileAndCloseAfterWrite (path.string(), document))
        {
            logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Cannot write velocity profile ", path.string());
            return false;
        }
        return true;
    }
    catch (const std::exception& e)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Cannot write velocity profile ", path.string(), ": ",
                           e.what());
        return false;
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
