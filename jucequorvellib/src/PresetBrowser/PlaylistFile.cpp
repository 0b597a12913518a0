/*
 * Keeps the user's playlists in an XML file and brings a catalogue in line with it, using one pair
 * of paths shared by all instances in the process. The paths are set together and copied out under
 * a lock; file and catalogue work then runs on the copy, with no lock held. Saving resolves links
 * and stores presets below the presets root relative to it. Loading reverses that, and before a
 * path is entered with checking on, it must lie below the root or be an entry that was stored
 * whole, and its file must open.
 */
#include "PresetBrowser/PlaylistFile.h"

#include "CLog.h"
#include "ModulePath.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "Resources.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
/** Where the playlist file and the presets root are. A processor's initialize
    sets them while a catalogue fill of another instance may read them, so they
    are read and written whole, under one lock, and every user works on a copy. */
struct Locations
{
    // Empty means not set; SaveToFile and ParseFromFile then log and answer false.
    std::string playlistFile;
    // Kept as it was given. canonicalRoot resolves it again at each save and load, so a folder
    // link that has been redirected meanwhile is followed.
    std::string presetFolder;
};

class SharedLocations
{
public:
    // The return value is built while the lock is still held, so the two paths in it belong to the
    // same set call.
    Locations get() const
    {
        const std::lock_guard<std::mutex> lock (mLock);
        return mLocations;
    }

    // Takes its argument by value, so the strings are built before the lock is taken and only the
    // move happens under it.
    void set (Locations locations)
    {
        const std::lock_guard<std::mutex> lock (mLock);
        mLocations = std::move (locations);
    }

private:
    // Mutable because get is const and still has to lock.
    mutable std::mutex mLock;
    Locations mLocations;
};

SharedLocations& sharedLocations()
{
    // A local static is built on first use, and C++ makes that safe when several threads arrive at
    // once. It also spares the order of static initialisation between source files.
    static SharedLocations locations;
    return locations;
}

// Throws std::filesystem::filesystem_error when the folder does not exist. The result is the form
// isBelowRoot expects: links resolved and no separator at the end.
std::string canonicalRoot (const std::string& presetFolder)
{
    return std::filesystem::canonical (std::filesystem::absolute (presetFolder)).string();
}

// Opening is the test, so a file without read permission is treated like a missing one.
bool canOpenForReading (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    return file.is_open();
}

/** The path with links and dots resolved as far as it exists, so that a preset
    reached through a linked presets folder is still seen below the root. */
std::string canonicalEntry (const std::string& path)
{
    // A path that cannot be resolved comes back unchanged; SaveToFile then stores it whole unless
    // its text already starts with the root.
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical (path, error);
    return error ? path : resolved.string();
}

// Compares text only, so both arguments must be resolved first. With root "/d/P", "/d/P/A/x" is
// below; "/d/P2/x" fails on the separator test and "/d/P" itself on the size test.
bool isBelowRoot (const std::string& canonicalPath, const std::string& root)
{
    return canonicalPath.size() > root.size() && canonicalPath.compare (0, root.size(), root) == 0
        && canonicalPath[root.size()] == '/';
}

/** Whether a path read from the playlist file and taken from the presets
    root stays below it once links and dots are resolved. A path that cannot be
    resolved is not trusted. */
bool staysBelowRoot (const std::string& path, const std::string& root)
{
    // For root "/d/P", "/d/P/../x" resolves to "/d/x" and is refused. The tail of the path need
    // not exist, so true does not mean that there is a file; the caller still has to open it.
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical (path, error);
    return ! error && isBelowRoot (resolved.string(), root);
}

/** Whether a path read from the playlist file may be an entry stored whole:
    those are written absolute and resolved, so one that is relative (it would
    be read from the host's working folder) or steps up a folder is not ours. */
bool mayBeStoredWhole (const std::string& path)
{
    // On POSIX an entry stored from the root, such as "/A/x", is absolute too and passes.
    // LoadFromFileIntoDB therefore tries the reading below the root first. The ".." test looks at
    // whole components, so a folder named "a..b" is accepted.
    const std::filesystem::path parts (path);
    return parts.is_absolute() && std::none_of (parts.begin(), parts.end(), [] (const std::filesystem::path& part)
                                                { return part == ".."; });
}

} // namespace

