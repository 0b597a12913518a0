#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Quorvel
{
namespace TestSupport
{
/** Compares rendered images with reference PNG files committed beside the
    tests, within a tolerance, since anti-aliasing and font hinting may move
    a few levels between library versions. */
/** How far a rendering may be from its reference. */
struct ImageTolerance
{
    /** Largest difference of one channel (0 to 255) that still counts as equal. */
    int channel = 24;
    /** Share of pixels (0 to 1) allowed to differ by more than that. */
    double pixels = 0.002;
};

class ImageCompare
{
public:
    using Tolerance = ImageTolerance;

    struct Result
    {
        bool matches = false;
        /** Why not, for the test's failure message. */
        std::string message;
    };

    /** Compares two images pixel by pixel. */
    static Result Compare (const juce::Image& actual, const juce::Image& reference, Tolerance tolerance = ImageTolerance());

    /** Compares actual with the PNG file at referencePath. On a mismatch the
        actual image is written beside the build's outputs (actualPath) so it
        can be looked at; with the environment variable TF_UPDATE_REFERENCES=1
        the reference is (re)written instead and the comparison passes. */
    static Result CompareWithFile (const juce::Image& actual, const std::string& referencePath,
                                   const std::string& actualPath, Tolerance tolerance = ImageTolerance());

    /** Writes an image as a PNG file, making its folder; false on failure. */
    static bool WritePng (const juce::Image& image, const std::string& path);

    /** Reads a PNG (or any image JUCE decodes); a null image on failure. */
    static juce::Image ReadImage (const std::string& path);
};

} // namespace TestSupport
} // namespace Quorvel
