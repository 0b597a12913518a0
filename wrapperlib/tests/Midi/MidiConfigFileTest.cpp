/*
 * Checks how MidiConfigManager reads and writes its XML files of controller assignments, both the
 * user's list and the fallback list from a controller description. Input comes from fixture files,
 * from files written by a test, or from text in memory; output goes to a folder that each test
 * creates and removes. Many tests load, save and load again, because a file must not change or
 * grow from repeated saving. Others check what remains after a failure: the log line, the
 * configurations already stored, and the old file on disk.
 */
#include "AssignmentReading.h"
#include "Midi/MIDIUtils.h"
#include "Midi/MidiConfigManager.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/FileText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::WrapperLib::Testing::readAssignment;
using Quorvel::TestSupport::LogCapture;

namespace
{
constexpr std::uint32_t kNone = MidiAssignmentConfig::kNoParamId;
// Input files are read from the source tree, whereas everything a test writes goes to the build
// tree through file.
const std::string kFixtures = std::string (TF_TEST_SOURCE_DIR) + "/Midi/data/prefmidi/";

std::string fixture (const std::string& name)
{
    return kFixtures + name;
}

using TestSupport::readFile;

/** The names of parameters that the controller description may use. */
std::uint32_t paramIdFromName (const std::string& name)
{
    static const std::map<std::string, std::uint32_t> ids{{"Cutoff", 3}, {"Volume", 4}};
    const auto found = ids.find (name);
    return found != ids.end() ? found->second : kNone;
}

// Gives the raw entry inside the configuration, so the reference must not outlive it. Unlike
// GetMidiCcAssignment, it shows range and mode even when the entry is free.
const CcAssignment& entryOf (const MidiAssignmentConfig& config, int cc, int channel)
{
    return *config.GetEntry (cc, channel);
}

/** A folder of its own in the build tree for every test. */
class MidiConfigFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run in parallel processes out of each
        // other's folders.
        mFolder = std::filesystem::path (TF_TEST_BINARY_DIR)
            / ("midiconfig-" + std::to_string (::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed skips TearDown, and its process id can come round again, so
        // leftovers are removed before the folder is made.
        std::filesystem::remove_all (mFolder);
        std::filesystem::create_directories (mFolder);
    }

    void TearDown() override { std::filesystem::remove_all (mFolder); }

    // Builds a path without touching the disk; SavingCreatesTheTmpFolder relies on this to ask for
    // folders that do not exist.
    std::string file (const std::string& name) const { return (mFolder / name).string(); }

    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the next line of a test loads it.
    void write (const std::string& name, const std::string& text) const { std::ofstream (file (name)) << text; }

    std::filesystem::path mFolder;
};
} // namespace

TEST_F (MidiConfigFileTest, WrittenFormat)
{
    MidiConfigManager manager;
    for (const char* name : {"Keys", "Pads"})
    {
        MidiAssignmentConfig config;
        config.SetName (name);
        manager.UpdateOrCreateMidiConfigWithName (name, config);
    }
    // The setters below act on the current configuration, so everything up to the next switch goes
    // to "Keys".
    manager.SetCurrentMidiConfigName ("Keys");
    ASSERT_TRUE (manager.SetMIDICCAssigned (0x80000004u, 2, 0));
    // Bounds are kept as whole MIDI values: 0.5 is stored as 64 and written as 64 / 127 =
    // 0.503937, not as 0.5.
    manager.SetMIDICCMinMax (0.5f, 1.0f, 2, 0);
    ASSERT_TRUE (manager.SetMIDICCAssigned (12, 129, 15));
    manager.SetMIDICCRelative (true, 129, 15);
    ASSERT_TRUE (manager.SetMIDICCAssigned (13, 1, 15)); // written channel by channel
    ASSERT_TRUE (manager.SetMIDICCAssigned (14, 100, 0));
    manager.SetMIDICCRelative (true, 50, 0); // relative but free: not written
    // The configuration that is current at the time of saving becomes the defaultmidiconfig of the
    // file.
    manager.SetCurrentMidiConfigName ("Pads");

    ASSERT_TRUE (manager.SaveMIDIConfigs (file ("plugin.prefmidi.xml"), ""));
    // Entries are written by channel and then by controller, whatever the order of assignment,
    // which keeps the output stable. Parameter ids appear as signed 32-bit numbers: 0x80000004 is
    // written as -2147483644 and must read back as the same bits. A configuration without
    // assignments becomes an empty element instead of being dropped.
    EXPECT_EQ ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<rootnode>\n"
               "\t<defaultmidiconfig name=\"Pads\"/>\n"
               "\t<midiconfig name=\"Keys\">\n"
               "\t\t<assignment controller=\"2\" channel=\"0\" paramid=\"-2147483644\" min=\"0.503937\" max=\"1.000000\" isrelative=\"0\"/>\n"
               "\t\t<assignment controller=\"100\" channel=\"0\" paramid=\"14\" min=\"0.000000\" max=\"1.000000\" isrelative=\"0\"/>\n"
               "\t\t<assignment controller=\"1\" channel=\"15\" paramid=\"13\" min=\"0.000000\" max=\"1.000000\" isrelative=\"0\"/>\n"
               "\t\t<assignment controller=\"129\" channel=\"15\" paramid=\"12\" min=\"0.000000\" max=\"1.000000\" isrelative=\"1\"/>\n"
               "\t</midiconfig>\n"
               "\t<midiconfig name=\"Pads\"/>\n"
               "</rootnode>\n",
               readFile (file ("plugin.prefmidi.xml")));
}

