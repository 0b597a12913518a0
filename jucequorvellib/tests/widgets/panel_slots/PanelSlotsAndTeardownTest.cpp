// The menu-enabling slots of the cable manager, and a whole panel of cables,
// jacks, pedals, stomps, a flasher, an instrument viewer, module slots and a
// range selector torn down: every element must announce its end exactly once.
// The sanitizer build (AddressSanitizer with leak checking) turns a second
// delete or a lost element into a failure of this test too.

#include "../PanelWidgetsFixture.h"

#include "Cables/CableManager.h"
#include "widgets/panels/EffectPedals.h"
#include "widgets/panels/InstrumentViewer.h"
#include "widgets/panels/ModuleManager.h"
#include "widgets/panels/RangeSelector.h"

#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::WidgetTesting;
using Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent;

namespace
{
// Builds one panel from XML and then either calls the cable manager's enabling slots by name or
// takes the whole panel down under observation. BuildPanel fills the IMG/ and NOSTOMP placeholders
// in this text and passes it to the builder together with kActions. For teardown, a
// DeletionCounter is attached to the live tree first, then the builder goes, then the children of
// root, and the counts are compared last. The counter sees only elements that were in the tree
// when it was attached, so the tests also name elements that must be among them.
const char* const kPanel = R"(
  <cablemanager title="Patch" x="0" y="0" w="400" h="300" nb-inputs="3" nb-outputs="4" none-index="0">
    <multiple_params param="101"/><multiple_params param="102"/><multiple_params param="103"/>
    <input-submenu title="Front" display-order="0_1_2"/>
    <input-submenu title="Back" display-order="2_0"/>
    <output-submenu title="Outs" display-order="1_2_3"/>
    <output-submenu title="Spare" display-order="0"/>
    <cableinput title="Patch In 1" param="101" x="40" y="230" w="16" h="16"/>
    <cableinput title="Patch In 2" param="102" x="180" y="230" w="16" h="16"/>
    <cableinput title="Patch In 3" param="103" x="320" y="230" w="16" h="16"/>
    <cableoutput title="Patch Out 1" out-target="t1" x="40" y="40" w="16" h="16" cable-color="e04040"/>
    <cableoutput title="Patch Out 2" out-target="t2" x="180" y="40" w="16" h="16"/>
    <cableoutput title="Patch Out 3" out-target="t3" x="320" y="40" w="16" h="16"/>
    <cableoutput title="Patch Out 4" out-target="t0" x="370" y="40" w="16" h="16"/>
  </cablemanager>
  <effect-pedals title="Chain" x="400" y="0" w="400" h="150" nb-slots="3" slot-width="110"
      cable-in-img-path="IMG/in" cable-out-img-path="IMG/out" cable-direct-out-img-path="IMG/direct"
      cable-link-img-path="IMG/link" cable-nostomp-img-path="IMG/NOSTOMP" cable-nostomp-direct-img-path="IMG/NOSTOMP">
    <multiple_params param="200"/><multiple_params param="201"/><multiple_params param="202"/><multiple_params param="203"/>
    <smartcomponent title="Pedal 0" x="20" y="70" w="60" h="60"/>
    <smartcomponent title="Pedal 1" x="20" y="70" w="60" h="60"/>
    <smartcomponent title="Effect 0" x="0" y="70" w="60" h="60"/>
    <smartcomponent title="Effect 1" x="0" y="70" w="60" h="60"/>
    <smartcomponent title="Effect 2" x="0" y="70" w="60" h="60"/>
  </effect-pedals>
  <stomps title="Stomps" x="400" y="150" w="400" h="150" nb-effects="2">
    <multiple_params param="301"/><multiple_params param="302"/>
    <smartcomponent title="Effect A1" x="30" y="40" w="80" h="80"/>
    <smartcomponent title="Effect B1" x="30" y="40" w="80" h="80"/>
    <smartcomponent title="Effect A2" x="230" y="40" w="80" h="80"/>
    <smartcomponent title="Effect B2" x="230" y="40" w="80" h="80"/>
  </stomps>
  <modulemanager title="Modules" x="0" y="300" w="600" h="150" empty-index="0">
    <multiple_params param="401"/><multiple_params param="402"/><multiple_params param="403"/>
    <smartcomponent title="M0" x="0" y="20" w="180" h="110"/>
    <smartcomponent title="M1" x="0" y="20" w="180" h="110"/>
    <smartcomponent title="M2" x="0" y="20" w="180" h="110"/>
  </modulemanager>
  <instrument-viewer title="Viewer" x="600" y="300" w="200" h="100" attached_comp="Inside" fit-instrument="1">
    <smartcomponent title="Inside" x="0" y="0" w="200" h="100">
      <smartcomponent title="Inside Part 1" x="0" y="0" w="120" h="60"/>
      <smartcomponent title="Inside Part 2" x="120" y="40" w="80" h="60"/>
    </smartcomponent>
  </instrument-viewer>
  <rangeselector title="Zone" x="600" y="400" w="200" h="50" param-id-start="501" param-id-stop="502">
    <smartcomponent title="Zone_Child" x="0" y="0" w="200" h="50"/>
  </rangeselector>
  <smartcomponent title="Lamps" x="0" y="450" w="200" h="50">
    <smartcomponent title="Lamp 1" x="20" y="5" w="40" h="40"/>
    <smartcomponent title="Lamp 2" x="120" y="5" w="40" h="40"/>
  </smartcomponent>)";

