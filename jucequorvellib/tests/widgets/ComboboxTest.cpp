// The combobox: its menu (order, ticks, disabled entries), the text it shows
// and what a choice writes to the parameter.

#include "WidgetFakes.h"

#include "MidiAssignments/IMidiAssignmentLookup.h"
#include "widgets/controls/Combobox.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::WidgetTesting;
using Quorvel::JuceQuorvelLib::DeclarativeUI::NoAssignments;

namespace
{
// The popup menu is replaced for the lifetime of the fixture: menu records the entries it is given
// and answers with the id a test has put in answer, so no real menu opens and a click returns at
// once.
class ComboboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        // The items sit at 0, 0.5 and 1: an index is divided by the item count minus one.
        table.items[5] = {"Saw", "Square", "Triangle"};
        shared.mParamControllerGenerator = &generator;
    }

    std::unique_ptr<Combobox> make (const std::string& attributes)
    {
        Element element ("<combobox param=\"5\" " + attributes + "/>");
        std::unique_ptr<Combobox> box (
            static_cast<Combobox*> (Combobox::Create (element.node(), "Box", midi, shared)));
        box->setSize (80, 20);
        return box;
    }

    // Sends only the press, which is enough to open the menu and to carry out the answer before
    // the call returns. The right button is there for the MIDI learn case.
    void click (Combobox& box, bool right = false)
    {
        const auto mods = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        const juce::Point<float> at (10.0f, 10.0f);
        const auto now = juce::Time::getCurrentTime();
        box.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                         juce::ModifierKeys (mods), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &box, &box, now, at,
                                         now, 1, false));
    }

    ParameterTable table;
    Generator generator{table};
    DeclarativeUI::SShared shared;
    NoAssignments midi;
    MenuAnswer menu;
    // Must stay below menu, which it refers to: members are destroyed in reverse order, so the
    // override ends before the menu fake goes away.
    PopupMenuSeam::ScopedOverride seam{menu};
    TestSupport::LogCapture log;
};
} // namespace

TEST_F (ComboboxTest, ADisplayOrderOffersItsItemsInThatOrderAndKeepsTheTextForAnItemLeftOut)
{
    table.values[5] = 0.0f;
    // The order lists zero-based item indices joined by underscores, here Triangle and then Saw.
    // Square, index 1, is left out on purpose.
    auto box = make ("display-order=\"2_0\"");
    EXPECT_EQ (box->GetText(), "Saw");

    click (*box);
    ASSERT_EQ (menu.entries.size(), 2u);
    // Ids are places in the menu starting at 1, not item indices: Triangle is item 2 but has id 1,
    // and Saw is item 0 but has id 2.
    EXPECT_EQ (menu.entries[0].id, 1);
    EXPECT_EQ (menu.entries[0].text, "Triangle");
    EXPECT_FALSE (menu.entries[0].ticked);
    EXPECT_EQ (menu.entries[1].id, 2);
    EXPECT_EQ (menu.entries[1].text, "Saw");
    EXPECT_TRUE (menu.entries[1].ticked);
    EXPECT_EQ (menu.header, "Parameter 5");

    // Square has no place in the menu: the box keeps showing Saw and ticks nothing.
    table.values[5] = 0.5f;
    box->UpdateViewFromModel (5);
    EXPECT_EQ (box->GetText(), "Saw");
    // -1 stands for a current item that has no place in the display order.
    EXPECT_EQ (box->GetParamIdxDisplayed(), -1);
    click (*box);
    for (const auto& entry : menu.entries)
        EXPECT_FALSE (entry.ticked) << entry.text;

    // Choosing the first entry writes item 2 as one gesture.
    table.edits.clear();
    // Id 1 is the first place in the order 2_0, hence item 2, which is written as 2 / 2 = 1.0.
    menu.answer = 1;
    click (*box);
    EXPECT_EQ (table.edits, (std::vector<std::string>{"begin 5", "5=1.0000", "end 5"}));
    EXPECT_EQ (box->GetText(), "Triangle");

    // Choosing it again touches the parameter and writes nothing.
    table.edits.clear();
    // The answer is still 1, so the same entry is chosen again. The gesture is opened and closed,
    // but no value is sent between the two.
    click (*box);
    EXPECT_EQ (table.edits, (std::vector<std::string>{"begin 5", "end 5"}));
    EXPECT_EQ (table.values[5], 1.0f);
}

TEST_F (ComboboxTest, ADisplayOrderThatNamesNoItemFailsTheBuild)
{
    struct Case
    {
        const char* order;
        const char* message;
    };
    // Valid indices here are 0 to 2. The first order has four entries for three items and repeats
    // one, and it is refused as malformed, not as out of range. The other messages name the
    // offending index, which in 0_-2 is the second entry.
    const Case cases[] = {
        {"0_1_2_0", "display-order 0_1_2_0 attribute on component Box not well formed (idxVstX_idxVstY_...)"},
        {"5", "display-order 5 attribute on component Box out of order for indexParam 5"},
        {"3_0", "display-order 3_0 attribute on component Box out of order for indexParam 3"},
        // A negative index is as much outside the items as one past the end.
        {"-1", "display-order -1 attribute on component Box out of order for indexParam -1"},
        {"0_-2", "display-order 0_-2 attribute on component Box out of order for indexParam -2"},
    };
    for (const auto& c : cases)
    {
        try
        {
            make (std::string ("display-order=\"") + c.order + "\"");
            ADD_FAILURE() << c.order << " was accepted";
        }
        catch (const CException& error)
        {
            EXPECT_EQ (MessageOf (error), c.message) << c.order;
        }
    }
}

