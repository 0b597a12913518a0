/*
 * Checks how OutputMidiManager reads controller descriptions from files, strings and in-memory
 * text, and what state it is left in when a load fails. The fixture joins a fake parameter model,
 * which resolves parameter names to ids, with a fake output provider whose shared state lets a
 * test announce devices and count open ports. Tests load a description, then inspect the parsed
 * controllers and their actions, the exception text or the log. A failed load must leave no
 * controller selected and no port open, and several tests first open a port so that there is
 * something to close.
 */
#include "Midi/OutputMidiManager.h"

#include "CException.h"
#include "FakeMidiOutputProvider.h"
#include "FakeParamModel.h"
#include "ManualFeedbackClock.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Quorvel::WrapperLib
{
namespace
{
using namespace Testing;
using TestSupport::LogCapture;
using Manager = OutputMidiManager;

const std::string kDataFolder = std::string (TF_TEST_SOURCE_DIR) + "/Midi/data/";

constexpr std::uint32_t kCutoff = 3;
constexpr std::uint32_t kResonance = 4;
// Has the top bit set, so the display action read below also covers an id beyond the signed 32-bit
// range.
constexpr std::uint32_t kVolume = 0x80000010;

/** A manager over a fake model with three parameters and no MIDI device present. */
class ControllerDescriptionTest : public ::testing::Test
{
protected:
    ControllerDescriptionTest()
    {
        mModel.add (kCutoff, "Cutoff", 0.5f);
        mModel.add (kResonance, "Resonance", 0.25f);
        mModel.add (kVolume, "Volume", 1.0f);
        auto provider = std::make_unique<FakeMidiOutputProvider>();
        // Has to be fetched before the provider is moved into the manager on the next line. Both
        // then share this state, so device names set here later are what the manager finds.
        mPorts = provider->state();
        mManager = std::make_unique<Manager> (&mModel, std::move (provider), std::make_unique<ManualFeedbackClock>());
    }

    // The lookup turns the parameter names in the XML into the ids added in the constructor; other
    // names are unknown.
    bool loadText (const std::string& xml) { return mManager->LoadMIDIControllersFromString (xml, mModel.nameLookup()); }

    /** The exception text of a load, without the location that CException appends. */
    std::string errorOf (const std::string& xml)
    {
        try
        {
            loadText (xml);
        }
        catch (const CException& e)
        {
            const std::string text = e.what();
            // Cuts at the last bracket only, so brackets within the message survive, as in
            // "Attribute (name) required not defined". A text without any bracket is returned
            // whole, because substr then gets npos as its length. Blanks before the location stay,
            // which is why some expected texts end in one.
            return text.substr (0, text.rfind ('('));
        }
        // Also returned when the load merely answers false, and equal to none of the expected
        // messages, so a case that fails to throw is reported.
        return "(no exception)";
    }

    // The manager holds a pointer to the model, so the model is declared first and destroyed last.
    FakeParamManager mModel;
    std::shared_ptr<FakeMidiOutputProvider::State> mPorts;
    std::unique_ptr<Manager> mManager;
};

// Wraps the children in a controller K that is also the default one. Passing attributes replaces
// the midiname altogether, which is how the cases without one, or with several, are made.
std::string controllerWith (const std::string& children, const std::string& attributes = "midiname=\"K out\"")
{
    return "<rootnode><defaultcontroller name=\"K\"/><controller name=\"K\" " + attributes + ">" + children
        + "</controller></rootnode>";
}

TEST_F (ControllerDescriptionTest, ReadsControllersAndTheirActionsInOrder)
{
    ASSERT_TRUE (mManager->LoadMIDIControllers (kDataFolder + "controllers.prefmidi.xml", mModel.nameLookup()));

    std::vector<std::string> names;
    mManager->GetMidiControllerNames (names);
    EXPECT_EQ (names, (std::vector<std::string>{"Keys49", "Pad32"}));
    EXPECT_EQ (mManager->GetCurrentControllerName(), "Keys49");
    EXPECT_FALSE (mManager->HasOpenOutput()); // no device present

    const auto& keys = mManager->GetMidiController ("Keys49");
    EXPECT_EQ (keys.mOutputNames, (std::vector<std::string>{"Keys49 MIDI 1", "Keys49 DAW"}));
    // The description gives no input names here, so the output names serve for both; Pad32 below
    // has one of its own.
    EXPECT_EQ (keys.mInputNames, keys.mOutputNames);
    EXPECT_TRUE (keys.mOpenOutput);
    // No device matches, so the controller wants an output but has no port.
    EXPECT_EQ (keys.mPortIndex, -1);

    // Single actions first, then the grouped ones.
    ASSERT_EQ (keys.mParamActions.size(), 5u);
    const auto& display = keys.mParamActions[0];
    EXPECT_EQ (display.mType, Manager::kActionDisplayValue);
    EXPECT_EQ (display.mParamId, kVolume);
    EXPECT_EQ (keys.mParamActions[1].mParamId, kCutoff);
    EXPECT_EQ (keys.mParamActions[1].mItemId, 10u);
    EXPECT_EQ (keys.mParamActions[1].mTransmitMode, Manager::kTransmitDefault);
    EXPECT_EQ (keys.mParamActions[1].mOnValue, Manager::kDefaultOnValue);
    EXPECT_EQ (keys.mParamActions[2].mTransmitMode, Manager::kTransmitFromCC);
    EXPECT_EQ (keys.mParamActions[3].mTransmitMode, Manager::kTransmitOnlyFromCC);
    // The value is written in hexadecimal in the file, so the reader must accept that form as well
    // as decimal.
    EXPECT_EQ (keys.mParamActions[3].mOnValue, 127); // "0x7f"
    const auto& group = keys.mParamActions[4];
    EXPECT_EQ (group.mType, Manager::kActionSetLed);
    EXPECT_EQ (group.mVersion, 1u);
    // A grouped action lists its targets in mItems and leaves the single item id at 0; code that
    // handles actions must look at the list first, since 0 is also a valid item id.
    EXPECT_EQ (group.mItemId, 0u);
    EXPECT_EQ (group.mItems, (std::vector<std::uint32_t>{20, 21, 22}));

    // Actions for initialisation are kept in a list apart from those tied to a parameter, and
    // carry kNoParamId.
    ASSERT_EQ (keys.mActionsOnInit.size(), 3u);
    EXPECT_EQ (keys.mActionsOnInit[0].mType, Manager::kActionSetLed);
    EXPECT_EQ (keys.mActionsOnInit[0].mParamId, Manager::kNoParamId);
    EXPECT_EQ (keys.mActionsOnInit[1].mType, Manager::kActionSendCurrentValues);
    EXPECT_EQ (keys.mActionsOnInit[1].mVersion, 1u);
    EXPECT_EQ (keys.mActionsOnInit[2].mOnValue, 64);

    const auto& pad = mManager->GetMidiController ("Pad32");
    EXPECT_FALSE (pad.mOpenOutput);
    EXPECT_EQ (pad.mInputNames, (std::vector<std::string>{"Pad32 In"}));
}

TEST_F (ControllerDescriptionTest, ParseControllerNamesListsTheDefaultLastWhenUndescribed)
{
    EXPECT_EQ (Manager::ParseControllerNames (kDataFolder + "controllers.prefmidi.xml"),
               (std::vector<std::string>{"Keys49", "Pad32"}));
    // Neither a file without controllers nor a missing one is an error for the names reader: both
    // give an empty list.
    EXPECT_TRUE (Manager::ParseControllerNames (kDataFolder + "midiconfig-only.prefmidi.xml").empty());
    EXPECT_TRUE (Manager::ParseControllerNames (kDataFolder + "no-such-file.xml").empty());

    // The default names a controller that is not described, and A is described twice.
    ASSERT_TRUE (loadText ("<rootnode><defaultcontroller name=\"Ghost\"/><controller name=\"A\" midiname=\"a\"/>"
                           "<controller name=\"A\" midiname=\"second\"/></rootnode>"));
    std::vector<std::string> names;
    mManager->GetMidiControllerNames (names);
    // Duplicates are both listed, and the undescribed default is added at the end. It can still be
    // looked up and is the current controller, but opens no output.
    EXPECT_EQ (names, (std::vector<std::string>{"A", "A", "Ghost"}));
    EXPECT_EQ (mManager->GetCurrentControllerName(), "Ghost");
    EXPECT_FALSE (mManager->GetMidiController ("Ghost").mOpenOutput);
    EXPECT_EQ (mManager->GetMidiController ("A").mOutputNames, (std::vector<std::string>{"a"})); // the first
}

TEST_F (ControllerDescriptionTest, AttributeFormsThatLoad)
{
    // Version "2x" is read as 2, as the text after the leading digits is ignored. The second
    // action goes to the init list, which leaves two parameter actions.
    ASSERT_TRUE (loadText (controllerWith (
        "<action type=\"set_value\" version=\"2x\" param=\"Cutoff\" itemid=\"1\"/>"
        // init wins over param, whose name is never looked up
        "<action type=\"set_led\" version=\"1\" init=\"\" param=\"Unknown\" itemid=\"2\" transmitfromcc=\"0\"/>"
        "<action type=\"set_led\" version=\"1\" param=\"Cutoff\" itemid=\"0\" onvalue=\"0\"/>")));

    const auto& controller = mManager->GetMidiController ("K");
    ASSERT_EQ (controller.mParamActions.size(), 2u);
    EXPECT_EQ (controller.mParamActions[0].mVersion, 2u);
    // Zero is a valid item id and a valid onvalue; neither may be taken for "not given", which
    // would bring back the default onvalue.
    EXPECT_EQ (controller.mParamActions[1].mItemId, 0u);
    EXPECT_EQ (controller.mParamActions[1].mOnValue, 0);
    ASSERT_EQ (controller.mActionsOnInit.size(), 1u);
    EXPECT_EQ (controller.mActionsOnInit[0].mParamId, Manager::kNoParamId);
    // An explicit transmitfromcc of "0" gives the same mode as leaving the attribute out.
    EXPECT_EQ (controller.mActionsOnInit[0].mTransmitMode, Manager::kTransmitDefault);
}

TEST_F (ControllerDescriptionTest, BrokenDescriptionsFailWithTheirExactTexts)
{
    struct Case
    {
        const char* name;
        std::string xml;
        std::string message;
    };
    // Left open on purpose: each case adds its own attributes and closes the element, either with
    // "/>" or with item children.
    const std::string single = "<action type=\"set_led\" version=\"2\" param=\"Cutoff\" ";
    // Messages are compared whole, with their blanks and line breaks, so a change of wording
    // breaks a case. The number cases sit on the edges of a MIDI data byte, 0 to 127: 128 is
    // refused for both onvalue and itemid, and -1 for onvalue. A version that is no number gets a
    // shorter message than one that is too high, and a value that cannot be read gets another text
    // than one out of range.
    const std::vector<Case> cases{
        {"no default", "<rootnode><controller name=\"K\" midiname=\"x\"/></rootnode>",
         "Node (defaultcontroller) required not defined "},
        {"default without name", "<rootnode><defaultcontroller/><controller name=\"K\" midiname=\"x\"/></rootnode>",
         "Attribute (name) required not defined"},
        {"no midiname", controllerWith ("", ""), "Attribute (midiname) required not defined"},
        {"input names do not pair", controllerWith ("", "midiname=\"a\" midiname=\"b\" inputname=\"c\""),
         "<xml string>: K : there must be as much midi input names as output names.(or don't give any input name "
         "to use the same as output)."},
        {"openoutput word", controllerWith ("", "midiname=\"a\" openoutput=\"true\""),
         "Invalid argument for attribute openoutput in node openoutput: required 0 or 1"},
        {"unknown type", controllerWith ("<action type=\"blink\" version=\"1\" init=\"\"/>"),
         "K: Unknown midi message type 'blink'"},
        {"no version", controllerWith ("<action type=\"set_led\" init=\"\" itemid=\"1\"/>"),
         "Attribute (version) required not defined"},
        {"version 3", controllerWith ("<action type=\"set_led\" version=\"3\" init=\"\" itemid=\"1\"/>"),
         "K: Bad version for action node: '3'. Max version is 2"},
        {"version x", controllerWith ("<action type=\"set_led\" version=\"x\" init=\"\" itemid=\"1\"/>"),
         "K: Bad version for action node: 'x'"},
        {"colour in version 1", controllerWith ("<action type=\"set_led_color\" version=\"1\" init=\"\" itemid=\"1\"/>"),
         "K: Action 'set_led_color' not supported by protocol version 1"},
        {"grouped send_current_values", controllerWith ("<actions type=\"send_current_values\" version=\"2\"/>"),
         "K: Action 'send_current_values' not supported by protocol version 2"},
        {"display_value at init", controllerWith ("<action type=\"display_value\" version=\"2\" init=\"\"/>"),
         "K: lcd action can't be done at init."},
        {"grouped lcd at init", controllerWith ("<actions type=\"lcd\" version=\"2\"><init/></actions>"),
         "K: lcd or display_value action can't be done at init."},
        {"single action without target", controllerWith ("<action type=\"set_led\" version=\"2\" itemid=\"1\"/>"),
         "  K: single action node requires \"init\" or \"param\" attribute.\n  Did you mean \"actions\" instead of "
         "\"action\" ?\n"},
        {"group with a target", controllerWith ("<actions type=\"set_led\" version=\"2\" init=\"\"/>"),
         "  K: actions node can't have \"init\" or \"param\" attribute (must be child nodes).\n  Did you mean "
         "\"action\" instead of \"actions\" ?\n"},
        {"unknown parameter", controllerWith ("<action type=\"set_led\" version=\"2\" param=\"Nope\" itemid=\"1\"/>"),
         "K: bad parameter name: Nope"},
        {"onvalue 128", controllerWith (single + "itemid=\"1\" onvalue=\"128\"/>"),
         "K: onvalue must be between 0 and 127."},
        {"onvalue -1", controllerWith (single + "itemid=\"1\" onvalue=\"-1\"/>"),
         "K: onvalue must be between 0 and 127."},
        {"onvalue x", controllerWith (single + "itemid=\"1\" onvalue=\"x\"/>"), "K: Bad onvalue: x"},
        {"onvalue on lcd", controllerWith ("<action type=\"lcd\" version=\"2\" param=\"Cutoff\" onvalue=\"1\"/>"),
         "K: lcd: can't have 'onvalue' attribute."},
        {"both cc modes", controllerWith (single + "itemid=\"1\" transmitfromcc=\"1\" onlyfromcc=\"1\"/>"),
         "K: can't have both transmitfromcc and onlyfromcc."},
        {"cc mode word", controllerWith (single + "itemid=\"1\" transmitfromcc=\"yes\"/>"),
         "Invalid argument for attribute transmitfromcc in node transmitfromcc: required 0 or 1"},
        {"lcd with item", controllerWith ("<action type=\"lcd\" version=\"2\" param=\"Cutoff\" itemid=\"1\"/>"),
         "K: lcd action can't have an itemid attribute or a list of items.'"},
        {"neither items nor itemid", controllerWith (single + "/>"),
         "K: action on init : must have either an itemid attribute or a list of items'"},
        {"both items and itemid on a param child",
         controllerWith ("<actions type=\"set_led\" version=\"2\"><param param=\"Cutoff\" itemid=\"1\">"
                         "<item itemid=\"2\"/></param></actions>"),
         "K: action on param Cutoff: can't have an itemid attribute and a list of items'"},
        {"item without itemid", controllerWith (single + "><item/></action>"),
         "Attribute (itemid) required not defined"},
        {"item not a number", controllerWith (single + "><item itemid=\"abc\"/></action>"), "K: Bad itemid: abc"},
        {"itemid above a data byte", controllerWith (single + "itemid=\"128\"/>"),
         "K: itemid must be between 0 and 127: 128"},
        {"item above a data byte", controllerWith (single + "><item itemid=\"300\"/></action>"),
         "K: itemid must be between 0 and 127: 300"},
    };

    for (const auto& c : cases)
    {
        // Names the case in any failure below, since many of the XML texts look alike.
        SCOPED_TRACE (c.name);
        // One manager serves all cases, so each also shows that a failed load does not hinder the
        // next.
        EXPECT_EQ (errorOf (c.xml), c.message);
        // Nothing is selected and no port is open after a failed load.
        EXPECT_EQ (mManager->GetCurrentControllerName(), "");
        EXPECT_FALSE (mManager->HasOpenOutput());
    }
}

TEST_F (ControllerDescriptionTest, FilesWithoutControllersLoadNothing)
{
    LogCapture log;
    // A file that reads well but describes no controllers answers false, just like a missing file
    // or an empty string; exceptions are kept for content that is broken.
    EXPECT_FALSE (mManager->LoadMIDIControllers (kDataFolder + "midiconfig-only.prefmidi.xml", mModel.nameLookup()));
    EXPECT_FALSE (mManager->LoadMIDIControllers (kDataFolder + "no-such-file.xml", mModel.nameLookup()));
    EXPECT_TRUE (log.Contains (" Error on opening XML file : " + kDataFolder + "no-such-file.xml"));
    EXPECT_FALSE (loadText (""));

    std::vector<std::string> names;
    mManager->GetMidiControllerNames (names);
    EXPECT_TRUE (names.empty());
}

TEST_F (ControllerDescriptionTest, MalformedXmlEmptiesTheManagerAndIsLogged)
{
    // Set before the load, because the port is opened during it. The name equals the second output
    // name of Keys49, the default controller, so one matching name is enough.
    mPorts->deviceNames = {"Keys49 DAW"};
    ASSERT_TRUE (mManager->LoadMIDIControllers (kDataFolder + "controllers.prefmidi.xml", mModel.nameLookup()));
    ASSERT_TRUE (mManager->HasOpenOutput());

    LogCapture log;
    // The failed load must also undo the earlier good one: names, selection and the open port are
    // all checked below.
    EXPECT_THROW (mManager->LoadMIDIControllers (kDataFolder + "malformed.prefmidi.xml", mModel.nameLookup()),
                  std::exception);
    EXPECT_TRUE (log.Contains ("Error when parsing xml file: "));

    std::vector<std::string> names;
    mManager->GetMidiControllerNames (names);
    EXPECT_TRUE (names.empty());
    EXPECT_EQ (mManager->GetCurrentControllerName(), "");
    EXPECT_FALSE (mManager->HasOpenOutput());
    // Counted on the provider's side, so the port was really closed and not just forgotten by the
    // manager.
    EXPECT_EQ (mPorts->openPorts, 0);

    // The same failure through the string entry, which logs "string" where the file entry logs
    // "file".
    EXPECT_THROW (loadText ("<rootnode><controller"), std::exception);
    EXPECT_TRUE (log.Contains ("Error when parsing xml string: "));

    // The names reader raises the parse error to its caller as well.
    EXPECT_THROW (Manager::ParseControllerNames (kDataFolder + "malformed.prefmidi.xml"), std::exception);
}

TEST_F (ControllerDescriptionTest, TheFileEntriesReadThroughTheTextEntries)
{
    // A file's bytes read as the file does; the source named in messages is the one given.
    const auto bytesOf = [] (const std::string& name)
    {
        // Binary mode keeps line ends as they are, so the text holds exactly the bytes of the
        // file.
        std::ifstream file (kDataFolder + name, std::ios::binary);
        return std::string ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    };
    // Number of parameter actions of each controller in name order, a short fingerprint for
    // comparing two loads.
    const auto controllerCounts = [this]
    {
        std::vector<std::size_t> counts;
        std::vector<std::string> names;
        mManager->GetMidiControllerNames (names);
        for (const auto& name : names)
            counts.push_back (mManager->GetMidiController (name).mParamActions.size());
        return counts;
    };

    ASSERT_TRUE (mManager->LoadMIDIControllers (kDataFolder + "controllers.prefmidi.xml", mModel.nameLookup()));
    const auto fromFile = controllerCounts();
    ASSERT_TRUE (mManager->LoadMIDIControllersFromText (bytesOf ("controllers.prefmidi.xml"), "in memory",
                                                        mModel.nameLookup()));
    EXPECT_EQ (controllerCounts(), fromFile);
    // Fixed numbers as well, so that two loads which both read nothing could not pass as equal:
    // Keys49 has five actions, Pad32 none.
    EXPECT_EQ (controllerCounts(), (std::vector<std::size_t>{5, 0}));
    EXPECT_EQ (Manager::ParseControllerNamesFromText (bytesOf ("controllers.prefmidi.xml"), "in memory"),
               Manager::ParseControllerNames (kDataFolder + "controllers.prefmidi.xml"));

    LogCapture log;
    // Empty text is treated as a file that could not be opened: false and a log line with the
    // given source name, no exception.
    EXPECT_FALSE (mManager->LoadMIDIControllersFromText ("", "in memory", mModel.nameLookup()));
    EXPECT_TRUE (log.Contains (" Error on opening XML file : in memory"));
    EXPECT_THROW (mManager->LoadMIDIControllersFromText (bytesOf ("malformed.prefmidi.xml"), "in memory",
                                                         mModel.nameLookup()),
                  std::exception);
    EXPECT_THROW (Manager::ParseControllerNamesFromText (bytesOf ("malformed.prefmidi.xml"), "in memory"),
                  std::exception);
}

TEST_F (ControllerDescriptionTest, DeeplyNestedStringsAreRefusedInsteadOfExhaustingTheStack)
{
    // The parser recurses once per level: a few hundred thousand levels would
    // overflow the stack of whichever thread reads them.
    std::string deep = controllerWith ("");
    // The opening tags go inside the controller and are never closed. The log check below makes
    // sure that the depth limit stops the parser, not the missing end tags.
    const auto inside = deep.find ("</controller>");
    std::string levels;
    for (int i = 0; i < 300000; ++i)
        levels += "<a>";
    deep.insert (inside, levels);

    mPorts->deviceNames = {"K out"};
    // A good load comes first, so the refused one has a controller and an open port to clear.
    ASSERT_TRUE (loadText (controllerWith ("")));
    ASSERT_TRUE (mManager->HasOpenOutput());

    LogCapture log;
    // The refusal uses the parser's own exception type, so callers that handle malformed XML
    // handle this too.
    EXPECT_THROW (loadText (deep), rapidxml::parse_error);
    EXPECT_TRUE (log.Contains ("Error when parsing xml string: elements nested too deeply"));
    std::vector<std::string> names;
    mManager->GetMidiControllerNames (names);
    EXPECT_TRUE (names.empty());
    EXPECT_FALSE (mManager->HasOpenOutput());

    // The nesting our files have still reads, line ends kept.
    std::string nested;
    for (int i = 0; i < 100; ++i)
        nested += "<a>\n";
    for (int i = 0; i < 100; ++i)
        nested += "</a>";
    EXPECT_TRUE (loadText (controllerWith (nested)));
}

TEST_F (ControllerDescriptionTest, TruncatedDescriptionsFailCleanly)
{
    std::ifstream file (kDataFolder + "controllers.prefmidi.xml");
    // The extra brackets around the first argument keep this from being read as a function
    // declaration.
    const std::string whole ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE (whole.empty());

    // Every cut either loads or throws; none may crash or leave a port open.
    mPorts->deviceNames = {"Keys49 MIDI 1"};
    // Runs from the empty text, which loads nothing, up to one character short of the whole, on
    // the same manager throughout.
    for (std::size_t length = 0; length < whole.size(); ++length)
    {
        try
        {
            loadText (whole.substr (0, length));
        }
        catch (const std::exception&)
        {
            EXPECT_FALSE (mManager->HasOpenOutput()) << "cut at " << length;
        }
        // A cut that still loads may open the one device present. Since the loads follow one
        // another, a port left open by an earlier round would push the count to 2.
        EXPECT_LE (mPorts->openPorts, 1);
    }
}

} // namespace
} // namespace Quorvel::WrapperLib
