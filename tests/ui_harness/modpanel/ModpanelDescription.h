/*
 * Builds an XML description by text insertion: parameter elements are strung together, placed in
 * front of the demo's closing internal tag, and written to a temporary file whose path is
 * returned. The result is kept in function statics, so later calls in the process get the same
 * path without building again.
 */
#pragma once

// The product description of the modulation-panel scenarios: the demo's, with
// the parameters of two 8-slot modulation matrices, linked views, exclusive
// comboboxes and voice groups added to its internal ones.

#include "TestSupport/TemporaryFolder.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Quorvel
{
namespace UiHarness
{
// Without items the element closes itself and has a normalised default of 0; with items it starts
// on the first. The extra attributes land inside the opening tag and must end with a space. Names
// are not escaped.
inline std::string modpanelParam (const std::string& name, const std::vector<std::string>& items,
                                  const std::string& extra = {})
{
    std::string text = R"(<param name=")" + name
        + R"(" processor_instance="refmain" processor_paramname="DONT_TRANSMIT_TO_ENGINE" )" + extra;
    if (items.empty())
        return text + R"(defaultvalnorm="0"/>)" + "\n";
    text += R"(default_item="0">)";
    for (const auto& item : items)
        text += R"(<item text=")" + item + R"("/>)";
    return text + "</param>\n";
}

/** Made once: a process reads one description. */
inline std::string modpanelDescription()
{
    // Static, so the folder and its file last until the process ends and the returned path stays
    // valid.
    static Quorvel::TestSupport::TemporaryFolder folder;
    static std::string path;
    if (! path.empty())
        return path;

    const std::vector<std::string> sources = {"None", "LFO", "Envelope", "Velocity", "Aftertouch"};
    const std::vector<std::string> destinations = {"None", "Pitch", "Cutoff", "Volume", "Pan", "Reso", "Drive"};
    std::string extra;
    for (int matrix = 1; matrix <= 2; ++matrix)
        for (int slot = 1; slot <= 8; ++slot)
        {
            // The spaces belong to the names, giving for example "Mod1 Src 1".
            const auto prefix = "Mod" + std::to_string (matrix) + " ";
            const auto n = " " + std::to_string (slot);
            extra += modpanelParam (prefix + "Src" + n, sources);
            extra += modpanelParam (prefix + "Dst" + n, destinations);
            extra += modpanelParam (prefix + "Amt" + n, {});
        }
    for (int row = 1; row <= 3; ++row)
    {
        extra += modpanelParam ("Row Src " + std::to_string (row), sources);
        extra += modpanelParam ("Row Amt " + std::to_string (row), {});
    }
    for (const auto* name : {"View A", "View B", "View C", "Inc A", "Inc B", "Inc C"})
        extra += modpanelParam (name, {});
    extra += modpanelParam ("Disc A", {"A1", "A2", "A3", "A4"});
    extra += modpanelParam ("Disc B", {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8"});
    for (int box = 1; box <= 3; ++box)
        extra += modpanelParam ("Osc Shape " + std::to_string (box), {"Sine", "Saw", "Square", "Noise"});
    const std::vector<std::string> groups = {"G1", "G2", "G3", "G4"};
    for (int voice = 1; voice <= 4; ++voice)
        extra += modpanelParam ("Voice Group " + std::to_string (voice), groups);
    extra += modpanelParam ("Edited Group", groups);
    // One value per group, stored in the group's child of the preset.
    for (int group = 1; group <= 4; ++group)
        extra += modpanelParam ("_Slot" + std::to_string (group) + "_Level", {},
                                "singleid=\"" + std::to_string (group - 1) + "\" ");

    std::ifstream demo (TF_DEMO_DESCRIPTION);
    std::stringstream demoText;
    demoText << demo.rdbuf();
    auto text = demoText.str();
    const auto end = text.find ("</internal>");
    // An unreadable demo file gives empty text and ends here too. The path stays empty, so the
    // next call tries again.
    if (end == std::string::npos)
        return {};
    text.insert (end, extra);
    path = folder.file ("tonefield2.xml");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream (path) << text;
    return path;
}

} // namespace UiHarness
} // namespace Quorvel
