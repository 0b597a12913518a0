#pragma once

#include "jucequorvellib/src/Preset/IPresetCatalogue.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The name without its numeric suffix: "Pad_12" and "Pad_12b" give "Pad"; "Pad_",
    "Pad_x" and "12" stay as they are. */
std::string GetNameBase (std::string name);

/** A preset name the catalogue does not hold: the base of name when it is free,
    else name + "_1", name + "_2", ... Without a catalogue, the base. */
std::string GetNewPresetName (const IPresetCatalogue* catalogue, std::string name);

/** The same for pack names. */
std::string GetNewBankName (const IPresetCatalogue* catalogue, std::string name);

/** Whether the catalogue knows a file for the preset; false without a catalogue. */
bool IsPresetOnDB (const IPresetCatalogue* catalogue, const PresetDataId& id);

/** "2.1.2.80" for this product, else the instrument's major version in decimal
    ("0" outside the table). The plug-in side may answer more precisely. */
std::string GetInstrumentVersion (InstrumentId id);

} // namespace JuceQuorvelLib
} // namespace Quorvel
