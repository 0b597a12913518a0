/*
 * Builds user interfaces from XML text and checks the resulting components, connections, log lines
 * and record files against tables of expected values. Most tests write a main.xml into a temporary
 * folder, run a TestUIBuilder on it, and then read the outcome from the builder, its shared tables
 * and the captured log. The later fixtures go below that level and hand a single parsed element
 * straight to the attribute readers. Builders, views and parsed documents depend on one another,
 * so the order of declarations and the inner blocks decide what is destroyed first, and several
 * tests rely on that. Loops over cases reuse the same folder, log and often the same root, which
 * is why they clear or empty them between rounds.
 */
#include "DeclarativeUI/TestUIBuilder.h"
#include "DeclarativeUI/UIBuilderFixture.h"
#include "DeclarativeUI/SmartComponentTestSupport.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "TestSupport/ThrownMessage.h"
#include "graphics/ADrawable.h"
#include "widgets/containers/AboutPanel.h"
#include "widgets/containers/CpuMeter.h"
#include "widgets/containers/LoggerOutputView.h"
#include "widgets/containers/TabbedGroupControlled.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/ThrowsWith.h"
#include "UiSupport/JuceGui.h"
#include "UiSupport/MessageLoop.h"
#include "TestSupport/FileText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <typeinfo>

#include <sys/stat.h>
#include <unistd.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
using TestSupport::readFile;

// The trailing slash matters, because file names are appended to this string directly.
const std::string kFixtures = std::string (TF_TEST_SOURCE_DIR) + "/DeclarativeUI/data/ui/";

// The names used without declaration in the tests, such as presets, midi, model, root, log and
// folder, come from the base fixture.
class UIBuilderTest : public UIBuilderFixture
{
protected:
    UIBuilderTest()
        : UIBuilderFixture (true)
    {
    }

    /** Copies fixture files into the test's folder, so that what the build writes stays there. */
    void copyFixtures (std::initializer_list<const char*> names)
    {
        // The copies keep their names, because the documents refer to each other by bare file
        // name.
        for (const char* name : names)
            folder.write (name, readFile (kFixtures + name));
    }

    /** A main file holding the components (and actions) given. */
    std::string writeMain (const std::string& components, const std::string& actions = {},
                           const std::string& constants = {})
    {
        // The arguments are pasted in unescaped, so they must be well-formed XML fragments. The
        // components area is 400 x 300, and the bounds cases count on these numbers.
        folder.write ("main.xml", "<rootnode><constants>" + constants + "</constants><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" + components + "</components><actions>" + actions + "</actions></rootnode>");
        // Each call overwrites the same main.xml, so a path from an earlier call then leads to the
        // new content.
        return folder.file ("main.xml");
    }
};

// Names the class of a component for comparison with a table. The pointer must not be null: the
// casts would merely fail, but typeid on a dereferenced null pointer throws std::bad_typeid.
std::string kindOf (SmartComponent* component)
{
    // The casts also accept classes derived from the one named, whereas the last line asks for
    // exactly SmartComponent. A derived class that is not listed here therefore comes out as
    // "other" and fails the comparison instead of passing as a plain component.
    if (dynamic_cast<CpuMeter*> (component) != nullptr)
        return "CpuMeter";
    if (dynamic_cast<Button*> (component) != nullptr)
        return "Button";
    return typeid (*component) == typeid (SmartComponent) ? "SmartComponent" : "other";
}

