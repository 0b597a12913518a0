/*
 * Collects gallery entries and paints them into one image. Registrars move their entries into a
 * shared list during static initialisation; Render later groups them by section, works out the
 * image's height, then asks each entry for a component and paints it into its cell. The height
 * pass and the drawing pass must advance by the same amounts, or the last rows fall outside the
 * image.
 */
#include "Gallery.h"

#include "AFont.h"

#include <map>

namespace Quorvel
{
namespace Gallery
{
std::vector<Entry>& Gallery::Entries()
{
    // A local static is built on first use, so a Registrar in another file can add to it whatever
    // the initialisation order.
    static std::vector<Entry> entries;
    return entries;
}

Registrar::Registrar (std::vector<Entry> entries)
{
    auto& all = Gallery::Entries();
    all.insert (all.end(), std::make_move_iterator (entries.begin()), std::make_move_iterator (entries.end()));
}

juce::Font GalleryFont (float height)
{
    return CSingleton<JuceQuorvelLib::AFont>::getInstance()->GetFont ("gallery-sans.ttf").withHeight (height);
}

juce::Image Gallery::Render (const juce::Font& captionFont)
{
    // Sections in order of first appearance, each starting a new row.
    std::vector<std::string> sections;
    // The pointers refer into Entries(), so nothing may be added to it during a render.
    std::map<std::string, std::vector<const Entry*>> bySection;
    for (const auto& entry : Entries())
    {
        if (bySection.count (entry.section) == 0)
            sections.push_back (entry.section);
        bySection[entry.section].push_back (&entry);
    }

    const int rowHeight = kCellHeight + kCaptionHeight + kMargin;
    const int titleHeight = 22;
    int height = kMargin;
    for (const auto& section : sections)
    {
        // Rounds up: 6 entries give (6 + 4) / 5 = 2 rows.
        const int rows = (static_cast<int> (bySection[section].size()) + kColumns - 1) / kColumns;
        height += titleHeight + rows * rowHeight;
    }
    const int width = kMargin + kColumns * (kCellWidth + kMargin);

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xFF30343A));

    int y = kMargin;
    for (const auto& section : sections)
    {
        g.setColour (juce::Colours::white);
        g.setFont (captionFont.withHeight (16.0f).boldened());
        g.drawText (section, kMargin, y, width - 2 * kMargin, titleHeight, juce::Justification::centredLeft, false);
        y += titleHeight;
        int column = 0;
        for (const Entry* entry : bySection[section])
        {
            const int x = kMargin + column * (kCellWidth + kMargin);
            g.setColour (juce::Colour (0xFFE8E8E8));
            g.fillRect (x, y, kCellWidth, kCellHeight);
            if (auto component = entry->make (kCellWidth, kCellHeight))
            {
                // Clip and origin apply to this cell alone. The clip comes first because its
                // coordinates are the image's.
                juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (x, y, kCellWidth, kCellHeight);
                g.setOrigin (x + component->getX(), y + component->getY());
                component->paintEntireComponent (g, true);
            }
            g.setColour (juce::Colour (0xFFD0D0D0));
            g.setFont (captionFont.withHeight (12.0f));
            g.drawText (entry->caption, x, y + kCellHeight, kCellWidth, kCaptionHeight,
                        juce::Justification::centred, true);
            if (++column == kColumns)
            {
                column = 0;
                y += rowHeight;
            }
        }
        // A full last row has already moved y on inside the loop.
        if (column != 0)
            y += rowHeight;
    }
    return image;
}

} // namespace Gallery
} // namespace Quorvel
