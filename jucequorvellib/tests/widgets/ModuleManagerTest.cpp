// The module manager: modules placed in exclusive slots and announced.

#include "PanelWidgetsFixture.h"

#include "widgets/panels/ModuleManager.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::WidgetTesting;
using Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent;

namespace
{
// Drives a manager of four modules through three slot parameters, 401 to 403, where the value of a
// parameter picks the module its slot shows. A test puts values in the table, builds, then changes
// a value and calls UpdateViewFromModel so that the manager reads it again.
class ModuleManagerTest : public PanelWidgetsFixture
{
protected:
    void SetUp() override
    {
        PanelWidgetsFixture::SetUp();
        for (const unsigned id : {401u, 402u, 403u})
            Items (id, 4);
    }

    // The build already reads the table, so starting values have to be set before this call. Every
    // module is described at x 0; the manager moves it to its slot.
    bool BuildModules (const std::string& params = R"(<multiple_params param="401"/><multiple_params param="402"/><multiple_params param="403"/>)")
    {
        return Build (R"(<modulemanager title="Modules" x="0" y="0" w="600" h="100" empty-index="0">)" + params + R"(
            <smartcomponent title="M0" x="0" y="10" w="150" h="80"/>
            <smartcomponent title="M1" x="0" y="10" w="150" h="80"/>
            <smartcomponent title="M2" x="0" y="10" w="150" h="80"/>
            <smartcomponent title="M3" x="0" y="10" w="150" h="80"/>
          </modulemanager>)",
                      {}, 600, 300);
    }

    // Needs a successful build first, because the lookup result is dereferenced directly.
    ModuleManager& modules() { return *Find<ModuleManager> ("Modules"); }
    SmartComponent& module (int i) { return *modules().GetModules()[static_cast<std::size_t> (i)]; }

    // Listens from the moment it is called, so anything sent during the build is not in the list.
    // An entry reads index:shown, as "2:1" for module 2 shown.
    void Record()
    {
        ASSERT_TRUE (Listen<void (int, int)> (modules(), ModuleManager::sSignal_ModuleChanged, [this] (int index, int shown)
                                              { changes.push_back (std::to_string (index) + ":" + std::to_string (shown)); }));
    }

    std::vector<std::string> changes;
};
} // namespace

TEST_F (ModuleManagerTest, ChoosingAModuleAnotherSlotShowsMovesItAndEmptiesThatSlot)
{
    table.values[401] = Normalised (2, 4);
    ASSERT_TRUE (BuildModules()) << log.GetText();
    EXPECT_EQ (module (2).getX(), 0);
    EXPECT_TRUE (module (2).isVisible());
    EXPECT_FALSE (module (1).isVisible());
    Record();

    table.values[402] = Normalised (2, 4);
    modules().UpdateViewFromModel (402);
    // The second slot takes module 2 from the first, so 401 goes back to the empty index 0. The
    // module moves without being hidden, hence a single "2:1" and no "2:0".
    EXPECT_EQ (table.edits, (std::vector<std::string>{"401=0.0000"}));
    EXPECT_EQ (module (2).getX(), 200);
    EXPECT_TRUE (module (2).isVisible());
    EXPECT_EQ (changes, (std::vector<std::string>{"2:1"}));

    // The place is kept through a resize.
    modules().setSize (900, 100);
    // Three slots share the width: 900 / 3 = 300, where the second slot starts; at 600 pixels it
    // started at 200.
    EXPECT_EQ (module (2).getX(), 300);
}

TEST_F (ModuleManagerTest, LoadingHidesTheUnusedModulesAndTheWholeInterfaceAnnouncesEveryOne)
{
    table.values[403] = Normalised (3, 4);
    ASSERT_TRUE (BuildModules());
    EXPECT_EQ (module (3).getX(), 400) << "slot 3 of three on 600 pixels";
    // Module 0 is the empty index: empty slots count as selecting it.
    EXPECT_TRUE (module (0).isVisible());
    EXPECT_FALSE (module (1).isVisible());
    Record();
    modules().InitAfterAllGUILoaded (&root);
    EXPECT_EQ (changes, (std::vector<std::string>{"0:1", "1:0", "2:0", "3:1"}));

    // The same module again: re-placed and re-announced, nothing emptied.
    changes.clear();
    modules().UpdateViewFromModel (403);
    EXPECT_TRUE (table.edits.empty());
    EXPECT_EQ (changes, (std::vector<std::string>{"3:1"}));

    // Moving slot 3 to another module hides the one it left.
    changes.clear();
    table.values[403] = Normalised (1, 4);
    modules().UpdateViewFromModel (403);
    // The module that leaves is announced before the one that replaces it.
    EXPECT_EQ (changes, (std::vector<std::string>{"3:0", "1:1"}));
    EXPECT_FALSE (module (3).isVisible());
}

TEST_F (ModuleManagerTest, UnknownParametersAndValuesBeyondTheModulesAreLoggedAndIgnored)
{
    // Eight items let 401 hold index 7, while the modules end at index 3.
    Items (401, 8);
    ASSERT_TRUE (BuildModules());
    Record();
    table.values[401] = Normalised (7, 8);
    modules().UpdateViewFromModel (401);
    modules().UpdateViewFromModel (999);
    // One line comes from the value 7, the other from the unknown id 999.
    EXPECT_EQ (log.Count ("Module Manager - Incorrect index value"), 2u);
    EXPECT_TRUE (changes.empty());
    EXPECT_TRUE (table.edits.empty());

    log.Clear();
    // The four module components are still described here; the slot parameters are cut to one.
    EXPECT_FALSE (BuildModules (R"(<multiple_params param="401"/>)"));
    EXPECT_TRUE (log.Contains ("Module Manager - This component must contain at least two modules"));
}
