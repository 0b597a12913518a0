// Velocity profiles: the menu, loading, saving and deleting ".vel" files beside the resources.
#include "widgets/CurveTestSupport.h"

#include "widgets/graphs/BrowsableVelocityEditor.h"
#include "widgets/controls/Button.h"
#include "widgets/graphs/VelocityCurveEditor.h"
#include "widgets/graphs/VelocityCurvePopup.h"

#include "Resources.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CurveTesting;
using Points = std::vector<std::pair<float, float>>;

// Builds the text of a profile file. std::to_string writes six decimals, as SaveProfile does, but
// the indentation here is two spaces instead of a tab, so loading must not depend on the layout.
std::string profile (const Points& points)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n";
    for (const auto& [x, y] : points)
        text += "  <velocity-curve-point x=\"" + std::to_string (x) + "\" y=\"" + std::to_string (y) + "\"/>\n";
    return text + "</rootnode>\n";
}

/** Answers the menu with the queued choices; a negative choice -id presses the delete mark of entry id. */
class MenuScript : public IPopupMenuRunner
{
public:
    // What one menu contained when it was shown. The three vectors run in parallel, one element
    // per profile entry in menu order; saveAsId stays 0 if the menu has no such item.
    struct Shown
    {
        std::string header;
        std::vector<std::string> names;
        std::vector<bool> deletable;
        std::vector<bool> current;
        int saveAsId = 0;
    };

    // Stands in for the real menu: it reads the items, records them and returns an id at once, so
    // nothing appears on screen and no event loop is needed.
    int Show (juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        Shown shown;
        std::map<int, VelocityCurvePopupItem*> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSectionHeader)
                shown.header = item.text.toStdString();
            else if (item.customComponent != nullptr)
            {
                // A profile entry is recognised by the first child of its custom component. Other
                // custom items are passed over and do not show up in the recorded names.
                auto* entry = dynamic_cast<VelocityCurvePopupItem*> (item.customComponent->getChildComponent (0));
                if (entry == nullptr)
                    continue;
                items[item.itemID] = entry;
                shown.names.push_back (entry->getName().toStdString());
                shown.deletable.push_back (entry->IsDeletable());
                shown.current.push_back (entry->IsCurrent());
            }
            else if (item.itemID != 0 && item.text == "Save As")
                shown.saveAsId = item.itemID;
        }
        // Recorded before the answer is looked up, so a dismissed menu counts as shown too.
        menus.push_back (shown);
        // JUCE reports a menu closed without a choice as 0, which is why real ids start at 1.
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.erase (answers.begin());
        if (answer >= 0)
            return answer;
        // The id must belong to an entry of the menu now being shown, since the pointer is used
        // without a check.
        auto* entry = items[-answer];
        // The entry was never laid out by a visible menu, so it needs a size before a position can
        // fall on its delete mark. Of 200 pixels, x = 195 is on the mark; a later test shows that
        // 150 is not.
        entry->setSize (200, 30);
        entry->mouseDown (MouseAt (*entry, {195.0f, 10.0f}, {195.0f, 10.0f}));
        // The id is the same as for an ordinary choice. What tells a deletion apart is the press
        // the entry has just received.
        return -answer;
    }

    // Used up from the front, one per menu. A menu that shows itself again takes the next answer,
    // and with none left it is dismissed.
    std::vector<int> answers;
    std::vector<Shown> menus;
};