TEST_F (MidiConfigFileTest, ReadingAUserFile)
{
    MidiConfigManager manager;
    ASSERT_TRUE (manager.LoadMIDIConfigs (fixture ("user.prefmidi.xml")));

    EXPECT_EQ ((std::vector<std::string>{"Keys", "Pads"}), manager.GetMidiConfigNameList());
    // Loading also selects the current configuration, by the name in the file's default element.
    EXPECT_EQ ("Keys", manager.GetCurrentMidiConfigName()); // the first defaultmidiconfig

    const auto& keys = manager.GetMidiConfigWithName ("Keys");
    struct Case
    {
        int cc;
        int channel;
        std::uint32_t paramId;
        int min;
        int max;
        int relative;
        MidiTakeOver takeOver;
    };
    const Case cases[] = {
        {1, 0, 12, 0, 127, 0, MidiTakeOver::none},
        {2, 0, 0x80000004u, 64, 127, 1, MidiTakeOver::none}, // min 0.5 → 64, max 2 → 127
        {3, 4, 13, 0, 127, 0, MidiTakeOver::hook}, // min -0.5 → 0, isrelative 2 is absolute
        {129, 15, 14, 0, 127, 0, MidiTakeOver::scale},
        {5, 0, 21, 0, 127, 0, MidiTakeOver::legacy_relative}, // the later assignment wins
    };
    for (const auto& c : cases)
    {
        // Range and mode come from the raw entry, but the parameter id goes through the getter,
        // which also confirms that the entry counts as assigned.
        const auto& entry = entryOf (keys, c.cc, c.channel);
        EXPECT_EQ (c.paramId, keys.GetMidiCcAssignment (c.cc, c.channel)) << c.cc;
        EXPECT_EQ (c.min, entry.mMin) << c.cc;
        EXPECT_EQ (c.max, entry.mMax) << c.cc;
        EXPECT_EQ (c.relative, entry.mRelative) << c.cc;
        EXPECT_EQ (c.takeOver, entry.mTakeOver) << c.cc;
    }
    EXPECT_EQ (kNone, keys.GetMidiCcAssignment (6, 0)); // other elements are ignored
    EXPECT_EQ (30u, manager.GetMidiConfigWithName ("Pads").GetMidiCcAssignment (0, 9));

    // Reading the same file again changes nothing.
    ASSERT_TRUE (manager.LoadMIDIConfigs (fixture ("user.prefmidi.xml")));
    // Configurations are matched by name and replaced, so the second load leaves two and not four.
    EXPECT_EQ (2, manager.GetMidiConfigNb());
}

