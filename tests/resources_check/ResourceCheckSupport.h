#pragma once

#include "Params/InstrumentParamDesc.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quorvel::ResourceCheck
{
/** A file or folder of the demo resource set in the source tree. */
std::string ResourcePath (const std::string& relative);

/** The instrument whose description and presets the set carries beside the player's own. */
constexpr JuceQuorvelLib::InstrumentId kSynthInstrument = JuceQuorvelLib::kInstrumentCorvasse;

/** The additive instrument, whose description the set carries too and whose presets sit in the player's. */
constexpr JuceQuorvelLib::InstrumentId kAdditiveInstrument = JuceQuorvelLib::kInstrumentHarmonelle;

/** The controller description, where the controller looks for it: beside the player's description. */
std::string ControllerDescriptionPath();

/** What reading the two descriptions gave. Read once per process, as the plug-in
    does, the first time any test asks. */
struct LoadedDescriptions
{
    std::int32_t productResult = -1;
    std::int32_t synthResult = -1;
    std::int32_t additiveResult = -1;
    std::vector<std::string> controllerNames;
};

const LoadedDescriptions& LoadDescriptionsOnce();

/** The parameter description of an instrument index (0 for the player's own). */
const WrapperLib::InstrumentParamDesc& Description (std::uint32_t instrumentIndex);

/** Parameter names to ids within one instrument, 0xFFFFFFFF for an unknown name:
    the resolver the controller gives the MIDI readers. */
std::uint32_t ParamIdFromName (std::uint32_t instrumentIndex, const std::string& name);

/** What an engine library says about one parameter. */
struct EngineParam
{
    std::uint32_t id = 0;
    bool isData = false;
    std::uint32_t dataSize = 0;
    std::uint32_t discreteCount = 0;
};

/** Opens an engine library of the build tree through the engine interface and
    lists its parameters by name; false with a reason when it cannot. */
bool ReadEngineParameters (const std::string& libraryFileName, std::map<std::string, EngineParam>& params,
                           std::string& error);

} // namespace Quorvel::ResourceCheck
