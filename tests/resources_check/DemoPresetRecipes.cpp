#include "DemoPresetRecipes.h"

#include "ResourceCheckSupport.h"

#include <cstdint>
#include <cstring>
#include <map>

namespace Quorvel::ResourceCheck
{
using namespace JuceQuorvelLib;

namespace
{
const std::string kPack = "Demo";
const std::string kDesigner = "Quorvel Sound Team";
constexpr std::uint64_t kTimestamp = 1767225600; // 2026-01-01, fixed so that regenerated files compare equal

// The synthesiser's defaults; a recipe states only what it changes.
const std::map<std::string, float> kSynthDefaults{
    {"Volume", 0.7f},
    {"Waveform", 0.0f},
    {"Octave", 0.5f},
    {"Cutoff", 0.8f},
    {"Resonance", 0.2f},
    {"Attack", 0.05f},
    {"Decay", 0.3f},
    {"Sustain", 0.7f},
    {"Release", 0.3f},
    {"Pressure Depth", 0.5f},
};

/** The additive instrument's defaults as its presets store them; key ranges as key / 127. */
const std::map<std::string, float> kAdditiveDefaults{
    {"Volume", 0.7f},
    {"Attack", 0.05f},
    {"Release", 0.3f},
    {"Partial", 1.0f / 12.0f},
    {"Selected Slice", 0.0f},
    {"Slice Used1", 1.0f},
};

/** A slice data block holding a spectrum: amplitudes of harmonics 1 to 24 in words 16 on. */
std::string spectrum (const std::vector<float>& amplitudes)
{
    std::string block (448, '\0');
    const float present = 1.0f;
    std::memcpy (block.data(), &present, sizeof (present));
    for (std::size_t h = 0; h < amplitudes.size() && h < 24; ++h)
        std::memcpy (block.data() + 4 * (16 + h), &amplitudes[h], sizeof (float));
    return block;
}

/** The stored name of the block of partial 1 to 12, slice 0 to 50. */
std::string sliceBlock (int partial, int slice)
{
    return "Slice Block" + std::to_string (51 * (partial - 1) + slice + 1);
}

/** The engine's own linear curve: gain 0 to 255 over velocities 0 to 127. */
std::string linearVelocityCurve()
{
    std::string curve (128, '\0');
    for (int velocity = 0; velocity < 128; ++velocity)
        curve[static_cast<std::size_t> (velocity)] = static_cast<char> ((velocity * 255 + 63) / 127);
    return curve;
}

/** NUL-padded to the engine's 32 bytes, at most 31 characters of text. */
std::string patchName (const std::string& text)
{
    std::string name = text.substr (0, 31);
    name.resize (32, '\0');
    return name;
}

/** A macro mapping as a preset stores it: the destination's index among the
    synthesiser's host parameters, as four bytes. */
std::string mappedTo (std::int32_t parameterIndex)
{
    std::string bytes (4, '\0');
    for (std::size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<char> ((static_cast<std::uint32_t> (parameterIndex) >> (8 * i)) & 0xFFu);
    return bytes;
}

PresetDataId identity (InstrumentId instrument, const std::string& name, const std::string& type,
                       std::vector<std::string> characteristics, const std::string& comment,
                       PresetDataId::Mode mode = PresetDataId::Single)
{
    PresetDataId id (kPack, name, type, kDesigner, mode);
    id.instrument = instrument;
    id.factory = true;
    id.characteristics = std::move (characteristics);
    id.comment = comment;
    id.timestamp = kTimestamp;
    return id;
}

PresetData synthPreset (const std::string& name, const std::string& type, std::vector<std::string> characteristics,
                        const std::string& comment, const std::map<std::string, float>& changes)
{
    PresetData preset;
    preset.id = identity (kSynthInstrument, name, type, std::move (characteristics), comment);
    preset.floatValues = kSynthDefaults;
    for (const auto& [parameter, value] : changes)
        preset.floatValues[parameter] = value;
    preset.dataValues["Velocity Curve"] = linearVelocityCurve();
    preset.dataValues["Patch Name"] = patchName (name);
    return preset;
}

/** An additive preset: its slices after slice 0 as (delay, span) in seconds, its spectra per (partial, slice). */
PresetData additivePreset (const std::string& name, const std::string& type, std::vector<std::string> characteristics,
                           const std::string& comment, const std::map<std::string, float>& changes,
                           const std::vector<std::pair<float, float>>& slices,
                           const std::map<std::pair<int, int>, std::vector<float>>& spectra)
{
    PresetData preset;
    preset.id = identity (kAdditiveInstrument, name, type, std::move (characteristics), comment);
    preset.floatValues = kAdditiveDefaults;
    for (std::size_t i = 0; i < slices.size(); ++i)
    {
        const auto number = std::to_string (i + 2);
        preset.floatValues["Slice Used" + number] = 1.0f;
        preset.floatValues["Slice Delay" + number] = slices[i].first / 10.0f;
        preset.floatValues["Slice Span" + number] = slices[i].second / 10.0f;
    }
    for (const auto& [parameter, value] : changes)
        preset.floatValues[parameter] = value;
    for (const auto& [where, amplitudes] : spectra)
        preset.dataValues[sliceBlock (where.first, where.second)] = spectrum (amplitudes);
    return preset;
}

/** A player preset with one synthesiser preset in each listed slot (1 or 2). */
PresetData playerPreset (const std::string& name, const std::string& type, std::vector<std::string> characteristics,
                         const std::string& comment, float gain, const std::vector<std::pair<std::uint32_t, PresetData>>& slots)
{
    const auto mode = slots.size() > 1 ? PresetDataId::Multi : PresetDataId::Single;

    PresetData player;
    player.children.assign (2, PresetDataId());
    player.childGroups.assign (2, {});
    for (auto [slot, single] : slots)
    {
        PresetData::ConvertPresetToTonefieldSlot (single, slot, mode);
        player.children[slot - 1] = single.children[slot - 1];
        PresetData::AddFloatAndDataValues (player, single);
    }

    player.id = identity (kInstrumentToneField, name, type, std::move (characteristics), comment, mode);
    player.floatValues["Gain"] = gain;
    return player;
}
} // namespace

std::string DemoPresetsFolder()
{
    return ResourcePath ("presets");
}

std::vector<DemoPreset> MakeDemoPresets()
{
    const std::string synthFolder = GetStandardFolderName (kSynthInstrument);
    const std::string playerFolder = GetStandardFolderName (kInstrumentToneField);

    const auto init = synthPreset ("Init", "Synth", {}, "The engine's defaults.", {});
    const auto brightSaw = synthPreset ("Bright Saw", "Lead", {"Bright", "Mono"}, "Open filter, fast envelope.",
                                        {{"Cutoff", 0.95f}, {"Resonance", 0.35f}, {"Attack", 0.01f}, {"Decay", 0.2f}, {"Sustain", 0.8f}, {"Release", 0.15f}});
    const auto softPad = synthPreset ("Soft Pad", "Pad", {"Warm", "Slow"}, "Square wave through a closed filter.",
                                      {{"Waveform", 0.5f}, {"Cutoff", 0.45f}, {"Attack", 0.6f}, {"Release", 0.7f}, {"Pressure Depth", 0.8f}});
    const auto pluckBass = synthPreset ("Pluck Bass", "Bass", {"Dark", "Short"}, "Triangle one octave down.",
                                        {{"Waveform", 1.0f}, {"Octave", 0.25f}, {"Cutoff", 0.55f}, {"Attack", 0.0f}, {"Decay", 0.25f}, {"Sustain", 0.0f}, {"Release", 0.1f}, {"Volume", 0.8f}});
    // A pluck wants its length at hand more than its brightness: macro 1 lengthens the decay.
    auto pluckBassMapped = pluckBass;
    pluckBassMapped.dataValues["MacroDest1"] = mappedTo (kPluckBassMacro1Index);
    pluckBassMapped.floatValues["MacroAmt1"] = 1.0f;

    // Mellow, then a saw, then hollow odd harmonics, then mellow again; slice 4 waits
    // unused with a bright buzz, heard once a slice is added after slice 3.
    std::vector<float> saw, odd, buzz (24, 0.25f);
    for (int h = 1; h <= 24; ++h)
    {
        saw.push_back (0.5f / static_cast<float> (h));
        odd.push_back (h % 2 == 1 ? 0.6f / static_cast<float> (h) : 0.0f);
    }
    const auto glassChoir = additivePreset (
        "Glass Choir", "Pad", {"Bright", "Evolving"}, "Partials that move through four time slices.",
        {{"Range Outer Low1", 24.0f / 127.0f}, {"Range Inner Low1", 36.0f / 127.0f}, {"Range Inner High1", 96.0f / 127.0f}, {"Range Outer High1", 108.0f / 127.0f}, {"Range Outer Low2", 48.0f / 127.0f}, {"Range Inner Low2", 60.0f / 127.0f}, {"Attack", 0.2f}, {"Release", 0.45f}},
        {{0.2f, 0.6f}, {0.3f, 1.0f}, {0.2f, 1.2f}},
        {{{1, 0}, {0.7f, 0.2f, 0.1f}},
         {{1, 1}, saw},
         {{1, 2}, odd},
         {{1, 3}, {0.6f, 0.15f}},
         {{1, 4}, buzz},
         {{2, 0}, {0.0f, 0.1f}},
         {{2, 1}, {0.0f, 0.2f, 0.0f, 0.1f}},
         {{2, 2}, {0.0f, 0.0f, 0.0f, 0.2f, 0.0f, 0.15f}},
         {{2, 3}, {0.0f, 0.1f}}});

    return {
        {synthFolder, init},
        {synthFolder, brightSaw},
        {synthFolder, softPad},
        {synthFolder, pluckBassMapped},
        {playerFolder, playerPreset ("Saw Lead", "Lead", {"Bright"}, "One synthesiser in slot 1.", 0.5f, {{1, brightSaw}})},
        {playerFolder, playerPreset ("Pad Over Bass", "Layer", {"Warm"}, "A pad in slot 1 over a bass in slot 2.", 0.45f, {{1, softPad}, {2, pluckBassMapped}})},
        {playerFolder, playerPreset ("Vocal Choir", "Pad", {"Warm"}, "The additive choir in slot 1 over a bass in slot 2.", 0.45f, {{1, glassChoir}, {2, pluckBassMapped}})},
    };
}

} // namespace Quorvel::ResourceCheck
