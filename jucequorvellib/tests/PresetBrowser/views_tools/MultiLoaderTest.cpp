// The multi loader over a two-part multi of an instrument: what its rows show,
// loading a chosen preset into every part of a group, the "Assign To" menu of
// the group labels, moving the current group, stepping, saving a part through
// the save pop-up, and the errors of its description. Over the product's own
// multi, whose parts are its slots, a part's choice loads into its slot.

#include "BrowserToolsFixture.h"

#include "widgets/PresetBrowser/PresetLoaderComponent.h"
#include "widgets/PresetBrowser/PresetMultiLoaderComponent.h"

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
using DeclarativeUI::SmartComponent;
using Loader = PresetMultiLoaderComponent;

// Parameter ids of the cutoff of part 1 and part 2. SetUp registers them under the names
// PROG1_Cutoff and PROG2_Cutoff with the part indices 0 and 1.
constexpr std::uint32_t kPart1 = 1;
constexpr std::uint32_t kPart2 = 2;
// The product's slots: the cutoff of slot 1 and of slot 2.
constexpr std::uint32_t kSlot1 = 60001;
constexpr std::uint32_t kSlot2 = 120001;
// Path prefix of a preset's entry in the recorded menu: kAllTypes + "Cold" is what
// MenuRecorder::idOf looks up to get the entry's id.
const std::string kAllTypes = "ALL PACKS/ALL TYPES/";

/** One row of the element: group label, previous, loader, next, save and part switch. */
std::string rowElement (int number)
{
    const std::string n = std::to_string (number);
    // Rows are 28 high and stack without a gap: row 1 starts at y = 0, row 2 at y = 28, which
    // matches the height multiLoaderElement gives the whole element.
    const std::string y = std::to_string ((number - 1) * 28);
    const std::string look = R"( text-color="FFD8DDE6" bg-color="FF343A44" bg-active-color="FFE89A3C" text-color-active="FF1B1E23" fontsize="11")";
    // The children's titles are the loader's own prefixes followed by the row number. The element
    // finds the parts of a row by these titles, so a row left out of the description makes its
    // build fail with the missing title in the message.
    return R"(<smartcomponent title="Row )" + n + R"(" x="0" y=")" + y + R"(" w="300" h="28">)"
        + R"(<label title=")" + Loader::sChildGroup + n + R"(" x="4" y="4" w="24" h="20" text-justify="c")" + look + "/>"
        + R"(<button title=")" + Loader::sChildButtonPrevious + n + R"(" x="32" y="4" w="20" h="20" text="&lt;" monostable="1")" + look + "/>"
        + R"(<presetloader title=")" + Loader::sChildPresetSingle + n + R"(" x="56" y="4" w="150" h="20" text-justify="l")" + look + "/>"
        + R"(<button title=")" + Loader::sChildButtonNext + n + R"(" x="210" y="4" w="20" h="20" text="&gt;" monostable="1")" + look + "/>"
        + R"(<button title=")" + Loader::sChildButtonSave + n + R"(" x="232" y="4" w="36" h="20" text="SAVE" monostable="1")" + look + "/>"
        + R"(<button title=")" + Loader::sChildButtonSingle + n + R"(" x="272" y="4" w="24" h="20" text="ON")" + look + "/>"
        + "</smartcomponent>";
}

/** The element with rows 1 .. rows. */
std::string multiLoaderElement (const std::string& nbChild, int rows)
{
    // At least one row's height is kept, so a description with no rows still has a visible area of
    // 300 by 28.
    std::string xml = R"(<presetmultiloader title="Parts" x="0" y="0" w="300" h=")" + std::to_string (std::max (rows, 1) * 28)
        + R"(" bg-color="FF22262C")";
    // An empty nbChild leaves the attribute out altogether instead of writing an empty value,
    // which is how the test of the required attribute gets its description.
    if (! nbChild.empty())
        xml += R"( nb-child=")" + nbChild + "\"";
    xml += ">";
    // The number of rows written is independent of nb-child: "3" with two rows describes a third
    // part that has no row.
    for (int n = 1; n <= rows; ++n)
        xml += rowElement (n);
    return xml + "</presetmultiloader>";
}

// Fixture for two kinds of multi: that of an instrument, whose parts are parameters named PROG1_
// and PROG2_, and that of the product, whose parts are slots. A test calls build first, then one
// of the makeCurrent helpers, then acts through choose or click. That order matters, as build
// attaches the listeners that fill events and makeCurrent clears what was recorded before.
class MultiLoaderTest : public BrowserToolsFixture
{
protected:
    // Writes the preset files first, then replaces the base fixture's catalogue by one that also
    // knows kInstrument, then registers the cutoffs the tests read back.
    void SetUp() override
    {
        BrowserToolsFixture::SetUp();
        // Several tests count messages in mSink, so the gui category is switched on down to notice
        // level.
        TestSupport::LogCapture::EnableCategory ("gui", eLogNotice);
        // The stored cutoffs differ from the 0.5 registered below and from the 0.3 and 0.7 set by
        // makeCurrentOf, so a value read back tells where it came from: 0.2 is Warm's file, 0.3 is
        // part 1 untouched.
        writePart ("Warm", 0.2f);
        writePart ("Cold", 0.8f);
        writeDuo();
        // Solo fills slot 1 alone and Layer fills both slots with different cutoffs. A load that
        // took the wrong slot of Layer would show 0.6 instead of 0.4.
        writeProduct ("Solo", PresetDataId::Single, {{"Bright", 0.9f}});
        writeProduct ("Layer", PresetDataId::Multi, {{"Pad", 0.4f}, {"Deep", 0.6f}});

        // The catalogue also lists the instrument whose multis have parts.
        auto names = instrumentNames();
        names.push_back (GetInstrumentName (kInstrument));
        manager.ResetDB();
        auto made = std::make_unique<PresetBrowserController> (dbPath, &manager, names, "MULTI", true, false);
        // The plain pointer is taken before the move below, because made gives up the controller
        // there while the tests still need to reach it.
        catalogue = made.get();
        manager.AttachPresetBrowserController (std::move (made));

        auto& parameters = manager.parameters();
        parameters.Add (kPart1, "PROG1_Cutoff", 0, 0.5f);
        parameters.Add (kPart2, "PROG2_Cutoff", 1, 0.5f);
        // Slot parameters belong to no part of an instrument, hence the index -1 where the parts
        // have 0 and 1.
        parameters.Add (kSlot1, "_Slot1_Cutoff", -1, 0.5f);
        parameters.Add (kSlot2, "_Slot2_Cutoff", -1, 0.5f);
    }