TEST_F (ComboboxTest, TheBoxCutsOrReplacesTheTextButTheSignalsCarryTheItem)
{
    // Replaced before the boxes are built. With two items, 0 is Sawtooth and 1 is Pulse.
    table.items[5] = {"Sawtooth", "Pulse"};
    std::vector<std::string> texts;
    std::vector<int> indices;
    // Both boxes append to the same two lists, so the checks look at the last element only and do
    // not fix how many signals an update sends.
    auto record = [&] (Combobox& box)
    {
        Listen<void (const std::string&)> (box, Combobox::sSignal_TextChanged, [&] (const std::string& t)
                                           { texts.push_back (t); });
        Listen<void (int)> (box, Combobox::sSignal_SwitchIdx, [&] (int i)
                            { indices.push_back (i); });
    };

    auto cut = make ("nb-char-max=\"3\"");
    record (*cut);
    cut->UpdateViewFromModel (5);
    EXPECT_EQ (cut->GetText(), "Saw");
    EXPECT_EQ (texts.back(), "Sawtooth");
    EXPECT_EQ (indices.back(), 0);

    auto fixed = make ("default-text=\"Mode\"");
    record (*fixed);
    table.values[5] = 1.0f; // exactly 1 is the last item
    fixed->UpdateViewFromModel (5);
    EXPECT_EQ (fixed->GetText(), "Mode");
    EXPECT_EQ (texts.back(), "Pulse");
    EXPECT_EQ (indices.back(), 1);
}

TEST_F (ComboboxTest, ChoicesDismissalsAndDisabledEntries)
{
    auto box = make ("");
    // SetItemDisabled takes a zero-based item index, so 2 is Triangle. Without a display order it
    // is also the position in menu.entries.
    box->SetItemDisabled (2, true);
    box->SetItemDisabled (7, true); // outside: ignored
    EXPECT_TRUE (box->IsItemDisabled (2));
    EXPECT_FALSE (box->IsItemDisabled (7));

    click (*box);
    ASSERT_EQ (menu.entries.size(), 3u);
    EXPECT_TRUE (menu.entries[0].enabled);
    EXPECT_FALSE (menu.entries[2].enabled) << "a disabled entry is greyed";

    // The current entry stays selectable even when disabled.
    table.values[5] = 1.0f;
    box->UpdateViewFromModel (5);
    click (*box);
    EXPECT_TRUE (menu.entries[2].enabled);

    // A dismissed menu changes nothing and starts no edit.
    table.edits.clear();
    // Entry ids start at 1, which leaves 0 free to mean that nothing was chosen.
    menu.answer = 0;
    click (*box);
    EXPECT_TRUE (table.edits.empty());

    // The disabled set does not apply to drawn entries.
    auto drawn = make ("uses-icon=\"1\" bg-active-color=\"FF204060\"");
    // Index 1 is not the current item, which is still 2 from the value 1.0 set above, so the
    // exemption for the current entry cannot explain why this one stays enabled.
    drawn->SetItemDisabled (1, true);
    click (*drawn);
    ASSERT_EQ (menu.entries.size(), 3u);
    EXPECT_TRUE (menu.entries[1].custom);
    EXPECT_TRUE (menu.entries[1].enabled);
}

TEST_F (ComboboxTest, AOneItemParameterIsWrittenAsZero)
{
    table.items[6] = {"Only"};
    // With a single item, dividing by the item count minus one would be a division by zero.
    // Starting from 0.7 proves that the zero was really written.
    table.values[6] = 0.7f;
    Element element ("<combobox param=\"6\"/>");
    std::unique_ptr<Combobox> box (static_cast<Combobox*> (Combobox::Create (element.node(), "One", midi, shared)));
    menu.answer = 1;
    click (*box);
    EXPECT_EQ (table.values[6], 0.0f);
    box->SetParamIdxDisplayed (0);
    // A menu choice finishes with an end entry, so a value in last place comes from
    // SetParamIdxDisplayed, which writes even though the parameter is already 0 and closes no
    // gesture behind it.
    EXPECT_EQ (table.edits.back(), "6=0.0000");
}

TEST_F (ComboboxTest, AClickTakenByMidiLearnOrOnADisabledBoxOpensNoMenu)
{
    auto box = make ("");
    table.learning = true;
    click (*box, true);
    EXPECT_EQ (menu.shown, 0);

    // Learning is switched off first, so that the disabled state alone has to keep the menu shut.
    // shown counts over the whole test, so each check for 0 covers the earlier clicks as well.
    table.learning = false;
    box->setEnabled (false);
    click (*box);
    EXPECT_EQ (menu.shown, 0);

    box->setEnabled (true);
    // This box is enabled and nothing is learning, which leaves the attribute as the only reason
    // for no menu.
    auto quiet = make ("show-popup=\"0\"");
    click (*quiet);
    EXPECT_EQ (menu.shown, 0);
}

TEST_F (ComboboxTest, AParameterWithoutItemsIsRefused)
{
    // The fixture gives parameter 9 no items, and Create throws instead of returning an empty box.
    Element element ("<combobox param=\"9\"/>");
    EXPECT_THROW (Combobox::Create (element.node(), "NoItems", midi, shared), CException);
}
