// The effect pedal chain and the stomp slots: which pictures and cables show,
// how exclusive slots are kept (emptying in the chain, swapping in the slots)
// and the descriptions they refuse.

#include "PanelWidgetsFixture.h"

#include "widgets/panels/EffectPedals.h"
#include "Cables/StompCable.h"
#include "widgets/panels/Stomps.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::WidgetTesting;
using Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent;

namespace
{
// Builds an effect pedal chain from XML, with parameter values in a table and cable pictures
// written to disk. A test sets values, builds the chain, then calls UpdateViewFromModel, which
// stands for a parameter change; the results are read from the visible children and from the edits
// the widget wrote back to the table.
class EffectPedalsTest : public PanelWidgetsFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, since the calls below use what it sets up.
        PanelWidgetsFixture::SetUp();
        // The count must agree with the one the tests pass to Normalised. With 3 choices, choice 0
        // is 0.0, choice 1 is 0.5 and choice 2 is 1.0.
        Items (200, 2); // output routing
        Items (201, 2); // pedal
        Items (202, 3); // slot 1
        Items (203, 3); // slot 2
        Items (204, 3); // slot 3
        // The XML gives just the stem of a path, such as "out", while the files carry a number
        // from 1 upwards. Four positions need four out and four direct pictures, but three links.
        for (const char* name : {"in1", "out1", "out2", "out3", "out4", "direct1", "direct2", "direct3", "direct4", "link1",
                                 "link2", "link3", "nostomp", "nostompdirect"})
            writeImage (name);
    }

    void writeImage (const std::string& name)
    {
        // The size matters: the cable bounds expected in the widening test are 30 by 12.
        juce::Image image (juce::Image::ARGB, 30, 12, true);
        image.clear (image.getBounds(), juce::Colours::orange);
        const juce::File file (folder.file ("img/" + name + ".png"));
        // A file stream does not create missing folders, so the directory has to exist before it
        // opens.
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    // Without links the attribute is left out altogether, which is how the test of missing images
    // gets a chain with no link cables.
    std::string paths (bool withLinks = true) const
    {
        const std::string base = folder.file ("img/");
        return " cable-in-img-path=\"" + base + "in\" cable-out-img-path=\"" + base + "out\" cable-direct-out-img-path=\""
            + base + "direct\"" + (withLinks ? " cable-link-img-path=\"" + base + "link\"" : std::string())
            + " cable-nostomp-img-path=\"" + base + "nostomp\" cable-nostomp-direct-img-path=\"" + base + "nostompdirect\"";
    }

    // The order of the parameters gives them their roles: output routing, pedal, then one for each
    // slot. Four positions therefore take five parameters, because the pedal counts as position 0.
    bool BuildChain (bool withLinks = true, const std::string& params = R"(<multiple_params param="200"/><multiple_params param="201"/><multiple_params param="202"/><multiple_params param="203"/><multiple_params param="204"/>)")
    {
        return Build (R"(<effect-pedals title="Chain" x="0" y="0" w="400" h="120" nb-slots="4" slot-width="100")"
                      + paths (withLinks) + ">" + params + R"(
              <smartcomponent title="Pedal 0" x="10" y="60" w="40" h="40"/>
              <smartcomponent title="Pedal 1" x="10" y="60" w="40" h="40"/>
              <smartcomponent title="Effect 0" x="0" y="60" w="40" h="40"/>
              <smartcomponent title="Effect 1" x="0" y="60" w="40" h="40"/>
              <smartcomponent title="Effect 2" x="0" y="60" w="40" h="40"/>
            </effect-pedals>)");
    }

    // Dereferences what Find returns, so call it after a build that succeeded.
    EffectPedals& chain() { return *Find<EffectPedals> ("Chain"); }

    /** The names of the visible cables, in child order. */
    std::vector<std::string> visibleCables()
    {
        std::vector<std::string> names;
        for (auto* child : chain().getChildren())
            if (child->isVisible() && child->getName().contains ("Cable"))
                names.push_back (child->getName().toStdString());
        // Sorted by name, so the expected lists are written alphabetically, whatever order the
        // cables were created in.
        std::sort (names.begin(), names.end());
        return names;
    }
};
} // namespace