    /** The instrument of the multis whose parts the rows edit: two parts, "PROG1_" and "PROG2_". */
    static constexpr InstrumentId kInstrument = kInstrumentKelvo6;

    /** A single of the instrument in the user pack "Parts": its sound is its first part's. */
    void writePart (const std::string& name, float cutoff)
    {
        PresetData preset;
        preset.id = PresetDataId ("Parts", name, "Pad", "Ann", PresetDataId::Single);
        preset.id.instrument = kInstrument;
        // The value is stored under PROG1_ whatever part the single is loaded into later. Loading
        // Warm into part 2 must therefore carry 0.2 from PROG1_Cutoff over to PROG2_Cutoff.
        preset.floatValues["PROG1_Cutoff"] = cutoff;
        // ASSERT_TRUE returns from this helper alone. The failure is recorded, but the caller runs
        // on.
        ASSERT_TRUE (preset.SaveToFile (instrumentFolder (kInstrument)));
    }

    // Writes a multi whose two children carry its own name in single mode. It gives the tests a
    // whole multi to offer to a part, and a child that has a group of its own.
    void writeDuo()
    {
        PresetData preset;
        preset.id = PresetDataId ("Zed", "Duo", "Pad", "Ann", PresetDataId::Multi);
        preset.id.instrument = kInstrument;
        preset.children.assign (2, PresetDataId ("Zed", "Duo", "Pad", "Ann", PresetDataId::Single));
        ASSERT_TRUE (preset.SaveToFile (instrumentFolder (kInstrument)));
    }

    /** A preset of another instrument, as a slot of the product holds it. */
    static PresetDataId slotPreset (const std::string& name)
    {
        PresetDataId id ("Core", name, "Pad", "Ann", PresetDataId::Single);
        // The instrument differs from the product's, so a test can tell the slot's preset from the
        // product preset that held it.
        id.instrument = kInstrumentPellane;
        return id;
    }

    /** A product preset whose slots hold presets of that name and cutoff, as the product stores them. */
    void writeProduct (const std::string& name, PresetDataId::Mode mode,
                       const std::vector<std::pair<std::string, float>>& slots)
    {
        PresetData preset;
        preset.id = PresetDataId ("Parts", name, "Pad", "Ann", mode);
        preset.id.instrument = kInstrumentToneField;
        // Both slots start as empty identities and the loop fills as many as were given, so Solo
        // keeps an empty second slot. More than two entries in slots would index past the end of
        // children.
        preset.children.assign (2, PresetDataId());
        preset.floatValues["Gain"] = 0.25f;
        for (std::size_t i = 0; i < slots.size(); ++i)
        {
            preset.children[i] = slotPreset (slots[i].first);
            // Slots are numbered from 1 in parameter names and from 0 in children: slots[0]
            // becomes children[0] and _Slot1_Cutoff.
            preset.floatValues["_Slot" + std::to_string (i + 1) + "_Cutoff"] = slots[i].second;
        }
        ASSERT_TRUE (preset.SaveToFile (instrumentFolder (kInstrumentToneField)));
    }

    /** The element with two rows and the save pop-up, built as the editor builds it. */
    Loader* build (unsigned uiSlot = 0, int rows = 2)
    {
        // The row count goes into both nb-child and the rows, so the description agrees with
        // itself. A uiSlot of 0 shows the parts of the current preset, and 2 shows the group of
        // its second child.
        if (! buildUi (multiLoaderElement (std::to_string (rows), rows) + savePopupElement (40, 40), uiSlot))
        {
            // The method returns a pointer, so ASSERT macros cannot be used here. It records the
            // failure with the log and returns null, which callers check before going on.
            ADD_FAILURE() << mSink.GetText();
            return nullptr;
        }
        auto* element = find<Loader> ("Parts");
        // The loop holds pointers to the static signal names, so the listeners can keep the
        // pointer after the loop has ended. Events are recorded as the signal's name with its text
        // in brackets, for example CurrentGroupChanged_Id(1).
        for (const auto* name : {&Loader::sSignal_CurrentGroupChanged_PresetName, &Loader::sSignal_CurrentGroupChanged_Id})
            WidgetTesting::Listen<void (const std::string&)> (*element, *name, [this, name] (const std::string& text)
                                                              { events.push_back (*name + "(" + text + ")"); });
        // The part index is recorded as it is sent, counted from 0, while the group id in the
        // signals above counts from 1.
        WidgetTesting::Listen<void (int, int)> (*element, Loader::sSignal_ChildrenState_Changed, [this] (int part, int active)
                                                { events.push_back ("part " + std::to_string (part) + (active != 0 ? " on" : " off")); });
        return element;
    }

    /** Makes a preset of the instrument with these parts current (groups as given, else empty). */
    void makeCurrent (const Names& parts, PresetDataId::Mode mode = PresetDataId::Multi,
                      std::vector<std::vector<PresetDataId>> groups = {})
    {
        std::vector<PresetDataId> ids;
        // The names are resolved by idOf, so this suits presets the catalogue lists. Presets of a
        // slot have no file and go through makeProductMulti instead.
        for (const auto& name : parts)
            ids.push_back (idOf (name));
        makeCurrentOf (ids, mode, std::move (groups));
    }