//==============================================================================
TEST_F (UIBuilderTest, FixtureBuildsItsTreeConnectionsAndLog)
{
    // The build also writes its record of used components next to main.xml, so it has to run on
    // copies.
    copyFixtures ({"main.xml", "inc_wrapped.xml", "inc_flat.xml"});
    TestUIBuilder builder (presets, midi, &root, model);
    builder.SetRecordUsedComponents (true);
    // The rest of the test dereferences what was built, so a failed build must stop here. The log
    // is printed because it holds the reason.
    ASSERT_TRUE (builder.BuildUI (folder.file ("main.xml"), {}, true)) << log.GetText();

    struct SExpected
    {
        const char* title;
        const char* parent;
        const char* kind;
        // Relative to the parent, as getBounds() returns them: IncLabel at (0, 0) lies in the
        // corner of Included, which itself sits at (10, 150) in Root.
        juce::Rectangle<int> bounds;
    };
    // Knob_1 to Knob_3 are the three copies of one array and step by 50 in x. The two pages share
    // the same rectangle, since they take turns in the space below the buttons: 20 for the buttons
    // plus 50 for the page fills the 70 of Tabs.
    const SExpected expected[] = {
        {"Main_Title", "Root", "SmartComponent", {10, 10, 100, 20}},
        {"Panel", "Root", "SmartComponent", {10, 35, 380, 100}},
        {"Knob_1", "Panel", "SmartComponent", {0, 10, 40, 20}},
        {"Knob_2", "Panel", "SmartComponent", {50, 10, 40, 20}},
        {"Knob_3", "Panel", "SmartComponent", {100, 10, 40, 20}},
        {"Meter", "Panel", "CpuMeter", {200, 10, 93, 30}},
        {"Included", "Root", "SmartComponent", {10, 150, 120, 60}},
        {"IncLabel", "Included", "SmartComponent", {0, 0, 60, 30}},
        {"Tabs", "Root", "SmartComponent", {250, 220, 140, 70}},
        {"TabButton_1", "Tabs", "Button", {0, 0, 70, 20}},
        {"Page_1", "Tabs", "SmartComponent", {0, 20, 140, 50}},
        {"TabButton_2", "Tabs", "Button", {70, 0, 70, 20}},
        {"Page_2", "Tabs", "SmartComponent", {0, 20, 140, 50}},
        {"Osc_A", "Root", "SmartComponent", {200, 150, 120, 20}},
        {"Osc_B", "Root", "SmartComponent", {200, 170, 60, 20}},
    };
    // The loop below looks components up by title and would not notice extra ones; the count does.
    // The table has 15 rows, so 16 entries are expected.
    EXPECT_EQ (builder.GetComponents().size(), std::size (expected) + 1); // and the view component
    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.title);
        auto* component = builder.GetComponent (e.title);
        // Ends the test on an unknown title, because the lines below and kindOf() dereference the
        // pointer.
        ASSERT_NE (component, nullptr);
        EXPECT_EQ (component->getParentComponent()->getName().toStdString(), e.parent);
        EXPECT_EQ (kindOf (component), e.kind);
        EXPECT_EQ (component->getBounds(), e.bounds);
    }
    // Has to come before the resize further down, which replaces this text through a connection.
    EXPECT_EQ (builder.GetComponent ("Main_Title")->GetText(), "Hello");
    EXPECT_EQ (builder.GetComponent ("Knob_2")->GetText(), "2");
    EXPECT_NE (builder.GetComponent ("Panel")->GetDrawable ("frame"), nullptr);
    // The view passed to the constructor is registered under a reserved name and is the same
    // object, not a copy.
    EXPECT_EQ (builder.GetComponent (UIBuilder::kViewComponentName), &root);

    // Every connection, named "source.signal->destination.slot".
    std::map<const Signals*, std::string> sourceNames;
    // Signals and Slots are separate bases, so one object can have a different address as each of
    // them. Sources and destinations therefore need a map each, keyed by the pointer type that the
    // connections hold.
    std::map<const Slots*, std::string> destinationNames;
    for (const auto& [title, component] : builder.GetComponents())
    {
        sourceNames[component] = title;
        destinationNames[component] = title;
    }
    for (const auto& [title, listener] : builder.GetShared().mListeners)
    {
        // Connections leave null entries in mListeners. A dynamic_cast of null gives null, so they
        // are passed over here without a check of their own.
        if (auto* signals = dynamic_cast<Signals*> (listener))
            sourceNames[signals] = title;
        // Not an else branch: a converter both receives and sends, so it has to be entered in both
        // maps.
        if (auto* slots = dynamic_cast<Slots*> (listener))
            destinationNames[slots] = title;
    }
    ASSERT_NE (dynamic_cast<TestConverter*> (builder.GetComponentListener ("heightText")), nullptr);
    // A set makes the comparison independent of the order in which connections were made. An
    // endpoint with no known name would be printed with an empty one and so show up as a
    // difference.
    std::set<std::string> connections;
    for (const auto& [source, name] : sourceNames)
        for (const auto& [from, signal, to, slot] : source->GetConnections())
            connections.insert (sourceNames[from] + "." + signal + "->" + destinationNames[to] + "." + slot);
    // Sources and destinations combine as a product: Knob_1 and Knob_2 as sources with Meter and
    // Main_Title as destinations give 2 x 2 = 4 IsNotVisible entries.
    const std::set<std::string> expectedConnections{
        "IncLabel.MouseDownVoid->Panel.OpenComponentVoid",
        "Osc_A.MouseDownVoid->Panel.CloseComponentVoid",
        "Osc_B.MouseDownVoid->Panel.CloseComponentVoid",
        "Panel.MouseDownVoid->Main_Title.OpenComponentVoid",
        "Panel.IsVisible->Knob_1.OpenComponentVoid",
        "Panel.IsVisible->Knob_2.OpenComponentVoid",
        "Panel.IsVisible->Knob_3.OpenComponentVoid",
        "Knob_1.IsNotVisible->Meter.CloseComponentVoid",
        "Knob_1.IsNotVisible->Main_Title.CloseComponentVoid",
        "Knob_2.IsNotVisible->Meter.CloseComponentVoid",
        "Knob_2.IsNotVisible->Main_Title.CloseComponentVoid",
        "Panel.HeightChanged->heightText.Convert",
        "Meter.HeightChanged->heightText.Convert",
        "heightText.StringChanged->Main_Title.SetText",
        "pages.ChangeFinishedForComponent->Knob_3.OpenOrClose",
    };
    EXPECT_EQ (connections, expectedConnections);

    // The converter sits between the panel's height and the title's text.
    builder.GetComponent ("Panel")->setSize (380, 90);
    // The resize changes the height from 100 to 90 and leaves the width at 380. The new height
    // travels from Panel.HeightChanged to heightText.Convert, and the resulting string from
    // heightText.StringChanged to Main_Title.SetText.
    EXPECT_EQ (builder.GetComponent ("Main_Title")->GetText(), "item 90");

    // Every action has its listener entry; connections have a null one.
    EXPECT_EQ (builder.GetShared().mListeners.size(), 11u);
    EXPECT_EQ (builder.GetComponentListener ("toTitle"), nullptr);

    // The number in parentheses is the nesting depth, and each level indents the line by four more
    // spaces. The spaces are part of the text compared.
    EXPECT_TRUE (log.Contains ("[XML] (0) Add node 0:label, attribute = Main_Title"));
    EXPECT_TRUE (log.Contains ("[XML]     (1) Add node 0:label, attribute = Knob_3"));
    EXPECT_TRUE (log.Contains ("[XML]     (1) Add node 2:cpumeter, attribute = Meter"));
    EXPECT_TRUE (log.Contains ("[XML] Array - Duplicate node 3 times."));
    EXPECT_TRUE (log.Contains ("[XML] Add actions multi_connect (hideAll)"));
    EXPECT_FALSE (log.Contains ("Error on parse file"));

    // The groups: the first activated its second tab; the second, bound to a
    // parameter, activated nothing, but its connections over the same pages
    // opened its first page and closed the others. A click on a tab's button
    // switches.
    auto* pages = dynamic_cast<TabbedGroup*> (builder.GetComponentListener ("pages"));
    ASSERT_NE (pages, nullptr);
    EXPECT_EQ (pages->GetTabCount(), 2u);
    // Tab indexes start at 0, so 1 is the second tab.
    EXPECT_EQ (pages->GetActive(), 1);
    EXPECT_TRUE (dynamic_cast<Button*> (builder.GetComponent ("TabButton_2"))->GetToggleState());
    EXPECT_TRUE (builder.GetComponent ("Page_1")->isVisible());
    EXPECT_FALSE (builder.GetComponent ("Page_2")->isVisible());
    auto* firstButton = dynamic_cast<Button*> (builder.GetComponent ("TabButton_1"));
    // Calls the listener directly with a made-up click at (1, 1) in the button, so no message loop
    // has to run.
    pages->onSmartComponentClicked (firstButton, MouseAt (*firstButton, 1, 1));
    EXPECT_TRUE (firstButton->GetToggleState());
    EXPECT_TRUE (builder.GetComponent ("Page_1")->isVisible());
    EXPECT_FALSE (builder.GetComponent ("Page_2")->isVisible());
    // The switch to the first tab reaches Knob_3 through the ChangeFinishedForComponent connection
    // listed above.
    EXPECT_FALSE (builder.GetComponent ("Knob_3")->isVisible()); // OpenOrClose (0)
    auto* byParameter = dynamic_cast<TabbedGroupControlled*> (builder.GetComponentListener ("pagesByParam"));
    ASSERT_NE (byParameter, nullptr);
    // -1 stands for no active tab.
    EXPECT_EQ (byParameter->GetActive(), -1);
    // The item count has to be in the model before the activation. With 2 items for parameter 2,
    // activating index 1 writes the value 1.00, which the model records as "2=1.00".
    model.itemCounts[2] = 2;
    byParameter->ActivateParameter (1);
    // Calling back() on an empty vector is undefined, so this check has to end the test.
    ASSERT_FALSE (model.writes.empty());
    EXPECT_EQ (model.writes.back(), "2=1.00");

    // The styles pointed into the documents, which are gone.
    EXPECT_TRUE (builder.GetShared().mPredefinedStyles.empty());

    // The record lists each element name used once, in alphabetical order, with a comma after
    // every name including the last. Its file name is built from the name of the main file without
    // the extension.
    EXPECT_EQ (folder.read ("usedcomponents_main.csv"),
               "array,connect,cpumeter,discrete_signal_converter,graphics,label,multi_connect,smartcomponent,"
               "tabbed_group,test-button,xmlfile_component,");
}

