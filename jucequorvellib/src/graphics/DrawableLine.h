#pragma once

#include "graphics/IDrawable.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A line or an arrow between two points given as fractions of the parent. */
class DrawableLine : public IDrawable
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_x1;
    static const std::string sTagAttribute_x2;
    static const std::string sTagAttribute_y1;
    static const std::string sTagAttribute_y2;
    static const std::string sTagAttribute_LineColor;
    static const std::string sTagAttribute_LineThickness;
    static const std::string sTagAttribute_ArrowWidth;
    static const std::string sTagAttribute_ArrowLength;

    /** End points (required), colour, thickness and arrow of a "line" element. */
    static void GetDrawableLineAttribute (const rapidxml::xml_node<char>* node, DrawableLine& line,
                                          const DeclarativeUI::SShared& shared);

    explicit DrawableLine (std::string name)
        : IDrawable (std::move (name))
    {
    }
    DrawableLine (const DrawableLine&) = default;

    /** Pixel end points within the parent; throws while the parent size is 0. */
    void SetRelPoints (int x1, int x2, int y1, int y2);
    void SetThickness (float pixels) { mThickness = pixels; }
    void SetColour (const juce::Colour& colour) { mColour = colour; }
    /** Head width as a fraction of the parent's width, head length of its height. */
    void SetArrow (bool arrow, float width, float length);

    void cpaintDrawable (juce::Graphics& g) const override { drawLine (g); }
    void drawLine (juce::Graphics& g) const;

    /** The line in the parent's pixels. */
    juce::Line<float> GetAbsoluteLine() const;

private:
    float mX1 = 0.0f, mX2 = 0.0f, mY1 = 0.0f, mY2 = 0.0f;
    float mThickness = 1.0f;
    juce::Colour mColour = juce::Colours::transparentWhite;
    bool mArrow = false;
    float mArrowWidth = 0.0f, mArrowLength = 0.0f;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