TEST_F (MidiConfigFileTest, RoundTrip)
{
    MidiConfigManager first;
    ASSERT_TRUE (first.LoadMIDIConfigs (fixture ("user.prefmidi.xml")));
    ASSERT_TRUE (first.SaveMIDIConfigs (file ("plugin.prefmidi.xml"), ""));

    const auto text = readFile (file ("plugin.prefmidi.xml"));
    // "<rootnode>" and its newline take 11 characters and the tab one more, so the default element
    // has to be the first child.
    EXPECT_EQ (text.find ("<defaultmidiconfig"), text.find ("<rootnode>") + 11 + 1) << text; // first in rootnode
    // The fixture's maximum of 2 was limited to 127 on reading, so it is saved as 1.000000.
    EXPECT_NE (std::string::npos, text.find ("paramid=\"-2147483644\" min=\"0.503937\" max=\"1.000000\" isrelative=\"1\""));

    MidiConfigManager second;
    ASSERT_TRUE (second.LoadMIDIConfigs (file ("plugin.prefmidi.xml")));
    EXPECT_EQ (first.GetMidiConfigNameList(), second.GetMidiConfigNameList());
    EXPECT_EQ (first.GetCurrentMidiConfigName(), second.GetCurrentMidiConfigName());

    for (const auto& name : first.GetMidiConfigNameList())
    {
        const auto& a = first.GetMidiConfigWithName (name);
        const auto& b = second.GetMidiConfigWithName (name);
        for (int channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        {
            for (int cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; ++cc)
            {
                ASSERT_EQ (a.GetMidiCcAssignment (cc, channel), b.GetMidiCcAssignment (cc, channel));
                // A free entry is not written to the file, so its other fields may differ after
                // reading and are left out of the comparison.
                if (a.GetMidiCcAssignment (cc, channel) == kNone)
                    continue;
                const auto& x = entryOf (a, cc, channel);
                const auto& y = entryOf (b, cc, channel);
                EXPECT_EQ (x.mMin, y.mMin);
                EXPECT_EQ (x.mMax, y.mMax);
                EXPECT_EQ (x.mRelative, y.mRelative);
                EXPECT_EQ (x.mTakeOver, y.mTakeOver) << "take-over modes survive a save";
            }
        }
    }

    // The take-over modes are written only where they are not "none".
    EXPECT_NE (std::string::npos, text.find ("isrelative=\"0\" takeover=\"hook\""));
    EXPECT_NE (std::string::npos, text.find ("takeover=\"scale\""));
    EXPECT_NE (std::string::npos, text.find ("takeover=\"legacy_relative\""));
    EXPECT_EQ (std::string::npos, text.find ("takeover=\"none\""));
}

TEST_F (MidiConfigFileTest, ExportWritesOnlyTheNamedConfiguration)
{
    MidiConfigManager manager;
    ASSERT_TRUE (manager.LoadMIDIConfigs (fixture ("user.prefmidi.xml")));

    // The second argument selects one configuration by name; an empty string, as in the other
    // tests, writes them all.
    ASSERT_TRUE (manager.SaveMIDIConfigs (file ("export.xml"), "Pads"));
    MidiConfigManager imported;
    ASSERT_TRUE (imported.LoadMIDIConfigs (file ("export.xml")));
    EXPECT_EQ (std::vector<std::string>{"Pads"}, imported.GetMidiConfigNameList());
    // The export still carries the manager's current name, "Keys", as its default. The importing
    // manager has no such configuration and must not make it current.
    EXPECT_EQ ("", imported.GetCurrentMidiConfigName()); // the default names "Keys", not exported

    // An unknown name is not an error: the save succeeds and the file holds the default element
    // alone.
    ASSERT_TRUE (manager.SaveMIDIConfigs (file ("nothing.xml"), "Drums"));
    EXPECT_EQ ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n\t<defaultmidiconfig name=\"Keys\"/>\n</rootnode>\n",
               readFile (file ("nothing.xml")));
}

