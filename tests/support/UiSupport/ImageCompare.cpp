/*
 * Compares a rendered image with a reference, pixel by pixel, within a tolerance, and explains the
 * outcome in a message. CompareWithFile is the file-based entry: it either rewrites the reference
 * or loads it and passes both images to Compare. The rendering is saved to actualPath only when
 * the reference cannot be loaded or the comparison fails, so a passing test leaves no image there.
 */
#include "UiSupport/ImageCompare.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace Quorvel
{
namespace TestSupport
{
ImageCompare::Result ImageCompare::Compare (const juce::Image& actual, const juce::Image& reference,
                                            Tolerance tolerance)
{
    if (! actual.isValid() || ! reference.isValid())
        return {false, "an image is not valid"};
    // Equal sizes are required before the loops, which use the same coordinates for both images.
    if (actual.getWidth() != reference.getWidth() || actual.getHeight() != reference.getHeight())
    {
        std::ostringstream message;
        message << "sizes differ: " << actual.getWidth() << "x" << actual.getHeight() << " against "
                << reference.getWidth() << "x" << reference.getHeight();
        return {false, message.str()};
    }

    long differing = 0;
    int worst = 0;
    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const auto a = actual.getPixelAt (x, y), b = reference.getPixelAt (x, y);
            // A pixel's difference is that of its worst channel, not a sum: channels off by 2, 0,
            // 5 and 1 count as 5.
            const int difference = std::max ({std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                              std::abs (a.getBlue() - b.getBlue()),
                                              std::abs (a.getAlpha() - b.getAlpha())});
            // Tracked for every pixel, so the message shows the largest difference even when it
            // lies within the tolerance.
            worst = std::max (worst, difference);
            if (difference > tolerance.channel)
                ++differing;
        }
    // The share is a fraction, not a percentage: 3 differing pixels in a 10x10 image give 0.03,
    // which passes with tolerance.pixels at 0.05 and fails at 0.02.
    const double share = static_cast<double> (differing) / (static_cast<double> (actual.getWidth()) * actual.getHeight());
    std::ostringstream message;
    message << differing << " pixels (" << share * 100.0 << "%) differ by more than " << tolerance.channel
            << "; the largest difference is " << worst;
    return {share <= tolerance.pixels, message.str()};
}

bool ImageCompare::WritePng (const juce::Image& image, const std::string& path)
{
    const juce::File file{juce::String (path)};
    file.getParentDirectory().createDirectory();
    // A JUCE FileOutputStream opens an existing file at its end, so without this the new image
    // would be appended to the old one.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (stream.failedToOpen())
        return false;
    juce::PNGImageFormat png;
    if (! png.writeImageToStream (image, stream))
        return false;
    // Flushing first pushes out the buffered bytes, so that the status covers them too.
    stream.flush();
    return stream.getStatus().wasOk();
}

juce::Image ImageCompare::ReadImage (const std::string& path)
{
    return juce::ImageFileFormat::loadFrom (juce::File{juce::String (path)});
}

ImageCompare::Result ImageCompare::CompareWithFile (const juce::Image& actual, const std::string& referencePath,
                                                    const std::string& actualPath, Tolerance tolerance)
{
    // Only the exact value "1" turns on updating. In that mode nothing is compared, and the result
    // is a match once the file is written.
    const char* update = std::getenv ("TF_UPDATE_REFERENCES");
    if (update != nullptr && std::strcmp (update, "1") == 0)
    {
        if (! WritePng (actual, referencePath))
            return {false, "cannot write the reference " + referencePath};
        return {true, "reference written: " + referencePath};
    }

    const juce::Image reference = ReadImage (referencePath);
    if (! reference.isValid())
    {
        WritePng (actual, actualPath);
        return {false, "no reference at " + referencePath + "; the rendering is at " + actualPath};
    }
    Result result = Compare (actual, reference, tolerance);
    if (! result.matches)
    {
        WritePng (actual, actualPath);
        result.message += "; the rendering is at " + actualPath + ", the reference at " + referencePath;
    }
    return result;
}

} // namespace TestSupport
} // namespace Quorvel