TEST_F (EffectPedalsTest, ChoosingAnEffectAnotherSlotHoldsEmptiesThatSlot)
{
    // Slot 1 holds effect 1 before the chain is built, so the later choice of the same effect in
    // slot 2 is a conflict.
    table.values[202] = Normalised (1, 3);
    ASSERT_TRUE (BuildChain()) << log.GetText();
    // Drops what building may have written, so that the comparison below sees the edits of the
    // update alone.
    table.edits.clear();

    table.values[203] = Normalised (1, 3);
    chain().UpdateViewFromModel (203);
    // Slot 1 is set to choice 0, its empty state. Slot 2 needs no edit, as its value is already in
    // the table.
    EXPECT_EQ (table.edits, (std::vector<std::string>{"202=0.0000"}));
    EXPECT_TRUE (chain().GetEffects()[1]->isVisible());
    EXPECT_EQ (chain().GetEffects()[1]->getX(), 2 * 100 + 10) << "slot 2 sits two slot widths in";
}

TEST_F (EffectPedalsTest, TheCablesRunThroughTheActivePositionsOnly)
{
    struct Case
    {
        const char* what;
        int routing, pedal, slot1, slot2, slot3;
        std::vector<std::string> cables;
        std::vector<int> chain;
    };
    // In the third row the pedal is on, slot 1 is empty and slots 2 and 3 are in use, so the chain
    // is 0, 2, 3. The links then join neighbours in that chain, 0 to 2 and 2 to 3, and skip slot
    // 1. Routing 0 selects the direct cables.
    const Case cases[] = {
        {"nothing active, routed", 1, 0, 0, 0, 0, {"No Stomp Cable"}, {}},
        {"nothing active, direct", 0, 0, 0, 0, 0, {"No Stomp Direct Cable"}, {}},
        {"pedal and slots 2, 3", 1, 1, 0, 1, 2, {"In Cable 0", "Link Cable 0 to 2", "Link Cable 2 to 3", "Out Cable 3"}, {0, 2, 3}},
        {"slot 1 alone, direct", 0, 0, 2, 0, 0, {"In Cable 1", "Out Cable 1"}, {1}},
    };
    for (const auto& c : cases)
    {
        table.values[200] = Normalised (c.routing, 2);
        table.values[201] = Normalised (c.pedal, 2);
        table.values[202] = Normalised (c.slot1, 3);
        table.values[203] = Normalised (c.slot2, 3);
        table.values[204] = Normalised (c.slot3, 3);
        // Building again for each row keeps cables shown by an earlier one from counting.
        ASSERT_TRUE (BuildChain()) << log.GetText();
        chain().UpdateViewFromModel (0); // the first refresh, as the editor's first layout gives it
        EXPECT_EQ (chain().GetActiveChain(), c.chain) << c.what;
        EXPECT_EQ (visibleCables(), c.cables) << c.what;
        // The list of names does not tell a direct out cable from a plain one, so it is asked for
        // by position: the last active one.
        if (c.routing == 0 && ! c.chain.empty())
        {
            EXPECT_TRUE (chain().GetDirectOutCable (c.chain.back())->isVisible()) << c.what;
        }
        // The pedal's choice is also the index of its picture, so choice 0 has a picture of its
        // own.
        EXPECT_EQ (chain().GetPedals()[static_cast<std::size_t> (c.pedal)]->isVisible(), true) << c.what;
    }
}

TEST_F (EffectPedalsTest, WideningMovesTheEffectsButNotTheCables)
{
    table.values[201] = Normalised (1, 2);
    table.values[202] = Normalised (2, 3);
    ASSERT_TRUE (BuildChain());
    chain().UpdateViewFromModel (0);
    auto* effect = chain().GetEffects()[2];
    EXPECT_EQ (effect->getX(), 110);
    const auto cableBounds = chain().GetInCable (0)->getBounds();
    // 100 / 6 is an integer division giving 16, so the top is 60 + 16 - 12 = 64. Width and height
    // are those of the picture.
    EXPECT_EQ (cableBounds, juce::Rectangle<int> (0, 60 + 100 / 6 - 12, 30, 12));

    chain().setSize (800, 120);
    // The slots now share 800 pixels, 200 each, and the offset of 10 stays: 1 * 200 + 10. At 400
    // it was 1 * 100 + 10.
    EXPECT_EQ (effect->getX(), 210);
    EXPECT_EQ (chain().GetInCable (0)->getBounds(), cableBounds);
}

