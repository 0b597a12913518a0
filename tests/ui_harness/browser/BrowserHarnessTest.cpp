// The preset browser of the demo editor, in the real controller and builder:
// the BROWSER button of the header shows it over the slot's panel with the
// demo presets listed, and a click on a result row loads that preset into the
// player through the header's preset bar; the PARTS strip below shows the
// parts of the multi loaded that way and loads a preset chosen in a part into
// that part's slot. The pictures are compared with references beside this
// file (TF_UPDATE_REFERENCES=1 rewrites them).

#include "UiHarness/UiHarness.h"

#include "PresetManager/IPresetManager.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "Controller/BaseController.h"
#include "widgets/containers/PopupMenuRunner.h"
#include "widgets/PresetBrowser/PresetBrowser.h"
#include "widgets/PresetBrowser/PresetBrowserResultList.h"
#include "widgets/controls/Button.h"
#include "widgets/PresetBrowser/BrowserCombobox.h"
#include "widgets/PresetBrowser/BrowserToolbarPreset.h"
#include "widgets/PresetBrowser/PresetInfoViewer.h"
#include "widgets/PresetBrowser/PresetLoaderComponent.h"
#include "widgets/PresetBrowser/PresetSavePopup.h"
#include "dialogs/QuorvelDialog.h"
#include "widgets/controls/TextBox.h"

#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Quorvel::UiHarness::Harness;
using namespace Quorvel;
using JuceQuorvelLib::PresetBrowserResultList;

namespace
{
/** The demo editor over a program-data folder of its own holding a copy of the
    demo presets, so that its catalogue lists them and nothing else. */
struct Scenario
{
    Scenario()
    {
        std::filesystem::create_directories (folder.file ("Quorvel"));
        std::filesystem::copy (TF_PRESETS, folder.file ("Quorvel/Presets"), std::filesystem::copy_options::recursive);
        harness = std::make_unique<Harness> (Harness::Options{});
        if (! harness->IsReady())
            return;
        harness->ShowSynthesiserInSlot1();
    }

    PresetBrowserResultList& list() { return harness->FindAs<PresetBrowserResultList> ("PRL Body"); }

    std::vector<std::string> rowNames()
    {
        std::vector<std::string> names;
        for (const auto& row : list().GetRows())
            names.push_back (row.name);
        return names;
    }

    /** The catalogue fills itself in the background: waits until it lists at least count presets. */
    bool waitForRows (std::size_t count)
    {
        for (int i = 0; i < 200 && list().GetRows().size() < count; ++i)
            harness->Run ("wait 25");
        return list().GetRows().size() >= count;
    }

    int rowOf (const std::string& name)
    {
        const auto names = rowNames();
        const auto found = std::find (names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<int> (found - names.begin());
    }

    /** A click in the middle of the name of a row, as a user clicks it: after
        the double-click time since the list was made or last clicked, as the
        list takes a click sooner for the second of a double click. */
    bool clickRow (int row)
    {
        harness->Run ("wait " + std::to_string (juce::MouseEvent::getDoubleClickTimeout() + 100));
        const int height = list().GetRowHeight();
        return harness->Run ("press \"PRL Body\" 60 " + std::to_string (row * height + height / 2));
    }

    /** The engines' answer to the load's handshake, which a processor sends: the
        harness has none, and without it the loader would wait its whole limit. */
    void answerEngineLoading()
    {
        auto& controller = harness->Controller();
        const auto id = controller.GetSlotParamIdFromName (0, "EngineLoading");
        ASSERT_NE (id, 0xFFFFFFFFu);
        const float ready = 0.0f;
        controller.SetInternalValue (id, sizeof (ready), &ready, WrapperLib::kControllerIdEngine);
    }

    /** Waits until the manager's current preset names a child called name. */
    bool waitForCurrent (const std::string& name)
    {
        auto& manager = *harness->Controller().GetPresetManager();
        const auto current = [&]
        {
            const auto& preset = manager.GetCurrentPreset();
            return ! manager.IsLoadingPreset() && ! preset.children.empty() && preset.children.front().name == name;
        };
        for (int i = 0; i < 100 && ! current(); ++i)
        {
            answerEngineLoading();
            harness->Run ("wait 20");
        }
        return current();
    }

    float slotValue (const std::string& name, std::uint32_t slot = 1)
    {
        auto& controller = harness->Controller();
        auto* parameter = controller.GetParamInterface (controller.GetSlotParamIdFromName (slot, name));
        return parameter == nullptr ? -1.0f : static_cast<float> (parameter->GetParamValue().GetValue());
    }

    TestSupport::TemporaryFolder folder;
    TestSupport::ScopedEnvironment data{"XDG_DATA_HOME", folder.path()};
    std::unique_ptr<Harness> harness;
};

bool has (const std::string& text, const std::string& part)
{
    return text.find (part) != std::string::npos;
}

/** Answers a menu with the first item of that text, at any depth, as a user picks it; records the items offered. */
class MenuAnswer : public JuceQuorvelLib::IPopupMenuRunner
{
public:
    explicit MenuAnswer (std::string item)
        : mItem (std::move (item))
    {
    }

