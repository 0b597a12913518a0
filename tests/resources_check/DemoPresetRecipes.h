#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel::ResourceCheck
{
/** One factory preset of the demo set and the instrument folder it is stored under. */
struct DemoPreset
{
    std::string instrumentFolder;
    JuceQuorvelLib::PresetData data;
};

/** Where "Pluck Bass" maps macro 1: the index of "Decay" among the synthesiser's host parameters. */
constexpr std::int32_t kPluckBassMacro1Index = 6;

/** The factory presets of the demo set as values. The files under
    resources/presets were written from these once (see DemoPresetsTest.cpp)
    and are kept as data; the test reads them back and compares. */
std::vector<DemoPreset> MakeDemoPresets();

/** The presets folder of the demo set in the source tree. */
std::string DemoPresetsFolder();

} // namespace Quorvel::ResourceCheck