//==============================================================================
struct SErrorCase
{
    // Printed when a case fails, and also compared in the loop below, where "style declared twice"
    // gets a document of its own. Renaming that case here means renaming it there.
    const char* name;
    std::string components;
    std::string actions;
    std::string constants;
    // A part of the expected log line, not all of it. The include cycle cases need this, because
    // their messages also contain paths.
    std::string message;
};

TEST_F (UIBuilderTest, ErrorsEndTheBuildWithTheirMessage)
{
    // A valid component titled "a" for the cases whose fault lies elsewhere. Used twice in a row,
    // it gives the duplicate title.
    const std::string label = R"(<label title="a" x="0" y="0" w="10" h="10"/>)";
    // The numbers are chosen to miss a limit narrowly. 390.5 + 20 = 410.5 exceeds the width of
    // 400, and 295 + 10 = 305 the height of 300. In "array past z" the letters start at y, so
    // copies 1 and 2 get y and z and the third has none left. MARG clashes with MARGIN because one
    // name is contained in the other. A parameter range from 3 to 1 holds nothing, so the meter
    // ends up without a parameter.
    const SErrorCase cases[] = {
        {"unknown element", R"(<foo title="t" x="0" y="0" w="1" h="1"/>)", {}, {}, "[XML] (0) Node not existing foo title = t"},
        {"unknown element deeper",
         R"(<label title="p" x="0" y="0" w="10" h="10"><label title="q" x="0" y="0" w="5" h="5"><foo title="t"/></label></label>)",
         {},
         {},
         "[XML]         (2) Node not existing foo title = t"},
        {"missing title", R"(<label x="0" y="0" w="1" h="1"/>)", {}, {}, "Attribute (title) required not defined"},
        {"duplicate title", label + label, {}, {}, "Component a already found."},
        {"missing src", label, R"(<connect title="c" signal="MouseDownVoid" slot="SetText" dest="a"/>)", {}, "Attribute (src) required not defined"},
        {"unknown source", label, R"(<connect title="c" src="zz" signal="s" slot="s" dest="a"/>)", {}, "Connector src (zz) not found on component or listener"},
        {"type mismatch", label, R"(<connect title="c" src="a" signal="HeightChanged" slot="SetText" dest="a"/>)", {}, "Cannot connect signal HeightChanged from component  (a) to slot SetText for component (a)"},
        {"multi_connect without destination", label, R"(<multi_connect title="m" signal="IsVisible" slot="OpenComponentVoid"><src name="a"/></multi_connect>)", {}, "[multi_connect] Missing sources or destinations"},
        {"action titled like a component", label, R"(<connect title="a" src="a" signal="IsVisible" slot="OpenComponentVoid" dest="a"/>)", {}, "Name already used for component a."},
        {"two actions of one title", label, R"(<connect title="c" src="a" signal="IsVisible" slot="OpenComponentVoid" dest="a"/><discrete_signal_converter title="c"/>)", {}, "ComponentListener c already found."},
        {"include of itself", R"(<xmlfile_component title="me" filename="main.xml"/>)", {}, {}, "Include cycle: "},
        {"include through another file", R"(<xmlfile_component title="A" filename="cycle_a.xml"/>)", {}, {}, "cycle_b.xml -> "},
        {"include with children", R"(<xmlfile_component title="x" filename="cycle_a.xml"><label/></xmlfile_component>)", {}, {}, "XML File component x Should not have children"},
        {"include not found", R"(<xmlfile_component title="x" filename="nowhere.xml"/>)", {}, {}, "File not found nowhere.xml"},
        {"horizontal bounds", R"(<label title="a" x="390.5" y="0" w="20" h="10"/>)", {}, {}, "Horizontal Bounds Failure: a (x:390.500000,w:20.000000) Parent : Root (w:400)\n"},
        {"vertical bounds", R"(<label title="a" x="0" y="295" w="20" h="10"/>)", {}, {}, "Vertical Bounds Failure: a (y:295.000000,h:10.000000) Parent : Root (h:300)\n"},
        {"negative x", R"(<label title="a" x="0-1.5" y="0" w="20" h="10"/>)", {}, {}, "Position X is negative for component a"},
        {"null width", R"(<label title="a" x="0" y="0" w="0" h="10"/>)", {}, {}, "Width is negative or null for component a"},
        {"justification", R"(<label title="a" x="0" y="0" w="20" h="10" text-justify="lr"/>)", {}, {}, "2 horizontal flags in justification type for drawable a: \"lr\"."},
        {"justification letter", R"(<label title="a" x="0" y="0" w="20" h="10" text-justify="q"/>)", {}, {}, "Unknown justification flag 'q' for drawable a: \"q\"."},
        {"corner", R"(<label title="a" x="0" y="0" w="20" h="10" rounded-corners="tlr"/>)", {}, {}, "Bad corner flag for drawable label: \"tlr\"."},
        {"exponent in an expression", R"(<label title="a" x="1e3" y="0" w="20" h="10"/>)", {}, {}, "Unknown character in expression 1e3"},
        {"unfinished expression", R"(<label title="a" x="3+" y="0" w="20" h="10"/>)", {}, {}, "Unexpected end of expression 3+"},
        {"parenthesis", R"(<label title="a" x="(3" y="0" w="20" h="10"/>)", {}, {}, "Mismatching parenthesis in expression"},
        {"constant names", label, {}, R"(<double name="MARG" value="1"/><double name="MARGIN" value="2"/>)", "Conflict in constant names (one is a substring of the other): MARGIN vs MARG "},
        {"constant with a digit", label, {}, R"(<double name="1W" value="1"/>)", "Constants can't begin with a '-' or a number: 1W"},
        {"multi-param without index", R"(<cpumeter title="m" multi-param="OscPARAM_IDXLevel" param-idx-min="1" param-idx-max="3" x="0" y="0" w="40" h="10"/>)", {}, {}, "PARAM_IDX need to be defined as string when using multi-param"},
        {"empty multi-param range", R"(<cpumeter title="m" multi-param="OscPARAM_IDXLevel" param-idx-min="3" param-idx-max="1" x="0" y="0" w="40" h="10"/>)", {}, R"(<string name="PARAM_IDX" value="0"/>)", "No parameter passed to component: m"},
        {"multiple_params without param", R"(<cpumeter title="m" x="0" y="0" w="40" h="10"><multiple_params title="x"/></cpumeter>)", {}, {}, "Attribute (param) required not defined"},
        {"unknown style", R"(<label title="a" predefined-style="nope" x="0" y="0" w="20" h="10"/>)", {}, {}, "Style nope not existing"},
        {"unknown drawable", R"(<label title="a" x="0" y="0" w="20" h="10"><graphics><rect title="r"/></graphics></label>)", {}, {}, "Unknown drawable type : rect for drawable r"},
        {"array past z", R"(<array><replace src="K" from="1" to="3" src2="L" from2="y"/><components/></array>)", {}, R"(<string name="K" value=""/><string name="L" value=""/>)", "Can't use letters in array node because it would go after Z."},
        {"undeclared alias", R"(<array><replace src="K" from="1" to="1"/><components/></array>)", {}, {}, "Constants K has not be defined in constants"},
        {"tab control that is no button", label + R"(<label title="b" x="0" y="20" w="10" h="10"/>)", R"(<tabbed_group title="g"><controller control="a" component="b"/></tabbed_group>)", {}, "Controller (a) on group g should be a toggle button"},
        {"tab without control", label, R"(<tabbed_group title="g"><controller component="a"/></tabbed_group>)", {}, "Attribute (control) required not defined"},
        {"tab of an unknown page", R"(<test-button title="a" x="0" y="0" w="10" h="10"/>)", R"(<tabbed_group title="g"><controller control="a" component="zz"/></tabbed_group>)", {}, "Widget (zz) not found on node g"},
        {"tab group boolean", label, R"(<tabbed_group title="g" select-on-mouse-entry="yes"/>)", {}, "Invalid argument for attribute select-on-mouse-entry in node g: required 0 or 1"},
        {"style of an included file used after it",
         R"(<xmlfile_component title="i" filename="inc_style.xml"/><label title="a" predefined-style="s" x="0" y="0" w="20"/>)",
         {},
         {},
         "Style s not existing"},
        {"style declared twice", R"(<xmlfile_component title="i" filename="inc_style.xml"/>)", {}, {}, "Style\ts already found\tin predefined styles"},
        {"huge array", R"(<array><replace src="K" from="0" to="1000000000"/><components/></array>)", {}, R"(<string name="K" value=""/>)", "Array expands to more than"},
    };
    // Needed by the include cases. "include of itself" needs no extra file, since main.xml names
    // itself.
    copyFixtures ({"cycle_a.xml", "cycle_b.xml"});
    // Declares style "s" and uses it for a label that has no height of its own. It serves two
    // cases: in one, main.xml uses "s" after the include and does not find it; in the other,
    // main.xml has already declared "s" itself.
    folder.write ("inc_style.xml", R"(<rootnode><predefined-styles><predefined-style title="s" h="5"/></predefined-styles>)"
                                   R"(<components><label title="in" predefined-style="s" x="0" y="0" w="5"/></components></rootnode>)");
    for (const auto& c : cases)
    {
        const bool twice = std::string (c.name) == "style declared twice";
        SCOPED_TRACE (c.name);
        // Lines of the previous case would otherwise be counted too, since every case logs under
        // the same path.
        log.Clear();
        // A new view for each case, so that components left by one failed build cannot collide
        // with the next. It is declared before the builder and therefore outlives it.
        SmartComponent view ("Root");
        view.setSize (400, 300);
        std::string path = writeMain (c.components, c.actions, c.constants);
        if (twice)
        {
            // writeMain() has no parameter for styles, so this case overwrites main.xml with a
            // document that declares one.
            folder.write ("main.xml", R"(<rootnode><predefined-styles><predefined-style title="s"/></predefined-styles>)"
                                      R"(<components x="0" y="0" w="400" h="300">)"
                              + c.components + "</components></rootnode>");
            path = folder.file ("main.xml");
        }
        {
            // The inner block destroys the builder before the log is read, while the view it was
            // given still exists.
            TestUIBuilder builder (presets, midi, &view, model);
            EXPECT_FALSE (builder.BuildUI (path, {}, true));
        }
        // The line carries the path of the main file even when the fault lies in an included one,
        // as in the cycle and style cases.
        const auto lines = log.GetLinesWith ("[XML] Error on parse file " + path + " : ");
        // Exactly one line: an error is reported once, not again at each level it passes through.
        // This also guards the front() below.
        ASSERT_EQ (lines.size(), 1u) << log.GetText();
        EXPECT_NE (lines.front().find (c.message), std::string::npos) << lines.front();
    }
}

TEST_F (UIBuilderTest, DocumentsWithoutAUsableRootEndTheBuild)
{
    // No message: a document the parser refuses ends the build with a line
    // that ends with its path, without the parser's text.
    // A stray closing tag leaves the parser wanting an element name: it is
    // told first.
    const struct
    {
        const char* text;
        // Null when the parser itself refuses the text; the checks at the end of the loop then
        // look at the path alone.
        const char* message;
        // Set for the stray closing tag. The comparison below works both ways, so the hint must
        // also be absent from all the other cases.
        bool closingHint;
    } cases[] = {
        {"<rootnode><components>", nullptr, false},
        {"<rootnode></components></rootnode>", nullptr, true},
        {"<rootnode><components x=\"0></rootnode>", nullptr, false},
        {"<other/>", "Node (rootnode) required not defined ", false},
        {"<rootnode/>", "Node (components) required not defined ", false},
        {"", "Node (rootnode) required not defined ", false},
    };
    const std::string path = folder.file ("main.xml");
    for (const auto& [text, message, closingHint] : cases)
    {
        log.Clear();
        folder.write ("main.xml", text);
        // The same root serves every round without being emptied, because none of these documents
        // gets as far as creating a component.
        TestUIBuilder builder (presets, midi, &root, model);
        EXPECT_FALSE (builder.BuildUI (path, {}, true));
        EXPECT_EQ (log.Contains ("you might have too many closing brackets " + path), closingHint) << text;
        const auto lines = log.GetLinesWith ("[XML] Error on parse file " + path);
        ASSERT_EQ (lines.size(), 1u) << text << "\n"
                                     << log.GetText();
        if (message != nullptr)
        {
            // An empty text belongs to this group: the parser accepts it, and the build then finds
            // no rootnode.
            EXPECT_NE (lines.front().find (path + " : " + message), std::string::npos) << text << "\n"
                                                                                       << lines.front();
            continue;
        }
        std::string line = lines.front();
        // A logged line may end with a line break, which would hide the path at its end.
        while (! line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        EXPECT_GE (line.size(), path.size()) << line;
        // std::min keeps the start position from wrapping around. The check above does not stop
        // the test, and for a line shorter than the path the unsigned subtraction would give a
        // huge position, at which substr() throws std::out_of_range.
        EXPECT_EQ (line.substr (line.size() - std::min (line.size(), path.size())), path) << text << "\n"
                                                                                          << line;
    }
}

TEST_F (UIBuilderTest, UnknownConstantsAndActionsAreLoggedAndTheBuildGoesOn)
{
    // The unknown elements come first in their lists, so that what follows them shows how far the
    // reading goes on.
    const std::string path = writeMain (R"(<label title="a" x="0" y="0" w="10" h="10"/>)",
                                        R"(<nothing title="n"/><connect title="c" src="a" signal="IsVisible" slot="OpenComponentVoid" dest="a"/>)",
                                        R"(<int name="I" value="1"/><double name="LATER" value="1"/>)");
    TestUIBuilder builder (presets, midi, &root, model);
    // The result is false although the component and the connection are created, so a false result
    // alone does not mean that nothing was built.
    EXPECT_FALSE (builder.BuildUI (path, {}, true));
    EXPECT_TRUE (log.Contains ("[XML] Constants Node not existing int title = I"));
    EXPECT_TRUE (log.Contains ("[XML] Actions - Node not existing nothing"));
    // An unknown constant ends the reading of the constants: LATER, which follows it, is not
    // defined. An unknown action is merely passed over, and the connection "c" after it exists.
    EXPECT_EQ (builder.GetShared().mDoubleConstants.count ("LATER"), 0u);
    EXPECT_NE (builder.GetComponent ("a"), nullptr);
    EXPECT_EQ (builder.GetShared().mListeners.count ("c"), 1u);
    EXPECT_FALSE (log.Contains ("Error on parse file"));
}

/** An action that counts its deletions. */
class CountedAction : public ISmartComponentListener
{
public:
    // Keeps a reference to the counter, so the integer has to outlive the action.
    CountedAction (const std::string& title, int& deleted)
        : ISmartComponentListener (title)
        , mDeleted (deleted)
    {
    }
    ~CountedAction() override { ++mDeleted; }
    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}

private:
    int& mDeleted;
};

TEST_F (UIBuilderTest, RefusedActionsAreDeletedAtOnceAndTheOthersWithTheBuilder)
{
    // In both cases the first action is accepted and the second is refused, once for the title of
    // another action and once for the title of a component.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<counted title="c"/><counted title="c"/>)", "ComponentListener c already found."},
        {R"(<counted title="c"/><counted title="a"/>)", "Name already used for component a."},
    };
    for (const auto& [actions, message] : cases)
    {
        // Declared outside the block of the builder, because the last deletion happens in the
        // builder's destructor and still writes to it.
        int deleted = 0;
        const std::string path = writeMain (R"(<label title="a" x="0" y="0" w="10" h="10"/>)", actions);
        {
            TestUIBuilder builder (presets, midi, &root, model);
            // The factory returns a raw pointer and the builder takes ownership of it, whether or
            // not it accepts the action.
            builder.RegisterAction ("counted", [&deleted] (const SElementCreation& c) -> ISmartComponentListener*
                                    { return new CountedAction (c.title, deleted); });
            EXPECT_FALSE (builder.BuildUI (path, {}, true));
            EXPECT_TRUE (log.Contains (message)) << actions;
            // One deletion so far: the refused action is gone, while the accepted one still
            // belongs to the builder.
            EXPECT_EQ (deleted, 1) << actions;
        }
        // The end of the block destroyed the builder and with it the accepted action, which makes
        // 1 + 1 = 2. A higher count would mean a double deletion, a lower one a leak.
        EXPECT_EQ (deleted, 2) << actions;
        // Empties the root so that the label of this round does not stay for the next one.
        root.RemoveChildren();
    }
}

