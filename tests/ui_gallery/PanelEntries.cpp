// The small panels the UI builder makes itself: the CPU meter's bars at three
// levels and the about panel with the texts it fills in.

#include "Gallery.h"

#include "DeclarativeUI/FakeParameterControllers.h"
#include "widgets/containers/AboutPanel.h"
#include "widgets/containers/CpuMeter.h"

namespace Quorvel
{
namespace Gallery
{
namespace
{
using namespace JuceQuorvelLib;
using namespace JuceQuorvelLib::DeclarativeUI;

// Made on the first call and shared by the meter cells, so each cell needs a parameter id of its
// own: two cells with the same id would overwrite each other's value.
FakeParameterModel& meterModel()
{
    static FakeParameterModel instance;
    return instance;
}

FakeGenerator& meterGenerator()
{
    // Calling meterModel() here completes the model first, so it is also destroyed after this
    // generator, which was built from it.
    static FakeGenerator instance (meterModel());
    return instance;
}

/** A meter of the cell's width showing value through parameter id. */
std::unique_ptr<juce::Component> meter (unsigned id, float value, int w, int h)
{
    // The value must be in the model before UpdateViewFromModel below asks the meter to show it.
    meterModel().values[id] = value;
    auto m = std::make_unique<CpuMeter> ("cpu", &meterGenerator(), id);
    m->setSize (w, h);
    m->SetBackgroundColor (juce::Colour (0xFF202020));
    m->SetForegroundColour (juce::Colour (0xFF30D060));
    m->UpdateViewFromModel (id);
    return m;
}

std::unique_ptr<juce::Component> aboutPanel (int w, int h)
{
    auto view = std::make_unique<SmartComponent> ("view");
    view->setSize (w, h);
    view->SetBackgroundColor (juce::Colour (0xFF6F8FAF));
    auto* panel = new AboutPanel ("About");
    panel->setSize (w - 40, h - 12);
    panel->SetBackgroundColor (juce::Colour (0xFFF4F0E6));
    view->addAndMakeVisible (panel);
    view->AddChildInMap (panel);
    const char* suffixes[] = {"_Name", "_Version", "_BuildArch", "_BuildTime"};
    // Whole-pixel division: a panel 78 high gives rows of 19, which cover 76 and leave 2 pixels
    // free at the bottom.
    const int rowHeight = panel->getHeight() / 4;
    for (int row = 0; row < 4; ++row)
    {
        auto* label = new SmartComponent (std::string ("About") + suffixes[row]);
        label->setBounds (0, row * rowHeight, panel->getWidth(), rowHeight);
        label->SetFont (GalleryFont (12.0f));
        label->SetTextColour (juce::Colour (0xFF202020));
        panel->addAndMakeVisible (label);
        panel->AddChildInMap (label);
    }
    // Comes after the loop, because the four labels, such as "About_Version", have to be
    // registered before the panel can fill them.
    panel->UpdateAfterChildrenLoading();
    panel->Open ({});
    return view;
}

// Constructed during static initialisation; the meter entries use ids 1, 2 and 3 to stay
// independent.
const Registrar panels ({
    {"Panels", "cpu meter at 0", [] (int w, int h)
     { return meter (1, 0.0f, w, h); }},
    {"Panels", "cpu meter at 0.34", [] (int w, int h)
     { return meter (2, 0.34f, w, h); }},
    {"Panels", "cpu meter at 1", [] (int w, int h)
     { return meter (3, 1.0f, w, h); }},
    {"Panels", "about panel", aboutPanel},
});
} // namespace
} // namespace Gallery
} // namespace Quorvel