    // Makes a preset named Stack current and brings the recorders to a known state around that
    // step. The order inside is what lets a test compare events and load counts exactly.
    void makeCurrentOf (const std::vector<PresetDataId>& parts, PresetDataId::Mode mode = PresetDataId::Multi,
                        std::vector<std::vector<PresetDataId>> groups = {}, InstrumentId instrument = kInstrument)
    {
        PresetData preset;
        preset.id = PresetDataId ("Parts", "Stack", "Pad", "Ann", mode);
        preset.id.instrument = instrument;
        preset.children = parts;
        preset.childGroups = std::move (groups);
        // Cleared before the switch, not after it, so that events holds exactly what the element
        // signals about the new preset.
        events.clear();
        manager.SetCurrentPreset (preset, 0);
        // Set after the switch, so these values hold whatever SetCurrentPreset did to the
        // parameters. Part 1 and slot 1 get 0.3, part 2 and slot 2 get 0.7.
        for (auto [id, value] : {std::pair (kPart1, 0.3f), std::pair (kPart2, 0.7f), std::pair (kSlot1, 0.3f),
                                 std::pair (kSlot2, 0.7f)})
            manager.parameters().params[id].value = value;
        // Reset last, so that the counts begin with the test's own action and leave out loads made
        // by the switch.
        manager.slotLoads.clear();
        manager.partLoads = 0;
    }

    /** The product's own multi, its slots holding presets of these names. */
    void makeProductMulti (const Names& slots)
    {
        std::vector<PresetDataId> ids;
        for (const auto& name : slots)
            ids.push_back (slotPreset (name));
        makeCurrentOf (ids, PresetDataId::Multi, {}, kInstrumentToneField);
    }

    // Rows count from 1. The result of find is dereferenced directly here and in the two accessors
    // below, so row n must have been built.
    PresetLoaderComponent& loader (int n) const { return *find<PresetLoaderComponent> (Loader::sChildPresetSingle + std::to_string (n)); }
    Button& button (const std::string& prefix, int n) const { return *find<Button> (prefix + std::to_string (n)); }
    SmartComponent& label (int n) const { return *find<SmartComponent> (Loader::sChildGroup + std::to_string (n)); }

    // Reads the parts from the manager's preset, while rowTexts reads what the rows display. Tests
    // compare both, as the two may differ while a load is pending.
    Names currentParts() const
    {
        Names names;
        for (const auto& child : manager.GetCurrentPreset().children)
            names.push_back (child.name);
        return names;
    }

    Names rowTexts() const { return {loader (1).GetText(), loader (2).GetText()}; }
    // The labels show group numbers from 1, whereas groupNumber in the rows and GetCurrentGroup
    // count from 0.
    Names labels() const { return {label (1).GetText(), label (2).GetText()}; }
    std::pair<float, float> values() { return {manager.parameters().Value (kPart1), manager.parameters().Value (kPart2)}; }
    std::pair<float, float> slotValues() { return {manager.parameters().Value (kSlot1), manager.parameters().Value (kSlot2)}; }

    /** Chooses the named entry of the row's loader menu as a user does: the first click shows what it offers. */
    void choose (int row, const std::string& path)
    {
        // An answer of 0 dismisses the menu but leaves its lines recorded. The id of an entry
        // depends on the listing, so it can be looked up after this first click and no earlier.
        menu.answer = 0;
        WidgetTests::click (loader (row));
        menu.answer = menu.idOf (path);
        // A path that was not offered has no positive id. The helper then returns before the
        // second click, so nothing is chosen by accident.
        ASSERT_GT (menu.answer, 0) << path;
        WidgetTests::click (loader (row));
    }

    // Calls a slot by its name, as a connection in a description would, instead of calling the
    // element's method.
    template <class... Args>
    void callSlot (Loader& element, const std::string& name, Args... args)
    {
        DeclarativeUI::SignalInfo info;
        ASSERT_TRUE (static_cast<DeclarativeUI::Slots&> (element).GetSlot (name, info)) << name;
        // The cast must name the exact function type stored for the slot. Another signature makes
        // boost::any_cast throw, which fails the test.
        boost::any_cast<std::function<void (const std::string&)>> (info.value) (args...);
    }

    MenuRecorder menu;
    // Declared after menu on purpose: members are destroyed in reverse order, so the override that
    // refers to the recorder goes before the recorder does.
    PopupMenuSeam::ScopedOverride seam{menu};
    Names events;
};