TEST_F (UIBuilderTest, MissingFileStillWritesTheRecordOfUsedComponents)
{
    TestUIBuilder builder (presets, midi, &root, model);
    builder.SetRecordUsedComponents (true);
    EXPECT_FALSE (builder.BuildUI (folder.file ("ui.beta.xml"), {}, true));
    EXPECT_TRUE (log.Contains ("[XML] File not existing " + folder.file ("ui.beta.xml")));
    // The file name loses just its last extension, so "ui.beta.xml" becomes "ui.beta" in the name
    // of the record.
    EXPECT_EQ (folder.read ("usedcomponents_ui.beta.csv"), "");
}

TEST_F (UIBuilderTest, RecordOfUsedComponentsIsReplacedOnlyWhenItChanges)
{
    // Identifies the record by its inode number, since equal content would not tell whether the
    // file had been replaced. Returns 0 when the file does not exist.
    const auto recordFile = [this]
    {
        // A variable named info with an empty initialiser that zeroes it, not the definition of a
        // type.
        struct stat info
        {
        };
        return ::stat (folder.file ("usedcomponents_main.csv").c_str(), &info) == 0 ? info.st_ino : ino_t{};
    };
    // Every build uses a new builder and leaves the root empty, so what one build used cannot leak
    // into the record of the next.
    const auto build = [this] (const std::string& components)
    {
        TestUIBuilder builder (presets, midi, &root, model);
        builder.SetRecordUsedComponents (true);
        EXPECT_TRUE (builder.BuildUI (writeMain (components), {}, true)) << log.GetText();
        root.RemoveChildren();
    };
    build (R"(<label title="A" x="0" y="0" w="10" h="10"/>)");
    const auto first = recordFile();
    // Without this, a record that was never written would give 0 both times and the comparison
    // below would pass.
    ASSERT_NE (first, ino_t{});
    EXPECT_EQ (folder.read ("usedcomponents_main.csv"), "label,");

    // The title changes from A to B, but the record holds element names and stays "label,".
    build (R"(<label title="B" x="0" y="0" w="10" h="10"/>)");
    EXPECT_EQ (recordFile(), first) << "the same record replaced the file";

    build (R"(<smartcomponent title="C" x="0" y="0" w="10" h="10"/>)");
    EXPECT_EQ (folder.read ("usedcomponents_main.csv"), "smartcomponent,");
    EXPECT_NE (recordFile(), first);

    // A build that uses nothing empties the record.
    ASSERT_EQ (::unlink (folder.file ("main.xml").c_str()), 0);
    // main.xml has just been deleted, so this build uses no component at all, and the
    // "smartcomponent," of the previous build must not survive in the record.
    TestUIBuilder missing (presets, midi, &root, model);
    missing.SetRecordUsedComponents (true);
    EXPECT_FALSE (missing.BuildUI (folder.file ("main.xml"), {}, true));
    EXPECT_EQ (folder.read ("usedcomponents_main.csv"), "");
}

