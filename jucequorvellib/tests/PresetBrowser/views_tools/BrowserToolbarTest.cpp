// The browser toolbar over the browser panel of forty presets: loads it
// starts, the slot guard of "NewPresetToLoad" and its settings menu's ids.

#include "../views_panel/BrowserPanelFixture.h"

#include "TestSupport/LogCapture.h"
#include "widgets/Button.h"
#include "widgets/PopupMenuRunner.h"
#include "widgets/PresetBrowser/BrowserToolbarPreset.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace BrowserPanelTests;

/** Answers every menu with one id and remembers the menu's texts. */
class AnsweringMenu : public IPopupMenuRunner
{
public:
    int Show (juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        texts.clear();
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            texts.push_back (it.getItem().text.toStdString() + (it.getItem().isTicked ? " [x]" : ""));
        return answer;
    }
    int answer = 0;
    Names texts;
};

class BrowserToolbarTest : public BrowserPanelFixture
{
protected:
    std::unique_ptr<BrowserToolbarPreset> makeToolbar (unsigned slot)
    {
        auto toolbar = std::make_unique<BrowserToolbarPreset> ("Toolbar", manager, "", slot);
        toolbar->setBounds (0, 0, 400, 30);
        return toolbar;
    }
};

TEST_F (BrowserToolbarTest, ASlotZeroRequestOnASlotToolbarIsLoggedAndLoadsNothing)
{
    ASSERT_TRUE (Build());
    auto toolbar = makeToolbar (1);
    int started = 0;
    WidgetTesting::Listen<void()> (*toolbar, BrowserToolbarPreset::sSignal_StartLoadPreset, [&]
                                   { ++started; });
    TestSupport::LogCapture log;
    toolbar->NewPresetToLoad (paths["Amber"], 0);
    EXPECT_EQ (started, 0);
    EXPECT_TRUE (manager.GetLoader().GetPresetLoading().id.name.empty());
    EXPECT_FALSE (log.GetLinesWith ("Cannot load a preset on slot 0 in other toolbar than the main ones").empty())
        << log.GetText();
}

TEST_F (BrowserToolbarTest, MenuIdsOfPacksAndWindowSizesNeverMeet)
{
    EXPECT_GT (static_cast<int> (BrowserToolbarPreset::kMenuFirstPack) - BrowserToolbarPreset::kMenuFirstResolution,
               10000);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
