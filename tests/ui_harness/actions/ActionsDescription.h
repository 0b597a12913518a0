#pragma once

// The product description of the action scenarios, shared by their files.

#include "TestSupport/TemporaryFolder.h"

#include <fstream>
#include <sstream>
#include <string>

namespace Quorvel
{
namespace UiHarness
{
/** The demo's product description with the parameters of these scenarios added
    to its internal ones. Made once: a process reads one description. */
inline std::string description()
{
    static Quorvel::TestSupport::TemporaryFolder folder;
    static std::string path;
    if (! path.empty())
        return path;
    std::ifstream demo (TF_DEMO_DESCRIPTION), extra (TF_TEST_SOURCE_DIR "/data/extra_parameters.xml");
    std::stringstream demoText, extraText;
    demoText << demo.rdbuf();
    extraText << extra.rdbuf();
    auto text = demoText.str();
    const auto end = text.find ("</internal>");
    if (end == std::string::npos)
        return {};
    text.insert (end, extraText.str());
    path = folder.file ("tonefield2.xml");
    std::ofstream (path) << text;
    return path;
}

} // namespace UiHarness
} // namespace Quorvel
