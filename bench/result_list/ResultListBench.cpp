// BM_PaintVisibleRows/<rows>: one paint of the result list as the editor's
// frame paints it, the list scrolled to its middle inside a 200-pixel viewport
// (20-pixel rows, so about a dozen rows are in view). The list keeps a record
// per row and paints only the rows in the view, so 100 and 100,000 rows must
// cost the same; "painted_rows" reports the painted range.
//
// BM_ScrollAndPaint/<rows>: a scroll step of one row followed by that paint.

#include "widgets/PresetBrowser/PresetBrowserResultList.h"
#include "widgets/containers/ZoomableComponent.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Quorvel::JuceQuorvelLib;

constexpr int kWidth = 380;
constexpr int kViewHeight = 200;

/** A viewport holding a result list of count rows, loaded as the builder leaves it. */
struct ListInViewport
{
    explicit ListInViewport (int count)
    {
        static auto* gui = new juce::ScopedJuceInitialiser_GUI(); // for the whole program: JUCE starts once
        juce::ignoreUnused (gui);
        PresetBrowserResultList::SStyle style;
        style.textColour = juce::Colour (0xFFC8CCD4);
        style.hoverTextColour = juce::Colour (0xFFE89A3C);
        style.selectedTextColour = juce::Colour (0xFF101214);
        style.backgroundColour = juce::Colour (0xFF1C1F24);
        style.hoverFillColour = juce::Colour (0xFF343A44);
        style.selectedFillColour = juce::Colour (0xFFE0B070);
        style.fontName = "DejaVu Sans";
        style.fontSize = 12.0f;
        style.lineHeight = 20.0f;
        viewport = std::make_unique<ZoomableComponent> ("Viewport", "List", "", false, false, false, false);
        viewport->setBounds (0, 0, kWidth, kViewHeight);
        list = new PresetBrowserResultList ("List", style, kInstrumentToneField);
        list->setBounds (0, 0, kWidth, kViewHeight);
        viewport->AddChildInMap (list);
        viewport->addAndMakeVisible (list);
        list->UpdateAfterChildrenLoading();
        viewport->UpdateAfterChildrenLoading();
        list->InitAfterAllGUILoaded (nullptr);

        std::vector<PresetBrowserResultList::SRowContent> rows (static_cast<std::size_t> (count));
        for (int i = 0; i < count; ++i)
        {
            auto& row = rows[static_cast<std::size_t> (i)];
            row.name = "Preset " + std::to_string (i + 1);
            row.secondText = i % 2 == 0 ? "Lead" : "Pad";
            row.favorite = i % 7 == 0;
        }
        list->SetRows (std::move (rows));
        list->SetSelectedRows ({count / 2}, false);
        viewport->GetViewport().setViewPosition (0, (count / 2) * list->GetRowHeight());
    }

    void paint (juce::Image& image) const
    {
        juce::Graphics g (image);
        const int top = viewport->GetViewArea().getY();
        g.setOrigin (0, -top);
        g.reduceClipRegion (0, top, kWidth, kViewHeight);
        list->cpaint (g);
    }

    std::unique_ptr<ZoomableComponent> viewport;
    PresetBrowserResultList* list = nullptr; // owned by the viewport
};

void BM_PaintVisibleRows (benchmark::State& state)
{
    ListInViewport fixture (static_cast<int> (state.range (0)));
    juce::Image image (juce::Image::ARGB, kWidth, kViewHeight, true);
    for (auto _ : state)
    {
        fixture.paint (image);
        benchmark::ClobberMemory();
    }
    state.counters["painted_rows"] = fixture.list->GetIdxLastRowVisible() - fixture.list->GetIdxFirstRowVisible();
}
BENCHMARK (BM_PaintVisibleRows)->Arg (100)->Arg (100000)->Unit (benchmark::kMicrosecond);

void BM_ScrollAndPaint (benchmark::State& state)
{
    const int count = static_cast<int> (state.range (0));
    ListInViewport fixture (count);
    juce::Image image (juce::Image::ARGB, kWidth, kViewHeight, true);
    auto& view = fixture.viewport->GetViewport();
    const int h = fixture.list->GetRowHeight();
    const int middle = (count / 2) * h;
    int step = 0;
    for (auto _ : state)
    {
        view.setViewPosition (0, middle + (step++ % 20) * h - 10 * h);
        fixture.paint (image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_ScrollAndPaint)->Arg (100)->Arg (100000)->Unit (benchmark::kMicrosecond);
} // namespace
