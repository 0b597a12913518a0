/*
 * Paints the keys of a small piano keyboard in code and saves an up and a down PNG per note, with
 * the key's horizontal span in the file name. Write walks the notes from the left, takes x from
 * LeftEdge and hands the images to ImageCompare::WritePng. The same white or black test decides
 * shape, width and position, so picture and name agree.
 */
#include "UiSupport/KeyBitmaps.h"

#include "UiSupport/ImageCompare.h"

#include <juce_graphics/juce_graphics.h>

#include <fstream>

namespace Quorvel
{
namespace TestSupport
{
namespace
{
bool isWhite (int note)
{
    // The second modulo brings negative notes into 0 to 11: -1 gives 11, a white key.
    switch (((note % 12) + 12) % 12)
    {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10: return false;
        default: return true;
    }
}

juce::Image whiteKey (bool down, bool notchLeft, bool notchRight)
{
    juce::Image image (juce::Image::ARGB, KeyBitmaps::kWhiteWidth, KeyBitmaps::kWhiteHeight, true);
    juce::Graphics g (image);
    g.setColour (down ? juce::Colour (0xffc8d2dc) : juce::Colour (0xfff4f4f0));
    g.fillRect (0, 0, KeyBitmaps::kWhiteWidth - 1, KeyBitmaps::kWhiteHeight);
    g.setColour (juce::Colour (0xff50555c));
    g.drawVerticalLine (KeyBitmaps::kWhiteWidth - 1, 0.0f, static_cast<float> (KeyBitmaps::kWhiteHeight));
    const int half = KeyBitmaps::kBlackWidth / 2;
    // Cut after painting, or the fill would cover it again: 12 columns by 50 rows turn
    // transparent, half a black key's width.
    if (notchLeft)
        image.clear ({0, 0, half, KeyBitmaps::kBlackHeight});
    if (notchRight)
        image.clear ({KeyBitmaps::kWhiteWidth - half, 0, half, KeyBitmaps::kBlackHeight});
    return image;
}

juce::Image blackKey (bool down)
{
    juce::Image image (juce::Image::ARGB, KeyBitmaps::kBlackWidth, KeyBitmaps::kBlackHeight, true);
    juce::Graphics g (image);
    g.setColour (down ? juce::Colour (0xff505a66) : juce::Colour (0xff22252a));
    g.fillRect (image.getBounds());
    g.setColour (juce::Colour (0xff8a9099));
    g.drawRect (image.getBounds());
    return image;
}
} // namespace

// Black keys add no width of their own. From firstNote 60, note 61 has one white key before it, so
// 40 - 12 = 28, and note 62 starts at 40.
int KeyBitmaps::LeftEdge (int firstNote, int note)
{
    int whites = 0;
    for (int n = firstNote; n < note; ++n)
        if (isWhite (n))
            ++whites;
    return isWhite (note) ? whites * kWhiteWidth : whites * kWhiteWidth - kBlackWidth / 2;
}

bool KeyBitmaps::Write (const std::string& folder, int firstNote, int count)
{
    juce::File (folder).createDirectory();
    std::ofstream (folder + "/info.txt") << "key images of a test keyboard\n";
    bool ok = true;
    for (int note = firstNote; note < firstNote + count; ++note)
    {
        const int x = LeftEdge (firstNote, note);
        const bool white = isWhite (note);
        const int width = white ? kWhiteWidth : kBlackWidth;
        // A notch needs a black neighbour inside the written range: for notes 60 to 62, key 62 is
        // cut on the left but not on the right, as 63 is not drawn.
        const bool left = white && note > firstNote && ! isWhite (note - 1);
        const bool right = white && note + 1 < firstNote + count && ! isWhite (note + 1);
        for (const bool down : {false, true})
        {
            const auto name = folder + "/key_" + (down ? "down" : "up") + "_" + std::to_string (note) + "_bounds_"
                + std::to_string (x) + "_" + std::to_string (x + width) + ".png";
            // WritePng stands before ok, so one failed file does not keep the later ones from
            // being written.
            ok = ImageCompare::WritePng (white ? whiteKey (down, left, right) : blackKey (down), name) && ok;
        }
    }
    return ok;
}

} // namespace TestSupport
} // namespace Quorvel
