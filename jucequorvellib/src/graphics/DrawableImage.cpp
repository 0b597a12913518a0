/*
 * Paints in layers: background, image, border, then text, so text stays on top. SetBackgroundImage
 * stores the absolute path that DrawImage later uses as its key into the image manager at each
 * paint.
 */
#include "graphics/DrawableImage.h"

#include "QuorvelImageManager.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
bool DrawableImage::SetBackgroundImage (const std::string& name, bool warn)
{
    if (name.empty())
    {
        mBackgroundImagePath.clear();
        return true;
    }
    return QuorvelImageManager::GetInstance()->ConvertToAbsolutePath (name, mBackgroundImagePath, false, warn);
}

void DrawableImage::cpaintDrawable (juce::Graphics& g) const
{
    DrawRectangleBackground (g, false, false, juce::Colours::transparentWhite);
    DrawImage (g);
    DrawRectangleBorder (g);
    DrawText (g);
}

void DrawableImage::DrawImage (juce::Graphics& g) const
{
    if (mBackgroundImagePath.empty())
        return;
    auto* manager = QuorvelImageManager::GetInstance();
    juce::Image* image = manager->GetImage (mBackgroundImagePath);
    if (image == nullptr)
    {
        // One reload is tried before asking again; if there is still no valid image, the other
        // layers are painted without it.
        manager->ReloadImage (mBackgroundImagePath);
        image = manager->GetImage (mBackgroundImagePath);
    }
    if (image == nullptr || ! image->isValid())
        return;
    const auto box = GetAbsoluteBounds();
    // The casts drop fractions, so a box at x 10.7 is drawn at 10.
    g.drawImage (*image, static_cast<int> (box.getX()), static_cast<int> (box.getY()),
                 static_cast<int> (box.getWidth()), static_cast<int> (box.getHeight()), 0, 0, image->getWidth(),
                 image->getHeight(), false);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