    int Show (juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        offered.clear();
        int chosen = 0;
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr || item.itemID == 0)
                continue;
            offered.push_back (item.text.toStdString());
            if (chosen == 0 && item.text.toStdString() == mItem)
                chosen = item.itemID;
        }
        return chosen;
    }

    std::vector<std::string> offered;

private:
    std::string mItem;
};
} // namespace

TEST (BrowserHarness, TheBrowserButtonShowsTheDemoPresetsOverTheSlotsPanel)
{
    Scenario s;
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    auto& browser = s.harness->FindAs<JuceQuorvelLib::PresetBrowser> (JuceQuorvelLib::PresetBrowser::sComponentMandatoryName);
    EXPECT_FALSE (browser.isVisible()) << "the slot's panel shows first";

    ASSERT_TRUE (s.harness->Run ("click \"Browser Tab\""));
    EXPECT_TRUE (browser.isVisible());
    ASSERT_TRUE (s.waitForRows (7)) << s.harness->Transcript();
    const std::vector<std::string> demo{"Bright Saw", "Init", "Pad Over Bass", "Pluck Bass",
                                        "Saw Lead", "Soft Pad", "Vocal Choir"};
    auto names = s.rowNames();
    std::sort (names.begin(), names.end());
    EXPECT_EQ (names, demo);
    EXPECT_TRUE (s.harness->FindAs<JuceQuorvelLib::DeclarativeUI::SmartComponent> ("Instruments Box").isVisible())
        << "the catalogue lists two instruments";

    // The picture once the list has painted its rows.
    s.harness->Run ("wait 50");
    const auto result = UiHarness::CompareEditorPicture (*s.harness, s.folder.file ("browser-page.png"),
                                                         std::string (TF_TEST_SOURCE_DIR) + "/reference/browser-page.png",
                                                         std::string (TF_TEST_BINARY_DIR) + "/browser-browser-page.png");
    EXPECT_TRUE (result.matches) << result.message;
    // The picture's tolerance lets a name through: the default sound's names, read. The bar
    // names the player's own preset; the strip the part it plays.
    EXPECT_EQ (s.harness->FindAs<JuceQuorvelLib::Button> (JuceQuorvelLib::BrowserToolbarPreset::sButtonPreset).GetText(),
               "Saw Lead");
    EXPECT_EQ (s.harness->FindAs<JuceQuorvelLib::PresetLoaderComponent> ("PresetMultiLoader_Preset_Single1").GetText(),
               "Bright Saw");
    // The part became current before the catalogue, still filling, knew it: the
    // catalogue selected nothing, and the rows that came later select again
    // only what was selected in the list, which was nothing.
    EXPECT_TRUE (browser.getSelectedPresetPath().empty());
    EXPECT_TRUE (s.list().GetSelectedRows().empty());

    // Off again: the slot's panel shows.
    ASSERT_TRUE (s.harness->Run ("click \"Browser Tab\""));
    EXPECT_FALSE (browser.isVisible());
}

TEST (BrowserHarness, ALongPresetNameInTheBarStopsBeforeTheMarks)
{
    Scenario s;
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    auto& toolbar = s.harness->FindAs<JuceQuorvelLib::BrowserToolbarPreset> ("toolbar_preset");
    auto* name = toolbar.GetPresetButton();
    ASSERT_NE (name, nullptr);
    const auto bar = name->getBounds();
    // The marks take the right end of the name's button, a share of its height.
    const int marks = bar.getRight()
        - static_cast<int> (std::ceil (JuceQuorvelLib::BrowserToolbarPreset::kMarksShareOfHeight * bar.getHeight()));

    const auto picture = [&] (const std::string& text)
    {
        name->SetText (text);
        return toolbar.createComponentSnapshot (toolbar.getLocalBounds());
    };
    const auto blank = picture ("");
    const auto shown = picture ("Journey Kept 19132949 and more");
    int underMarks = 0, beforeMarks = 0;
    for (int y = bar.getY(); y < bar.getBottom(); ++y)
    {
        for (int x = marks; x < bar.getRight(); ++x)
            underMarks += shown.getPixelAt (x, y) != blank.getPixelAt (x, y) ? 1 : 0;
        for (int x = marks - bar.getHeight(); x < marks; ++x)
            beforeMarks += shown.getPixelAt (x, y) != blank.getPixelAt (x, y) ? 1 : 0;
    }
    EXPECT_EQ (underMarks, 0) << "nothing of the name is drawn where the marks go";
    EXPECT_GT (beforeMarks, 0) << "the name runs up to them";
}

