#pragma once

#include "jucequorvellib/src/Preset/IPresetCatalogue.h"

#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** An in-memory catalogue: a list of (identity, file path) entries and a list of
    packs, matched exactly as the database would match them. */
class FakePresetCatalogue : public IPresetCatalogue
{
public:
    struct Entry
    {
        PresetDataId id;
        std::string path;
        unsigned long long time = 0;
        bool transaction = false;
    };

    /** Adds a preset of that name (and its pack) with a non-empty path. */
    void addPreset (const std::string& name, const std::string& pack = "Pack",
                    InstrumentId instrument = kInstrumentCorvasse, const std::string& path = "")
    {
        PresetDataId id;
        id.name = name;
        id.pack = pack;
        id.instrument = instrument;
        addNewPreset (id, path.empty() ? "/presets/" + pack + "/" + name : path, 0, false);
    }

    std::string getPresetPath (const PresetDataId& id) const override
    {
        std::string found;
        for (const auto& entry : entries)
            if (entry.id.name == id.name && entry.id.instrument == id.instrument && entry.id.pack == id.pack)
                found = entry.path;
        return found;
    }

    void addNewPreset (const PresetDataId& id, const std::string& path, unsigned long long time,
                       bool transaction) override
    {
        entries.push_back ({id, path, time, transaction});
        packs.push_back (id.pack);
    }

    bool findPresetName (const std::string& name) const override
    {
        for (const auto& entry : entries)
            if (entry.id.name == name && ! entry.path.empty())
                return true;
        return false;
    }

    bool findPackName (const std::string& name) const override
    {
        for (const auto& pack : packs)
            if (pack == name)
                return true;
        return false;
    }

    void UpdateSmartFilledComponents() override { ++refreshCount; }

    std::vector<Entry> entries;
    std::vector<std::string> packs;
    int refreshCount = 0;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
