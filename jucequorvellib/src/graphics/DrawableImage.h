#pragma once

#include "graphics/ADrawable.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A drawable with an image stretched over its rectangle, between its
    background and its border. The image manager keeps the image. */
class DrawableImage : public ADrawable
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_BgImage;

    /** The drawable attributes, then "bg-image". */
    static void GetDrawableImageAttribute (const rapidxml::xml_node<char>* node, DrawableImage& image,
                                           const DeclarativeUI::SShared& shared);

    explicit DrawableImage (std::string name)
        : ADrawable (std::move (name))
    {
    }
    DrawableImage (const DrawableImage&) = default;

    /** Locates the image through the image manager; an empty name clears it.
        False leaves the path as it was. */
    bool SetBackgroundImage (const std::string& name, bool warn);
    const std::string& GetBackgroundImagePath() const { return mBackgroundImagePath; }

    void cpaintDrawable (juce::Graphics& g) const override;
    void DrawImage (juce::Graphics& g) const;

private:
    std::string mBackgroundImagePath;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