TEST_F (MidiConfigFileTest, FallbackConfigurationsFromTheControllerDescription)
{
    MidiConfigManager manager;
    // Fallbacks go to a list of their own, with its own current name. The checks below confirm
    // that the user's list stays empty.
    ASSERT_TRUE (manager.LoadFallbackMIDIConfigs (fixture ("controllers.prefmidi.xml"), paramIdFromName));
    EXPECT_EQ ("Keyboard 49", manager.GetCurrentFallbackMidiConfigName());
    EXPECT_TRUE (manager.IsFallbackMidiConfigExistWithName ("Keyboard 61"));
    EXPECT_FALSE (manager.IsMidiConfigExistWithName ("Keyboard 61"));
    EXPECT_EQ (0, manager.GetMidiConfigNb());

    struct Case
    {
        int cc;
        std::uint32_t paramId;
        float min;
        float max;
        MidiTakeOver takeOver;
    };
    // The bounds 32 and 95 are compared as normalised floats because the manager's reading
    // functions answer in that form. Controllers 8 and 9 both read as free, but 8 was given a
    // range by the failed name and 9 was never touched, hence the maximum of 1 against 0.
    const Case cases[] = {
        {1, 3, 0.0f, 1.0f, MidiTakeOver::none},
        {7, 4, MIDIUtils::NormalizeMIDINote (32), MIDIUtils::NormalizeMIDINote (95), MidiTakeOver::hook},
        {8, kNone, 0.0f, 1.0f, MidiTakeOver::none}, // unknown name: reads as free
        {9, kNone, 0.0f, 0.0f, MidiTakeOver::none}, // never assigned
    };
    for (const auto& c : cases)
    {
        // The last argument decides whether the fallback is consulted.
        const auto assigned = readAssignment (manager, c.cc, 0, true);
        EXPECT_EQ (c.paramId, assigned.paramId) << c.cc;
        EXPECT_EQ (c.min, assigned.min) << c.cc;
        EXPECT_EQ (c.max, assigned.max) << c.cc;
        EXPECT_FALSE (assigned.relative);
        EXPECT_EQ (c.takeOver, assigned.takeOver) << c.cc;

        // The same controller read without the fallback is free, so nothing leaked into the user's
        // assignments.
        EXPECT_EQ (kNone, readAssignment (manager, c.cc, 0, false).paramId);
    }

    // A user assignment wins over the fallback.
    ASSERT_TRUE (manager.SetMIDICCAssigned (40, 7, 0));
    EXPECT_EQ (40u, readAssignment (manager, 7, 0, true).paramId);

    // Switching the controller switches the fallback; fallbacks are never written.
    manager.SetCurrentFallbackMidiConfigName ("Keyboard 61");
    // Controller 1 now answers 4, the id of "Volume", where the previous fallback gave 3 for
    // "Cutoff".
    EXPECT_EQ (4u, readAssignment (manager, 1, 0, true).paramId);

    ASSERT_TRUE (manager.SaveMIDIConfigs (file ("plugin.prefmidi.xml"), ""));
    EXPECT_EQ (std::string::npos, readFile (file ("plugin.prefmidi.xml")).find ("Keyboard"));
}

