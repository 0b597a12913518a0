// Renders the gallery of drawables and elements to a PNG file, and compares a
// rendering with the reviewed reference:
//   ui_gallery --output <file.png>
//   ui_gallery --compare <file.png> --reference <reference.png>

#include "Gallery.h"

#include "Resources.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/JuceGui.h"

#include <iostream>
#include <string>

namespace
{
// Copied under the name gallery-sans.ttf. If it is not installed, the run stops before rendering
// and does not go on with another font.
const char* const kFreeFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/** The font and picture the entries use, in a resource folder of their own. */
bool prepareResources (const Quorvel::TestSupport::TemporaryFolder& folder)
{
    // The result is not looked at here: without the folder the copy below fails and is reported.
    juce::File (folder.file ("fonts")).createDirectory();
    if (! juce::File (kFreeFont).copyFileTo (juce::File (folder.file ("fonts/gallery-sans.ttf"))))
    {
        std::cerr << "cannot copy " << kFreeFont << " (fonts-dejavu-core)\n";
        return false;
    }
    juce::Image checker (juce::Image::ARGB, 8, 8, true);
    // Integer division by 2 makes squares of 2 x 2 pixels: (0, 0) and (1, 1) give an even sum and
    // are orange, (2, 0) gives 1 and is navy.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            checker.setPixelAt (x, y, ((x / 2 + y / 2) % 2 == 0) ? juce::Colours::darkorange : juce::Colours::navy);
    if (! Quorvel::TestSupport::ImageCompare::WritePng (checker, folder.file ("bitmap/gallery-checker.png")))
        return false;
    // Registered last, once both files are in place. The path is valid only while the caller keeps
    // the folder alive.
    CSingleton<Quorvel::Resources>::getInstance()->AddNewResourcesPath (folder.path());
    return true;
}

// Returns 2, so that a wrong call can be told from a mismatch or a failed write, which return 1.
int usage()
{
    std::cerr << "usage: ui_gallery --output <file.png> | --compare <file.png> --reference <reference.png>\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    std::string output, compare, reference;
    // Options are read in pairs. A lone "--output" never enters the loop, leaves output empty and
    // so ends in the usage text below.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--output")
            output = argv[i + 1];
        else if (option == "--compare")
            compare = argv[i + 1];
        else if (option == "--reference")
            reference = argv[i + 1];
        else
            return usage();
    }

    Quorvel::TestSupport::EnsureJuceGui();
    // Comparing goes first: when both modes are given, nothing is rendered.
    if (! compare.empty())
    {
        if (reference.empty())
            return usage();
        const auto result = Quorvel::TestSupport::ImageCompare::CompareWithFile (
            Quorvel::TestSupport::ImageCompare::ReadImage (compare), reference, compare + ".mismatch.png");
        std::cout << result.message << "\n";
        return result.matches ? 0 : 1;
    }
    if (output.empty())
        return usage();

    // Must live until Render has returned, because the fonts and the picture are loaded from this
    // folder.
    Quorvel::TestSupport::TemporaryFolder resources;
    if (! prepareResources (resources))
        return 1;
    const juce::Image gallery = Quorvel::Gallery::Gallery::Render (Quorvel::Gallery::GalleryFont (12.0f));
    if (! Quorvel::TestSupport::ImageCompare::WritePng (gallery, output))
    {
        std::cerr << "cannot write " << output << "\n";
        return 1;
    }
    std::cout << "gallery written to " << output << "\n";
    return 0;
}
