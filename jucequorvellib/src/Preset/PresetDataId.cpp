/*
 * Builds, prints, locates and compares preset identities. The debug text and the file path both
 * turn the factory flag into a folder name, so they agree on where a preset belongs. Equality and
 * ordering look at different sets of fields, which matters to containers and searches that rely on
 * one or the other.
 */
#include "jucequorvellib/src/Preset/PresetDataId.h"

#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "stlutils.h"

#include <chrono>
#include <tuple>

namespace Quorvel
{
namespace JuceQuorvelLib
{
PresetDataId::PresetDataId() = default;

PresetDataId::PresetDataId (std::string packName, std::string presetName, std::string typeName,
                            std::string designer, Mode presetMode)
    : name (std::move (presetName))
    , pack (std::move (packName))
    , soundDesigner (std::move (designer))
    , type (std::move (typeName))
    , mode (presetMode)
{
}

std::uint64_t PresetDataId::GenerateTimestamp()
{
    using namespace std::chrono;
    // The division drops the fraction, so 1,999,999 microseconds give 1 second.
    const auto micros = duration_cast<microseconds> (system_clock::now().time_since_epoch()).count();
    return static_cast<std::uint64_t> (micros) / 1000000u;
}

std::string PresetDataId::ToString() const
{
    std::string text;
    text.reserve (96 + name.size() + pack.size() + soundDesigner.size());
    text += "p : ";
    text += name;
    text += " sd : ";
    text += soundDesigner;
    text += " pk : ";
    text += pack;
    text += " i : ";
    text += GetInstrumentName (instrument);
    text += " ";
    text += std::to_string (variation);
    text += " t : ";
    text += type;
    text += " m : ";
    // Any stored mode other than Single prints as Multi, including numbers outside the enum.
    text += mode != Single ? "Multi" : "Single";
    text += " c : [";
    text += stlutils::join (std::string (", "), characteristics.begin(), characteristics.end());
    text += "] (";
    text += factory ? kPresetFactoryFolder : kPresetUserFolder;
    text += ")";
    return text;
}

std::string PresetDataId::GetFilePath (const std::string& root) const
{
    // With root "R/Synth", pack "Bass" and name "Sub", a user preset lands at
    // "R/Synth/User/Bass/Sub"; with an empty pack it becomes "R/Synth/User/Sub".
    std::string path = root;
    AppendPathElement (path, factory ? kPresetFactoryFolder : kPresetUserFolder);
    AppendPathElement (path, pack);
    AppendPathElement (path, name);
    return path;
}

bool operator== (const PresetDataId& a, const PresetDataId& b)
{
    // The mode and the three extra values count here but not in operator<, so two identities that
    // differ only in those are unequal although neither sorts before the other.
    return a.name == b.name && a.soundDesigner == b.soundDesigner && a.pack == b.pack && a.type == b.type
        && a.instrument == b.instrument && a.favorite == b.favorite && a.characteristics == b.characteristics
        && a.comment == b.comment && a.factory == b.factory && a.timestamp == b.timestamp
        && a.instrumentVersion == b.instrumentVersion && a.extraValue1 == b.extraValue1
        && a.extraValue2 == b.extraValue2 && a.extraValue3 == b.extraValue3 && a.mode == b.mode;
}

bool operator!= (const PresetDataId& a, const PresetDataId& b)
{
    return ! (a == b);
}

bool operator<(const PresetDataId& a, const PresetDataId& b)
{
    // std::string and std::vector<std::string> compare byte-wise as unsigned
    // characters through char_traits<char>, which is the order wanted here.
    const auto key = [] (const PresetDataId& id)
    {
        // The tuple holds references, which is why the lambda takes its argument by reference: the
        // fields must outlive the comparison. False sorts before true, which puts user presets
        // ahead of factory ones.
        return std::tie (id.factory, id.instrument, id.pack, id.soundDesigner, id.type, id.name, id.favorite,
                         id.characteristics, id.comment, id.timestamp, id.instrumentVersion);
    };
    return key (a) < key (b);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