TEST (BrowserHarness, AClickOnAResultRowLoadsThatPresetIntoThePlayer)
{
    Scenario s;
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    ASSERT_TRUE (s.harness->Run ("click \"Browser Tab\""));
    ASSERT_TRUE (s.waitForRows (6)) << s.harness->Transcript();
    auto& manager = *s.harness->Controller().GetPresetManager();

    // A preset of the demo synthesiser: it becomes the player's Single with it in slot 1.
    const int soft = s.rowOf ("Soft Pad");
    ASSERT_GE (soft, 0);
    ASSERT_TRUE (s.clickRow (soft)) << s.harness->Transcript();
    ASSERT_TRUE (s.waitForCurrent ("Soft Pad")) << s.harness->Transcript();
    EXPECT_EQ (manager.GetCurrentPreset().children.front().instrument, JuceQuorvelLib::InstrumentId (2));
    EXPECT_NEAR (s.slotValue ("Cutoff"), 0.45f, 1e-4f);
    EXPECT_NEAR (s.slotValue ("Attack"), 0.6f, 1e-4f);
    EXPECT_EQ (s.list().GetSelectedRows().size(), 1u);

    // Another row, another sound: the slot's values follow.
    const int bright = s.rowOf ("Bright Saw");
    ASSERT_GE (bright, 0);
    ASSERT_TRUE (s.clickRow (bright)) << s.harness->Transcript();
    ASSERT_TRUE (s.waitForCurrent ("Bright Saw")) << s.harness->Transcript();
    EXPECT_NEAR (s.slotValue ("Cutoff"), 0.95f, 1e-4f);
    EXPECT_NEAR (s.slotValue ("Attack"), 0.01f, 1e-4f);
    EXPECT_FALSE (has (s.harness->Transcript(), "could not be prepared")) << s.harness->Transcript();
}

TEST (BrowserHarness, APresetThatIsNoLongerThereLeavesTheCurrentPresetAndSaysWhy)
{
    Scenario s;
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    ASSERT_TRUE (s.harness->Run ("click \"Browser Tab\""));
    ASSERT_TRUE (s.waitForRows (6)) << s.harness->Transcript();
    auto& manager = *s.harness->Controller().GetPresetManager();
    const auto before = manager.GetCurrentPreset().id.ToString();

    // The file went after the catalogue listed it.
    const int pluck = s.rowOf ("Pluck Bass");
    ASSERT_GE (pluck, 0);
    std::filesystem::remove (s.folder.file ("Quorvel/Presets/Corvasse V3/Factory/Demo/Pluck Bass"));
    // The preset bar says so in its error dialog, which the click shows modally: it is read and closed.
    std::vector<std::string> shown;
    std::function<void()> answer = [&shown, &answer]
    {
        auto* window = dynamic_cast<juce::DialogWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        if (auto* dialog = window != nullptr ? dynamic_cast<JuceQuorvelLib::QuorvelDialog*> (window->getContentComponent()) : nullptr)
        {
            shown.push_back (dialog->GetDescriptionLabel().getText().toStdString());
            dialog->CloseDialog (0);
        }
        else if (shown.empty())
            juce::Timer::callAfterDelay (10, answer);
    };
    juce::Timer::callAfterDelay (10, answer);
    ASSERT_TRUE (s.clickRow (pluck)) << s.harness->Transcript();
    s.harness->Run ("wait 100");
    EXPECT_EQ (manager.GetCurrentPreset().id.ToString(), before);
    EXPECT_EQ (shown, (std::vector<std::string>{"The preset file was not found on disk."})) << s.harness->Transcript();
}