// Handed to Build separately from the panel. The titles repeat those of the two children of Lamps
// in kPanel, so a lamp has to be renamed in both texts.
const char* const kActions = R"(
  <component-flasher title="Flash" fade-in="200" fade-out="500" flash-color="ffe060">
    <smartcomponent title="Lamp 1" flash-type="bg-color"/>
    <smartcomponent title="Lamp 2" flash-type="bg-color"/>
  </component-flasher>)";

/** Counts, per element, the announcements of its end; elements are told apart by address, since names repeat. */
struct DeletionCounter : DeclarativeUI::ISmartComponentListener
{
    DeletionCounter()
        : ISmartComponentListener ("deletions")
    {
    }
    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}
    // The pointer serves only as a key and is not dereferenced, as the element is on its way out.
    // A first announcement creates the entry at 0 and raises it to 1; a repeated one would leave
    // 2.
    void onSmartComponentDeleted (SmartComponent* element) override { ++deleted[element]; }

    /** Listens to every element of the toolkit tree below component (the viewer's part lives in its viewport). */
    void WatchTree (juce::Component& component)
    {
        for (int i = 0; i < component.getNumChildComponents(); ++i)
        {
            auto* child = component.getChildComponent (i);
            // Plain toolkit components fail the cast and are not counted. The insert reports
            // whether the element is new, so the listener is added once per element and one
            // deletion cannot be counted twice through a double registration.
            if (auto* element = dynamic_cast<SmartComponent*> (child); element != nullptr && watched.insert (element).second)
            {
                element->AddListener (this);
                names.insert (element->getName().toStdString());
            }
            // Stands outside the condition so that the walk also passes through components that
            // are not SmartComponents, such as a viewport, and reaches the elements inside them.
            WatchTree (*child);
        }
    }

    std::set<SmartComponent*> watched;
    std::set<std::string> names;
    std::map<SmartComponent*, int> deleted;
};

class PanelSlotsAndTeardownTest : public PanelWidgetsFixture
{
protected:
    void SetUp() override
    {
        PanelWidgetsFixture::SetUp();
        // Patch declares four outputs, and the parameters of its three inputs get four items each.
        // Item counts are set here, before a test builds the panel over these parameters.
        for (const unsigned id : {101u, 102u, 103u, 401u, 402u, 403u})
            Items (id, 4);
        for (const unsigned id : {200u, 201u, 301u, 302u})
            Items (id, 2);
        Items (202, 3);
        Items (203, 3);
        table.values[502] = 0.5f;
        // The cable attributes in kPanel give only a stem such as IMG/in, and the numbered files
        // here belong to those stems; nostomp is named in full. No missing_picture is written,
        // which the last test relies on.
        for (const char* name : {"in1", "out1", "out2", "out3", "direct1", "direct2", "direct3", "link1", "link2", "nostomp"})
        {
            juce::Image image (juce::Image::ARGB, 70, 8, true);
            image.clear (image.getBounds(), juce::Colour (0xff808080));
            // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test
            // goes on with an incomplete picture folder.
            ASSERT_TRUE (TestSupport::ImageCompare::WritePng (image, folder.file (std::string ("img/") + name + ".png")));
        }
    }

