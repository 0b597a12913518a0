#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace Gallery
{
/** One picture of the gallery: a component made at the cell's size. */
struct Entry
{
    std::string section;
    std::string caption;
    std::function<std::unique_ptr<juce::Component> (int width, int height)> make;
};

/** The entries of every file of the gallery, in registration order within a
    section and sections in the order they first appear. A new file adds its
    entries with a static Registrar; nothing else changes. */
class Gallery
{
public:
    static std::vector<Entry>& Entries();

    /** Renders every entry into one image: a row of cells per section, each
        with its caption. */
    static juce::Image Render (const juce::Font& captionFont);

    static constexpr int kCellWidth = 180;
    static constexpr int kCellHeight = 84;
    static constexpr int kCaptionHeight = 18;
    static constexpr int kColumns = 5;
    static constexpr int kMargin = 10;
};

/** Adds entries when the program starts. */
struct Registrar
{
    explicit Registrar (std::vector<Entry> entries);
};

/** The font captions and gallery texts use (a free font loaded from the
    resources, so the picture does not depend on the machine's fonts). */
juce::Font GalleryFont (float height);

} // namespace Gallery
} // namespace Quorvel
