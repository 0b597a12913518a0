// Elements: their own look, children re-placed after a resize, move mode,
// background images, draw buffers and the MIDI-learn state of a bound widget.

#include "Gallery.h"

#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quorvel
{
namespace Gallery
{
namespace
{
using namespace JuceQuorvelLib::DeclarativeUI;

// Keeps the concrete type so that the entries can go on calling SmartComponent setters. The size
// is set here, before an entry draws or adds children.
std::unique_ptr<SmartComponent> element (const std::string& name, int width, int height)
{
    auto component = std::make_unique<SmartComponent> (name);
    component->setSize (width, height);
    return component;
}

/** A widget that tints itself while an assignment mode is on, as bound widgets do. */
class TintedWidget : public BoundWidget
{
public:
    using BoundWidget::BoundWidget;
    // Paints the element first and the tint over it. The fill has no colour of its own: it uses
    // whatever g holds once PaintMidiAssignement has returned true, so the two calls belong
    // together.
    void cpaint (juce::Graphics& g) const override
    {
        SmartComponent::cpaint (g);
        if (GetMidiAssignable (0).PaintMidiAssignement (g))
            g.fillRect (getLocalBounds());
    }
};

FakeParameterModel& model()
{
    static FakeParameterModel instance;
    return instance;
}

FakeGenerator& generator()
{
    static FakeGenerator instance (model());
    return instance;
}

// One table for both MIDI cells. They stay apart only by parameter id: 74 gets an entry, 75 gets
// none.
FakeAssignments& assignments()
{
    static FakeAssignments instance;
    return instance;
}

const Registrar elements ({
    {"Smart components", "element look",
     [] (int w, int h)
     {
         auto e = element ("look", w, h);
         e->SetBackgroundColor (juce::Colour (0xFF2F6F9F));
         e->SetBackgroundGradient (true, false, juce::Colours::transparentWhite, 0.6f, false, false);
         e->SetRoundedCorners (JuceQuorvelLib::kRoundedAll);
         e->SetRoundedCornersSize (8.0f);
         e->SetDisplayBorder (true);
         e->SetBorderColor (juce::Colour (0xFF0F1D2A));
         e->SetBorderThickness (2.0f);
         e->SetFont (GalleryFont (18.0f));
         e->SetTextColour (juce::Colours::white);
         e->SetText ("Element");
         // Naming the base type here makes the lambda's deduced return type a pointer to
         // juce::Component, as with the other entries; the element itself is handed over, not
         // copied.
         return std::unique_ptr<juce::Component> (std::move (e));
     }},
    {"Smart components", "children after a resize",
     [] (int w, int h)
     {
         // The layout is designed at 80 x 40 and resized only after the children are in. At 160 x
         // 80 the blue child at (20, 20, 40, 20) should land at (40, 40, 80, 40).
         auto parent = element ("parent", 80, 40);
         parent->SetBackgroundColor (juce::Colour (0xFFCCCCCC));
         const std::pair<juce::Rectangle<int>, juce::Colour> children[] = {
             {{0, 0, 40, 20}, juce::Colours::indianred},
             {{40, 0, 40, 20}, juce::Colours::seagreen},
             {{20, 20, 40, 20}, juce::Colours::royalblue}};
         for (const auto& [bounds, colour] : children)
         {
             auto* child = new SmartComponent ("child");
             // Bounds are given while the parent still has its design size, since the later
             // fractions are taken against that size.
             child->setBounds (bounds);
             child->SetBackgroundColor (colour);
             parent->addAndMakeVisible (child);
             parent->AddChildInMap (child);
         }
         parent->setSize (w, h); // the children follow as fractions of the new size
         return std::unique_ptr<juce::Component> (std::move (parent));
     }},
    {"Smart components", "move mode",
     [] (int w, int h)
     {
         auto e = element ("moving", w, h);
         e->SetBackgroundColor (juce::Colours::white);
         e->SetFont (GalleryFont (14.0f));
         e->SetText ("moving");
         e->StartMoving();
         return std::unique_ptr<juce::Component> (std::move (e));
     }},
    {"Smart components", "background image",
     [] (int w, int h)
     {
         auto e = element ("image", w, h);
         // The path is relative to the resource folder; prepareResources in main.cpp writes the
         // checker picture under this same name, so the two must change together.
         e->SetBackgroundImage ("bitmap/gallery-checker.png");
         return std::unique_ptr<juce::Component> (std::move (e));
     }},
    {"Smart components", "draw buffer",
     [] (int w, int h)
     {
         auto e = element ("buffer", w, h);
         e->SetBackgroundColor (juce::Colours::red); // hidden by the buffer
         // The drawing happens here, while the entry is being built, and not in a paint callback.
         // The element already has its size at this point.
         juce::Graphics* g = e->GetGraphicsForPaint();
         for (int i = 0; i < 8; ++i)
         {
             // Hues are spaced by eighths: i = 3 gives hue 0.375 and a circle at x = 70. The last
             // circle ends at 10 + 140 + 18 = 168, so a narrower cell cuts it off.
             g->setColour (juce::Colour::fromHSV (static_cast<float> (i) / 8.0f, 0.7f, 0.9f, 1.0f));
             g->fillEllipse (static_cast<float> (10 + i * 20), static_cast<float> (h / 2 - 10), 18.0f, 18.0f);
         }
         return std::unique_ptr<juce::Component> (std::move (e));
     }},
    {"Smart components", "MIDI learn, assigned 74[1]",
     [] (int w, int h)
     {
         auto widget = std::make_unique<TintedWidget> (&generator(), std::vector<unsigned>{74});
         widget->setSize (w, h);
         widget->SetBackgroundColor (juce::Colours::white);
         // Sets up the assignable part that GetMidiAssignablePtr fetches below, so it has to come
         // first.
         widget->InitMidiAssignable (assignments(), widget.get());
         // Stored before UpdateMidiLabel, which then finds an assignment for 74. The entry's title
         // writes this pair as 74[1].
         assignments().assigned[74] = {74, 0};
         auto* midi = widget->GetMidiAssignablePtr (74);
         midi->SetMidiAssignOn (true);
         midi->UpdateMidiLabel (74);
         midi->GetLabel()->SetFont (GalleryFont (10.0f));
         return std::unique_ptr<juce::Component> (std::move (widget));
     }},
    {"Smart components", "MIDI learn, unassigned",
     [] (int w, int h)
     {
         // Id 75 must stay without an entry in the shared assignments; adding one anywhere in
         // these cells would change what this picture shows.
         auto widget = std::make_unique<TintedWidget> (&generator(), std::vector<unsigned>{75});
         widget->setSize (w, h);
         widget->SetBackgroundColor (juce::Colours::white);
         widget->InitMidiAssignable (assignments(), widget.get());
         widget->GetMidiAssignablePtr (75)->SetMidiAssignOn (true);
         return std::unique_ptr<juce::Component> (std::move (widget));
     }},
});

} // namespace
} // namespace Gallery
} // namespace Quorvel
