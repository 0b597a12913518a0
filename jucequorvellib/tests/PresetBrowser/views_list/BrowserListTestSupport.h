#pragma once

// The browser's list views built from a UI description with the browser style
// constants, a listener that records what the views report, and mouse events
// with modifiers and a time of their own.

#include "DeclarativeUI/TestUIBuilder.h"
#include "DeclarativeUI/UIBuilderFixture.h"
#include "UiSupport/ImageCompare.h"
#include "widgets/PresetBrowser/PresetBrowserResultList.h"
#include "widgets/PresetBrowser/PresetBrowserResultListFooter.h"
#include "widgets/PresetBrowser/PresetBrowserResultListHeader.h"
#include "widgets/WidgetFakes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace BrowserListTests
{
using DeclarativeUI::SmartComponent;
using DeclarativeUI::TestUIBuilder;
using Row = PresetBrowserResultList::SRowContent;

/** The browser's style constants; a test may leave one out. */
inline std::string StyleConstants (const std::string& without = {})
{
    const std::vector<std::pair<std::string, std::string>> texts{
        {"BROWSER_GLOB_COLOR_1", "FFC8CCD4"}, {"BROWSER_GLOB_COLOR_2", "FF5A6270"}, {"BROWSER_GLOB_COLOR_3", "FF1C1F24"}, {"BROWSER_GLOB_COLOR_6", "FF101214"}, {"BROWSER_SPEC_COLOR_2", "FFE89A3C"}, {"BROWSER_SPEC_COLOR_3", "FFE0B070"}, {"BROWSER_SPEC_COLOR_4", "FF343A44"}, {"BROWSER_FONT", "DejaVu Sans"}};
    const std::vector<std::pair<std::string, std::string>> numbers{
        {"BROWSER_FONTSIZE_TITLE_1", "11"}, {"BROWSER_FONTSIZE_TITLE_2", "15"}, {"BROWSER_FONTSIZE_TEXT", "12"}, {"BROWSER_LINE_HEIGHT", "20"}, {"BROWSER_SCROLLBAR_WIDTH", "10"}};
    std::ostringstream xml;
    xml << "<constants>";
    for (const auto& [name, value] : texts)
        if (name != without)
            xml << "<string name=\"" << name << "\" value=\"" << value << "\"/>";
    for (const auto& [name, value] : numbers)
        if (name != without)
            xml << "<double name=\"" << name << "\" value=\"" << value << "\"/>";
    xml << "</constants>";
    return xml.str();
}

/** A result list of 380 x 300 in a viewport of that size, and its header and footer. */
inline std::string ListPanel (int listHeight = 300)
{
    return R"(<zoomablecomponent title="PRL Viewport" x="0" y="40" w="390" h="200" attached_comp="PRL Body" scrollbar-width="10">
                <presetbrowserresultlist title="PRL Body" x="0" y="0" w="380" h=")"
        + std::to_string (listHeight) + R"(" check-bounds="0"/></zoomablecomponent>
              <presetbrowserresultlistheader title="PRL Header" x="0" y="0" w="380" h="40">
                <button title="PRL Header Sort Button 1" x="150" y="20" w="20" h="20" text-color="FF808080"/>
                <button title="PRL Header Sel Button 1" x="120" y="20" w="20" h="20"/>
                <button title="PRL Header Sort Button 2" x="330" y="20" w="20" h="20" text-color="FF808080"/>
                <button title="PRL Header Sel Button 2" x="300" y="20" w="20" h="20"/>
              </presetbrowserresultlistheader>
              <presetbrowserresultlistfooter title="PRL Footer" x="0" y="240" w="380" h="30"/>)";
}

/** Rows named "Preset 1" ... with a type in the second column. */
inline std::vector<Row> NumberedRows (int count)
{
    static const char* const types[] = {"Lead", "Bass", "Pad", "Keys", "Arp"};
    std::vector<Row> rows (static_cast<std::size_t> (count));
    for (int i = 0; i < count; ++i)
    {
        rows[static_cast<std::size_t> (i)].name = "Preset " + std::to_string (i + 1);
        rows[static_cast<std::size_t> (i)].secondText = types[i % 5];
    }
    return rows;
}

