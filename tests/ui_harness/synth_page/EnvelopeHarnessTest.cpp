// The demo synthesiser's amplitude envelope with the values of every factory
// preset that plays it (each slot of a layered preset on its own), in the real
// controller and builder: each stage at its longest spans a quarter of the
// width, and the handles stand where the preset's values put them. Each
// picture is compared with a reference beside this file
// (TF_UPDATE_REFERENCES=1 rewrites them).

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
#include <utility>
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

TEST (EnvelopeHarness, EveryFactoryPresetsEnvelopeStandsWhereItsValuesPutIt)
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

        // The demo's times are linear over 0 to 1, so a stage spans its value times a quarter of the
        // width, truncated, from the handle before; handle 0's centre is the origin (handles made 26
        // wide around 0, then resized from that left edge).
        const int w = envelope.getWidth();
        const int h = envelope.getHeight();
        const int size = envelope.GetHandleSize();
        int x = std::max (0, size / 2 - 13);
        EXPECT_EQ (envelope.GetHandle (0).GetCenterX(), x);
        const std::pair<int, const char*> stages[] = {{2, "Attack"}, {3, "Decay"}, {4, "Release"}};
        for (const auto& [handle, parameter] : stages)
        {
            x += static_cast<int> (static_cast<float> (w) * preset.values.at (parameter) / 4.0f);
            EXPECT_EQ (envelope.GetHandle (handle).GetCenterX(), x) << parameter;
        }
        EXPECT_LE (x, w) << "three stages at most reach three quarters of the width past the origin";
        const float range = static_cast<float> (h) - static_cast<float> (size) / 2.0f;
        EXPECT_EQ (envelope.GetHandle (2).GetCenterY(), h - static_cast<int> (range * preset.values.at ("Volume")));
        EXPECT_EQ (envelope.GetHandle (3).GetCenterY(), h - static_cast<int> (range * preset.values.at ("Sustain")));

        const auto picture = envelope.createComponentSnapshot (envelope.getLocalBounds(), true, 1.0f);
        const auto file = preset.picture + ".png";
        const auto result = TestSupport::ImageCompare::CompareWithFile (
            picture, std::string (TF_TEST_SOURCE_DIR) + "/reference/" + file, std::string (TF_TEST_BINARY_DIR) + "/" + file);
        EXPECT_TRUE (result.matches) << result.message;
    }
}
