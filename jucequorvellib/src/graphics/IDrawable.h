#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

// Every kind of drawable is read from a description element with the state the
// build shares; what those readers take is declared once, here.
namespace rapidxml
{
template <class Ch>
class xml_node;
}

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
struct SShared;
}

/** Something painted within a parent whose size it is told: geometry is kept
    as fractions of that size, so it follows every resize. */
class IDrawable
{
public:
    explicit IDrawable (std::string name)
        : mName (std::move (name))
    {
    }
    IDrawable (const IDrawable&) = default;
    IDrawable& operator= (const IDrawable&) = delete;
    virtual ~IDrawable() = default;

    /** The size the fractions refer to; x and y are always 0. */
    virtual void SetParentBounds (int width, int height) { mParentBounds = {0, 0, width, height}; }

    virtual void cpaintDrawable (juce::Graphics& g) const = 0;

    /** Applies the text colour of a skin; nothing by default. */
    virtual void ReloadSkin (const std::string& /*skin*/) {}

    const std::string& GetDrawableName() const { return mName; }

    /** Throws CException when the parent's width or height is still 0. */
    void CheckParentBounds() const;

    const juce::Rectangle<int>& GetParentBounds() const { return mParentBounds; }

protected:
    std::string mName;
    juce::Rectangle<int> mParentBounds;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