/** What the list and the header told their listener, one line each. */
class RecordingListener : public PresetBrowserResultList::IListener
    , public PresetBrowserResultListHeader::IListener
{
public:
    void PresetBrowserRLRowChanged (int position, int source, bool swap) override
    {
        events.push_back ("row " + std::to_string (position) + " " + std::to_string (source) + (swap ? " swap" : ""));
    }
    void PresetBrowserRLSelectionChanged (const std::vector<int>& rows) override
    {
        std::string text = "selection";
        for (const int row : rows)
            text += " " + std::to_string (row);
        events.push_back (text);
    }
    void PresetBrowserRLRowContentChanged (int row, const Row& content) override
    {
        events.push_back ("favourite " + std::to_string (row) + (content.favorite ? " on" : " off"));
    }
    void PresetBrowserRLColChanged (PresetOrderResult kind) override
    {
        events.push_back ("column " + std::to_string (static_cast<int> (kind)));
    }
    void PresetBrowserRLSortChanged (PresetOrderResult kind, bool ascending) override
    {
        events.push_back ("sort " + std::to_string (static_cast<int> (kind)) + (ascending ? " up" : " down"));
    }
    std::vector<std::string> Take()
    {
        auto taken = std::move (events);
        events.clear();
        return taken;
    }
    std::vector<std::string> events;
};

/** A left-button event at a local position with modifiers, pressed at pressedAt. */
inline juce::MouseEvent MouseAt (juce::Component& target, juce::Point<float> at, int modifiers = 0,
                                 juce::Point<float> pressedAt = {-1.0f, -1.0f})
{
    const auto now = juce::Time::getCurrentTime();
    const auto down = pressedAt.x < 0.0f ? at : pressedAt;
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | modifiers), 1.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &target, &target, now, down, now, 1, at != down);
}

/** Builds the panel of the list views from a description with the style constants. */
class BrowserListFixture : public DeclarativeUI::UIBuilderFixture
{
protected:
    bool Build (const std::string& components, const std::string& constants = StyleConstants())
    {
        root.RemoveChildren();
        folder.write ("main.xml", "<rootnode>" + constants + "<sharedcomponents/><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" + components + "</components></rootnode>");
        builder = std::make_unique<TestUIBuilder> (presets, midi, &root, model);
        return builder->BuildUI (folder.file ("main.xml"), {}, false);
    }

    template <class T>
    T* Find (const std::string& name) const
    {
        return dynamic_cast<T*> (root.GetChild (name, true, 0));
    }

    /** The list with the clock the tests step: clicks are a second apart unless a test says otherwise. */
    PresetBrowserResultList* BuildList (int rows)
    {
        EXPECT_TRUE (Build (ListPanel())) << log.GetText();
        auto* list = Find<PresetBrowserResultList> ("PRL Body");
        if (list == nullptr)
            return nullptr;
        now = std::chrono::system_clock::now() + std::chrono::seconds (10);
        list->SetClock ([this]
                        { return now; });
        list->SetRows (NumberedRows (rows));
        list->GetListeners().insert (&listener);
        return list;
    }

    /** A click in the middle of the name column of a row, one second after the previous. */
    void ClickRow (PresetBrowserResultList& list, int row, int modifiers = 0, float x = 60.0f)
    {
        now += std::chrono::seconds (1);
        const juce::Point<float> at (x, static_cast<float> (row * list.GetRowHeight() + list.GetRowHeight() / 2));
        list.mouseDown (MouseAt (list, at, modifiers));
        list.mouseUp (MouseAt (list, at, modifiers));
    }

    void TearDown() override
    {
        if (auto* list = Find<PresetBrowserResultList> ("PRL Body"))
            list->GetListeners().erase (&listener);
        if (auto* header = Find<PresetBrowserResultListHeader> ("PRL Header"))
            header->GetListeners().erase (&listener);
        root.RemoveChildren();
    }

    std::unique_ptr<TestUIBuilder> builder;
    RecordingListener listener;
    std::chrono::system_clock::time_point now;
};

/** Compares what a component and its children paint, on black, with a reference PNG. */
inline void ExpectLooksLike (juce::Component& component, const std::string& name)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        component.paintEntireComponent (g, true);
    }
    const auto result = TestSupport::ImageCompare::CompareWithFile (
        image, std::string (TF_TEST_SOURCE_DIR) + "/PresetBrowser/views_list/references/" + name + ".png",
        std::string (TF_TEST_BINARY_DIR) + "/views_list-" + name + ".png", TestSupport::ImageTolerance{24, 0.005});
    EXPECT_TRUE (result.matches) << name << ": " << result.message;
}

} // namespace BrowserListTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