TEST (BrowserHarness, SaveAsFromThePresetBarWritesTheNamedPresetIntoTheProgramData)
{
    Scenario s;
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    ASSERT_TRUE (s.harness->Run ("click \"Browser Tab\""));
    ASSERT_TRUE (s.waitForRows (6)) << s.harness->Transcript();
    ASSERT_TRUE (s.clickRow (s.rowOf ("Soft Pad"))) << s.harness->Transcript();
    ASSERT_TRUE (s.waitForCurrent ("Soft Pad")) << s.harness->Transcript();

    auto& popup = s.harness->FindAs<JuceQuorvelLib::PresetSavePopup> (JuceQuorvelLib::PresetSavePopup::sComponentMandatoryName);
    EXPECT_FALSE (popup.isVisible());
    ASSERT_TRUE (s.harness->Run ("click \"Toolbar Save Button\"")) << s.harness->Transcript();
    ASSERT_TRUE (popup.isVisible()) << s.harness->Transcript();
    EXPECT_EQ (popup.GetTitle()->GetText(), "Save As");
    EXPECT_EQ (popup.GetNameEditor()->GetTextBoxText(), "Soft Pad");
    popup.GetNameEditor()->SetTextBoxText ("");
    ASSERT_TRUE (s.harness->Run ("keys \"Save Preset Name Editor\" \"Soft Pad Kept\"")) << s.harness->Transcript();
    ASSERT_TRUE (s.harness->Run ("click \"Save Buttons Ok\"")) << s.harness->Transcript();
    EXPECT_FALSE (popup.isVisible());

    // A user preset of the player under the program data, listed and selected in the browser.
    std::vector<std::string> found;
    std::string listing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator (s.folder.file ("Quorvel/Presets")))
    {
        listing += entry.path().string() + "\n";
        if (entry.path().filename() == "Soft Pad Kept")
            found.push_back (entry.path().string());
    }
    ASSERT_EQ (found.size(), 1u) << listing << s.harness->Transcript();
    EXPECT_NE (found.front().find ("/User/"), std::string::npos) << found.front();
    const auto selected = s.list().GetSelectedRows();
    ASSERT_EQ (selected.size(), 1u);
    EXPECT_EQ (s.rowNames().at (static_cast<std::size_t> (selected.front())), "Soft Pad Kept");
    EXPECT_EQ (s.harness->FindAs<JuceQuorvelLib::Button> (JuceQuorvelLib::BrowserToolbarPreset::sButtonPreset).GetText(),
               "Soft Pad Kept");

    // A user preset: its information can be edited in place, and its favourite mark is written into its file.
    ASSERT_TRUE (s.clickRow (selected.front())) << s.harness->Transcript();
    ASSERT_TRUE (s.harness->Run ("click \"Info Tab\""));
    auto& viewer = s.harness->FindAs<JuceQuorvelLib::PresetInfoViewer> ("Preset Viewer");
    EXPECT_EQ (viewer.GetNameEditor()->GetTextBoxText(), "Soft Pad Kept");
    EXPECT_TRUE (viewer.GetEditButton()->isVisible());
    ASSERT_TRUE (s.harness->Run ("click \"Preset Favorite Selector\""));
    JuceQuorvelLib::PresetData kept;
    ASSERT_TRUE (JuceQuorvelLib::PresetData::ReadPresetFile (found.front(), kept, true));
    EXPECT_TRUE (kept.id.favorite);
}

TEST (BrowserHarness, InfoShowsTheChosenPresetsInformationOverTheList)
{
    Scenario s;
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    ASSERT_TRUE (s.harness->Run ("click \"Browser Tab\""));
    ASSERT_TRUE (s.waitForRows (6)) << s.harness->Transcript();
    auto& viewer = s.harness->FindAs<JuceQuorvelLib::PresetInfoViewer> ("Preset Viewer");
    EXPECT_FALSE (viewer.isVisible());
    ASSERT_TRUE (s.clickRow (s.rowOf ("Soft Pad"))) << s.harness->Transcript();
    ASSERT_TRUE (s.harness->Run ("click \"Info Tab\""));
    ASSERT_TRUE (viewer.isVisible());
    EXPECT_EQ (viewer.GetNameEditor()->GetTextBoxText(), "Soft Pad");
    EXPECT_EQ (viewer.GetSoundDesignerEditor()->GetTextBoxText(), "Quorvel Sound Team");
    EXPECT_EQ (viewer.GetPackSelector()->GetSelectedText(), "Demo");
    // A factory preset: read-only, no Edit or Delete.
    EXPECT_FALSE (viewer.GetEditButton()->isVisible());
    EXPECT_FALSE (viewer.GetDeleteButton()->isVisible());

    s.harness->Run ("wait 50");
    const auto result = UiHarness::CompareEditorPicture (*s.harness, s.folder.file ("browser-info.png"),
                                                         std::string (TF_TEST_SOURCE_DIR) + "/reference/browser-info.png",
                                                         std::string (TF_TEST_BINARY_DIR) + "/browser-browser-info.png");
    EXPECT_TRUE (result.matches) << result.message;

    ASSERT_TRUE (s.harness->Run ("click \"Info Tab\""));
    EXPECT_FALSE (viewer.isVisible());
}

