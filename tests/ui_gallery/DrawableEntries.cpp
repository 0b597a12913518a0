// The drawables: each is painted as an extra drawable of an element that fills its cell.

#include "Gallery.h"

#include "DeclarativeUI/SmartComponent.h"
#include "graphics/DrawableImage.h"
#include "graphics/DrawableLine.h"

namespace Quorvel
{
namespace Gallery
{
namespace
{
using JuceQuorvelLib::ADrawable;
using JuceQuorvelLib::DrawableImage;
using JuceQuorvelLib::DrawableLine;
using JuceQuorvelLib::DeclarativeUI::SmartComponent;

/** An element of the cell's size holding one drawable, configured by setUp. */
template <class Drawable>
std::unique_ptr<juce::Component> holding (int width, int height, const std::function<void (Drawable&)>& setUp)
{
    // setUp runs while the drawable is still owned here and already knows its parent's size.
    // Ownership then moves to the element, so setUp must not keep the reference in the hope of
    // owning it, and settings have to be made before the move.
    auto element = std::make_unique<SmartComponent> ("holder");
    element->setSize (width, height);
    auto drawable = std::make_unique<Drawable> ("drawable");
    drawable->SetParentBounds (width, height);
    setUp (*drawable);
    element->AddDrawable (std::move (drawable));
    return element;
}

/** A box inset in the cell. */
void inset (ADrawable& d, juce::Colour colour)
{
    // In a cell of 180 by 84 this leaves 20 pixels at the left and right (20 + 140 + 20) and 12
    // above and below (12 + 60 + 12), so borders and rounded corners stay clear of the cell's
    // edge.
    d.SetRelBounds (20, 12, 140, 60);
    d.SetBackgroundColor (colour);
}

// The list is handed over during static initialisation, but the lambdas run when the gallery is
// rendered, so no component is made at start-up. The order here is the order of the cells; with
// five columns these ten entries fill two rows. An entry with another section string would go
// under another title.
const Registrar drawables ({
    {"Drawables", "gradient",
     [] (int w, int h)
     {
         return holding<ADrawable> (w, h,
                                    [] (ADrawable& d)
                                    {
                                        inset (d, juce::Colour (0xFF3070C0));
                                        d.SetBackgroundGradient (true, false, juce::Colours::transparentWhite, 0.5f,
                                                                 false, false);
                                    });
     }},
    {"Drawables", "gradient colour, inverted",
     [] (int w, int h)
     {
         return holding<ADrawable> (w, h,
                                    [] (ADrawable& d)
                                    {
                                        inset (d, juce::Colour (0xFF3070C0));
                                        // The box has the same blue as in the first entry, so the
                                        // two cells differ only in the gradient: an opaque yellow
                                        // instead of transparent white, 0.8 instead of 0.5, and
                                        // the last flag set.
                                        d.SetBackgroundGradient (true, false, juce::Colour (0xFFF0D020), 0.8f, false,
                                                                 true);
                                    });
     }},
    {"Drawables", "rounded, border",
     [] (int w, int h)
     {
         return holding<ADrawable> (w, h,
                                    [] (ADrawable& d)
                                    {
                                        inset (d, juce::Colour (0xFF40A060));
                                        d.SetRoundedCorners (JuceQuorvelLib::kRoundedAll);
                                        // Which corners are rounded and how large they are is set
                                        // separately, as are the border's visibility, colour and
                                        // thickness below.
                                        d.SetRoundedCornersSize (14.0f);
                                        d.SetDisplayBorder (true);
                                        d.SetBorderColor (juce::Colours::black);
                                        d.SetBorderThickness (3.0f);
                                    });
     }},
    {"Drawables", "open bottom",
     [] (int w, int h)
     {
         return holding<ADrawable> (w, h,
                                    [] (ADrawable& d)
                                    {
                                        inset (d, juce::Colour (0xFFE0A040));
                                        d.SetRoundedCorners (JuceQuorvelLib::kRoundedBottom);
                                        d.SetRoundedCornersSize (12.0f);
                                        // The border as a whole is on while its bottom side is
                                        // off. Together with the rounding of the bottom corners
                                        // this shows how the outline ends where the open side
                                        // meets a curve.
                                        d.SetBorderBottom (false);
                                        d.SetDisplayBorder (true);
                                        d.SetBorderColor (juce::Colour (0xFF202080));
                                        d.SetBorderThickness (4.0f);
                                    });
     }},
    {"Drawables", "relief, up and pressed",
     [] (int w, int h)
     {
         // This entry does not use holding, because it needs two child components rather than one
         // drawable.
         auto element = std::make_unique<SmartComponent> ("pair");
         element->setSize (w, h);
         for (int pressed = 0; pressed < 2; ++pressed)
         {
             // The relief is drawn from its parent's origin, so each sits in an element of its own.
             auto* half = new SmartComponent (pressed ? "pressed" : "up");
             // The first half spans x 10 to 85 and the second 95 to 170, which leaves 10 pixels
             // between them and at both sides of a 180 pixel cell.
             half->setBounds (10 + pressed * 85, 12, 75, 60);
             half->SetBackgroundColor (juce::Colour (0xFF707070));
             half->SetRoundedCorners (JuceQuorvelLib::kRoundedAll);
             half->SetRoundedCornersSize (10.0f);
             // The second argument is the one setting that differs between the halves: false for
             // the raised one, true for the pressed one.
             half->SetBackgroundGradient (true, pressed == 1, juce::Colours::transparentWhite, 1.0f, false, false);
             half->SetGradientOutlineColor (juce::Colour (0xFFFFE080));
             half->SetDisplayBorder (true);
             half->SetBorderThickness (2.0f);
             // JUCE's addAndMakeVisible makes the child part of what the element paints but takes
             // no ownership of it. The element is given the same pointer once more through
             // AddChildInMap.
             element->addAndMakeVisible (half);
             element->AddChildInMap (half);
         }
         return std::unique_ptr<juce::Component> (std::move (element));
     }},
    {"Drawables", "rotated text",
     [] (int w, int h)
     {
         return holding<ADrawable> (w, h,
                                    [] (ADrawable& d)
                                    {
                                        inset (d, juce::Colours::white);
                                        d.SetFont (GalleryFont (16.0f));
                                        d.SetText ("Turn");
                                        // The angle is in radians, so this is a quarter turn.
                                        d.SetTextRotation (juce::MathConstants<float>::halfPi);
                                    });
     }},
    {"Drawables", "fitted, upper case",
     [] (int w, int h)
     {
         return holding<ADrawable> (w, h,
                                    [] (ADrawable& d)
                                    {
                                        inset (d, juce::Colours::white);
                                        d.SetFont (GalleryFont (22.0f));
                                        d.SetResizeFont (false);
                                        // The text has 32 characters for a box 140 pixels wide.
                                        // Even over two lines that is under 9 pixels a character,
                                        // too little for capitals at height 22, so the fitting
                                        // really has to act.
                                        d.SetTextFitted (true, 2);
                                        d.SetTextStyle (JuceQuorvelLib::kTextUpperCase);
                                        d.SetTextColour (juce::Colour (0xFF803000));
                                        d.SetText ("fitted text that needs to shrink");
                                    });
     }},
    {"Drawables", "multiline text",
     [] (int w, int h)
     {
         return holding<ADrawable> (w, h,
                                    [] (ADrawable& d)
                                    {
                                        inset (d, juce::Colours::white);
                                        d.SetFont (GalleryFont (12.0f));
                                        d.SetResizeFont (false);
                                        // The 46 characters would have about 3 pixels each on a
                                        // single line of 140, so at height 12 the text has to
                                        // wrap.
                                        d.SetTextMultiline (true);
                                        d.SetJustificationType (juce::Justification::left);
                                        d.SetText ("several words laid out over more than one line");
                                    });
     }},
    {"Drawables", "line and arrow",
     [] (int w, int h)
     {
         // Two drawables share this element, so it is built by hand; holding takes just one. Each
         // is fully set up before it is moved into the element, since its pointer is null
         // afterwards.
         auto element = std::make_unique<SmartComponent> ("lines");
         element->setSize (w, h);
         auto line = std::make_unique<DrawableLine> ("line");
         line->SetParentBounds (w, h);
         // The two x values come first, then the two y values: in a 180 by 84 cell the line runs
         // from (15, 15) to (165, 15).
         line->SetRelPoints (15, w - 15, 15, 15);
         line->SetColour (juce::Colours::darkred);
         line->SetThickness (2.0f);
         element->AddDrawable (std::move (line));
         auto arrow = std::make_unique<DrawableLine> ("arrow");
         arrow->SetParentBounds (w, h);
         // This one slopes upwards, from (15, 69) to (165, 35), so the arrow's head is drawn at an
         // angle.
         arrow->SetRelPoints (15, w - 15, h - 15, 35);
         arrow->SetColour (juce::Colours::darkblue);
         arrow->SetThickness (3.0f);
         // The head's size is passed as a share of the cell: 12 / 180 of its width and 14 / 84 of
         // its height. Dividing by w and h keeps it at 12 and 14 pixels if the cell's size
         // changes.
         arrow->SetArrow (true, 12.0f / static_cast<float> (w), 14.0f / static_cast<float> (h));
         element->AddDrawable (std::move (arrow));
         return std::unique_ptr<juce::Component> (std::move (element));
     }},
    {"Drawables", "image with border",
     [] (int w, int h)
     {
         return holding<DrawableImage> (w, h,
                                        [] (DrawableImage& d)
                                        {
                                            // Narrower than the box of inset, and still centred:
                                            // 40 + 100 + 40 = 180.
                                            d.SetRelBounds (40, 12, 100, 60);
                                            d.SetBackgroundImage ("bitmap/gallery-checker.png", true);
                                            d.SetDisplayBorder (true);
                                            d.SetBorderColor (juce::Colours::black);
                                            d.SetBorderThickness (1.0f);
                                        });
     }},
});

} // namespace
} // namespace Gallery
} // namespace Quorvel
