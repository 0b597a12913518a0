/*
 * Moves the playlists of a catalogue, reached through a PresetBrowserController, to an XML file
 * and back. InitializePlaylist sets the two static paths that the other methods read, so it has to
 * run before them. Saving walks the controller's playlists and writes each occupied slot; a later
 * start parses the file into a plain list, and that list then drives both the removal of stale
 * catalogue entries and the loading of playlists. Playlists are matched between file and catalogue
 * by their idx, not by name.
 */
#include "PresetBrowser/PlaylistComponent.h"

#include "CLog.h"
#include "ModulePath.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "Resources.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Quorvel
{
namespace JuceQuorvelLib
{
// Both paths are static, so one value serves the whole process. They are empty until
// InitializePlaylist runs, and SaveToFile and ParseFromFile test the first one for that.
std::string PlaylistComponent::sPlaylistConfFile;
std::string PlaylistComponent::sPresetFolder;

namespace
{
// Throws std::filesystem::filesystem_error when the folder does not exist, because canonical needs
// an existing path.
std::string canonicalRoot()
{
    return std::filesystem::canonical (std::filesystem::absolute (PlaylistComponent::sPresetFolder)).string();
}

// Tests by opening, so a file that exists but may not be read counts as missing too.
bool canOpenForReading (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    return file.is_open();
}

} // namespace

void PlaylistComponent::InitializePlaylist()
{
    const std::string resources = CSingleton<Resources>::getInstance()->GetResourcesFolder();
    if (resources.empty())
        logger().buildLog ("description", eLogError, "Resources Folder not yet defined");

    const std::string folder = GetFolder (resources) + "/User";
    // The error_code overloads report instead of throwing. create_directory makes one level only,
    // so the parent of "User" has to exist already.
    std::error_code error;
    if (! std::filesystem::exists (folder, error))
        std::filesystem::create_directory (folder, error);

    sPlaylistConfFile = folder + "/plugin.playlist.xml";
    sPresetFolder = GetPresetsDatabaseFolder();
}

bool PlaylistComponent::SaveToFile (const PresetBrowserController& controller)
{
    if (sPlaylistConfFile.empty())
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE,
                           " Cannot save playlist to file because sPlaylistConfFile is empty");
        return false;
    }

    // The root is resolved inside the try, so a missing presets folder ends as a logged false and
    // not as an exception in the caller.
    try
    {
        const std::string root = canonicalRoot();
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
                // A slot without a path gets no item; the slot numbers of the others are written
                // as they are, so the gap survives a round trip.
                if (path.empty())
                    continue;
                // The character behind the prefix must be a separator. With root "/p/Presets",
                // "/p/Presets/A/x" is below it, while "/p/Presets2/x" shares the prefix but has
                // '2' at that place and is not.
                const bool below = path.size() > root.size() && path.compare (0, root.size(), root) == 0
                    && path[root.size()] == '/';
                // Cutting at root.size() keeps the leading slash: "/p/Presets/A/x" is stored as
                // "/A/x". A path outside the root is stored whole.
                CreateXmlNode (document.get(), "item", node, "idx", std::to_string (slot), "path",
                               below ? path.substr (root.size()) : path);
            }
        }

        // The document is complete before the file is touched, so an exception while it is being
        // built leaves the earlier file as it was.
        if (! SaveXmlInFileAndCloseAfterWrite (sPlaylistConfFile, document))
        {
            logger().buildLog ("gui", eLogError, QUORVEL_HERE, " Failed to save playlist on file ", sPlaylistConfFile);
            return false;
        }
        return true;
    }
    catch (const std::exception& e)
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "[XML] Error on write playlist file ", sPlaylistConfFile,
                           " : ", e.what());
        return false;
    }
}

// On false after a started read, list may already hold the playlists that came before the failure,
// so callers must go by the return value and not by the size of the list.
bool PlaylistComponent::ParseFromFile (std::vector<SPlaylistInfo>& list)
{
    list.clear();
    // Room only, not a limit: a file with more playlists makes the vector grow.
    list.reserve (128);

    std::error_code error;
    // With an error_code, exists answers false when the check itself fails, so that case is
    // reported as a missing file as well.
    if (sPlaylistConfFile.empty() || ! std::filesystem::exists (sPlaylistConfFile, error))
    {
        logger().buildLog ("gui", eLogInfo, QUORVEL_HERE, " File not found : ", sPlaylistConfFile);
        return false;
    }

    try
    {
        std::unique_ptr<XmlDocument> document;
        std::string buffer;
        std::string reason;
        const XmlNode* root = nullptr;
        if (ReadXml (sPlaylistConfFile, document, buffer, false, reason))
            root = document->first_node ("rootnode");
        if (root == nullptr)
        {
            logger().buildLog ("gui", eLogError, QUORVEL_HERE, " Error on opening playlist XML file : ",
                               sPlaylistConfFile);
            return false;
        }

        for (const XmlNode* node = root->first_node ("playlist"); node != nullptr; node = node->next_sibling ("playlist"))
        {
            SPlaylistInfo playlist;
            const std::string idx = GetXmlMandatoryAttrAsStr (*node, "idx");
            playlist.name = GetXmlMandatoryAttrAsStr (*node, "name");
            // atoi never throws: "12" gives 12, and text that does not start with a number gives
            // 0.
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
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "[XML] Error on parse playlist file ", sPlaylistConfFile,
                           " : ", e.what());
        return false;
    }
}

// Takes the list as the truth, so an empty list deletes every playlist of the catalogue. Pass only
// a list that ParseFromFile filled and answered true for.
void PlaylistComponent::CleaningPlaylistDB (PresetBrowserController& controller, const std::vector<SPlaylistInfo>& list)
{
    // GetPlaylists returns its own vector, so deleting from the catalogue inside the loop does not
    // disturb the iteration.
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
            // The playlist is gone, so its slots need no check of their own.
            continue;
        }

        for (const auto& [slot, path] : controller.GetPresetsInPlaylist (playlist.idx))
        {
            if (path.empty())
                continue;
            // The slot number alone decides whether an entry is listed; the paths are not
            // compared. The init-capture copies slot because a structured binding cannot be
            // captured by name before C++20.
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

bool PlaylistComponent::LoadFromFileIntoDB (PresetBrowserController& controller, const std::vector<SPlaylistInfo>& list,
                                            bool check)
{
    // Resolved before the first playlist is added, so a missing presets folder throws to the
    // caller with the catalogue still unchanged. This happens whether or not check is set.
    const std::string root = canonicalRoot();
    for (const auto& playlist : list)
    {
        // Added ahead of its items, and kept even when all of them are skipped below.
        controller.AddPlaylist (playlist.name, playlist.idx);
        for (const auto& item : playlist.items)
        {
            std::string path = item.path;
            if (check)
            {
                // Turns a stored "/A/x" back into a full path: root "/p/Presets" gives
                // "/p/Presets//A/x", where POSIX reads the doubled slash as one.
                path = root + "/" + item.path;
                if (! canOpenForReading (path))
                {
                    logger().buildLog ("preset", eLogError, "[Playlist] Preset ", path,
                                       " not found on filesystem for playlist ", playlist.name);
                    continue;
                }
            }
            // The slot comes from the file and not from a running count, so a skipped preset
            // leaves its slot free and the ones behind it do not move up.
            controller.AddPresetToPlaylist (path, playlist.idx, item.idx);
        }
    }
    return true;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