TEST (BrowserHarness, ThePartsStripShowsTheMultisPartsAndLoadsAPresetChosenInAPart)
{
    Scenario s;
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    ASSERT_TRUE (s.harness->Run ("click \"Browser Tab\""));
    ASSERT_TRUE (s.waitForRows (6)) << s.harness->Transcript();
    auto& manager = *s.harness->Controller().GetPresetManager();

    // The demo's two-part multi, from the browser; then back to the slot's panel.
    const int multi = s.rowOf ("Pad Over Bass");
    ASSERT_GE (multi, 0);
    ASSERT_TRUE (s.clickRow (multi)) << s.harness->Transcript();
    ASSERT_TRUE (s.waitForCurrent ("Soft Pad")) << s.harness->Transcript();
    ASSERT_EQ (manager.GetCurrentPreset().id.name, "Pad Over Bass");
    ASSERT_TRUE (s.harness->Run ("click \"Browser Tab\""));

    using JuceQuorvelLib::PresetLoaderComponent;
    auto& part1 = s.harness->FindAs<PresetLoaderComponent> ("PresetMultiLoader_Preset_Single1");
    auto& part2 = s.harness->FindAs<PresetLoaderComponent> ("PresetMultiLoader_Preset_Single2");
    EXPECT_EQ (part1.GetText(), "Soft Pad");
    EXPECT_EQ (part2.GetText(), "Pluck Bass");

    EXPECT_NEAR (s.slotValue ("Cutoff"), 0.45f, 1e-4f);
    EXPECT_NEAR (s.slotValue ("Attack"), 0.6f, 1e-4f);
    const float bassCutoff = s.slotValue ("Cutoff", 2);

    // Part 1 takes a preset of the player's listing: slot 1 plays what that
    // preset's slot 1 holds (Bright Saw), and part 2 keeps its own.
    MenuAnswer answer ("Saw Lead");
    JuceQuorvelLib::PopupMenuSeam::ScopedOverride menus (answer);
    ASSERT_TRUE (s.harness->Run ("click \"PresetMultiLoader_Preset_Single1\""));
    EXPECT_NE (std::find (answer.offered.begin(), answer.offered.end(), "Pad Over Bass"), answer.offered.end());
    EXPECT_EQ (part1.GetText(), "Bright Saw") << "the row shows what its slot is loading";
    ASSERT_TRUE (s.waitForCurrent ("Bright Saw")) << s.harness->Transcript();
    EXPECT_NEAR (s.slotValue ("Cutoff"), 0.95f, 1e-4f);
    EXPECT_NEAR (s.slotValue ("Attack"), 0.01f, 1e-4f);
    EXPECT_NEAR (s.slotValue ("Cutoff", 2), bassCutoff, 1e-4f);
    const auto& parts = manager.GetCurrentPreset().children;
    ASSERT_EQ (parts.size(), 2u);
    EXPECT_EQ (parts[0].instrument, JuceQuorvelLib::InstrumentId (2));
    EXPECT_EQ (parts[1].name, "Pluck Bass");
    EXPECT_EQ (manager.GetCurrentPreset().id.name, "Pad Over Bass");
    EXPECT_TRUE (manager.IsPresetModified());
    EXPECT_EQ (part1.GetText(), "Bright Saw");
    EXPECT_EQ (part2.GetText(), "Pluck Bass");

    s.harness->Run ("wait 50");
    const auto result = UiHarness::CompareEditorPicture (*s.harness, s.folder.file ("parts-strip.png"),
                                                         std::string (TF_TEST_SOURCE_DIR) + "/reference/parts-strip.png",
                                                         std::string (TF_TEST_BINARY_DIR) + "/browser-parts-strip.png");
    EXPECT_TRUE (result.matches) << result.message;
    EXPECT_FALSE (has (s.harness->Transcript(), "could not load")) << s.harness->Transcript();
}
