/*
 * Times writing and reading one preset as text in two ways: through the library's own stream
 * operators and through Boost text archives. Both sides share the preset from benchPreset(), and
 * the read benchmarks prepare their text before the loop, so they time parsing alone. The
 * serialize templates give Boost the field list, and each iteration works on a fresh stream.
 */
#include "jucequorvellib/src/Preset/PresetData.h"

#include <benchmark/benchmark.h>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <sstream>

using Quorvel::JuceQuorvelLib::PresetData;
using Quorvel::JuceQuorvelLib::PresetDataId;

// The same fields in the same order, through the library's own text archive.
namespace boost
{
namespace serialization
{
template <class Archive>
void serialize (Archive& archive, PresetDataId& id, const unsigned int)
{
    // The one list serves both directions: & writes with an output archive and reads with an input
    // archive. The text archive stores no field names, so the order here is the format.
    archive& id.name& id.pack& id.instrument& id.soundDesigner& id.type& id.characteristics& id.factory& id.favorite& id.comment& id.timestamp& id.instrumentVersion& id.extraValue1& id.extraValue2& id.extraValue3& id.mode& id.variation& id.productIds& id.productText;
}

template <class Archive>
void serialize (Archive& archive, PresetData& preset, const unsigned int)
{
    // The id and each child go through the PresetDataId overload above; the containers rely on the
    // Boost map, string and vector headers.
    archive& preset.id& preset.children& preset.childGroups& preset.floatValues& preset.dataValues;
}
} // namespace serialization
} // namespace boost

namespace
{
PresetData makePreset()
{
    PresetData preset;
    preset.id = PresetDataId ("Bench Pack", "Bench Preset", "Pad", "Bench", PresetDataId::Multi);
    preset.id.instrument = Quorvel::JuceQuorvelLib::kInstrumentToneField;
    preset.id.characteristics = {"Warm", "Wide"};
    preset.children = {PresetDataId(), PresetDataId()};
    preset.childGroups = {{}, {}};
    // The index in the name keeps all 1800 keys distinct, 900 for each slot. Values stay below 1
    // and start over after 997 entries: i = 998 gives "_Slot1_Parameter 998" the value 1/997.
    for (int i = 0; i < 1800; ++i)
        preset.floatValues["_Slot" + std::to_string (1 + i % 2) + "_Parameter " + std::to_string (i)] = static_cast<float> (i % 997) / 997.0f;
    for (int i = 0; i < 200; ++i)
        preset.dataValues["_Slot1_Data " + std::to_string (i)] = "payload text " + std::to_string (i * 7919);
    return preset;
}

const PresetData& benchPreset()
{
    static const PresetData preset = makePreset();
    return preset;
}

std::string oursText()
{
    std::ostringstream out;
    out << benchPreset();
    return out.str();
}

std::string boostText()
{
    std::ostringstream out;
    {
        // The inner scope destroys the archive before the text is taken, so whatever its
        // destructor still writes is included.
        boost::archive::text_oarchive archive (out);
        archive << benchPreset();
    }
    return out.str();
}

void BM_WriteOurs (benchmark::State& state)
{
    for (auto _ : state)
    {
        std::ostringstream out;
        out << benchPreset();
        benchmark::DoNotOptimize (out.str().size());
    }
}

void BM_WriteBoost (benchmark::State& state)
{
    for (auto _ : state)
    {
        std::ostringstream out;
        {
            boost::archive::text_oarchive archive (out);
            archive << benchPreset();
        }
        benchmark::DoNotOptimize (out.str().size());
    }
}

void BM_ReadOurs (benchmark::State& state)
{
    const std::string text = oursText();
    for (auto _ : state)
    {
        std::istringstream in (text);
        PresetData preset;
        preset << in;
        benchmark::DoNotOptimize (preset.floatValues.size());
    }
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations() * text.size()));
}

void BM_ReadBoost (benchmark::State& state)
{
    const std::string text = boostText();
    for (auto _ : state)
    {
        std::istringstream in (text);
        PresetData preset;
        // Built anew in each iteration: the constructor reads the archive header, so that cost is
        // part of the measured read.
        boost::archive::text_iarchive archive (in);
        archive >> preset;
        benchmark::DoNotOptimize (preset.floatValues.size());
    }
    // Counts the Boost text's own length, as BM_ReadOurs counts its own. The two lengths can
    // differ, so compare the times rather than the byte rates.
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations() * text.size()));
}
} // namespace

BENCHMARK (BM_WriteOurs)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_WriteBoost)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ReadOurs)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ReadBoost)->Unit (benchmark::kMicrosecond);