TEST_F (UIBuilderTest, MidiManagerOfAnotherTableShapeIsRefused)
{
    // Every other test leaves the table size of the fixture as it is and constructs its builder
    // with it.
    midi.tableControllers = 128;
    EXPECT_THROW (TestUIBuilder (presets, midi, &root, model), CException);
}

TEST_F (UIBuilderTest, ParameterReferencesByDefaultAreTheDecimalNumberTheyBeginWith)
{
    TestUIBuilder builder (presets, midi, &root, model);
    // The calls below name UIBuilder explicitly, which bypasses virtual dispatch, so they run the
    // version of the base class whatever TestUIBuilder provides.
    const UIBuilder& plain = builder;
    bool internal = false;
    // The text is read like std::stoi reads it in base 10: leading blanks and a sign are accepted,
    // and reading stops at the first character that is no digit. So "0x10" gives 0, "010" gives 10
    // and not 8, and "1.5" gives 1. A negative number wraps when it becomes unsigned, so "-1"
    // turns into 0xFFFFFFFF.
    const std::pair<const char*, unsigned> accepted[] = {
        {"12", 12u},
        {" 7 ", 7u},
        {"+3", 3u},
        {"0", 0u},
        {"2147483647", 2147483647u},
        {"-1", 0xFFFFFFFFu},
        {"12abc", 12u},
        {"1.5", 1u},
        {"0x10", 0u},
        {"010", 10u},
        {"-2 steps", 0xFFFFFFFEu},
    };
    for (const auto& [text, id] : accepted)
        EXPECT_EQ (plain.UIBuilder::ConvertParamStringToId ("", text, internal), id) << text;
    EXPECT_FALSE (internal);

    // No digit at the beginning means that there is no number at all, which is a different
    // exception from a number that is too large.
    for (const char* text : {"abc", "", " ", "x12"})
        EXPECT_THROW (plain.UIBuilder::ConvertParamStringToId ("", text, internal), std::invalid_argument) << text;
    // The limits are those of a signed 32-bit integer. 2147483648 would fit the unsigned result,
    // but is refused all the same.
    for (const char* text : {"99999999999", "2147483648", "-2147483649"})
        EXPECT_THROW (plain.UIBuilder::ConvertParamStringToId ("", text, internal), std::out_of_range) << text;
}