// Sets up a temporary resources folder with two factory profiles and one user profile, and builds
// a browser on request. Tests open the menu through openMenu, with MenuScript choosing, and then
// look at the curve, the recorded parameter edits, the log and the files.
class BrowsableVelocityEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        // Resources is a single shared instance, so its folder is kept here and put back in
        // TearDown; otherwise later tests would look into a deleted folder.
        mPreviousResources = Resources::getInstance()->GetResourcesFolder();
        Resources::getInstance()->SetResourcesFolder (folder.file ("resources"));
        folder.write ("resources/vel_profiles/Factory/Soft.vel", profile (soft));
        folder.write ("resources/vel_profiles/Factory/Hard.vel", profile (hard));
        folder.write ("resources/vel_profiles/User/Mine.vel", profile (mine));
        // The two decoys hold the hard curve, so loading one of them by mistake would show
        // different points. MINE.VEL is a file of its own only where file names are
        // case-sensitive.
        folder.write ("resources/vel_profiles/User/Mine.txt", profile (hard));
        folder.write ("resources/vel_profiles/User/MINE.VEL", profile (hard));
    }
    void TearDown() override { Resources::getInstance()->SetResourcesFolder (mPreviousResources); }

    // Builds a new browser with its editor and button and replaces the previous one, so a
    // reference from an earlier call is no longer valid. The parameter table is filled first
    // because the editor reads its curve from it. maxPoints sets both the number of point
    // parameters and the largest curve a profile may hold.
    BrowsableVelocityEditor& make (int maxPoints = 8)
    {
        SetCurveParameters (table, maxPoints, {{0.0f, 0.0f}, {1.0f, 1.0f}});
        browser = std::make_unique<BrowsableVelocityEditor> ("Vel");
        browser->setBounds (0, 0, 240, 200);
        // The browser finds its children by its own name plus " Editor" and " List Button", so
        // these titles have to begin with "Vel".
        auto* editor = new VelocityCurveEditor ("Vel Editor", &generator, VelocityIds (maxPoints), false, false, false, 0);
        editor->setBounds (0, 0, 240, 140);
        browser->AddChildInMap (editor);
        browser->addAndMakeVisible (editor);
        auto* button = new Button ("Vel List Button", false);
        button->setBounds (0, 150, 100, 30);
        browser->AddChildInMap (button);
        browser->addAndMakeVisible (button);
        // The editor is finished before the browser that works with it.
        editor->UpdateAfterChildrenLoading();
        browser->UpdateAfterChildrenLoading();
        // Drops whatever loading wrote, so a test sees the edits of its own actions alone.
        table.edits.clear();
        return *browser;
    }

    // Replaces the menu runner just for this call and reports the button's click directly to the
    // browser. With no answers queued, the menu is recorded and dismissed.
    void openMenu()
    {
        PopupMenuSeam::ScopedOverride seam{menu};
        auto* button = browser->GetChild ("Vel List Button", false, 0);
        browser->onSmartComponentClicked (button, MouseAt (*button, {5.0f, 5.0f}, {5.0f, 5.0f}));
    }

    // A wrong count ends this helper but not the calling test. The tolerance accepts a difference
    // of one hundredth, which a curve may pick up on its way through the handles: 0.26 passes for
    // 0.25, 0.27 does not.
    static void expectPoints (const Points& actual, const Points& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_NEAR (actual[i].first, expected[i].first, 0.011f) << i;
            EXPECT_NEAR (actual[i].second, expected[i].second, 0.011f) << i;
        }
    }

    bool exists (const std::string& relative) const { return std::filesystem::exists (folder.file (relative)); }

    const Points soft{{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 1.0f}};
    const Points hard{{0.0f, 0.0f}, {0.3f, 0.7f}, {1.0f, 1.0f}};
    const Points mine{{0.0f, 0.2f}, {1.0f, 0.8f}};
    TestSupport::TemporaryFolder folder;
    TestSupport::LogCapture log;
    WidgetTesting::ParameterTable table;
    // Refers to the table, and the browser's editor refers to the generator. Members are destroyed
    // in reverse order, so the browser declared below goes first.
    DiscreteGenerator generator{table};
    MenuScript menu;
    std::unique_ptr<BrowsableVelocityEditor> browser;

private:
    std::string mPreviousResources;
};

TEST_F (BrowsableVelocityEditorTest, TheMenuListsFactoryThenUserProfilesAndSaveAs)
{
    make();
    openMenu();
    ASSERT_EQ (menu.menus.size(), 1u);
    const auto& shown = menu.menus.front();
    EXPECT_EQ (shown.header, "Velocity Curve Presets");
    ASSERT_EQ (shown.names.size(), 3u) << "Mine.txt and MINE.VEL are no profiles";
    // Compared as a set, because the order of the two factory profiles is left open. That they
    // come before the user profile is not.
    EXPECT_EQ (std::set<std::string> (shown.names.begin(), shown.names.begin() + 2), (std::set<std::string>{"Soft", "Hard"}));
    EXPECT_EQ (shown.names[2], "Mine");
    EXPECT_EQ (shown.deletable, (std::vector<bool>{false, false, true}));
    // Profiles take the ids 1 to 3 and Save As the next free one.
    EXPECT_EQ (shown.saveAsId, 4);

    // Mine.vel still exists in the User folder at this point, yet it is not listed either.
    std::filesystem::remove_all (folder.file ("resources/vel_profiles/Factory"));
    browser->RefreshProfiles();
    EXPECT_TRUE (browser->GetProfileNames().empty()) << "without a Factory folder nothing is listed";
}