TEST_F (MidiConfigFileTest, FilesThatCannotBeUsed)
{
    struct Case
    {
        const char* file;
        bool fallback;
        const char* log;
        const char* category;
        // Names that were added before the reader met the error. A failed load is not rolled back,
        // so these stay in the list.
        std::vector<std::string> storedBeforeFailure;
    };
    // A missing file, an empty one and one with another root element all give the same opening
    // error. The case with a null log is a failure that is expected to report no error at all, so
    // callers cannot count on a log line and must check the result.
    const Case cases[] = {
        {"missing.prefmidi.xml", false, " Error on opening XML file : filename_plug_prefmidi = ", "| midi", {}},
        {"empty.prefmidi.xml", false, " Error on opening XML file : filename_plug_prefmidi = ", "| midi", {}},
        {"other-root.prefmidi.xml", false, " Error on opening XML file : filename_plug_prefmidi = ", "| midi", {}},
        {"malformed.prefmidi.xml", false, "[XML] Error on parse midi config file ", "| description", {}},
        {"no-default.prefmidi.xml", false, "Node (defaultmidiconfig) required not defined", "| description", {"Keys"}},
        {"default-without-name.prefmidi.xml", false, "Attribute (name) required not defined", "| description", {"Keys"}},
        {"controllers-without-midiconfig.prefmidi.xml", true, "Node (defaultmidiconfig) required not defined", "| description", {}},
        {"both-param-and-paramid.prefmidi.xml", true, " Can't have both 'param' and 'paramid' attributes.", "| midi", {}},
        {"controllers.prefmidi.xml", false, "Can't use a param name in that context. Please use paramid instead.", "| midi", {}},
        {"unknown-takeover.prefmidi.xml", false, " Unknown takeover mode : Hook", "| midi", {}},
        {"out-of-range.prefmidi.xml", false, "out of range CC", "| description", {"Good"}},
        {"missing-channel.prefmidi.xml", false, "out of range controller index", "| description", {"Good"}},
        {"config-without-name.prefmidi.xml", false, nullptr, nullptr, {"Good"}},
    };

    for (const auto& c : cases)
    {
        LogCapture logs;
        MidiConfigManager manager;
        // The lambda is called on the spot to build the configuration. "Before" gives each case an
        // earlier state that the failed load must leave in place.
        manager.UpdateOrCreateMidiConfigWithName ("Before", []
                                                  {
            MidiAssignmentConfig config;
            config.SetName ("Before");
            return config; }());
        manager.SetCurrentMidiConfigName ("Before");

        const bool read = c.fallback ? manager.LoadFallbackMIDIConfigs (fixture (c.file), paramIdFromName)
                                     : manager.LoadMIDIConfigs (fixture (c.file));
        EXPECT_FALSE (read) << c.file;

        std::vector<std::string> expected{"Before"};
        // For a fallback load the user's list must hold nothing new; what was stored is counted in
        // the fallback list below.
        if (! c.fallback)
            expected.insert (expected.end(), c.storedBeforeFailure.begin(), c.storedBeforeFailure.end());
        EXPECT_EQ (expected, manager.GetMidiConfigNameList()) << c.file;
        // Even when new configurations were stored, the current name does not move after a
        // failure.
        EXPECT_EQ ("Before", manager.GetCurrentMidiConfigName()) << c.file;
        EXPECT_EQ ("", manager.GetCurrentFallbackMidiConfigName()) << c.file;
        if (c.fallback)
        {
            EXPECT_EQ (c.storedBeforeFailure.size(), manager.GetFallbackMidiConfigs().size()) << c.file;
        }

        if (c.log == nullptr)
        {
            EXPECT_EQ (0u, logs.Count ("| ERROR")) << c.file;
            continue;
        }
        // Exactly one line, so an error is not reported again by an outer caller. This also
        // guarantees that the loop below finds a line to check.
        EXPECT_EQ (1u, logs.Count (c.log)) << c.file;
        for (const auto& line : logs.GetLines())
        {
            if (line.find (c.log) == std::string::npos)
                continue;
            EXPECT_NE (std::string::npos, line.find (c.category)) << line;
            // The messages about one assignment do not name the file; the others do.
            if (line.find ("Error on") != std::string::npos)
            {
                EXPECT_NE (std::string::npos, line.find (c.file)) << line;
            }
        }
    }
}

TEST_F (MidiConfigFileTest, TheFileEntriesReadAndWriteThroughTheTextEntries)
{
    // A user file and a controller description's fallback part read the same
    // from their bytes as from their paths.
    MidiConfigManager fromFiles;
    ASSERT_TRUE (fromFiles.LoadMIDIConfigs (fixture ("user.prefmidi.xml")));
    ASSERT_TRUE (fromFiles.LoadFallbackMIDIConfigs (fixture ("controllers.prefmidi.xml"), paramIdFromName));

    MidiConfigManager fromText;
    // The user's list is read with an empty lookup, since its files name parameters by id. The
    // flag before the lookup selects the fallback list.
    ASSERT_TRUE (fromText.LoadMIDIConfigsFromText (readFile (fixture ("user.prefmidi.xml")), "user", false, {}));
    ASSERT_TRUE (fromText.LoadMIDIConfigsFromText (readFile (fixture ("controllers.prefmidi.xml")), "controllers",
                                                   true, paramIdFromName));

    EXPECT_EQ (fromFiles.GetMidiConfigNameList(), fromText.GetMidiConfigNameList());
    EXPECT_EQ (fromFiles.GetCurrentMidiConfigName(), fromText.GetCurrentMidiConfigName());
    EXPECT_EQ (fromFiles.GetCurrentFallbackMidiConfigName(), fromText.GetCurrentFallbackMidiConfigName());
    ASSERT_EQ (fromFiles.GetFallbackMidiConfigs().size(), fromText.GetFallbackMidiConfigs().size());
    // Controller 7 is "Volume" in the description, so the answer 4 proves that the lookup was used
    // for the text version as well.
    EXPECT_EQ (4u, fromText.GetCurrentFallbackMidiConfig().GetMidiCcAssignment (7, 0));

    // What is printed is what a save writes.
    ASSERT_TRUE (fromFiles.SaveMIDIConfigs (file ("plugin.prefmidi.xml"), ""));
    std::string printed;
    ASSERT_TRUE (fromText.PrintMIDIConfigs ("", printed));
    // The two managers were filled in different ways, one from paths and one from text, so equal
    // output covers the reading side as well as the writing side.
    EXPECT_EQ (readFile (file ("plugin.prefmidi.xml")), printed);

    // A failure names the source it was given.
    LogCapture logs;
    // Empty text is treated like an empty file, and the source label takes the place of the path
    // in the message.
    EXPECT_FALSE (fromText.LoadMIDIConfigsFromText ("", "in memory", false, {}));
    EXPECT_TRUE (logs.Contains (" Error on opening XML file : filename_plug_prefmidi = in memory"));
}