//==============================================================================
TEST (DrawableAttributeWords, JustificationLettersAndNumbers)
{
    // The expected values are sums of juce::Justification flags. An axis without a letter is
    // centred: "l" is left (1) plus vertically centred (32), 33, and "T" is top (8) plus
    // horizontally centred (4), 12. Case does not matter, and a number, also in hexadecimal, is
    // taken as the flags themselves.
    const std::pair<const char*, int> cases[] = {{"c", 36}, {"cc", 36}, {"l", 33}, {"tl", 9}, {"rb", 18}, {"j", 96}, {"24", 24}, {"0x11", 17}, {"0", 0}, {"T", 12}};
    for (const auto& [text, flags] : cases)
        EXPECT_EQ (ADrawable::GetJustificationFromAttribute (text, "d").getFlags(), flags) << text;
    // "lr" and "tb" each set one axis twice, the next two contain unknown letters, and an empty
    // text is refused rather than read as centred.
    for (const char* bad : {"lr", "tb", "xyz", "q", ""})
        EXPECT_THROW (ADrawable::GetJustificationFromAttribute (bad, "d"), CException) << bad;
}

TEST (DrawableAttributeWords, CornerLettersAndNumbers)
{
    // Unlike with the justification, a number is not a set of flags here: "1" gives all four
    // corners (15), just like "a", while "2" and "0" give none.
    const std::pair<const char*, int> cases[] = {{"1", 15}, {"2", 0}, {"0", 0}, {"tr", 9}, {"a", 15}, {"LL", 4}};
    for (const auto& [text, flags] : cases)
        EXPECT_EQ (static_cast<int> (ADrawable::GetCornerFromAttribute (text, "e")), flags) << text;
    for (const char* bad : {"abc", "x", ""})
        EXPECT_THROW (ADrawable::GetCornerFromAttribute (bad, "e"), CException) << bad;
}

//==============================================================================
class CommonAttributesTest : public UIBuilderTest
{
protected:
    /** Reads the attributes of one element into a new child of a 400 x 300
        parent whose last child sits at (10, 20), 100 x 50. */
    juce::Rectangle<int> place (const std::string& attributes, const std::string& children = {})
    {
        parent.setSize (400, 300);
        // The sibling is created on the first call and kept, so later calls measure from the same
        // rectangle. It alone goes through AddChildInMap; the elements under test do not.
        if (parent.GetChildCount() == 0)
        {
            auto* first = new SmartComponent ("first");
            first->setBounds (10, 20, 100, 50);
            parent.addAndMakeVisible (first);
            parent.AddChildInMap (first);
        }
        // Kept in a member because rapidxml parses in place: it writes into this buffer, and the
        // nodes point into it for as long as they are used.
        document = "<label " + attributes + ">" + children + "</label>";
        xml = std::make_unique<rapidxml::xml_document<char>>();
        xml->parse<0> (document.data());
        // The assignment destroys the element of the previous call, and a juce component leaves
        // its parent when it is destroyed.
        element = std::make_unique<SmartComponent> ("e");
        // Has to come before the attributes are read, because expressions such as PH or FILL take
        // their values from the parent.
        parent.addAndMakeVisible (element.get());
        SmartComponent::GetSmartComponentAttribute (xml->first_node(), *element, shared);
        return element->getBounds();
    }

    // Declared before the element and so destroyed after it, which lets the element detach itself
    // from a parent that still exists.
    SmartComponent parent{"parent"};
    // Shared by all calls within a test, so constants set once stay defined for the following
    // elements.
    SShared shared;
    std::string document;
    std::unique_ptr<rapidxml::xml_document<char>> xml;
    std::unique_ptr<SmartComponent> element;
};

TEST_F (CommonAttributesTest, GeometryFromOffsetsFillAndTruncation)
{
    // Offsets start at the end of the sibling, and whatever is not given is taken over from it: 10
    // + 100 + 5 = 115, and downwards 20 + 50 + 0 = 70. FILL is the rest of the parent, 400 - 115 =
    // 285, and from PXE = 110 half of it is (400 - 110) / 2 = 145. PH-PYE is 300 - 70 = 230. An
    // explicit x or y wins over an offset, and fractions are cut off, not rounded: 99.9 gives 99.
    const std::pair<const char*, juce::Rectangle<int>> cases[] = {
        {R"(offset-x="5")", {115, 20, 100, 50}},
        {R"(offset-x="5" w="FILL")", {115, 20, 285, 50}},
        {R"(offset-y="0")", {10, 70, 100, 50}},
        {R"(offset-x="5" x="1" y="2")", {1, 2, 100, 50}},
        {R"(x="10.7" y="0" w="99.9" h="PH-PYE")", {10, 0, 99, 230}},
        {R"(x="PXE" y="PYB" w="FILL/2" h="10")", {110, 20, 145, 10}},
    };
    for (const auto& [attributes, bounds] : cases)
        EXPECT_EQ (place (attributes), bounds) << attributes;
}

TEST_F (CommonAttributesTest, RequiredAndRefusedGeometry)
{
    // The two bad colours fail at different steps. "nocolor" has seven characters and is refused
    // as malformed, whereas "nocolour" has eight, like a valid AARRGGBB value, and fails in the
    // conversion, whose exception text is passed on.
    const std::pair<const char*, const char*> cases[] = {
        {R"(y="0" w="1" h="1")", "e: Attribute (x) required not defined"},
        {R"(x="0" y="0" w="10" h="scale")", "e: 'scale' is available only when using an image to deduce the size."},
        {R"(x="0" y="0" w="10" h="0-2")", "Height is negative or null for component e"},
        {R"(x="0" y="0" w="10" h="10" hide="yes")", "Invalid argument for attribute hide in node e: required 0 or 1"},
        {R"(x="0" y="0" w="10" h="10" hover-color="nocolor")",
         R"("e": attribute hover-color: Attribute color malformed nocolor)"},
        {R"(x="0" y="0" w="10" h="10" hover-color="nocolour")", R"("e": attribute hover-color: stoull)"},
        {R"(x="0" y="0" w="10" h="10" text-multiline="1" text-fitted="1")",
         "Component: e, text-multiline and text-fitted are exclusive."},
    };
    TestSupport::ExpectEachThrowsCExceptionWith (cases, [&] (const std::string& input)
                                                 { place (input); });
}

