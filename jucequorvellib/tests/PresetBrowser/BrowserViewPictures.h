#pragma once

#include "UiSupport/ImageCompare.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace BrowserViewPictures
{
/** The colour the browser's panels sit on. */
const juce::Colour kPanel (0xff1b1e23);

/** Renders component over the panel colour and compares it with
    PresetBrowser/<folder>/references/<name>.png; a differing picture is kept in
    the build folder as <folder>-<name>.png. */
inline TestSupport::ImageCompare::Result looksLike (juce::Component& component, const std::string& folder,
                                                    const std::string& name)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    {
        juce::Graphics g (image);
        g.fillAll (kPanel);
        component.paintEntireComponent (g, true);
    }
    return TestSupport::ImageCompare::CompareWithFile (
        image, std::string (TF_TEST_SOURCE_DIR) + "/PresetBrowser/" + folder + "/references/" + name + ".png",
        std::string (TF_TEST_BINARY_DIR) + "/" + folder + "-" + name + ".png", TestSupport::ImageTolerance{24, 0.01});
}
} // namespace BrowserViewPictures
} // namespace JuceQuorvelLib
} // namespace Quorvel
