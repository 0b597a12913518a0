// The combo box of pack and type names: the list it reads, the menu it shows,
// the text it matches and how it follows its enabled state.

#include "BrowserToolsFixture.h"

#include "widgets/PresetBrowser/BrowserCombobox.h"

#include "../../widgets/WidgetFakes.h"
#include "../../widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace BrowserToolsTesting;
using WidgetTesting::Element;
using WidgetTesting::MenuAnswer;

// Keeps one combo box alive per test and answers its menu from a fake. The seam stands for the
// whole life of the test, so a click on the button reaches the fake, which records the entries and
// returns the answer set beforehand.
class BrowserComboboxTest : public BrowserToolsFixture
{
protected:
    void TearDown() override
    {
        // The combo was built on the catalogue by reference, so it goes before the base fixture
        // takes its own parts down.
        combo.reset();
        BrowserToolsFixture::TearDown();
    }

    // Replaces an earlier combo, so a test may call it twice. The child names are the combo's
    // title plus "_text" and "_button", and both children must be adopted before
    // UpdateAfterChildrenLoading, which binds them.
    void make (BrowserCombobox::ItemType type)
    {
        combo = std::make_unique<BrowserCombobox> ("Pack", *catalogue);
        combo->SetItemType (type);
        combo->setBounds (0, 0, 160, 24);
        adopt (*combo, fieldBox ("Pack_text", {0, 0, 136, 24}));
        adopt (*combo, textButton ("Pack_button", "v", {136, 0, 24, 24}));
        combo->UpdateAfterChildrenLoading();
    }

    // A ticked entry gets a star in front, so one list comparison checks names, order and tick
    // together.
    Names offered() const
    {
        Names texts;
        for (const auto& entry : menu.entries)
            texts.push_back ((entry.ticked ? "*" : "") + entry.text);
        return texts;
    }

    // The answer is an item id, counted from 1: answer 3 picks index 2. An answer of 0 stands for
    // a menu dismissed without a choice.
    void openMenu (int answer)
    {
        menu.answer = answer;
        WidgetTests::click (*combo->GetButton());
    }

    MenuAnswer menu;
    PopupMenuSeam::ScopedOverride seam{menu};
    std::unique_ptr<BrowserCombobox> combo;
};

TEST_F (BrowserComboboxTest, PacksOutsideSoundDesignAreTheUserPacksAndRefreshAllIsEveryPack)
{
    make (BrowserCombobox::Packs);
    openMenu (0);
    EXPECT_EQ (offered(), (Names{"Mine", "Zed"}));

    combo->RefreshAll();
    EXPECT_EQ (combo->GetItems(), (Names{"Core", "Mine", "Vintage", "Zed"}));

    // SetText refreshes again: a factory pack is not matched outside sound design.
    combo->SetText ("Core");
    EXPECT_EQ (combo->GetItems(), (Names{"Mine", "Zed"}));
    // The text stays although no entry matches it, and the index reads 0 for want of a match.
    EXPECT_EQ (combo->GetSelectedText(), "Core");
    EXPECT_EQ (combo->GetSelectedIdx(), 0);

    // In sound design mode the factory packs count too, so "Vintage" is found at index 2 of Core,
    // Mine, Vintage, Zed.
    catalogue->SetSoundDesignModeActive (true);
    combo->SetText ("Vintage");
    EXPECT_EQ (combo->GetSelectedIdx(), 2);
    openMenu (0);
    EXPECT_EQ (offered(), (Names{"Core", "Mine", "*Vintage", "Zed"}));
}

TEST_F (BrowserComboboxTest, AChosenEntryIsShownAndTickedAndADismissedMenuChangesNothing)
{
    make (BrowserCombobox::Types);
    openMenu (3);
    EXPECT_EQ (menu.shown, 1);
    EXPECT_EQ (combo->GetSelectedText(), "Lead");
    EXPECT_EQ (combo->GetSelectedIdx(), 2);

    openMenu (0);
    EXPECT_EQ (offered(), (Names{"Bass", "Keys", "*Lead", "Pad"}));
    EXPECT_EQ (menu.entries[2].id, 3);
    EXPECT_EQ (combo->GetSelectedText(), "Lead");

    // A typed name that is not listed keeps the index, which no longer counts.
    combo->SetText ("Brand new");
    EXPECT_EQ (combo->GetSelectedText(), "Brand new");
    EXPECT_EQ (combo->GetSelectedIdx(), 0);
    combo->SetText ("Lead");
    EXPECT_EQ (combo->GetSelectedIdx(), 2);

    // An answer beyond the list is no choice.
    openMenu (9);
    EXPECT_EQ (combo->GetSelectedText(), "Lead");
}

