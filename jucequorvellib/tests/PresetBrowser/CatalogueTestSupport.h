#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"
#include "Preset/PresetTestSupport.h"
#include "PresetBrowser/Database.h"
#include "PresetBrowser/PlaylistFile.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetManager/IPresetManager.h"
#include "UiSupport/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace CatalogueTestSupport
{
using PresetTestSupport::LogCapture;
using PresetTestSupport::TemporaryFolder;
using TestSupport::pumpFor;
using TestSupport::pumpUntil;
using TestSupport::waitUntil;

/** The catalogue's playlists as (index, name), in its order. */
inline std::vector<std::pair<int, std::string>> playlistsOf (const PresetBrowserController& controller)
{
    std::vector<std::pair<int, std::string>> list;
    for (const auto& playlist : controller.GetPlaylists())
        list.emplace_back (playlist.idx, playlist.name);
    return list;
}

/** The occupied slots of playlist idx as "slot=preset name"; names are those of
    paths (name to file), matched by file so that a linked folder still matches. */
inline std::vector<std::string> occupiedSlots (const PresetBrowserController& controller,
                                               const std::map<std::string, std::string>& paths, int idx)
{
    std::vector<std::string> slots;
    for (const auto& [slot, path] : controller.GetPresetsInPlaylist (idx))
        if (! path.empty())
            for (const auto& [name, file] : paths)
                if (std::filesystem::equivalent (file, path))
                    slots.push_back (std::to_string (slot) + "=" + name);
    return slots;
}

/** Where the system's SQLite is, for tests that name the library by path. */
inline std::vector<std::string> systemSqlite()
{
    return {"libsqlite3.so.0"};
}

/** Counts the catalogue's calls to the preset manager. */
class CountingPresetManager : public IPresetManager
{
public:
    void PresetDatabaseUpdated() override { ++updates; }
    int updates = 0;
};

/** Counts the refreshes the catalogue asks of a browser view. */
class CountingView : public IPresetBrowserView
{
public:
    void UpdateSmartFilledComponents() override { ++widgetRefreshes; }
    void filterResultList (bool requery) override { requery ? ++requeries : ++redraws; }
    void clearSearchBarText() override {}
    void setSelectedPreset (const PresetDataId&, const std::string&) override {}
    int widgetRefreshes = 0, requeries = 0, redraws = 0;
};

/** A presets root in a temporary folder with the message loop and the logger
    of the preset tests; helpers write presets with the preset model's writer. */
class CatalogueFixture : public PresetTestSupport::LoggingFixture
{
protected:
    void SetUp() override
    {
        LoggingFixture::SetUp();
        root = std::filesystem::canonical (mFolder.path()).string() + "/Presets";
        std::filesystem::create_directories (root);
        dbPath = root + "/db.db3";
        PlaylistFile::SetLocations (mFolder.path() + "/User/plugin.playlist.xml", root);
        std::filesystem::create_directories (mFolder.path() + "/User");
    }

    void TearDown() override
    {
        PlaylistFile::SetLocations ({}, {});
        LoggingFixture::TearDown();
    }

    std::string instrumentFolder (InstrumentId instrument) const
    {
        return root + "/" + GetStandardFolderName (instrument);
    }

    /** Writes a preset below the presets root; answers its file. */
    std::string writePreset (InstrumentId instrument, const std::string& pack, const std::string& name,
                             bool factory = true, const std::string& type = "Lead",
                             const std::string& designer = "Ann",
                             std::vector<std::string> characteristics = {"Bright"}) const
    {
        PresetData preset;
        preset.id = PresetDataId (pack, name, type, designer, PresetDataId::Single);
        preset.id.instrument = instrument;
        preset.id.factory = factory;
        preset.id.characteristics = std::move (characteristics);
        preset.floatValues["Cutoff"] = 0.5f;
        const std::string folder = instrumentFolder (instrument);
        EXPECT_TRUE (preset.SaveToFile (folder));
        return preset.id.GetFilePath (folder);
    }

    static void setModificationTime (const std::string& path, std::int64_t secondsSinceEpoch)
    {
        struct utimbuf times;
        times.actime = static_cast<time_t> (secondsSinceEpoch);
        times.modtime = static_cast<time_t> (secondsSinceEpoch);
        ASSERT_EQ (::utime (path.c_str(), &times), 0);
    }

    std::vector<std::string> instrumentNames() const
    {
        return {GetInstrumentName (kInstrumentToneField), GetInstrumentName (kInstrumentPellane)};
    }

    /** A controller filling in its constructor. */
    std::unique_ptr<PresetBrowserController> fillNow (IPresetManager* manager = nullptr) const
    {
        return std::make_unique<PresetBrowserController> (dbPath, manager, instrumentNames(), "MULTI", true, false);
    }

    /** A controller that neither claims nor fills. */
    std::unique_ptr<PresetBrowserController> openOnly() const
    {
        return std::make_unique<PresetBrowserController> (dbPath, nullptr, instrumentNames(), "MULTI", false, false);
    }

    static std::string cell (const Database& database, const std::string& sql, const std::vector<SqlValue>& values = {})
    {
        std::string value;
        database.getCell (sql, values, value);
        return value;
    }

    static std::vector<std::string> column (const Database& database, const std::string& sql)
    {
        std::vector<std::string> values;
        database.getResultsAsVector (sql, values);
        return values;
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    TemporaryFolder mFolder;
    std::string root;
    std::string dbPath;
};

} // namespace CatalogueTestSupport
} // namespace JuceQuorvelLib
} // namespace Quorvel