TEST_F (EffectPedalsTest, MissingImagesAreLoggedAndTheChainStillWorks)
{
    table.values[201] = Normalised (1, 2);
    table.values[203] = Normalised (1, 3);
    ASSERT_TRUE (BuildChain (false)) << log.GetText();
    chain().UpdateViewFromModel (0);
    EXPECT_TRUE (log.Contains ("There is no background image for the link cable"));
    // No link cable is created without its picture, so code that asks for one has to expect null.
    EXPECT_EQ (chain().GetLinkCable (0, 1), nullptr);
    // The pedal and slot 2 are active. The link between them is simply absent, while the cables at
    // both ends still show.
    EXPECT_EQ (visibleCables(), (std::vector<std::string>{"In Cable 0", "Out Cable 2"}));
}

TEST_F (EffectPedalsTest, DescriptionsItCannotUseAreRefused)
{
    struct Case
    {
        std::string xml;
        std::string message;
    };
    // Each description lacks one thing and supplies what its element was asked for in the other
    // rows, so the message can be traced to that gap.
    const Case cases[] = {
        {R"(<effect-pedals title="C" param="200" nb-slots="1" slot-width="10"/>)",
         "Effect Pedals - C needs the output routing and the pedal parameters"},
        {R"(<effect-pedals title="C" param="200" slot-width="10"><multiple_params param="201"/></effect-pedals>)",
         "Attribute (nb-slots) required not defined"},
        {R"(<effect-pedals title="C" param="200" nb-slots="2"><multiple_params param="201"/></effect-pedals>)",
         "Attribute (slot-width) required not defined"},
        {R"(<stomps title="S" param="200"/>)", "Attribute (nb-effects) required not defined"},
        {R"(<stomp-cable title="K" from-slot="1"/>)", "Attribute (to-slot) required not defined"},
    };
    for (const auto& c : cases)
    {
        // Cleared so that a message from the row before cannot satisfy this one.
        log.Clear();
        EXPECT_FALSE (Build (c.xml)) << c.xml;
        EXPECT_TRUE (log.Contains (c.message)) << c.message << "\n"
                                               << log.GetText();
    }

    // A chain with no pedal picture is logged and has no cables, but still shows its effects.
    table.values[202] = Normalised (1, 3);
    ASSERT_TRUE (Build (R"(<effect-pedals title="Chain" x="0" y="0" w="400" h="120" nb-slots="3" slot-width="100">
        <multiple_params param="200"/><multiple_params param="201"/><multiple_params param="202"/>
        <smartcomponent title="Effect 0" x="0" y="0" w="9" h="9"/><smartcomponent title="Effect 1" x="0" y="0" w="9" h="9"/></effect-pedals>)"));
    // Parameter 0 belongs to no slot here; passing it refreshes the whole view.
    chain().UpdateViewFromModel (0);
    EXPECT_TRUE (log.Contains ("The list of pedals is empty"));
    EXPECT_TRUE (chain().GetEffects()[1]->isVisible());

    ASSERT_TRUE (Build (R"(<stomp-cable title="K" from-slot="2" to-slot="3" x="0" y="0" w="9" h="9"/>)"));
    EXPECT_EQ (Find<StompCable> ("K")->GetFromSlot(), 2);
    EXPECT_EQ (Find<StompCable> ("K")->GetToSlot(), 3);
    // A slot is the leading integer of its text.
    log.Clear();
    ASSERT_TRUE (Build (R"(<stomp-cable title="K" from-slot="2" to-slot="3x" x="0" y="0" w="9" h="9"/>)"));
    EXPECT_EQ (Find<StompCable> ("K")->GetToSlot(), 3);
    EXPECT_TRUE (log.Contains (R"(stomp-cable "K": attribute to-slot: "3x" is not wholly a number, read as 3)"))
        << log.GetText();
}

namespace
{
// Sets up two slots with three choices each for the stomps, which settle a conflict by exchanging
// effects where the chain empties a slot.
class StompsTest : public PanelWidgetsFixture
{
protected:
    void SetUp() override
    {
        PanelWidgetsFixture::SetUp();
        Items (301, 3);
        Items (302, 3);
    }

    bool BuildStomps()
    {
        // The titles cover the naming rule: a last digit of 1 or 2 picks the slot, so "Effect 12"
        // belongs to slot 2. 0 and 7 are outside the two slots, X is no digit, and "Picture 1" is
        // not an effect. The order within a slot gives the choice, so B1 is choice 1 and C1 choice
        // 2.
        return Build (R"(<stomps title="Stomps" x="0" y="0" w="300" h="100" nb-effects="2">
            <multiple_params param="301"/><multiple_params param="302"/>
            <smartcomponent title="Effect A1" x="0" y="0" w="9" h="9"/><smartcomponent title="Effect B1" x="0" y="0" w="9" h="9"/><smartcomponent title="Effect C1" x="0" y="0" w="9" h="9"/>
            <smartcomponent title="Effect A2" x="0" y="0" w="9" h="9"/><smartcomponent title="Effect B2" x="0" y="0" w="9" h="9"/><smartcomponent title="Effect 12" x="0" y="0" w="9" h="9"/>
            <smartcomponent title="Effect 0" x="0" y="0" w="9" h="9"/><smartcomponent title="Effect 7" x="0" y="0" w="9" h="9"/><smartcomponent title="Effect X" x="0" y="0" w="9" h="9"/>
            <smartcomponent title="Picture 1" x="0" y="0" w="9" h="9"/>
          </stomps>)");
    }

    Stomps& stomps() { return *Find<Stomps> ("Stomps"); }
    bool shown (const std::string& name) { return Find<SmartComponent> (name)->isVisible(); }
};
} // namespace

TEST_F (StompsTest, ChildrenJoinTheSlotOfTheirLastDigitAndOthersAreLeftAlone)
{
    ASSERT_TRUE (BuildStomps()) << log.GetText();
    const auto& groups = stomps().GetGroups();
    ASSERT_EQ (groups.size(), 2u);
    ASSERT_EQ (groups[0].size(), 3u);
    ASSERT_EQ (groups[1].size(), 3u);
    // Groups count from 0, so slot 2 is groups[1], and "Effect 12" is its third member, choice 2.
    EXPECT_EQ (groups[1][2]->getName(), "Effect 12");
    for (const char* untouched : {"Effect 0", "Effect 7", "Effect X", "Picture 1"})
        EXPECT_TRUE (shown (untouched)) << untouched;
}

TEST_F (StompsTest, ChoosingAnEffectAnotherSlotHoldsSwapsTheTwo)
{
    table.values[301] = Normalised (1, 3);
    table.values[302] = Normalised (2, 3);
    ASSERT_TRUE (BuildStomps());
    // This refresh also lets the widget take note of both values, which the swap below relies on.
    stomps().UpdateViewFromModel (0);
    EXPECT_TRUE (shown ("Effect B1"));
    EXPECT_TRUE (shown ("Effect 12"));

    // The table has already lost slot 2's former choice. For slot 1 to receive it, the widget must
    // have remembered choice 2, which is written as 1.0000.
    table.values[302] = Normalised (1, 3);
    stomps().UpdateViewFromModel (302);
    EXPECT_EQ (table.edits, (std::vector<std::string>{"301=1.0000"}));
    EXPECT_TRUE (shown ("Effect C1"));
    EXPECT_FALSE (shown ("Effect B1"));
    EXPECT_TRUE (shown ("Effect B2"));

    // And back: the slots swap again from the values last seen.
    table.edits.clear();
    // Slot 1 held choice 2 after the swap and now takes choice 1 from slot 2, so slot 2 is given
    // choice 2.
    table.values[301] = Normalised (1, 3);
    stomps().UpdateViewFromModel (301);
    EXPECT_EQ (table.edits, (std::vector<std::string>{"302=1.0000"}));
}

TEST_F (StompsTest, NothingChangesOnScreenBeforeTheChildrenHaveLoaded)
{
    Generator generator (table);
    // Constructed directly instead of through Build, so no children are loaded. A parameter change
    // at this stage must not write any edit.
    Stomps early ("Early", &generator, {301, 302}, 2);
    table.values[301] = 0.5f;
    early.UpdateViewFromModel (301);
    EXPECT_FALSE (early.IsReady());
    EXPECT_TRUE (table.edits.empty());
}