void PlaylistFile::InitializePlaylist()
{
    const std::string resources = CSingleton<Resources>::getInstance()->GetResourcesFolder();
    if (resources.empty())
        logger().buildLog ("description", eLogError, "Resources Folder not yet defined");

    const std::string folder = GetFolder (resources) + "/User";
    // Errors go into the error_code and do not throw. Only the last level is created, so the
    // folder above "User" must exist.
    std::error_code error;
    if (! std::filesystem::exists (folder, error))
        std::filesystem::create_directory (folder, error);

    // Both paths are worked out before the call, so other threads see either the old pair or the
    // new one.
    sharedLocations().set ({folder + "/plugin.playlist.xml", GetPresetsDatabaseFolder()});
}

// Two getter calls in a row can fall on either side of a set. Code that needs both paths to match
// should take one copy from sharedLocations, as SaveToFile does.
std::string PlaylistFile::GetPlaylistFile()
{
    return sharedLocations().get().playlistFile;
}

std::string PlaylistFile::GetPresetFolder()
{
    return sharedLocations().get().presetFolder;
}

// Stores the paths as they are; unlike InitializePlaylist it creates no folder.
void PlaylistFile::SetLocations (const std::string& playlistFile, const std::string& presetFolder)
{
    sharedLocations().set ({playlistFile, presetFolder});
}

bool PlaylistFile::SaveToFile (const PresetBrowserController& controller)
{
    const auto locations = sharedLocations().get();
    // Refers to the local copy, so it stays valid and unchanged for the whole save even when
    // another instance sets new locations.
    const std::string& file = locations.playlistFile;
    if (file.empty())
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE,
                           " Cannot save playlist to file because the playlist file is not set");
        return false;
    }

    // canonicalRoot throws for a missing presets folder; inside the try that becomes a logged
    // false, with the playlist file untouched.
    try
    {
        const std::string root = canonicalRoot (locations.presetFolder);
        auto document = std::make_unique<XmlDocument>();
        XmlNode* rootNode = OpenXmlGetRootNodeBeforeWrite (document);
        if (rootNode == nullptr)
        {
            logger().buildLog ("gui", eLogError, QUORVEL_HERE, " Error on opening playlist XML document.");
            return false;
        }

        for (const auto& playlist : controller.GetPlaylists())
        {
            XmlNode* node = CreateXmlNode (document.get(), "playlist", rootNode, "idx", std::to_string (playlist.idx),
                                           "name", playlist.name);
            for (const auto& [slot, path] : controller.GetPresetsInPlaylist (playlist.idx))
            {
                if (path.empty())
                    continue;
                // Both sides are compared in resolved form. If "/u/Presets" links to "/d/P", the
                // root is "/d/P" and "/u/Presets/A/x" becomes "/d/P/A/x", which is stored as
                // "/A/x".
                const std::string entry = canonicalEntry (path);
                const bool below = isBelowRoot (entry, root);
                CreateXmlNode (document.get(), "item", node, "idx", std::to_string (slot), "path",
                               below ? entry.substr (root.size()) : entry);
            }
        }

        // Reached only with the complete document, so a failure while collecting the playlists
        // never replaces the file.
        if (! SaveXmlInFileAndCloseAfterWrite (file, document))
        {
            logger().buildLog ("gui", eLogError, QUORVEL_HERE, " Failed to save playlist on file ", file);
            return false;
        }
        return true;
    }
    catch (const std::exception& e)
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "[XML] Error on write playlist file ", file,
                           " : ", e.what());
        return false;
    }
}

// After a failure in the middle of the file, list can hold the playlists read so far, so only the
// return value tells whether it may be used.
bool PlaylistFile::ParseFromFile (std::vector<SPlaylistInfo>& list)
{
    list.clear();
    list.reserve (128);
    // One copy serves the existence check, the read and the log lines, so they all speak of the
    // same file.
    const std::string file = GetPlaylistFile();

    std::error_code error;
    if (file.empty() || ! std::filesystem::exists (file, error))
    {
        logger().buildLog ("gui", eLogInfo, QUORVEL_HERE, " File not found : ", file);
        return false;
    }

    try
    {
        std::unique_ptr<XmlDocument> document;
        std::string buffer;
        std::string reason;
        const XmlNode* root = nullptr;
        if (ReadXml (file, document, buffer, false, reason))
            root = document->first_node ("rootnode");
        if (root == nullptr)
        {
            logger().buildLog ("gui", eLogError, QUORVEL_HERE, " Error on opening playlist XML file : ",
                               file);
            return false;
        }

        for (const XmlNode* node = root->first_node ("playlist"); node != nullptr; node = node->next_sibling ("playlist"))
        {
            SPlaylistInfo playlist;
            const std::string idx = GetXmlMandatoryAttrAsStr (*node, "idx");
            playlist.name = GetXmlMandatoryAttrAsStr (*node, "name");
            // atoi gives 0 for text that does not start with a number, and does not throw.
            playlist.idx = std::atoi (idx.c_str());
            playlist.items.reserve (128);
            for (const XmlNode* item = node->first_node ("item"); item != nullptr; item = item->next_sibling ("item"))
            {
                const std::string slot = GetXmlMandatoryAttrAsStr (*item, "idx");
                playlist.items.push_back ({GetXmlMandatoryAttrAsStr (*item, "path"), std::atoi (slot.c_str())});
            }
            list.push_back (std::move (playlist));
        }
        return true;
    }
    catch (const std::exception& e)
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "[XML] Error on parse playlist file ", file,
                           " : ", e.what());
        return false;
    }
}

