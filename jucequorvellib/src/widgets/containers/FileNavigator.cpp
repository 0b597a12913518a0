/*
 * Lets the user pick a file or directory, through a chooser or by stepping through the neighbours
 * of the current one, and signals the new path. UpdateAfterChildrenLoading finds the selector and
 * the two step buttons by name and listens to them, so SetSelectorName has to come before it.
 * Clicks lead to FileSelectorClicked or SelectNextFile, and both end in SelectFile, which checks
 * the path against the mode, stores it, updates the selector's text and fires the signal.
 */
#include "widgets/containers/FileNavigator.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "stlutils.h"
#include "widgets/controls/Button.h"
#include "dialogs/FileChooserRunner.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;
namespace fs = std::filesystem;

const std::string FileNavigator::sTagNode = "file_navigator";
const std::string FileNavigator::sTagAttribute_Wildcard = "wildcard";
const std::string FileNavigator::sTagAttribute_Mode = "mode";
const std::string FileNavigator::sTagAttribute_SelectorName = "selector-name";
const std::string FileNavigator::sSignal_FileChanged = "FileChanged";
const std::string FileNavigator::sNextButtonName = "next_file";
const std::string FileNavigator::sPreviousButtonName = "previous_file";
const std::string FileNavigator::sChooserTitle = "Please select the moose you want to load...";
const std::string FileNavigator::sEmptySelectorText = "Click to choose a file";

SmartComponent* FileNavigator::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    std::string wildcard = "*";
    if (const auto* a = element->first_attribute (sTagAttribute_Wildcard.c_str()))
        wildcard = AttributeText (a);
    int mode = kFiles;
    if (const auto* a = element->first_attribute (sTagAttribute_Mode.c_str()))
        mode = ElementAttributes (element, title, shared).Int (a);
    // The unique_ptr frees the navigator if reading the selector name throws; release() then
    // passes ownership to the caller.
    auto navigator = std::make_unique<FileNavigator> (title, mode, wildcard);
    if (const auto* a = element->first_attribute (sTagAttribute_SelectorName.c_str()))
        navigator->SetSelectorName (ReplaceAll (AttributeText (a), shared.mStringConstants));
    return navigator.release();
}

FileNavigator::FileNavigator (const std::string& name, int mode, const std::string& wildcard)
    : SmartComponent (name)
    , ISmartComponentListener (name + "_Listener")
    , mMode (mode)
    , mWildcard (wildcard)
{
    RegisterSignal<void (const std::string&)> (sSignal_FileChanged, e_void_string, &mFileChanged);
}

FileNavigator::~FileNavigator()
{
    stopListening();
    mFileChanged.disconnect_all_slots();
}

// Clearing the pointers makes a second call harmless and lets UpdateAfterChildrenLoading start
// afresh without registering twice on the same child.
void FileNavigator::stopListening()
{
    for (auto* component : {mSelector, static_cast<SmartComponent*> (mNextButton),
                            static_cast<SmartComponent*> (mPreviousButton)})
        if (component != nullptr)
            component->RemoveListener (this);
    mSelector = nullptr;
    mNextButton = nullptr;
    mPreviousButton = nullptr;
}

void FileNavigator::UpdateAfterChildrenLoading()
{
    stopListening();
    mSelector = GetChild (mSelectorName, false, 0);
    // A child with the right name that is not a Button gives null here and is treated as absent.
    mNextButton = dynamic_cast<Button*> (GetChild (sNextButtonName, false, 0));
    mPreviousButton = dynamic_cast<Button*> (GetChild (sPreviousButtonName, false, 0));
    for (auto* component : {mSelector, static_cast<SmartComponent*> (mNextButton),
                            static_cast<SmartComponent*> (mPreviousButton)})
        if (component != nullptr)
            component->AddListener (this);
}

void FileNavigator::onSmartComponentClicked (SmartComponent* component, const juce::MouseEvent&)
{
    // Absent children are null pointers too, so a null component would otherwise match one of
    // them.
    if (component == nullptr)
        return;
    if (component == mSelector)
        FileSelectorClicked();
    else if (component == mNextButton)
        SelectNextFile (1);
    else if (component == mPreviousButton)
        SelectNextFile (-1);
}