TEST_F (BrowsableVelocityEditorTest, ChoosingAProfileShowsItWritesItAsOneEditAndMarksItCurrent)
{
    auto& b = make();
    const auto names = b.GetProfileNames();
    // Ids are positions plus one. The position is looked up because the order within Factory is
    // not fixed. The local name hides the fixture's points, hence this->soft below.
    const int soft = static_cast<int> (std::find (names.begin(), names.end(), "Soft") - names.begin()) + 1;
    menu.answers = {soft};
    openMenu();
    expectPoints (b.GetEditor()->GetCurveData(), this->soft);
    EXPECT_EQ (b.GetCurrentProfileName(), "Soft");
    ASSERT_FALSE (table.edits.empty());
    // The edit opens with the point count and closes with the y of the third point. Points take
    // two ids each, x then y, from 600: the second point is 602 and 603, the third ends at 605.
    EXPECT_EQ (table.edits.front(), "begin 500");
    EXPECT_EQ (table.edits.back(), "end 605");
    EXPECT_NE (std::find (table.edits.begin(), table.edits.end(), "602=0.5000"), table.edits.end());
    EXPECT_NE (std::find (table.edits.begin(), table.edits.end(), "603=0.2500"), table.edits.end());
    // The count is stored as a share of the maximum: 3 of 8 points is 0.375.
    EXPECT_FLOAT_EQ (table.values[kCountId], 3.0f / 8.0f);

    openMenu();
    // The queued answer is used up, so this menu is just recorded. Entry id n sits at position n -
    // 1.
    EXPECT_TRUE (menu.menus.back().current[static_cast<std::size_t> (soft - 1)]);
    auto& editor = *b.GetEditor();
    // A press on the free area adds a handle, after which the curve no longer matches the chosen
    // profile.
    editor.mouseDown (MouseAt (editor, {60.0f, 60.0f}, {60.0f, 60.0f}));
    openMenu();
    const auto& current = menu.menus.back().current;
    EXPECT_EQ (std::count (current.begin(), current.end(), true), 0) << "an edited curve is no profile";
}

TEST_F (BrowsableVelocityEditorTest, UnusableProfilesChangeNothing)
{
    // The curve and the parameters stay as they are in each case, but the outcomes differ in two
    // ways: whether the file is named in the log, and whether the current profile name is cleared.
    // With a maximum of 4, the profile of five points is one too many.
    const struct
    {
        const char* name;
        std::string text;
        bool logged;
        bool clearsCurrent;
    } cases[] = {
        {"point without y", "<rootnode><velocity-curve-point x=\"0\" y=\"0\"/><velocity-curve-point x=\"1\"/></rootnode>", false, false},
        {"letters for x", "<rootnode><velocity-curve-point x=\"abc\" y=\"0\"/><velocity-curve-point x=\"1\" y=\"1\"/></rootnode>", true, true},
        {"one point", "<rootnode><velocity-curve-point x=\"0.5\" y=\"0.5\"/></rootnode>", true, false},
        {"too many points", profile ({{0, 0}, {0.2f, 0.2f}, {0.4f, 0.4f}, {0.6f, 0.6f}, {1, 1}}), true, true},
        {"malformed", "<rootnode><velocity-curve-point", true, true},
        {"no rootnode", "<other/>", true, false},
    };
    for (const auto& c : cases)
    {
        auto& b = make (4);
        // Starts from a valid profile, so that both a kept and a cleared name can be told from an
        // empty start.
        b.LoadProfile ("Mine", true, 2);
        ASSERT_EQ (b.GetCurrentProfileName(), "Mine");
        folder.write ("resources/vel_profiles/User/Bad.vel", c.text);
        // Loading Mine has left edits behind, so both records are emptied before the unusable
        // profile is tried.
        log.Clear();
        table.edits.clear();
        b.LoadProfile ("Bad", true, 3);
        expectPoints (b.GetEditor()->GetCurveData(), mine);
        EXPECT_TRUE (table.edits.empty()) << c.name;
        EXPECT_EQ (log.Contains ("Bad.vel"), c.logged) << c.name << log.GetText();
        EXPECT_EQ (b.GetCurrentProfileName(), c.clearsCurrent ? "" : "Mine") << c.name;
    }

    auto& b = make (4);
    std::filesystem::remove (folder.file ("resources/vel_profiles/User/Mine.vel"));
    b.LoadProfile ("Mine", true, 2);
    EXPECT_EQ (b.GetCurrentProfileName(), "") << "Mine.txt and MINE.VEL are no profiles";
}