// Parts that hold the same preset form one group, so Warm and Cold give the labels 1 and 2 while
// Cold and Cold give 1 and 1. The parts of the current group are reported as on, and a single
// reports part 0 alone although both its rows carry label 1.
TEST_F (MultiLoaderTest, TheRowsShowThePartsOfTheTreesPresetAndWhichAreActive)
{
    struct Case
    {
        const char* what;
        unsigned uiSlot;
        Names parts;
        PresetDataId::Mode mode;
        std::vector<std::vector<PresetDataId>> groups;
        Names texts, labels;
        // Whether the rows can be edited. If not, the loader is disabled, while the step and save
        // buttons and the group label are hidden.
        bool editable;
        Names events;
    };
    // In the last case the tree shows slot 2, so children[1], which is Duo, and childGroups[1]
    // apply. The rows read Cold and Warm from that group and not Warm and Duo from the children.
    const Case cases[] = {
        {"a multi", 0, {"Warm", "Cold"}, PresetDataId::Multi, {}, {"Warm", "Cold"}, {"1", "2"}, true, {"part 0 on", "part 1 off", "CurrentGroupChanged_PresetName(Warm)", "CurrentGroupChanged_Id(1)"}},
        {"two parts of one name", 0, {"Cold", "Cold"}, PresetDataId::Multi, {}, {"Cold", "Cold"}, {"1", "1"}, true, {"part 0 on", "part 1 on", "CurrentGroupChanged_PresetName(Cold)", "CurrentGroupChanged_Id(1)"}},
        {"a single: one group, part 0 alone", 0, {"Warm", "Cold"}, PresetDataId::Single, {}, {"Warm", "Cold"}, {"1", "1"}, true, {"part 0 on", "part 1 off", "CurrentGroupChanged_PresetName(Warm)", "CurrentGroupChanged_Id(1)"}},
        {"no parts: the preset itself, nothing to edit", 0, {}, PresetDataId::Multi, {}, {"Stack", "Stack"}, {"1", "1"}, false, {"part 0 on", "part 1 on", "CurrentGroupChanged_PresetName(Stack)", "CurrentGroupChanged_Id(1)"}},
        {"the tree of slot 2: child 2 and its group", 2, {"Warm", "Duo"}, PresetDataId::Multi, {{}, {idOf ("Cold"), idOf ("Warm")}}, {"Cold", "Warm"}, {"1", "2"}, true, {"part 0 on", "part 1 off", "CurrentGroupChanged_PresetName(Cold)", "CurrentGroupChanged_Id(1)"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Built anew for each case, because the slot a tree belongs to is given when it is built.
        auto* element = build (c.uiSlot);
        ASSERT_NE (element, nullptr);
        ASSERT_EQ (element->GetRows().size(), 2u);
        makeCurrent (c.parts, c.mode, c.groups);
        EXPECT_EQ (rowTexts(), c.texts);
        EXPECT_EQ (labels(), c.labels);
        // The whole list is compared, so the order counts too: first the state of each part, then
        // the name of the current group, then its id.
        EXPECT_EQ (events, c.events);
        for (int n : {1, 2})
        {
            EXPECT_EQ (loader (n).isEnabled(), c.editable);
            for (const auto* prefix : {&Loader::sChildButtonPrevious, &Loader::sChildButtonNext, &Loader::sChildButtonSave})
                EXPECT_EQ (button (*prefix, n).isVisible(), c.editable) << *prefix;
            EXPECT_EQ (label (n).isVisible(), c.editable);
            EXPECT_TRUE (button (Loader::sChildButtonSingle, n).isVisible()) << "the part switch stays";
        }
    }
}

// A choice goes to the group of the row and not to the row alone. The sound is copied from the
// file's first part into each part of that group.
TEST_F (MultiLoaderTest, APresetChosenInAPartLoadsIntoEveryPartOfItsGroup)
{
    ASSERT_NE (build(), nullptr);

    // Both parts show Warm: one group, both take Cold's sound.
    makeCurrent ({"Warm", "Warm"});
    choose (1, kAllTypes + "Cold");
    EXPECT_EQ (currentParts(), (Names{"Cold", "Cold"}));
    // Both values are Cold's stored 0.8. Part 2 gets it as well, though the click was on row 1.
    EXPECT_EQ (values(), std::make_pair (0.8f, 0.8f));
    EXPECT_EQ (rowTexts(), (Names{"Cold", "Cold"}));
    EXPECT_TRUE (manager.IsPresetModified());
    EXPECT_EQ (events.back(), "CurrentGroupChanged_Id(1)");
    // One load for each of the two parts in the group.
    EXPECT_EQ (manager.partLoads, 2);
    EXPECT_TRUE (manager.slotLoads.empty()) << "an instrument's parts are not slots";

    // Two groups: only the chosen part changes.
    makeCurrent ({"Warm", "Cold"});
    choose (2, kAllTypes + "Warm");
    EXPECT_EQ (currentParts(), (Names{"Warm", "Warm"}));
    // Part 1 keeps the 0.3 set by makeCurrent, and part 2 takes Warm's 0.2.
    EXPECT_EQ (values(), std::make_pair (0.3f, 0.2f));

    // A part's sound edited: its row shows the modified mark.
    events.clear();
    manager.ModifyParameter (kPart2, 1);
    EXPECT_EQ (loader (2).GetText(), "Warm*");
}

// In the product's own multi a part is a slot, so a choice goes through the manager's slot loader
// and partLoads stays at 0. What lands in the slot is the preset held by the chosen product
// preset's first slot, not the product preset itself.
TEST_F (MultiLoaderTest, OnTheProductsOwnMultiAPartsChoicePlaysInTheSlotOfEveryPartOfItsGroup)
{
    ASSERT_NE (build(), nullptr);

    // Part 2 takes the product preset Solo: slot 2 plays Solo's slot 1, and the
    // multi is no longer its file.
    makeProductMulti ({"Soft", "Deep"});
    choose (2, kAllTypes + "Solo");
    // Entries read as slot number, counted from 1, and preset name. Solo's first slot holds
    // Bright, which is loaded into slot 2 because row 2 was clicked.
    EXPECT_EQ (manager.slotLoads, (Names{"2:Bright"}));
    EXPECT_EQ (manager.partLoads, 0);
    // Solo's _Slot1_Cutoff of 0.9 ends up in slot 2's parameter, and slot 1 keeps its 0.3.
    EXPECT_EQ (slotValues(), std::make_pair (0.3f, 0.9f));
    EXPECT_EQ (currentParts(), (Names{"Soft", "Bright"}));
    // The child takes the identity of the slot's preset with its own instrument, not that of the
    // product preset Solo.
    EXPECT_EQ (manager.GetCurrentPreset().children[1].instrument, kInstrumentPellane);
    EXPECT_EQ (rowTexts(), (Names{"Soft", "Bright"}));
    EXPECT_TRUE (manager.IsPresetModified());
    // The multi keeps its name after the change. That it differs from its file shows in the
    // modified state alone.
    EXPECT_EQ (manager.GetCurrentPreset().id.name, "Stack");

    // Both parts in one group: each slot takes the choice, in row order, one
    // load after the other as the loader holds one at a time. A multi gives
    // its first slot.
    makeProductMulti ({"Soft", "Soft"});
    // The click is on row 2, yet slot 1 is loaded first, as the loads follow the order of the
    // rows.
    choose (2, kAllTypes + "Layer");
    EXPECT_EQ (manager.slotLoads, (Names{"1:Pad"})) << "the next slot's load waits for this one to end";
    // The second load starts from the message loop after the first has ended, so the test has to
    // run that loop before it can expect two entries.
    EXPECT_TRUE (TestSupport::pumpUntil ([this]
                                         { return manager.slotLoads.size() == 2; }));
    EXPECT_EQ (manager.slotLoads, (Names{"1:Pad", "2:Pad"}));
    // Layer's first slot holds Pad at 0.4 and its second Deep at 0.6. Both slots of the group get
    // 0.4, so the second slot of Layer plays no part.
    EXPECT_EQ (slotValues(), std::make_pair (0.4f, 0.4f));
    EXPECT_EQ (currentParts(), (Names{"Pad", "Pad"}));
    EXPECT_EQ (rowTexts(), (Names{"Pad", "Pad"}));
    EXPECT_EQ (labels(), (Names{"1", "1"}));
    EXPECT_TRUE (manager.IsPresetModified());
}

// The manager reports the preset as modified in both cases, but a row gets the star when its own
// part of a multi was edited. For a single the rows stay as they were.
TEST_F (MultiLoaderTest, OnlyAModifiedPartIsMarkedNotTheProductPresetAsAWhole)
{
    auto* element = build();
    ASSERT_NE (element, nullptr);
    struct Case
    {
        const char* what;
        PresetDataId::Mode mode;
        Names before, after;
    };
    // The product's presets hold two slots; a single's second one is empty, as in the factory's files.
    const Case cases[] = {
        {"a product single's sound edited: the single is modified, not its part", PresetDataId::Single, {"Soft", ""}, {"Soft", ""}},
        {"a product multi's slot 1 edited: that part is", PresetDataId::Multi, {"Soft", "Deep"}, {"Soft*", "Deep"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A product single has an empty identity in its second slot, which the second row shows as
        // an empty text.
        const std::vector<PresetDataId> slots{slotPreset ("Soft"),
                                              c.mode == PresetDataId::Multi ? slotPreset ("Deep") : PresetDataId()};
        makeCurrentOf (slots, c.mode, {}, kInstrumentToneField);
        ASSERT_EQ (rowTexts(), c.before);
        manager.ModifyParameter (kSlot1, 0);
        EXPECT_TRUE (manager.IsPresetModified());
        EXPECT_EQ (rowTexts(), c.after);
    }
}

// While the engines are not ready the choice is held by the loader. The row already shows the
// coming preset, but the manager's preset and its modified state change when the load has really
// happened.
TEST_F (MultiLoaderTest, OnTheProductsOwnMultiTheRowShowsItsSlotsPresetWhileTheEnginesLoad)
{
    ASSERT_NE (build(), nullptr);
    makeProductMulti ({"Soft", "Deep"});
    manager.enginesReady = false;
    choose (2, kAllTypes + "Solo");
    EXPECT_TRUE (manager.slotLoads.empty());
    // The pending load is for slot 2, counted from 1.
    EXPECT_EQ (manager.GetLoader().GetSlot(), 2u);
    EXPECT_EQ (rowTexts(), (Names{"Soft", "Bright"}));
    EXPECT_EQ (currentParts(), (Names{"Soft", "Deep"}));
    EXPECT_FALSE (manager.IsPresetModified());

    // Another notification meanwhile leaves the pending load and its row alone.
    manager.myPostMessage (IPresetManagerMessageListener::kPresetModified);
    EXPECT_EQ (rowTexts(), (Names{"Soft", "Bright"}));

    manager.enginesReady = true;
    // The timer callback is called by hand, so the load runs at once and the test needs no
    // waiting.
    manager.GetLoader().timerCallback();
    EXPECT_EQ (manager.slotLoads, (Names{"2:Bright"}));
    EXPECT_EQ (currentParts(), (Names{"Soft", "Bright"}));
    EXPECT_TRUE (manager.IsPresetModified());
    EXPECT_EQ (events.back(), "CurrentGroupChanged_Id(1)");
    // The group name comes with the modified mark although the load went to slot 2 and the current
    // group is that of part 1. It is searched for in the whole list, as its exact position is not
    // what is tested.
    EXPECT_NE (std::find (events.begin(), events.end(), "CurrentGroupChanged_PresetName(Soft*)"), events.end());
}

// A choice that yields no preset for the slot is dropped before any slot load starts, so the part,
// its sound and the unmodified state all remain.
TEST_F (MultiLoaderTest, OnTheProductsOwnMultiAChoiceWithoutASoundForTheSlotLeavesItAsItWas)
{
    ASSERT_NE (build(), nullptr);
    struct Case
    {
        const char* what;
        const char* chosen;
        const char* log;
    };
    // Alpha has no slots of its own; Solo's file went after it was listed: a
    // slot whose file is missing would otherwise be emptied.
    const Case cases[] = {
        {"a product preset without slots", "Alpha", "holds no preset for slot 1"},
        {"a file that went", "Solo", "could not load"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        makeProductMulti ({"Soft", "Deep"});
        mSink.Clear();
        // The two clicks are written out instead of calling choose, because the file has to vanish
        // between them: Solo must still be listed by the first click and be gone when the second
        // one chooses it.
        menu.answer = 0;
        WidgetTests::click (loader (1));
        menu.answer = menu.idOf (kAllTypes + c.chosen);
        ASSERT_GT (menu.answer, 0);
        if (std::string (c.chosen) == "Solo")
            std::filesystem::remove (catalogue->getPresetPath (idOf ("Solo")));
        WidgetTests::click (loader (1));
        EXPECT_TRUE (manager.slotLoads.empty());
        EXPECT_EQ (currentParts(), (Names{"Soft", "Deep"}));
        EXPECT_EQ (slotValues(), std::make_pair (0.3f, 0.7f));
        EXPECT_EQ (rowTexts(), (Names{"Soft", "Deep"}));
        EXPECT_FALSE (manager.IsPresetModified());
        // At least one line is asked for and not exactly one, so further messages with the same
        // words do not fail the test.
        EXPECT_GE (mSink.GetLinesWith (c.log).size(), 1u) << mSink.GetText();
    }

    // A third row has no slot of the product to load into.
    ASSERT_NE (build (0, 3), nullptr);
    makeProductMulti ({"Soft", "Deep"});
    choose (3, kAllTypes + "Layer");
    EXPECT_TRUE (manager.slotLoads.empty());
    EXPECT_EQ (currentParts(), (Names{"Soft", "Deep"}));
    EXPECT_EQ (loader (3).GetText(), "Stack");
}

TEST_F (MultiLoaderTest, APresetWhoseFileWentLeavesThePartAsItWas)
{
    ASSERT_NE (build(), nullptr);
    makeCurrent ({"Warm", "Cold"});
    menu.answer = 0;
    WidgetTests::click (loader (1));
    menu.answer = menu.idOf (kAllTypes + "Cold");
    // Removed after the menu was listed and before the choice, so the entry still exists while its
    // file does not.
    std::filesystem::remove (catalogue->getPresetPath (idOf ("Cold")));
    WidgetTests::click (loader (1));
    EXPECT_EQ (currentParts(), (Names{"Warm", "Cold"}));
    EXPECT_EQ (values(), std::make_pair (0.3f, 0.7f));
    EXPECT_EQ (loader (1).GetText(), "Warm");
    // The message counts parts from 0, so row 1 is part 0. It appears once because the group has
    // one part.
    EXPECT_EQ (mSink.GetLinesWith ("the preset file could not be read, part 0 unchanged").size(), 1u) << mSink.GetText();
}

// A result of the browser is offered as a whole preset, without choosing one of its parts. For a
// multi that cannot fit into one part, so it is refused with a message and nothing changes.
TEST_F (MultiLoaderTest, AWholeMultiFromTheBrowsersResultsIsRefused)
{
    ASSERT_NE (build(), nullptr);
    makeCurrent ({"Warm", "Cold"});
    auto& results = catalogue->getModel().getResultList();
    ResultListData row;
    row.setContent (idOf ("Duo"), 1, "", false);
    results.clear();
    results.push_back (row);
    // Shows the FILTER section, where the menu lists the browser's results. Duo can be picked
    // there as one entry.
    loader (1).SetShowFilter (true);

    choose (1, "ALL PACKS/FILTER/Duo");
    // The part index -1 marks an entry taken from the results, as opposed to 0 or 1 for a certain
    // part of a multi.
    EXPECT_EQ (loader (1).GetMenu().GetSelectedPresetDataId().second, -1);
    EXPECT_EQ (mSink.GetLinesWith ("Cannot copy a complete multi into a part of a multi").size(), 1u);
    EXPECT_EQ (currentParts(), (Names{"Warm", "Cold"}));
    EXPECT_EQ (values(), std::make_pair (0.3f, 0.7f));
    EXPECT_FALSE (manager.IsPresetModified());
    results.clear();
}

TEST_F (MultiLoaderTest, TheGroupLabelMovesAPartToANewGroupOrOntoAnotherGroupsSound)
{
    auto* element = build();
    ASSERT_NE (element, nullptr);

    // A new group: the part keeps its preset and its sound.
    makeCurrent ({"Warm", "Warm"});
    WidgetTests::click (label (2));
    // Lines are recorded as text, then # and the id. With one group in use its id is 1 and the
    // entry for a new group follows with id 2.
    EXPECT_EQ (menu.lines, (Names{"[Assign To]", "G1: Warm#1", "--", "Create New group#2"}));
    menu.answer = 2;
    WidgetTests::click (label (2));
    EXPECT_EQ (labels(), (Names{"1", "2"}));
    // The label reads 2, the stored group number is 1, as the latter counts from 0.
    EXPECT_EQ (element->GetRows()[1].groupNumber, 1);
    EXPECT_EQ (currentParts(), (Names{"Warm", "Warm"}));
    EXPECT_EQ (values(), std::make_pair (0.3f, 0.7f));
    // Splitting a group changes neither presets nor sounds, so the preset does not count as
    // modified.
    EXPECT_FALSE (manager.IsPresetModified());

    // Onto another group: its preset and its values. With every group in use
    // there is no new one to make.
    makeCurrent ({"Warm", "Cold"});
    menu.answer = 0;
    WidgetTests::click (label (2));
    // The two parts already form two groups, so the new group's entry moves to id 3 and is
    // disabled.
    EXPECT_EQ (menu.lines, (Names{"[Assign To]", "G1: Warm#1", "G2: Cold#2", "--", "Create New group#3 (disabled)"}));
    EXPECT_EQ (currentParts(), (Names{"Warm", "Cold"})) << "dismissed";
    menu.answer = 1;
    events.clear();
    WidgetTests::click (label (2));
    EXPECT_EQ (labels(), (Names{"1", "1"}));
    EXPECT_EQ (rowTexts(), (Names{"Warm", "Warm"}));
    EXPECT_EQ (currentParts(), (Names{"Warm", "Warm"}));
    // Part 2 takes the 0.3 that part 1 plays now, not the 0.2 stored in Warm's file. Joining a
    // group copies the live sound, including edits that were never saved.
    EXPECT_EQ (values(), std::make_pair (0.3f, 0.3f));
    // The name carries a star because part 2's preset and sound have changed, so the multi no
    // longer equals its file.
    EXPECT_EQ (events, (Names{"part 0 on", "part 1 on", "CurrentGroupChanged_PresetName(Warm*)", "CurrentGroupChanged_Id(1)"}));
}

TEST_F (MultiLoaderTest, TheGroupSlotsMoveTheCurrentGroupAroundSkippingPartsSwitchedOff)
{
    // Three parts of three presets: three groups.
    auto* element = build (0, 3);
    ASSERT_NE (element, nullptr);
    makeCurrent ({"Warm", "Cold", "Gamma"});
    // The part switches have to be on, because stepping passes groups whose first part is switched
    // off.
    for (int n : {1, 2, 3})
        button (Loader::sChildButtonSingle, n).SetToggleState (true);

    // Clears events first, so they hold the outcome of this step alone. The returned group counts
    // from 0.
    const auto step = [&] (const std::string& slot)
    {
        events.clear();
        callSlot (*element, slot, std::string ("ignored"));
        return element->GetCurrentGroup();
    };
    EXPECT_EQ (step (Loader::sSlot_EditNextGroup), 1);
    // Returned as group 1 but signalled as id 2, since the signal counts from 1.
    EXPECT_EQ (events, (Names{"part 0 off", "part 1 on", "part 2 off", "CurrentGroupChanged_PresetName(Cold)", "CurrentGroupChanged_Id(2)"}));
    EXPECT_EQ (step (Loader::sSlot_EditNextGroup), 2);
    EXPECT_EQ (step (Loader::sSlot_EditNextGroup), 0) << "wraps around the end";
    EXPECT_EQ (step (Loader::sSlot_EditPreviousGroup), 2) << "wraps around the start";

    // Group 2's first part is switched off: stepping passes it, both ways.
    button (Loader::sChildButtonSingle, 2).SetToggleState (false);
    // From group index 2 the next is 0 by wrapping. The step after it passes index 1, whose part
    // is off, and ends at 2, and the step back passes it again and ends at 0.
    EXPECT_EQ (step (Loader::sSlot_EditNextGroup), 0);
    EXPECT_EQ (step (Loader::sSlot_EditNextGroup), 2);
    EXPECT_EQ (step (Loader::sSlot_EditPreviousGroup), 0);

    // Only the current group is left: it stays, and is told again.
    button (Loader::sChildButtonSingle, 3).SetToggleState (false);
    EXPECT_EQ (step (Loader::sSlot_EditNextGroup), 0);
    // Three part states, the group's name and its id: the full set is sent again although the
    // group did not change.
    EXPECT_EQ (events.size(), 5u);

    // The current group lost its only part and nothing else may be chosen: nothing is told.
    menu.answer = 2;
    WidgetTests::click (label (1));
    // Part 1 now belongs to the second group, so its switch must go off as well. Otherwise that
    // group could still be chosen.
    button (Loader::sChildButtonSingle, 1).SetToggleState (false);
    // A group without parts has -1 as its number.
    ASSERT_EQ (element->GetGroupList()[0].groupNumber, -1);
    EXPECT_EQ (step (Loader::sSlot_EditNextGroup), 0);
    EXPECT_TRUE (events.empty());
    EXPECT_EQ (mSink.GetLinesWith ("No free group - dont change the active one's").size(), 1u);
}

TEST_F (MultiLoaderTest, StepsLoadTheNeighbouringEntryAndNothingWithoutOne)
{
    ASSERT_NE (build(), nullptr);
    makeCurrent ({"Warm", "Cold"}); // the listing is the instrument's
    auto& listing = loader (1).GetMenu();
    // Builds the packs listing without showing it, which is the listing the step buttons walk
    // through.
    listing.ShowPopupMenu (PresetPopupMenu::kPacksMenu, false);
    const PresetDataId first = listing.GetEntries().at (0).first;
    const PresetDataId second = listing.GetEntries().at (1).first;

    // Nothing before the first entry, nothing after a preset the listing lacks.
    const std::pair<PresetDataId, const std::string*> ends[] = {{first, &Loader::sChildButtonPrevious},
                                                                {idOf ("Xabc"), &Loader::sChildButtonNext}};
    for (const auto& [shown, prefix] : ends)
    {
        SCOPED_TRACE (shown.name);
        makeCurrentOf ({shown, idOf ("Warm")});
        WidgetTests::click (button (*prefix, 1));
        EXPECT_EQ (currentParts(), (Names{shown.name, "Warm"}));
        EXPECT_EQ (loader (1).GetText(), shown.name);
        EXPECT_FALSE (manager.IsPresetModified());
    }

    makeCurrentOf ({first, idOf ("Warm")});
    WidgetTests::click (button (Loader::sChildButtonNext, 1));
    EXPECT_EQ (currentParts(), (Names{second.name, "Warm"}));
    EXPECT_EQ (loader (1).GetText(), second.name);
    EXPECT_EQ (menu.shown, 0) << "stepping shows no menu";
}

TEST_F (MultiLoaderTest, ASavedPartBecomesASinglePresetOfItsSoundThroughTheSavePopup)
{
    auto* element = build();
    ASSERT_NE (element, nullptr);
    makeCurrent ({"Warm", "Cold"});
    // Neither the 0.8 in Cold's file nor the 0.7 set by makeCurrent, so the stored value proves
    // that the part's live sound was saved.
    manager.parameters().params[kPart2].value = 0.65f;
    auto& popup = *find<PresetSavePopup> (PresetSavePopup::sComponentMandatoryName);

    WidgetTests::click (button (Loader::sChildButtonSave, 2));
    ASSERT_TRUE (popup.isVisible());
    // The name field starts with the part's preset name, not with the name of the multi.
    EXPECT_EQ (popup.GetNameEditor()->GetTextBoxText(), "Cold");
    EXPECT_EQ (popup.GetTitle()->GetText(), "Save As");
    popup.GetNameEditor()->SetTextBoxText ("Kept");
    WidgetTests::click (*popup.GetOkButton());
    EXPECT_FALSE (popup.isVisible());

    PresetDataId kept = idOf ("Kept");
    EXPECT_EQ (kept.pack, "Parts");
    PresetData stored;
    ASSERT_TRUE (PresetData::ReadPresetFile (catalogue->getPresetPath (kept), stored, true));
    EXPECT_EQ (stored.id.mode, PresetDataId::Single);
    // The live value of PROG2_Cutoff is written as PROG1_Cutoff, so the saved single can later be
    // loaded into either part.
    EXPECT_FLOAT_EQ (stored.floatValues.at ("PROG1_Cutoff"), 0.65f) << "part 2's sound as a single's";
    // After saving, the part refers to the new preset.
    EXPECT_EQ (currentParts(), (Names{"Warm", "Kept"}));
    EXPECT_EQ (rowTexts(), (Names{"Warm", "Kept"}));

    // A name or pack that cannot be a file name stores nothing, and the rows show the parts again.
    for (const auto& [name, pack] : std::vector<std::pair<std::string, std::string>>{
             {"", "Parts"}, {"..", "Parts"}, {"a/b", "Parts"}, {"Fine", "."}, {"Fine", ""}})
    {
        SCOPED_TRACE (name + " in " + pack);
        WidgetTests::click (button (Loader::sChildButtonSave, 1));
        // The pop-up is closed without a choice and the identity is handed to PopupSaveOk
        // directly. What is tested is the element's own check, independent of what the pop-up's
        // fields would let through.
        popup.Close ({});
        PresetDataId bad = idOf ("Warm");
        bad.name = name;
        bad.pack = pack;
        element->PopupSaveOk (bad);
        EXPECT_EQ (catalogue->getPresetPath (bad), "");
        EXPECT_EQ (rowTexts(), (Names{"Warm", "Kept"}));
    }
    // One message for each of the five pairs above.
    EXPECT_EQ (mSink.GetLinesWith ("a part is not saved without a valid name and pack").size(), 5u);
    // A slash in the name would otherwise create a folder named a inside the pack.
    EXPECT_FALSE (std::filesystem::exists (instrumentFolder (kInstrument) + "/Parts/a"));
}

TEST_F (MultiLoaderTest, TheDescriptionNamesItsPartsAndTheSavePopup)
{
    // The part count is an expression, truncated; 0 builds no rows and the element does nothing.
    const std::pair<const char*, std::size_t> counts[] = {{"0", 0}, {"1+1", 2}, {"2.9", 2}};
    // The description holds two rows in all three cases, so a count of 0 shows that nb-child
    // decides how many are used. 2.9 becomes 2 and is not rounded up.
    for (const auto& [count, rows] : counts)
    {
        SCOPED_TRACE (count);
        ASSERT_TRUE (buildUi (multiLoaderElement (count, 2) + savePopupElement (40, 40))) << mSink.GetText();
        auto& element = *find<Loader> ("Parts");
        EXPECT_EQ (element.GetRows().size(), rows);
        makeCurrent ({"Warm", "Cold"});
        // The parts' switches are off: no other group may become current.
        element.EditNextGroup (1);
        // Without rows there is no current group, which is reported as -1. With rows the first
        // group stays current.
        EXPECT_EQ (element.GetCurrentGroup(), rows == 0 ? -1 : 0);
    }

    struct Case
    {
        const char* what;
        std::string components;
        const char* message;
    };
    // Each description lacks one thing: the attribute, the row of part 3, or the pop-up. The build
    // has to fail and name what is missing.
    const Case cases[] = {
        {"no part count", multiLoaderElement ("", 2) + savePopupElement (40, 40), "Attribute (nb-child) required not defined"},
        {"a row without its loader", multiLoaderElement ("3", 2) + savePopupElement (40, 40),
         "The PresetLoaderComponent has not been defined - PresetMultiLoader_Preset_Single3"},
        {"no save pop-up", multiLoaderElement ("2", 2),
         "Mandatory component preset save popup not found in PresetMultiLoaderComponent"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        mSink.Clear();
        EXPECT_FALSE (buildUi (c.components));
        EXPECT_EQ (mSink.GetLinesWith (c.message).size(), 1u) << mSink.GetText();
        // What the failed build left keeps to the rows it completed.
        if (auto* left = find<Loader> ("Parts"))
        {
            makeCurrent ({"Warm", "Cold"});
            EXPECT_LE (left->GetRows().size(), 2u);
        }
    }
}

// The buttons and labels call back into the element that owns the rows. If they live longer than
// it does, a click must reach nothing.
TEST_F (MultiLoaderTest, ButtonsThatOutliveTheElementCallNothingBack)
{
    ASSERT_NE (build(), nullptr);
    makeCurrent ({"Warm", "Cold"});
    auto& row = *find<SmartComponent> ("Row 1");
    // Releasing the children hands them over to the test, so they survive the removal of the tree
    // below, which destroys the multi loader.
    std::unique_ptr<SmartComponent> kept (row.ReleaseChildInMap (Loader::sChildButtonNext + "1"));
    std::unique_ptr<SmartComponent> label (row.ReleaseChildInMap (Loader::sChildGroup + "1"));
    ASSERT_NE (kept, nullptr);
    ASSERT_NE (label, nullptr);
    ui.RemoveChildren();
    WidgetTests::click (*kept);
    WidgetTests::click (*label);
    // A live label would have opened the Assign To menu, and a live next button would have changed
    // part 1.
    EXPECT_EQ (menu.shown, 0);
    EXPECT_EQ (currentParts(), (Names{"Warm", "Cold"}));
}

TEST_F (MultiLoaderTest, TheElementLooksLikeItsTwoPartsWithTheirGroups)
{
    auto* element = build();
    ASSERT_NE (element, nullptr);
    makeCurrent ({"Warm", "Cold"});
    // One switch on and one off, so the picture covers both states of the button.
    button (Loader::sChildButtonSingle, 1).SetToggleState (true);
    const auto result = looksLike (*element, "multi-loader-two-groups");
    EXPECT_TRUE (result.matches) << result.message;
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