// Forgets a child that is going away, so that stopListening and SelectFile do not reach it through
// a stale pointer.
void FileNavigator::onSmartComponentDeleted (SmartComponent* component)
{
    if (component == mSelector)
        mSelector = nullptr;
    if (component == mNextButton)
        mNextButton = nullptr;
    if (component == mPreviousButton)
        mPreviousButton = nullptr;
}

bool FileNavigator::FileSelectorClicked()
{
    if (mMode != kFiles && mMode != kDirectories)
        return false;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const std::string chosen = FileChooserSeam::Get().Choose (sChooserTitle, home, mWildcard, mMode == kDirectories);
    // An empty result leaves the current selection alone; passing it on to SelectFile would clear
    // it.
    if (chosen.empty())
        return false;
    return SelectFile (chosen, true);
}

// An empty path clears the selection, returns false and sends no signal. A path that does not
// exist or does not fit the mode also returns false but keeps the previous selection.
bool FileNavigator::SelectFile (const std::string& path, bool notify)
{
    if (path.empty())
    {
        mCurrentPath.clear();
        if (mSelector != nullptr)
        {
            mSelector->SetText (sEmptySelectorText);
            mSelector->repaint();
        }
        return false;
    }
    std::error_code error;
    const auto status = fs::status (path, error);
    if (error || ! fs::exists (status))
        return false;
    const bool directory = fs::is_directory (status);
    if ((mMode == kDirectories && ! directory) || (mMode == kFiles && directory))
        return false;

    mCurrentPath = path;
    if (mSelector != nullptr)
    {
        // The selector shows the name without folder and last extension: "/music/Kick.wav" appears
        // as "Kick".
        mSelector->SetText (fs::path (path).stem().string());
        mSelector->repaint();
    }
    if (notify)
        mFileChanged (mCurrentPath);
    return true;
}

bool FileNavigator::SelectNextFile (int step)
{
    if (mCurrentPath.empty() || (mMode != kFiles && mMode != kDirectories))
        return false;
    // Both this path and the entries are normalised before they are compared, so
    // "/music/./Kick.wav" still matches "/music/Kick.wav".
    const fs::path current = fs::path (mCurrentPath).lexically_normal();
    const fs::path folder = current.parent_path();
    std::error_code error;
    if (folder.empty() || ! fs::is_directory (folder, error))
        return false;

    std::vector<fs::path> candidates;
    int position = -1;
    fs::directory_iterator it (folder, error);
    const fs::directory_iterator end;
    while (! error && it != end)
    {
        std::error_code typeError;
        const bool isDirectory = it->is_directory (typeError);
        const fs::path entry = it->path();
        // The wildcard is not matched as a pattern: the entry's extension is looked up in it as
        // plain text, so ".wav" is found in "*.wav;*.aif".
        const bool qualifies = mMode == kDirectories
            ? isDirectory
            : ! isDirectory && mWildcard.find (entry.extension().string()) != std::string::npos;
        if (qualifies)
        {
            // The size before push_back is the index this entry is about to get.
            if (entry.lexically_normal() == current)
                position = static_cast<int> (candidates.size());
            candidates.push_back (entry);
        }
        it.increment (error);
    }
    // A failed iteration is logged but does not end the step: the entries collected so far are
    // still used.
    if (error)
        logger().buildLog ("gui", eLogError, "an error occured while trying to iter through the path: ",
                           folder.string());

    if (candidates.empty())
        return false;
    const int count = static_cast<int> (candidates.size());
    // Wraps at both ends. With 5 candidates, stepping 1 from index 4 gives 0; stepping -1 from
    // index 0 gives -1 % 5 = -1 in C++, and adding 5 turns it into 4.
    const int next = ((position + step) % count + count) % count;
    return SelectFile (candidates[static_cast<std::size_t> (next)].string(), true);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
