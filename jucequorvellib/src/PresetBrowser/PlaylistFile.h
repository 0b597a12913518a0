#pragma once

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class PresetBrowserController;

/** The playlists' file side: "plugin.playlist.xml" in the user folder beside
    the resources, which keeps the user's playlists outside the catalogue so that
    they survive a rebuilt catalogue. These statics read and write the file and
    bring the catalogue in line with it during a fill. They sit below the UI so
    that the catalogue can use them; the playlists widget (PlaylistComponent)
    derives from this class and offers them under its own name. */
class PlaylistFile
{
public:
    /** One occupied slot as the file holds it. */
    struct SPresetInfo
    {
        std::string path;
        int idx = 0;
    };

    /** One playlist as the file holds it, items in file order. */
    struct SPlaylistInfo
    {
        std::string name;
        int idx = 0;
        std::vector<SPresetInfo> items;
    };

    /** Sets both locations and creates the "User" folder when missing. Every
        processor's initialize calls it while another instance's catalogue fill
        may be reading them. */
    static void InitializePlaylist();

    /** Full path of the playlist file; empty until InitializePlaylist. */
    static std::string GetPlaylistFile();

    /** The presets root when InitializePlaylist ran. */
    static std::string GetPresetFolder();

    /** Sets both locations at once, for a host of the catalogue that places the
        files itself; empty texts return to the state before InitializePlaylist. */
    static void SetLocations (const std::string& playlistFile, const std::string& presetFolder);

    /** Writes every playlist of the catalogue to the file, through a temporary
        file; a preset below the presets root (after links are resolved) is stored
        by its path from the root. */
    static bool SaveToFile (const PresetBrowserController& controller);

    /** Reads the file into list; false when it is missing or cannot be read completely. */
    static bool ParseFromFile (std::vector<SPlaylistInfo>& list);

    /** Removes from the catalogue the playlists the list no longer holds, and the
        items the list or the disk no longer hold. */
    static void CleaningPlaylistDB (PresetBrowserController& controller, const std::vector<SPlaylistInfo>& list);

    /** Enters the list's playlists and items into the catalogue; check resolves
        item paths below the presets root, keeps an item stored whole when that
        file exists, and skips missing files. */
    static bool LoadFromFileIntoDB (PresetBrowserController& controller, const std::vector<SPlaylistInfo>& list,
                                    bool check);
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
