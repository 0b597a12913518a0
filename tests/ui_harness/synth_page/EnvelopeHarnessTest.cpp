// The demo synthesiser's amplitude envelope with the values of every factory
// preset that plays it (each slot of a layered preset on its own), in the real
// controller and builder: the stages fill most of the width whatever their
// length, and no handle covers another. Each picture is compared with a
// reference beside this file (TF_UPDATE_REFERENCES=1 rewrites them).

#include "UiHarness/UiHarness.h"

#include "Controller/BaseController.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "widgets/graphs/ADSREnvelope.h"

#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using Quorvel::UiHarness::Harness;
using namespace Quorvel;
using Quorvel::JuceQuorvelLib::ADSREnvelope;

namespace
{
const char* const kEnvelopeParameters[] = {"Attack", "Volume", "Decay", "Sustain", "Release"};

/** One envelope a factory preset plays: the preset's file, the picture's name
    (with its slot for a layered preset) and the five envelope values. */
struct PresetEnvelope
{
    std::filesystem::path file;
    std::string picture;
    std::map<std::string, float> values;
};

/** "Soft Pad" -> "soft-pad". */
std::string fileNameOf (std::string name)
{
    for (auto& c : name)
        c = c == ' ' ? '-' : static_cast<char> (std::tolower (static_cast<unsigned char> (c)));
    return name;
}

/** The envelopes of every factory preset, in file order: a slot counts when it has all five envelope values
    (an instrument without this envelope lacks some). */
std::vector<PresetEnvelope> factoryEnvelopes()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator (TF_DEMO_PRESETS))
        if (entry.is_regular_file() && entry.path().extension().empty())
            files.push_back (entry.path());
    std::sort (files.begin(), files.end());
    std::vector<PresetEnvelope> envelopes;
    for (const auto& file : files)
    {
        JuceQuorvelLib::PresetData preset;
        if (! JuceQuorvelLib::PresetData::ReadPresetFile (file.string(), preset, false))
        {
            ADD_FAILURE() << "unreadable preset " << file;
            continue;
        }
        for (const std::string prefix : {"", "_Slot1_", "_Slot2_"})
        {
            PresetEnvelope envelope{file, "envelope-" + fileNameOf (file.filename().string()), {}};
            if (! prefix.empty())
                envelope.picture += "-slot" + prefix.substr (5, 1);
            for (const char* parameter : kEnvelopeParameters)
            {
                const auto value = preset.floatValues.find (prefix + parameter);
                if (value != preset.floatValues.end())
                    envelope.values[parameter] = value->second;
            }
            if (envelope.values.size() == std::size (kEnvelopeParameters))
                envelopes.push_back (envelope);
        }
    }
    return envelopes;
}
} // namespace

TEST (EnvelopeHarness, EveryFactoryPresetsEnvelopeFillsTheWidthWithHandlesApart)
{
    Harness harness (Harness::Options{});
    ASSERT_TRUE (harness.IsReady()) << harness.Transcript();
    harness.ShowSynthesiserInSlot1();
    ASSERT_NE (harness.Find ("Amp Envelope"), nullptr) << harness.Transcript();
    auto& envelope = harness.FindAs<ADSREnvelope> ("Amp Envelope");
    auto& controller = harness.Controller();

    const auto envelopes = factoryEnvelopes();
    // The synthesiser's own four, the lead's slot, both slots of the layer and the choir's bass.
    EXPECT_EQ (envelopes.size(), 8u);
    for (const auto& preset : envelopes)
    {
        SCOPED_TRACE (preset.picture);
        for (const auto& [parameter, value] : preset.values)
        {
            const auto id = controller.GetSlotParamIdFromName (1, parameter);
            ASSERT_NE (id, 0xFFFFFFFFu) << parameter;
            controller.SetParamFromX (WrapperLib::kControllerIdHost, id, WrapperLib::ParamValue (value));
        }
        ASSERT_TRUE (harness.Run ("wait 20"));

        const int w = envelope.getWidth();
        const int size = envelope.GetHandleSize();
        const auto& release = envelope.GetHandle (ADSREnvelope::kHandleCount - 1);
        EXPECT_GE (release.GetCenterX(), w * 3 / 4) << "the envelope takes most of the width";
        EXPECT_LE (release.GetCenterX() + size / 5, w) << "and its end shows whole";
        // No handle's drawn square (two fifths of its grab area) lies under another's grab area.
        const int apart = size / 2 + size / 5;
        for (int a = 1; a < ADSREnvelope::kHandleCount; ++a)
            for (int b = a + 1; b < ADSREnvelope::kHandleCount; ++b)
            {
                const auto& first = envelope.GetHandle (a);
                const auto& second = envelope.GetHandle (b);
                if (! first.isVisible() || ! second.isVisible())
                    continue;
                const auto d = first.GetCenterPosition() - second.GetCenterPosition();
                EXPECT_GE (std::max (std::abs (d.x), std::abs (d.y)), apart) << "handles " << a << " and " << b;
            }

        const auto picture = envelope.createComponentSnapshot (envelope.getLocalBounds(), true, 1.0f);
        const auto file = preset.picture + ".png";
        const auto result = TestSupport::ImageCompare::CompareWithFile (
            picture, std::string (TF_TEST_SOURCE_DIR) + "/reference/" + file, std::string (TF_TEST_BINARY_DIR) + "/" + file);
        EXPECT_TRUE (result.matches) << result.message;
    }
}