TEST_F (CommonAttributesTest, FlagsColoursAndDrawables)
{
    // The hide attribute accepts expressions and therefore constants. The value 1.2 hides the
    // component and 0.0 leaves it visible.
    shared.mDoubleConstants["SHOW"] = 0.0;
    shared.mDoubleConstants["HIDE"] = 1.2;
    place (R"(x="0" y="0" w="40" h="20" hide="HIDE" fg-color="FF112233" tooltip="tip" border-color="FFFFFFFF")",
           R"(<graphics><drawable title="d" x="PW/4" w="PW/2"/><line title="l" x1="0" x2="PW" y1="0" y2="PH"/></graphics>)");
    EXPECT_FALSE (element->isVisible());
    EXPECT_EQ (element->GetForegroundColour(), juce::Colour (0xFF112233));
    EXPECT_EQ (element->GetTextTooltip(), "tip");
    // A border colour without a thickness gives a border of 1.
    EXPECT_FLOAT_EQ (element->GetBorderThickness(), 1.0f);
    auto* drawable = dynamic_cast<ADrawable*> (element->GetDrawable ("d"));
    ASSERT_NE (drawable, nullptr);
    // PW is the width of the element, 40, so x is 40 / 4 = 10 and the width 40 / 2 = 20. The y and
    // the height are not given and default to the top and the full height of 20.
    EXPECT_EQ (drawable->GetAbsoluteBounds(), juce::Rectangle<float> (10.0f, 0.0f, 20.0f, 20.0f));
    EXPECT_NE (element->GetDrawable ("l"), nullptr);

    place (R"(x="0" y="0" w="40" h="20" hide="SHOW" rounded-corners-size="4")");
    EXPECT_TRUE (element->isVisible());
}

//==============================================================================
class ParameterAttributesTest : public UIBuilderTest
{
protected:
    // Needs a builder for its shared tables alone; nothing is built. The result is returned by
    // value and remains usable after the builder is gone.
    SParameterAttribute read (const std::string& element, bool strict = false)
    {
        TestUIBuilder builder (presets, midi, &root, model);
        builder.SetStrictParamIds (strict);
        // A multi-param reference requires PARAM_IDX to be declared as a string constant, even
        // though its value here is replaced for each index.
        builder.AddStringConstants ({{"PARAM_IDX", ""}, {"OSC", "Osc"}});
        // A member for the same reason as in the fixture above: the parsed nodes point into this
        // text.
        text = element;
        xml = std::make_unique<rapidxml::xml_document<char>>();
        xml->parse<0> (text.data());
        return GetParameterAttribute (xml->first_node(), "w", builder.GetShared());
    }
    std::string text;
    std::unique_ptr<rapidxml::xml_document<char>> xml;
};

TEST_F (ParameterAttributesTest, ReferencesByNameNumberListAndRange)
{
    struct SCase
    {
        const char* element;
        // -1 when the name is not known and the build is not strict.
        int id;
        std::vector<std::uint32_t> ids;
        std::vector<std::string> names;
        bool tooltip;
    };
    // "OSCPARAM_IDXLevel" becomes "Osc1Level" to "Osc3Level" for the indexes 1 to 3, with the
    // first one as the main id. In a list of multiple_params, ids keep their order and duplicates
    // (1, 2, 2), names hold just the titles given, and a single param-tooltip="0" turns the
    // tooltip off for the whole component. An explicit param stays the main id and is not added to
    // the list.
    const SCase cases[] = {
        {R"(<k param="Cutoff"/>)", 1, {}, {}, true},
        {R"(<k param="12"/>)", 12, {}, {}, true},
        {R"(<k param="Nothing"/>)", -1, {}, {}, true},
        {R"(<k param="Cutoff" param-tooltip="0"/>)", 1, {}, {}, false},
        {R"(<k multi-param="OSCPARAM_IDXLevel" param-idx-min="1" param-idx-max="3"/>)",
         11,
         {11, 12, 13},
         {"Osc1Level", "Osc2Level", "Osc3Level"},
         true},
        {R"(<k><multiple_params param="Cutoff" title="a"/><multiple_params param="2"/><multiple_params param="Resonance" title="c" param-tooltip="0"/></k>)",
         1,
         {1, 2, 2},
         {"a", "c"},
         false},
        {R"(<k param="Resonance"><multiple_params param="Cutoff"/></k>)", 2, {1}, {}, true},
    };
    for (const auto& c : cases)
    {
        const auto attributes = read (c.element);
        EXPECT_EQ (attributes.id, c.id) << c.element;
        EXPECT_EQ (attributes.ids, c.ids) << c.element;
        EXPECT_EQ (attributes.names, c.names) << c.element;
        EXPECT_EQ (attributes.tooltip, c.tooltip) << c.element;
    }
    EXPECT_TRUE (read (R"(<k param="Hidden"/>)").internal);
    EXPECT_THROW (read (R"(<k param="Nothing"/>)", true), CException);
    // "-1" is a name the converter does not know: a lenient build reads the number and leaves the
    // position unbound, a strict one refuses it as it refuses any name not found.
    const std::string unbound = R"(<k><multiple_params param="Cutoff"/><multiple_params param="-1"/></k>)";
    // The position is kept with 0xFFFFFFFF, the wrapped -1, rather than dropped, so the other ids
    // stay at their index.
    EXPECT_EQ (read (unbound).ids, (std::vector<std::uint32_t>{1, 0xFFFFFFFFu}));
    EXPECT_TRUE (TestSupport::ThrowsCExceptionWith ([&]
                                                    { read (unbound, true); },
                                                    "Param id not found -1"));
}

TEST_F (UIBuilderTest, ConstantsSkipDuplicatesAndTakeTheSkinFromAParameter)
{
    // Set before the build, because the skin constant reads the parameter's value while the
    // constants are processed.
    model.values[7] = 0.5f;
    // NUM is declared twice. The second declaration carries ignore-if-exists and is skipped, so
    // the label is 20 wide and not 30.
    const std::string path = writeMain (R"(<label title="a" x="0" y="0" w="NUM" h="10"/>)", {},
                                        R"(<double name="NUM" value="20"/><double name="NUM" value="30" ignore-if-exists="1"/>)"
                                        R"(<string name="__SKIN__" param="Skin"/><double name="BIG" value="1e3"/>)");
    TestUIBuilder builder (presets, midi, &root, model);
    ASSERT_TRUE (builder.BuildUI (path, {}, true)) << log.GetText();
    EXPECT_EQ (builder.GetComponent ("a")->getWidth(), 20);
    // A constant's value may use an exponent, although the same "1e3" is refused in a geometry
    // expression.
    EXPECT_EQ (builder.GetShared().mDoubleConstants.at ("BIG"), 1000.0);
    // The float is turned into text with six decimals, so the skin is called "0.500000".
    EXPECT_EQ (builder.GetShared().mSkin, std::to_string (0.5f));
    // The skin goes to a field of its own and does not become a string constant.
    EXPECT_EQ (builder.GetShared().mStringConstants.count ("__SKIN__"), 0u);
}