TEST_F (BrowsableVelocityEditorTest, SavingWritesSixDecimalsAndRefusesNamesThatAreNoFileNames)
{
    auto& b = make();
    // These values are exact in six decimals, so the whole file can be compared as text, including
    // the tabs and the final line break.
    b.GetEditor()->SetCurveData ({{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 1.0f}});
    ASSERT_TRUE (b.SaveProfile ("Mine2"));
    EXPECT_EQ (folder.read ("resources/vel_profiles/User/Mine2.vel"),
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<rootnode>\n"
               "\t<velocity-curve-point x=\"0.000000\" y=\"0.000000\"/>\n"
               "\t<velocity-curve-point x=\"0.500000\" y=\"0.250000\"/>\n"
               "\t<velocity-curve-point x=\"1.000000\" y=\"1.000000\"/>\n"
               "</rootnode>\n");
    ASSERT_TRUE (b.SaveProfile ("Mine2")) << "an existing profile is overwritten";

    // The string with a zero character is built with its length of 5, as it would otherwise end at
    // "nul" and be a valid name. The last name has 41 characters.
    for (const std::string& name : std::vector<std::string>{"", ".", "..", "../x", "a/b", "a\\b", "star*", "caf\xc3\xa9", std::string ("nul\0x", 5),
                                                            "a-name-that-is-far-too-long-for-a-profile"})
    {
        log.Clear();
        EXPECT_FALSE (b.SaveProfile (name)) << name;
        EXPECT_TRUE (log.Contains ("gui", "error", "Refused velocity profile name")) << name << log.GetText();
    }
    // This is where "../x" would have ended up, one level above User; the empty name would have
    // become ".vel" inside it.
    EXPECT_FALSE (exists ("resources/vel_profiles/x.vel"));
    EXPECT_FALSE (exists ("resources/vel_profiles/User/.vel"));

    // A file where the User folder should be: the error is logged, nothing is thrown.
    std::filesystem::remove_all (folder.file ("resources/vel_profiles/User"));
    folder.write ("resources/vel_profiles/User", "not a folder");
    log.Clear();
    EXPECT_FALSE (b.SaveProfile ("Other"));
    EXPECT_TRUE (log.Contains ("User")) << log.GetText();
}

TEST_F (BrowsableVelocityEditorTest, TheDeleteMarkRemovesExactlyTheListedUserFile)
{
    auto& b = make();
    // A namesake in the resources folder itself, which a resource search would find first.
    folder.write ("resources/resources/vel_profiles//User/Mine.vel", profile (mine));
    // The two factory profiles have ids 1 and 2, so -3 presses the delete mark of Mine. The 0 then
    // dismisses the menu that opens again.
    menu.answers = {-3, 0};
    openMenu();
    EXPECT_FALSE (exists ("resources/vel_profiles/User/Mine.vel"));
    EXPECT_TRUE (exists ("resources/resources/vel_profiles/User/Mine.vel"));
    EXPECT_TRUE (exists ("resources/vel_profiles/User/Mine.txt"));
    ASSERT_EQ (menu.menus.size(), 2u) << "the menu shows itself again";
    EXPECT_EQ (menu.menus[1].names.size(), 2u);
    // Ids are given out anew for the second menu, so Save As moves from 4 to 3.
    EXPECT_EQ (menu.menus[1].saveAsId, 3);
    EXPECT_EQ (b.GetProfileNames().size(), 2u);

    // A press left of the mark chooses the profile.
    folder.write ("resources/vel_profiles/User/Mine.vel", profile (mine));
    // Used without the browser here, so that one press and one removal can be checked without a
    // menu being run.
    VelocityCurvePopup popup (b.GetProfilesFolder());
    popup.AddItem (1, "Mine", true, false);
    auto& entry = *popup.GetItem (0);
    entry.setSize (200, 30);
    entry.mouseDown (MouseAt (entry, {150.0f, 10.0f}, {150.0f, 10.0f}));
    EXPECT_FALSE (popup.IsDeleteRequested());

    // A profile that vanished since the scan: logged, the entry stays.
    std::filesystem::remove (folder.file ("resources/vel_profiles/User/Mine.vel"));
    log.Clear();
    // A removal that fails must leave the list alone, or the menu would differ from what was
    // actually deleted.
    EXPECT_FALSE (popup.RemoveItem (1));
    EXPECT_EQ (popup.GetItemCount(), 1u);
    EXPECT_TRUE (log.Contains ("not found")) << log.GetText();
}

TEST_F (BrowsableVelocityEditorTest, ABrowserWithoutItsChildrenIsRefused)
{
    // It has no children at all, and the message must name both titles it looked for, derived from
    // its own name.
    BrowsableVelocityEditor lonely ("Lonely");
    try
    {
        lonely.UpdateAfterChildrenLoading();
        // Reached only if nothing was thrown.
        ADD_FAILURE();
    }
    catch (const CException& error)
    {
        EXPECT_EQ (WidgetTesting::MessageOf (error),
                   "Velocity profile browser Lonely needs a velocitycurveeditor \"Lonely Editor\" and a button \"Lonely List Button\" as children");
    }
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