// An empty list removes every playlist from the catalogue, so call this only after ParseFromFile
// has answered true.
void PlaylistFile::CleaningPlaylistDB (PresetBrowserController& controller, const std::vector<SPlaylistInfo>& list)
{
    // The loop runs over a vector returned by value, so the deletions inside it do not affect it.
    for (const auto& playlist : controller.GetPlaylists())
    {
        const auto inFile = std::find_if (list.begin(), list.end(),
                                          [&playlist] (const SPlaylistInfo& entry)
                                          { return entry.idx == playlist.idx; });
        if (inFile == list.end())
        {
            logger().buildLog ("preset", eLogError, "[Playlist Cleaning] Playlist ", playlist.name, " [idx:",
                               playlist.idx, "] on db not found on file : Delete");
            controller.DeletePlaylist (playlist.idx);
            continue;
        }

        for (const auto& [slot, path] : controller.GetPresetsInPlaylist (playlist.idx))
        {
            if (path.empty())
                continue;
            // Matches by slot number, not by path. The init-capture is needed because lambdas
            // cannot capture a structured binding by name before C++20.
            const bool listed = std::any_of (inFile->items.begin(), inFile->items.end(),
                                             [slot = slot] (const SPresetInfo& item)
                                             { return item.idx == slot; });
            if (! listed)
            {
                logger().buildLog ("preset", eLogError, "[Playlist Cleaning] Preset ", path, " [playlist idx:",
                                   playlist.idx, "] on db not found on file : Delete");
                controller.RemovePresetFromPlaylist (path, playlist.idx);
            }
            else if (! canOpenForReading (path))
            {
                logger().buildLog ("preset", eLogError, "[Playlist Cleaning] Preset ", path, " [playlist idx:",
                                   playlist.idx, "] on db not found filesystem : Delete");
                controller.RemovePresetFromPlaylist (path, playlist.idx);
            }
        }
    }
}

bool PlaylistFile::LoadFromFileIntoDB (PresetBrowserController& controller, const std::vector<SPlaylistInfo>& list,
                                       bool check)
{
    // Throws to the caller when the presets folder does not exist, before any playlist has been
    // entered.
    const std::string root = canonicalRoot (GetPresetFolder());
    for (const auto& playlist : list)
    {
        // Comes before the items and stays even if none of them can be entered.
        controller.AddPlaylist (playlist.name, playlist.idx);
        for (const auto& item : playlist.items)
        {
            // Without check the stored text is entered exactly as the file has it, with neither
            // the root put in front nor a test on disk.
            std::string path = item.path;
            if (check)
            {
                // An entry "/A/x" becomes "/d/P//A/x" and opens. One stored whole, "/other/y",
                // becomes "/d/P//other/y", which is below the root but normally has no file, so
                // the condition below falls back to "/other/y" itself.
                path = root + "/" + item.path;
                const bool belowRoot = staysBelowRoot (path, root);
                // An entry stored whole (outside the root as it was then, e.g. a
                // presets folder reached through a link) is still the user's preset.
                if ((! belowRoot || ! canOpenForReading (path)) && mayBeStoredWhole (item.path)
                    && canOpenForReading (item.path))
                {
                    path = item.path;
                }
                else if (! belowRoot)
                {
                    // "..", or a link inside the root, must not open files elsewhere.
                    logger().buildLog ("preset", eLogError, "[Playlist] Preset ", item.path, " of playlist ",
                                       playlist.name, " leaves the presets root ", root, ": refused");
                    continue;
                }
                // After the choice above, this catches an entry that lies below the root but whose
                // file is gone.
                if (! canOpenForReading (path))
                {
                    logger().buildLog ("preset", eLogError, "[Playlist] Preset ", path,
                                       " not found on filesystem for playlist ", playlist.name);
                    continue;
                }
            }
            // Uses the slot number from the file, so skipped items leave gaps and do not shift the
            // later ones.
            controller.AddPresetToPlaylist (path, playlist.idx, item.idx);
        }
    }
    return true;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
