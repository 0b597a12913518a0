#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"

#include <pluginterfaces/base/funknown.h>

#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/*  The default preset of the parameter model, the extra resource folders of
    the product, the debug dump of states and the host's name: what the edit
    controller and the audio processor do while they initialise. */

/** The product whose default preset the parameter model takes. */
extern const std::string kDefaultPresetProduct; ///< "Tone Field 2"

/** Fills preset with the product's default preset from the presets root; true
    when a preset file was read. The parameter model's InitDefaultPreset. */
bool InitDefaultPreset (JuceQuorvelLib::PresetData& preset);

/** The path, relative to the presets root, of product's default preset: the
    first matching "item" of the featured-presets file, else the first preset
    file of product's factory folder in byte order of the names (hidden files
    and folders are no presets); empty when none. An item without "path"
    throws CException. */
std::string GetDefaultPreset (const std::string& product, const std::string& featuredFile);

/** The same below a given presets root. */
std::string GetDefaultPreset (const std::string& product, const std::string& featuredFile,
                              const std::string& presetsRoot);

/** Reads presetsRoot + "/" + presetPath into preset; in this product a
    single-instrument preset becomes slot 1 of a product Single. false, logged,
    when there is no such file; a damaged file throws the archive's error. */
bool LoadDefaultPresetIntoPresetData (const std::string& presetPath, const std::string& presetsRoot,
                                      JuceQuorvelLib::PresetData& preset);

/** Adds the resource folders of every other instrument behind the product's own. */
void LoadExtraProductResourcesPath();

/** Writes state into fileName in the resources folder when the "state" category logs at debug level. */
void DumpStateOnFileInDebug (const JuceQuorvelLib::PresetData& state, const std::string& fileName);

/** The host application's name in UTF-8, or empty. */
std::string GetHostName (Steinberg::FUnknown* hostContext);

} // namespace WrapperLib
} // namespace Quorvel