//==============================================================================
TEST (ArrayExpansion, CopiesTheirOrderAndTheirAliases)
{
    struct SCase
    {
        const char* array;
        std::vector<std::string> copies; // "name=value ..." per copy
    };
    // Letters take their case from the start, so "a" to "D" gives a to d. A second alias advances
    // in step with the first, from "from2" or else from 0. A range that runs backwards gives no
    // copy, and one without an end gives a single copy. Items multiply the copies: two values of K
    // with two items give four, and the item changes fastest. In "Nb" the alias N is itself
    // replaced by "a", which gives "ab".
    const SCase cases[] = {
        {R"(<array><replace src="IDX" from="1" to="4"/></array>)", {"IDX=1", "IDX=2", "IDX=3", "IDX=4"}},
        {R"(<array><replace src="L" from="A" to="D"/></array>)", {"L=A", "L=B", "L=C", "L=D"}},
        {R"(<array><replace src="L" from="a" to="D"/></array>)", {"L=a", "L=b", "L=c", "L=d"}},
        {R"(<array><replace src="K" from="1" to="3" src2="L" from2="b"/></array>)", {"K=1 L=b", "K=2 L=c", "K=3 L=d"}},
        {R"(<array><replace src="K" from="5" to="6" src2="L"/></array>)", {"K=5 L=0", "K=6 L=1"}},
        {R"(<array><replace src="K" from="2" to="1"/></array>)", {}},
        {R"(<array><replace src="K" from="0"/></array>)", {"K=0"}},
        {R"(<array><replace src="K" from="1" to="2"><item src="N" dest="a"/><item src="N" dest="Nb"/></replace></array>)",
         {"K=1 N=a", "K=1 N=ab", "K=2 N=a", "K=2 N=ab"}},
        {R"(<array><group/><group><replace src="K" from="1" to="1"/></group></array>)", {"", "", "K=1"}},
    };
    DeclarativeUI::SShared shared;
    for (const auto& c : cases)
    {
        // A writable copy, since the parser changes the text. It is declared before the document,
        // which points into it, and so outlives it.
        std::string text = c.array;
        rapidxml::xml_document<char> document;
        document.parse<0> (text.data());
        std::vector<std::string> copies;
        for (const auto& [aliases, item] : ReplaceNodeGetListOfAliasMap (document.first_node(), shared))
        {
            std::string copy;
            for (const auto& [name, value] : aliases)
                copy += (copy.empty() ? "" : " ") + name + "=" + value;
            // Copies without aliases are stored too, as empty strings, because their number and
            // position are part of what is compared.
            copies.push_back (copy);
        }
        EXPECT_EQ (copies, c.copies) << c.array;
    }
}

//==============================================================================
TEST_F (UIBuilderTest, CpuMeterLevelsAndAboutPanelTexts)
{
    const std::string path = writeMain (
        R"(<cpumeter title="cpu" param="Cutoff" x="0" y="0" w="303" h="40"/>
           <aboutpanel title="AboutPanel" x="100" y="50" w="200" h="100">
             <label title="AboutPanel_Version" x="0" y="0" w="200" h="20" text="own"/>
             <label title="AboutPanel_Name" x="0" y="20" w="200" h="20"/>
           </aboutpanel>)");
    TestUIBuilder builder (presets, midi, &root, model);
    ASSERT_TRUE (builder.BuildUI (path, {}, true)) << log.GetText();
    auto* meter = dynamic_cast<CpuMeter*> (builder.GetComponent ("cpu"));
    ASSERT_NE (meter, nullptr);
    // The level is the value in tenths, rounded to the nearest: 0.34 gives 3 and 0.96 gives 10.
    const std::pair<float, int> levels[] = {{0.34f, 3}, {0.0f, 0}, {1.0f, 10}, {0.96f, 10}};
    for (const auto& [value, level] : levels)
    {
        model.values[1] = value;
        // The view reads the model when it is told that parameter 1 changed, so the value has to
        // be stored first. Cutoff is parameter 1.
        meter->UpdateViewFromModel (1);
        EXPECT_EQ (meter->GetLevel(), level) << value;
    }
    // A text given in the document is kept, while the label without one is filled in by the panel.
    EXPECT_EQ (builder.GetComponent ("AboutPanel_Version")->GetText(), "own");
    EXPECT_EQ (builder.GetComponent ("AboutPanel_Name")->GetText(), "Tone Field 2");
    auto* panel = dynamic_cast<AboutPanel*> (builder.GetComponent ("AboutPanel"));
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (panel->GetBackdrop(), nullptr);
    // The backdrop is a sibling of the panel and not its child, so it can receive clicks that fall
    // beside the panel.
    EXPECT_EQ (panel->GetBackdrop()->getParentComponent(), &root);
    builder.OpenAboutBox();
    EXPECT_TRUE (panel->isVisible());
    EXPECT_TRUE (panel->GetBackdrop()->isVisible());
    // A click on the backdrop closes the panel; the click is handed to the listener directly.
    panel->onSmartComponentClicked (panel->GetBackdrop(), MouseAt (*panel->GetBackdrop(), 1, 1));
    EXPECT_FALSE (panel->isVisible());
}

TEST_F (UIBuilderTest, LogViewQueuesLinesFromAnyThread)
{
    const std::string path = writeMain (R"(<logger_output title="log" x="0" y="0" w="300" h="100"/>)");
    {
        TestUIBuilder builder (presets, midi, &root, model);
        ASSERT_TRUE (builder.BuildUI (path, {}, true));
        auto* view = dynamic_cast<LoggerOutputView*> (builder.GetComponent ("log"));
        ASSERT_NE (view, nullptr);
        // Building the view makes it the output of the logger, so the test's own capture no longer
        // receives lines until it is put back at the end.
        EXPECT_EQ (logger().getOutput(), view);
        // The logging thread returns while the message thread is busy here.
        std::thread other ([]
                           { logger().buildLog ("gui", 4, "from another thread"); });
        // The message loop is not running during the join. If logging waited for the message
        // thread, the two threads would block each other here.
        other.join();
        // The line is queued but not displayed, as it needs a turn of the message loop, which the
        // next check provides.
        EXPECT_EQ (view->GetShownText().find ("from another thread"), std::string::npos);
        EXPECT_TRUE (TestSupport::pumpUntil ([&]
                                             { return view->GetShownText().find ("from another thread") != std::string::npos; }));
        // Destroying the view has to withdraw it from the logger as well; otherwise the logger
        // would keep a pointer to a deleted object.
        root.RemoveChildren();
        EXPECT_EQ (logger().getOutput(), nullptr);
    }
    log.Clear();
    // The logger has no output at this point, so the capture is installed again.
    logger().setOutput (&log);
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
