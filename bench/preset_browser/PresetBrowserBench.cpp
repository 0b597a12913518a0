// The preset browser that the demo's UI description builds, with the real edit
// controller, over generated catalogues of 10,000 and 100,000 presets: what the
// message thread spends on a user's action until the browser's next frame is
// painted. Each action is timed with that paint.
//
//   Click*/n      a click on an entry of a filter grid (a type, a characteristic,
//                 a factory pack), the result rows and the greying of every grid
//                 included; the clicks alternate between choosing the entry and
//                 leaving it, and only the choosing click is timed
//   Clear/n       the clear button with a type chosen
//   TypeSearch/n  a keystroke in the search bar and the pause after it, each
//                 of them running the search
//   Unfiltered/n  the list without any filter, as the browser starts with it
//   Scroll/n      the result list scrolled by a page and painted
//
// Run under xvfb-run; the logger takes the standard output, so ask for a file:
// --benchmark_out=browser.json. The catalogue only grows, so every action runs
// at 10,000 presets before any runs at 100,000.

#include "../support/GeneratedCatalogue.h"
#include "UiHarness/UiHarness.h"

#include "widgets/PresetBrowser/PresetBrowser.h"
#include "widgets/PresetBrowser/SmartFilledComponent.h"
#include "widgets/PresetBrowser/SmartSearchBar.h"
#include "widgets/containers/ZoomableComponent.h"
#include "widgets/controls/Button.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace
{
using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;

/** A press and a release in the centre of component, as the toolkit sends them. */
void click (juce::Component& component)
{
    const auto at = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), at,
                                  juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, &component, &component, now, at, now, 1, false);
    component.mouseDown (event);
    component.mouseUp (event);
}

/** The demo's editor with its browser shown, over the generated catalogue. */
class BrowserInEditor
{
public:
    BrowserInEditor()
        : mHarness ({})
    {
        mBrowser = &mHarness.FindAs<PresetBrowser> ("Smart_preset_browser");
        mBrowser->setVisible (true);
        mListView = &mHarness.FindAs<ZoomableComponent> ("PRL Viewport");
        mSearchBar = &mHarness.FindAs<SmartSearchBar> ("searchbar");
        mFrame = juce::Image (juce::Image::ARGB, mBrowser->getWidth(), mBrowser->getHeight(), true);
    }

    /** Grows the catalogue to count presets and shows it, every filter cleared. */
    void Grow (int count)
    {
        auto& controller = mBrowser->getController();
        BenchSupport::GenerateCatalogue (controller, count);
        mBrowser->UpdateSmartFilledComponents();
        mBrowser->clearFilterPresetList (true);
        Settle();
    }

    /** The grid of the catalogue's widget, as the browser built it. */
    SmartFilledComponent& Grid (ISmartFilledComponent* widget) const { return dynamic_cast<SmartFilledComponent&> (*widget); }
    SmartFilledComponent& Types() const { return Grid (mBrowser->getController().getTypesComponent()); }
    SmartFilledComponent& Characteristics() const { return Grid (mBrowser->getController().getCharacteristicsComponent()); }
    SmartFilledComponent& FactoryPacks() const { return Grid (mBrowser->getController().getFactoryPacksComponent()); }

    /** The entry of grid that stands for name; throws when there is none. */
    static EditableButton& Entry (const SmartFilledComponent& grid, const std::string& name)
    {
        for (int i = 0; i < grid.GetComponentsNumber(); ++i)
            if (auto* entry = grid.GetEntry (i); entry != nullptr && grid.GetUnderlyingName (*entry) == name)
                return *entry;
        std::string shown;
        for (int i = 0; i < grid.GetComponentsNumber() && i < 12; ++i)
            if (auto* entry = grid.GetEntry (i))
                shown += " [" + entry->GetText() + "]";
        throw std::runtime_error ("no entry " + name + " among" + shown);
    }

    /** Paints the browser as the editor's next frame does. */
    void PaintFrame()
    {
        juce::Graphics g (mFrame);
        mBrowser->paintEntireComponent (g, false);
    }

    /** Lets the messages and timers the last action left run. */
    void Settle() { mHarness.Run ("wait 1"); }

    PresetBrowser& Browser() const { return *mBrowser; }
    ZoomableComponent& ListView() const { return *mListView; }
    SmartSearchBar& SearchBar() const { return *mSearchBar; }
    int Rows() const { return static_cast<int> (mBrowser->getController().getModel().getValidResultSize()); }

private:
    UiHarness::Harness mHarness;
    PresetBrowser* mBrowser = nullptr;
    ZoomableComponent* mListView = nullptr;
    SmartSearchBar* mSearchBar = nullptr;
    juce::Image mFrame;
};