    /** Builds the panel with the no-stomp cable image named noStomp. */
    bool BuildPanel (const std::string& noStomp)
    {
        std::string panel = kPanel;
        // Each search starts again from the beginning, so the loop ends only if the replacement
        // does not contain the placeholder itself. The search is case-sensitive, which lets
        // nostomp replace NOSTOMP and img/ replace IMG/. The lengths 7 and 4 must match the
        // placeholder texts.
        for (auto at = panel.find ("NOSTOMP"); at != std::string::npos; at = panel.find ("NOSTOMP"))
            panel.replace (at, 7, noStomp);
        for (auto at = panel.find ("IMG/"); at != std::string::npos; at = panel.find ("IMG/"))
            panel.replace (at, 4, folder.file ("img/"));
        return Build (panel, kActions, 800, 500);
    }

    /** Tears the panel down as the editor does, actions first; every watched element must end once. */
    void ExpectEveryElementEndsOnce (const std::set<std::string>& mustBeWatched)
    {
        // Declared before the teardown and alive until the function returns, since the elements
        // call back into it while they are being deleted.
        DeletionCounter counter;
        counter.WatchTree (root);
        // Guards against an empty success: if the walk found nothing, the size check below would
        // compare 0 with 0 and pass.
        for (const auto& name : mustBeWatched)
            EXPECT_EQ (counter.names.count (name), 1u) << name;
        builder.reset();
        root.RemoveChildren();
        EXPECT_EQ (root.GetChildCount(), 0u);
        // Has to come before the loop, whose operator[] adds a zero entry for an element that
        // never announced its end and would make the sizes agree.
        EXPECT_EQ (counter.deleted.size(), counter.watched.size());
        for (auto* element : counter.watched)
            EXPECT_EQ (counter.deleted[element], 1);
    }
};
} // namespace