TEST_F (MidiConfigFileTest, BoundsOutsideTheNormalisedRangeAreBroughtIntoIt)
{
    // A bound beyond 0..1 on the side the reader did not check used to be kept
    // as a value past a MIDI byte (max -0.5 as 192) and saved as 1.511811,
    // which read back as 127: the file changed at every save.
    struct Case
    {
        const char* min;
        const char* max;
        int storedMin;
        int storedMax;
    };
    // Each bound is limited on its own, so 0.5 with -0.5 is stored as 64 and 0: a maximum below
    // the minimum is kept and not swapped. A bound that is not a number falls back to its end of
    // the full range, 0 or 127. For ordinary input, 0.75 × 127 = 95.25 is stored as 95.
    const Case cases[] = {
        {"0.5", "-0.5", 64, 0},
        {"1.5", "2", 127, 127},
        {"-1", "0.25", 0, 32},
        {"nan", "nan", 0, 127},
        {"0.25", "0.75", 32, 95},
    };
    for (const auto& c : cases)
    {
        // Neither isrelative nor takeover is given here, so the text also shows that both
        // attributes may be left out.
        const std::string text = std::string ("<rootnode><defaultmidiconfig name=\"Keys\"/><midiconfig name=\"Keys\">")
            + "<assignment controller=\"2\" channel=\"0\" paramid=\"7\" min=\"" + c.min + "\" max=\"" + c.max
            + "\"/></midiconfig></rootnode>";
        MidiConfigManager manager;
        ASSERT_TRUE (manager.LoadMIDIConfigsFromText (text, "bounds", false, {})) << c.min << " " << c.max;
        const auto& entry = entryOf (manager.GetCurrentMidiConfig(), 2, 0);
        EXPECT_EQ (c.storedMin, entry.mMin) << c.min;
        EXPECT_EQ (c.storedMax, entry.mMax) << c.max;

        std::string saved;
        std::string savedAgain;
        MidiConfigManager reread;
        ASSERT_TRUE (manager.PrintMIDIConfigs ("", saved));
        ASSERT_TRUE (reread.LoadMIDIConfigsFromText (saved, "saved", false, {}));
        ASSERT_TRUE (reread.PrintMIDIConfigs ("", savedAgain));
        // Compares the first save with a second one made after reading it back. The original text
        // may differ from both, since its bounds were rounded to MIDI values.
        EXPECT_EQ (saved, savedAgain) << c.min << " " << c.max;
    }
}

TEST_F (MidiConfigFileTest, LongNamesDoNotGrowTheFile)
{
    const std::string longName (200, 'x');
    write ("long.prefmidi.xml", "<rootnode><defaultmidiconfig name=\"" + longName + "\"/><midiconfig name=\"" + longName + "\"><assignment controller=\"1\" channel=\"0\" paramid=\"5\"/></midiconfig></rootnode>");

    MidiConfigManager manager;
    ASSERT_TRUE (manager.LoadMIDIConfigs (file ("long.prefmidi.xml")));
    // Stored names are cut to 127 bytes. If the uncut name were compared with the stored one, the
    // second load would find no match and add a duplicate.
    ASSERT_TRUE (manager.LoadMIDIConfigs (file ("long.prefmidi.xml")));
    EXPECT_EQ (1, manager.GetMidiConfigNb());
    EXPECT_EQ (std::string (127, 'x'), manager.GetCurrentMidiConfigName());
    // The lookup takes the full 200 characters, so it must cut the name in the same way as storing
    // does.
    EXPECT_TRUE (manager.IsMidiConfigExistWithName (longName));

    // Saved and read back over and over, as every start and stop does.
    for (int run = 0; run < 3; ++run)
    {
        // The tmp folder does not exist on the first pass and is created by the save.
        ASSERT_TRUE (manager.SaveMIDIConfigs (file ("tmp/plugin.prefmidi.xml"), ""));
        ASSERT_TRUE (manager.LoadMIDIConfigs (file ("tmp/plugin.prefmidi.xml")));
    }
    EXPECT_EQ (1, manager.GetMidiConfigNb());
    // The assignment has to survive the cycles too, not just the number of configurations.
    EXPECT_EQ (5u, manager.GetCurrentMidiConfig().GetMidiCcAssignment (1, 0));
}