/** The one editor of the process, over count presets. */
BrowserInEditor& browserWith (int count)
{
    // Never torn down: the process ends after the runs, and the toolkit's
    // shutdown order against static destruction is not worth the risk here.
    static const auto* gui = new juce::ScopedJuceInitialiser_GUI();
    static auto* browser = new BrowserInEditor();
    juce::ignoreUnused (gui);
    browser->Grow (count);
    return *browser;
}

/** Clicks the entry of a grid, timing the click that chooses it with its frame. */
void clickEntry (benchmark::State& state, SmartFilledComponent& (BrowserInEditor::*grid)() const, const std::string& name)
{
    auto& browser = browserWith (static_cast<int> (state.range (0)));
    auto& entry = BrowserInEditor::Entry ((browser.*grid)(), name);
    int rows = 0;
    for (auto _ : state)
    {
        click (entry);
        browser.PaintFrame();
        state.PauseTiming();
        rows = browser.Rows();
        click (entry);
        browser.Settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void ClickType (benchmark::State& state)
{
    clickEntry (state, &BrowserInEditor::Types, "Lead");
}

void ClickCharacteristic (benchmark::State& state)
{
    clickEntry (state, &BrowserInEditor::Characteristics, "Bright");
}

void ClickPack (benchmark::State& state)
{
    clickEntry (state, &BrowserInEditor::FactoryPacks, "Pack 2");
}

void Clear (benchmark::State& state)
{
    auto& browser = browserWith (static_cast<int> (state.range (0)));
    auto& type = BrowserInEditor::Entry (browser.Types(), "Lead");
    auto* clear = browser.Browser().GetClearFilter();
    for (auto _ : state)
    {
        state.PauseTiming();
        click (type);
        browser.Settle();
        state.ResumeTiming();
        click (*clear);
        browser.PaintFrame();
    }
    state.counters["rows"] = browser.Rows();
}

void TypeSearch (benchmark::State& state)
{
    auto& browser = browserWith (static_cast<int> (state.range (0)));
    auto& bar = browser.SearchBar();
    int keystroke = 0;
    int rows = 0;
    for (auto _ : state)
    {
        bar.SetTextBoxText ("t " + std::to_string (keystroke++ % 10));
        bar.keyPressed (juce::KeyPress ('t'));
        // The pause after the last key is over.
        bar.timerCallback();
        browser.PaintFrame();
        state.PauseTiming();
        rows = browser.Rows();
        bar.SetTextBoxText ("");
        browser.Settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void Unfiltered (benchmark::State& state)
{
    auto& browser = browserWith (static_cast<int> (state.range (0)));
    for (auto _ : state)
    {
        browser.Browser().filterResultList (true);
        browser.PaintFrame();
    }
    state.counters["rows"] = browser.Rows();
}

void Scroll (benchmark::State& state)
{
    auto& browser = browserWith (static_cast<int> (state.range (0)));
    auto& view = browser.ListView().GetViewport();
    const int page = view.getViewHeight();
    const int bottom = view.getViewedComponent() != nullptr ? view.getViewedComponent()->getHeight() - page : 0;
    int top = 0;
    for (auto _ : state)
    {
        top = top + page > bottom ? 0 : top + page;
        view.setViewPosition (0, top);
        browser.PaintFrame();
    }
    state.counters["rows"] = browser.Rows();
}

// Every action at 10,000 presets, then every action at 100,000.
#define TF_BROWSER_ACTIONS(count)                                                 \
    BENCHMARK (ClickType)->Arg (count)->Unit (benchmark::kMillisecond);           \
    BENCHMARK (ClickCharacteristic)->Arg (count)->Unit (benchmark::kMillisecond); \
    BENCHMARK (ClickPack)->Arg (count)->Unit (benchmark::kMillisecond);           \
    BENCHMARK (Clear)->Arg (count)->Unit (benchmark::kMillisecond);               \
    BENCHMARK (TypeSearch)->Arg (count)->Unit (benchmark::kMillisecond);          \
    BENCHMARK (Unfiltered)->Arg (count)->Unit (benchmark::kMillisecond);          \
    BENCHMARK (Scroll)->Arg (count)->Unit (benchmark::kMillisecond)

TF_BROWSER_ACTIONS (10000);
TF_BROWSER_ACTIONS (100000);
} // namespace