TEST_F (PanelSlotsAndTeardownTest, TheEnablingSlotsAddressItemsAcrossSubmenus)
{
    ASSERT_TRUE (BuildPanel ("nostomp")) << log.GetText();
    auto& patch = *Find<CableManager> ("Patch");
    // An ASSERT in here returns from the lambda only, not from the test, so the step loop carries
    // on and its flag checks still run.
    const auto call = [&patch] (const std::string& name, int index, int on)
    {
        DeclarativeUI::SignalInfo slot;
        ASSERT_TRUE (patch.GetSlot (name, slot)) << name;
        ASSERT_EQ (slot.type, DeclarativeUI::e_void_int_int) << name;
        (*boost::any_cast<std::function<void (int, int)>> (&slot.value)) (index, on);
    };
    /** The flags of a menu as text: submenu flag, then its items' flags ("1:101|0:1"). */
    const auto flags = [] (const std::vector<CableManager::SSubMenu>& menus)
    {
        std::string text;
        for (const auto& menu : menus)
        {
            text += (text.empty() ? "" : "|") + std::string (menu.enabled ? "1:" : "0:");
            for (const auto& item : menu.items)
                text += item.second ? "1" : "0";
        }
        return text;
    };

    struct Step
    {
        const char* slot;
        int index;
        int on;
        const char* inputs;
        const char* outputs;
    };
    // The rows build on each other, and both menus are compared after each call, so a slot that
    // touches the wrong side shows up. Item indices run on through the submenus in display order:
    // Front holds 0 to 2 and Back 3 and 4, so index 4 is Back's second item and 1:11 becomes 1:10.
    // That item is input 0, which Front lists too, and Front's copy stays enabled. Output index 0
    // is likewise the first item of Outs, not output 0.
    const Step steps[] = {
        {"SetInputMenuItemEnabled", 4, 0, "1:111|1:10", "1:111|1:1"}, // the second item of the second submenu
        {"SetInputMenuItemEnabled", 5, 0, "1:111|1:10", "1:111|1:1"}, // beyond the items
        {"SetInputMenuItemEnabled", -1, 0, "1:111|1:10", "1:111|1:1"},
        {"SetInputMenuItemEnabled", 4, 7, "1:111|1:11", "1:111|1:1"}, // any non-zero flag enables
        {"SetInputSubMenuEnabled", 2, 0, "1:111|1:11", "1:111|1:1"}, // no third submenu
        {"SetInputSubMenuEnabled", 1, 0, "1:111|0:11", "1:111|1:1"}, // its items keep their own flags
        {"SetInputSubMenuEnabled", -1, 0, "1:111|0:11", "1:111|1:1"},
        {"SetOutputMenuItemEnabled", 3, 0, "1:111|0:11", "1:111|1:0"},
        {"SetOutputMenuItemEnabled", 0, 0, "1:111|0:11", "1:011|1:0"},
        {"SetOutputSubMenuEnabled", 0, 0, "1:111|0:11", "0:011|1:0"},
        {"SetOutputSubMenuEnabled", 0, 1, "1:111|0:11", "1:011|1:0"},
    };
    for (const auto& step : steps)
    {
        call (step.slot, step.index, step.on);
        EXPECT_EQ (flags (patch.GetInputSubMenus()), step.inputs) << step.slot << " " << step.index << "," << step.on;
        EXPECT_EQ (flags (patch.GetOutputSubMenus()), step.outputs) << step.slot << " " << step.index << "," << step.on;
    }
}

TEST_F (PanelSlotsAndTeardownTest, EveryElementOfAFullPanelEndsExactlyOnce)
{
    ASSERT_TRUE (BuildPanel ("nostomp")) << log.GetText();
    auto& chain = *Find<EffectPedals> ("Chain");
    ASSERT_NE (chain.GetNoStompCable(), nullptr);
    ASSERT_NE (chain.GetNoStompDirectCable(), nullptr);
    ASSERT_NE (Find<InstrumentViewer> ("Viewer")->GetAttachedComponent(), nullptr);
    ASSERT_NE (Find<ModuleManager> ("Modules"), nullptr);
    ASSERT_NE (Find<RangeSelector> ("Zone"), nullptr);
    // The two No Stomp names do not occur in kPanel; the pedal chain makes those cables itself.
    // Inside and Inside Part 2 show that the walk got through to the viewer's nested content.
    ExpectEveryElementEndsOnce ({"Patch", "Patch In 1", "Patch In 3", "Patch Out 4", "Chain", "Pedal 1", "Effect 2",
                                 "No Stomp Cable", "No Stomp Direct Cable", "Stomps", "Effect B2", "Modules", "M2",
                                 "Viewer", "Inside", "Inside Part 2", "Zone", "Zone_Child", "Lamp 1", "Lamp 2"});
}

TEST_F (PanelSlotsAndTeardownTest, ANoStompCableWhoseImageIsMissingIsFreedAndTheRestEndsOnce)
{
    // The missing picture is reported and the chain built without the two cables; the leak check
    // of the sanitizer build sees whether the two cables that never became children were freed.
    ASSERT_TRUE (BuildPanel ("missing_picture")) << log.GetText();
    auto& chain = *Find<EffectPedals> ("Chain");
    EXPECT_EQ (chain.GetNoStompCable(), nullptr);
    EXPECT_EQ (chain.GetNoStompDirectCable(), nullptr);
    EXPECT_NE (log.GetText().find ("There is no background image for the no stomp cable"), std::string::npos)
        << log.GetText();
    // The counter cannot vouch for the two cables here, because they are not in the tree it walks;
    // it covers the rest of the panel.
    ExpectEveryElementEndsOnce ({"Patch", "Chain", "Pedal 0", "Stomps", "Modules", "Viewer", "Inside", "Zone"});
}