TEST_F (MidiConfigFileTest, SavingCreatesTheTmpFolder)
{
    MidiConfigManager manager;
    // Assigning works on a new manager that has no named configuration yet, which gives the save
    // something to start from.
    ASSERT_TRUE (manager.SetMIDICCAssigned (5, 1, 0));
    ASSERT_FALSE (std::filesystem::exists (file ("tmp")));

    ASSERT_TRUE (manager.SaveMIDIConfigs (file ("tmp/plugin.prefmidi.xml"), ""));
    EXPECT_TRUE (std::filesystem::is_regular_file (file ("tmp/plugin.prefmidi.xml")));

    // Only the file's own folder is created.
    LogCapture logs;
    // Two levels are missing here. The save fails and must not leave the outer folder "a" behind.
    EXPECT_FALSE (manager.SaveMIDIConfigs (file ("a/b/plugin.prefmidi.xml"), ""));
    EXPECT_TRUE (logs.Contains (" Failed to save midi config pref on file " + file ("a/b/plugin.prefmidi.xml")));
    EXPECT_FALSE (std::filesystem::exists (file ("a")));
}

TEST_F (MidiConfigFileTest, AFailedSaveKeepsTheOldFile)
{
    MidiConfigManager manager;
    ASSERT_TRUE (manager.SetMIDICCAssigned (5, 1, 0));
    ASSERT_TRUE (manager.SaveMIDIConfigs (file ("plugin.prefmidi.xml"), ""));
    const auto before = readFile (file ("plugin.prefmidi.xml"));

    // A name that is not UTF-8 cannot be written.
    MidiAssignmentConfig broken;
    // The byte 0xFF cannot occur in UTF-8. The configuration itself accepts the name, so the error
    // surfaces when the XML is written.
    broken.SetName ("Bad \xFF name");
    manager.UpdateOrCreateMidiConfigWithName ("Bad \xFF name", broken);

    LogCapture logs;
    EXPECT_FALSE (manager.SaveMIDIConfigs (file ("plugin.prefmidi.xml"), ""));
    EXPECT_TRUE (logs.Contains ("[XML] Error on write midi config file " + file ("plugin.prefmidi.xml") + " : "));
    // The old content must be intact, so the target may not be opened for writing before the new
    // text is complete.
    EXPECT_EQ (before, readFile (file ("plugin.prefmidi.xml")));

    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator (mFolder))
        leftovers.push_back (entry.path().filename().string());
    // The folder may hold nothing but the old file: an unfinished temporary file would show up in
    // this list.
    EXPECT_EQ (std::vector<std::string>{"plugin.prefmidi.xml"}, leftovers);
}

TEST_F (MidiConfigFileTest, UnknownParameterNamesAreNotWrittenBack)
{
    // The user list read with a name lookup, as a controller description could be.
    MidiConfigManager manager;
    // The second argument picks the user's list and the third supplies the lookup. Without a
    // lookup this same file is refused, as FilesThatCannotBeUsed shows.
    ASSERT_TRUE (manager.LoadMIDIConfigs (fixture ("controllers.prefmidi.xml"), false, paramIdFromName));
    EXPECT_EQ (kNone, manager.GetCurrentMidiConfig().GetMidiCcAssignment (8, 0));

    ASSERT_TRUE (manager.SaveMIDIConfigs (file ("plugin.prefmidi.xml"), ""));
    const auto text = readFile (file ("plugin.prefmidi.xml"));
    // Controller 8 names a parameter that the lookup does not know. It reads as free and is
    // skipped on saving, so the unknown name is lost from the file.
    EXPECT_EQ (std::string::npos, text.find ("controller=\"8\""));
    // The parameter name has become its id, 4, and the bounds are 32 / 127 and 95 / 127.
    EXPECT_NE (std::string::npos, text.find ("controller=\"7\" channel=\"0\" paramid=\"4\" min=\"0.251969\" max=\"0.748031\" isrelative=\"0\" takeover=\"hook\""));
}
