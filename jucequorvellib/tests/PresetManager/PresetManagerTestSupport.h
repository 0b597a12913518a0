#pragma once

#include "Preset/FakePresetCatalogue.h"
#include "Preset/PresetTestSupport.h"
#include "PresetManager/FakePresetParamWrapper.h"
#include "UiSupport/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace PresetManagerTestSupport
{
using TestSupport::pumpFor;
using TestSupport::pumpUntil;

/** The logger fixture with JUCE's message manager: the test's thread is the
    message thread, and pumpUntil() and pumpFor() run its loop. */
class MessageLoopFixture : public PresetTestSupport::LoggingFixture
{
protected:
    /** A single-instrument preset with one value. */
    static PresetData makeSingle (const std::string& pack, const std::string& name, InstrumentId instrument,
                                  const std::string& valueName = "Cutoff", float value = 0.25f)
    {
        PresetData preset;
        preset.id = PresetDataId (pack, name, "Lead", "Ann", PresetDataId::Single);
        preset.id.instrument = instrument;
        preset.floatValues[valueName] = value;
        return preset;
    }

    /** A product Multi holding a in slot 1 and b in slot 2. */
    static PresetData makeProduct (const PresetData& a, const PresetData& b)
    {
        PresetData product = a;
        PresetData::ConvertPresetToTonefieldSlot (product, 1, PresetDataId::Multi);
        PresetData second = b;
        PresetData::ConvertPresetToTonefieldSlot (second, 2, PresetDataId::Multi);
        product.children[1] = second.children[1];
        product.childGroups[1] = second.childGroups[1];
        PresetData::AddFloatAndDataValues (product, second);
        product.id.name = "Both";
        product.id.pack = "Products";
        return product;
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
};

} // namespace PresetManagerTestSupport
} // namespace JuceQuorvelLib
} // namespace Quorvel