TEST_F (BrowserComboboxTest, AnUnknownItemTypeOffersNothingAndClicksOnTheTextOpenNoMenu)
{
    make (BrowserCombobox::NoList);
    openMenu (1);
    // The answer 1 points at nothing in an empty list, so the text must stay empty.
    EXPECT_TRUE (menu.entries.empty());
    EXPECT_EQ (combo->GetSelectedText(), "");

    make (BrowserCombobox::Types);
    WidgetTests::click (*combo->GetTextBox());
    // The count runs on across both combos: the one showing is the empty menu of the first, and
    // the click on the text adds none.
    EXPECT_EQ (menu.shown, 1);
}

TEST_F (BrowserComboboxTest, DisablingHidesTheButtonAndClosesTheEditor)
{
    make (BrowserCombobox::Packs);
    combo->setEnabled (false);
    EXPECT_FALSE (combo->GetButton()->isVisible());
    EXPECT_FALSE (combo->GetButton()->isEnabled());
    EXPECT_FALSE (combo->GetTextBox()->isEnabled());

    combo->setEnabled (true);
    EXPECT_TRUE (combo->GetButton()->isVisible());
    EXPECT_TRUE (combo->GetButton()->isEnabled());
    EXPECT_TRUE (combo->GetTextBox()->isEnabled());
}

TEST_F (BrowserComboboxTest, TheElementNeedsItsItemTypeAndChildrenOfTheirKinds)
{
    DeclarativeUI::SShared shared;
    // The names are matched with their case: "packs" in lower case gives NoList, without an error.
    const std::pair<const char*, BrowserCombobox::ItemType> types[] = {
        {"Types", BrowserCombobox::Types}, {"Packs", BrowserCombobox::Packs}, {"packs", BrowserCombobox::NoList}};
    for (const auto& [text, type] : types)
    {
        Element element (std::string ("<browsercombobox item-type=\"") + text + "\"/>");
        std::unique_ptr<DeclarativeUI::SmartComponent> built (
            BrowserCombobox::Create (element.node(), "Box", manager, shared));
        EXPECT_EQ (static_cast<BrowserCombobox&> (*built).GetItemType(), type) << text;
    }

    Element missing ("<browsercombobox/>");
    EXPECT_THROW (BrowserCombobox::Create (missing.node(), "Box", manager, shared), std::exception);

    // Each box gets a single child of the wrong class under the expected name. The message must
    // name that child, which also shows that the absent sibling is not reported in its place.
    const std::pair<const char*, const char*> wrong[] = {{"Box_text", "TextBox is nullptr"},
                                                         {"Box_button", "button is nullptr"}};
    for (const auto& [name, message] : wrong)
    {
        BrowserCombobox box ("Box", *catalogue);
        box.AddChildInMap (new DeclarativeUI::SmartComponent (name));
        try
        {
            box.UpdateAfterChildrenLoading();
            // Reached when nothing was thrown; another kind of exception would escape the catch
            // and fail the test.
            ADD_FAILURE() << name;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ (error.what(), message);
        }
    }

    // Before its children are bound, the forwarding operations do nothing.
    BrowserCombobox bare ("Bare", *catalogue);
    bare.SetEmptyText ("Pack");
    bare.SetInputRestrictions (21, "abc");
    EXPECT_EQ (bare.GetSelectedText(), "");
}

TEST_F (BrowserComboboxTest, LooksLikeATextFieldWithItsButton)
{
    make (BrowserCombobox::Packs);
    combo->SetText ("Mine");
    const auto result = looksLike (*combo, "combobox-mine");
    EXPECT_TRUE (result.matches) << result.message;
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
