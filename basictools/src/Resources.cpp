/*
 * Works out the folders in which the product's data files may lie and finds the first one where a
 * named file opens. The constructor derives the product name from the module path and asks the
 * platform for the program data folder; the candidate list is built from these on first need. A
 * lookup tries the current resources folder first, then the list in order. mListMutex guards that
 * folder, the list and the version counter, which rises when either is changed.
 */
#include "Resources.h"

#include "CLog.h"
#include "ModulePath.h"
#include "platform/ProgramDataFolder.h"

#include <algorithm>
#include <fstream>

namespace Quorvel
{
namespace
{
constexpr const char* kCategory = "description";

// The folder that holds the module inside a bundle: "<name>.vst3/Contents/<arch>".
constexpr const char* kBundleBinaryFolder = "Contents/x86_64-linux";

bool canOpen (const std::string& path)
{
    return std::ifstream (path).is_open();
}

bool endsWith (const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare (text.size() - end.size(), end.size(), end) == 0;
}

// Gives the last part of a path, ignoring trailing separators. For "/a/data/" end is 6 and slash
// is 2, so the four characters from position 3 are taken: "data".
std::string lastName (const std::string& path)
{
    const auto end = path.find_last_not_of ("/\\");
    if (end == std::string::npos)
        return {};
    const auto slash = path.rfind ('/', end);
    return path.substr (slash == std::string::npos ? 0 : slash + 1,
                        slash == std::string::npos ? end + 1 : end - slash);
}
} // namespace

Resources::Resources()
    : Resources (GetDyLibFullPath())
{
}

Resources::Resources (const std::string& modulePath)
    : mModulePath (modulePath)
{
    auto& log = logger();

    mProgramDataFolder = Platform::GetProgramDataFolder() + "/";
    log.buildLog (kCategory, eLogInfo, "[CONF] ProgramData Path : ", mProgramDataFolder);
    const auto end = mProgramDataFolder.find_last_not_of ("/\\");
    // Trailing separators are removed because fillListLocked adds its own; a path of separators
    // alone becomes empty.
    mProgramDataFolder.erase (end == std::string::npos ? 0 : end + 1);

    log.buildLog (kCategory, eLogNotice, "[CONF] GetDyLibFullPath filename:", mModulePath);
    if (! mModulePath.empty())
    {
        const auto slash = mModulePath.rfind ('/');
        mProductName = slash == std::string::npos ? mModulePath : mModulePath.substr (slash + 1);
        // Only the last extension goes, and a "lib" prefix stays: "/x/libtonefield2.so" gives
        // "libtonefield2".
        if (const auto dot = mProductName.rfind ('.'); dot != std::string::npos)
            mProductName.erase (dot);
        log.buildLog (kCategory, eLogNotice, "[CONF] productname:", mProductName);
    }
    else
    {
        log.buildLog (kCategory, eLogNotice, "[CONF] DyLibFullPath not found - Path : ", mModulePath);
    }
}

Resources::~Resources() = default;

void Resources::SetResourcesFolder (const std::string& folder)
{
    std::string entry = folder;
    // The closing slash lets lookups append a file name directly. An empty folder stays empty, so
    // the file name is then tried as given.
    if (! entry.empty() && entry.back() != '/')
        entry += '/';
    std::lock_guard<std::mutex> lock (mListMutex);
    // Setting the same folder again leaves the version unchanged.
    if (entry != mResourcesFolder)
    {
        mResourcesFolder = std::move (entry);
        ++mFoldersVersion;
    }
}

std::string Resources::GetResourcesFolder() const
{
    std::lock_guard<std::mutex> lock (mListMutex);
    return mResourcesFolder;
}

std::vector<std::string> Resources::GetResourcesFolderList() const
{
    std::lock_guard<std::mutex> lock (mListMutex);
    return mResourcesFolderList;
}

std::uint64_t Resources::GetFoldersVersion() const
{
    std::lock_guard<std::mutex> lock (mListMutex);
    return mFoldersVersion;
}

bool Resources::FillResourcesFolderList()
{
    std::lock_guard<std::mutex> lock (mListMutex);
    fillListLocked();
    return true;
}

// The caller holds mListMutex, which is not recursive, so nothing here may call a public method
// that locks it. The folders are appended after whatever the list already holds.
void Resources::fillListLocked()
{
    auto& log = logger();
    // For "/v/Tone.vst3/Contents/x86_64-linux/Tone.so", p1 is the binary folder, p2
    // "/v/Tone.vst3/Contents", p3 "/v/Tone.vst3" and p4 "/v"; p5 and p6 are empty. A folder built
    // on an empty part starts at the root, here "/data/resources/" for p6.
    const auto p1 = GetFolder (mModulePath);
    const auto p2 = GetFolder (p1);
    const auto p3 = GetFolder (p2);
    const auto p4 = GetFolder (p3);
    const auto p5 = GetFolder (p4);
    const auto p6 = GetFolder (p5);

    const std::string binary = p1 + "/";
    log.buildLog (kCategory, eLogNotice, "[CONF] Get Current Binary Folder absolute path:", binary);
    const std::string bundleParent = p4 + "/";
    log.buildLog (kCategory, eLogNotice, "[CONF] Get Current Bundle absolute path:", bundleParent);
    const std::string bundleResources = p2 + "/" + "Resources" + "/";
    log.buildLog (kCategory, eLogNotice, "[CONF] Get Current Bundle Resources path:", bundleResources);
    const std::string workingCopyAbove = p6 + "/" + "data" + "/" + "resources" + "/";
    log.buildLog (kCategory, eLogNotice, "[CONF] Get Working copy resources folder:", workingCopyAbove);
    const std::string workingCopyBeside = p3 + "/" + "data" + "/" + "resources" + "/";
    log.buildLog (kCategory, eLogNotice, "[CONF] Get Working copy resources folder:", workingCopyBeside);
    const std::string programData = mProgramDataFolder + "/" + "Quorvel" + "/" + mProductName + "/";
    log.buildLog (kCategory, eLogNotice, "[CONF] Get Program Data Product Absolute path:", programData);

    ++mFoldersVersion;
    // The order is the search priority. The empty entry makes a lookup try the file name as given,
    // so a relative name is looked up in the working directory.
    mResourcesFolderList.insert (mResourcesFolderList.end(),
                                 {binary, binary + "resources" + "/", bundleParent, bundleParent + "resources" + "/",
                                  bundleResources, bundleResources + "resources" + "/", workingCopyAbove,
                                  std::string(), workingCopyBeside, programData,
                                  programData + "/" + "resources" + "/"});
}

bool Resources::GetAbsoluteFolder (const std::string& file, std::string& folder, bool warn)
{
    std::string resourcesFolder;
    std::vector<std::string> candidates;
    {
        // The folders are copied under the lock and the files are opened after it is released, so
        // slow disk access does not hold up other threads. A folder added meanwhile does not
        // affect this lookup.
        std::lock_guard<std::mutex> lock (mListMutex);
        if (mResourcesFolderList.empty())
            fillListLocked();
        resourcesFolder = mResourcesFolder;
        candidates = mResourcesFolderList;
    }

    auto& log = logger();
    if (canOpen (resourcesFolder + file))
    {
        folder = resourcesFolder;
        log.buildLog (kCategory, eLogInfo, "[CONF] File found on ", resourcesFolder + file);
        return true;
    }

    std::string tried;
    for (const auto& candidate : candidates)
    {
        const auto path = candidate + file;
        if (canOpen (path))
        {
            folder = candidate;
            log.buildLog (kCategory, eLogInfo, "[CONF] File found on ", path);
            return true;
        }
        tried += path;
        tried += '\n';
    }

    // On failure folder keeps the caller's value; warn changes only the level of this line.
    log.buildLog (kCategory, warn ? eLogWarning : eLogInfo, "[CONF] File not found on ", tried);
    return false;
}

void Resources::AddNewResourcesPath (const std::string& folder)
{
    logger().buildLog (kCategory, eLogInfo, "AddNewResourcesPath : ", folder);

    std::lock_guard<std::mutex> lock (mListMutex);
    // The defaults must be in place before the insertion below: GetAbsoluteFolder fills only an
    // empty list, so a list holding just the new folder would never get them.
    if (mResourcesFolderList.empty())
        fillListLocked();
    if (folder.empty())
        return;

    std::string entry = folder;
    if (entry.back() != '/')
        entry += '/';
    // A UI build adds its folder each time: the same folder first again changes nothing.
    if (mResourcesFolder == entry && mResourcesFolderList.front() == entry)
        return;

    ++mFoldersVersion;
    // A folder already listed moves to the front instead of appearing twice: adding C to A, B, C
    // gives C, A, B.
    if (auto found = std::find (mResourcesFolderList.begin(), mResourcesFolderList.end(), entry);
        found != mResourcesFolderList.end())
        mResourcesFolderList.erase (found);
    mResourcesFolderList.insert (mResourcesFolderList.begin(), entry);
    mResourcesFolder = entry;
}

// Sets folder in both cases; the result only tells which layout was met. "/w/data/x.xml" gives
// "/w" and true, "/opt/q/x.xml" gives "/opt/q" and false.
bool Resources::GetProductFolderLocalOrInstalled (const std::string& path, std::string& folder)
{
    const auto f = GetFolder (path);
    if (lastName (f) == "data")
    {
        folder = GetFolder (f);
        return true;
    }
    folder = f;
    return false;
}

std::string Resources::GetComponentFolder()
{
    return GetComponentFolderOf (GetDyLibFullPath());
}

std::string Resources::GetComponentFolderOf (const std::string& modulePath)
{
    auto f = GetFolder (modulePath);
    const std::string bundleBinary = kBundleBinaryFolder;
    // Inside a bundle, three steps up lead to the folder that holds the bundle, so both layouts
    // continue from the same place. "/a/b/c/T.vst3/Contents/x86_64-linux/T.so" becomes "/a/b/c",
    // just as "/a/b/c/T.so" does, and the two steps below give "/a".
    if (f.size() > bundleBinary.size() && endsWith (f, bundleBinary))
        f = GetFolder (GetFolder (GetFolder (f)));
    return GetFolder (GetFolder (f));
}

} // namespace Quorvel
