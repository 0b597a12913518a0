/*
 * Tests how preferences are kept in an XML file that lies in a tmp folder beside the resources
 * folder. The fixture redirects the process-wide Resources object to a temporary product folder,
 * so the tests read and write there. One group fixes where the file lies and its exact text over
 * two runs. The rest covers loading odd or broken files and saves that fail, where the old file
 * and the values in memory must survive.
 */
#include "Params/Preferences.h"
#include "Resources.h"
#include "TestSupport/FileText.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>


using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::TestSupport::LogCapture;
namespace fs = std::filesystem;

namespace
{
/** Points the resources folder into the program-data folder of the test run
    (XDG_DATA_HOME lies in the build tree) and restores it afterwards. */
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The object is shared by the whole process, so its folder is remembered here for
        // TearDown.
        resources = CSingleton<Resources>::getInstance();
        previousFolder = resources->GetResourcesFolder();

        const char* dataHome = std::getenv ("XDG_DATA_HOME");
        // An unset, empty or relative value falls back to the system's temporary folder; the test
        // for the leading slash covers the last two.
        const fs::path base = dataHome != nullptr && dataHome[0] == '/' ? fs::path (dataHome) : fs::temp_directory_path();
        // One folder per test and process: ctest runs the tests in parallel processes.
        folder.emplace ((base / "Quorvel").string());
        productFolder = folder->path();
        // Both folders need the same parent, because the preference file is found by going one
        // level up from the resources folder.
        fs::create_directories (productFolder / "resources");
        fs::create_directories (productFolder / "tmp");
        resources->SetResourcesFolder ((productFolder / "resources").string() + "/");
    }

    void TearDown() override
    {
        // Restored before the temporary folder is deleted, so the shared object does not point to
        // a folder that is gone.
        resources->SetResourcesFolder (previousFolder);
        folder.reset();
    }

    fs::path prefFile() const { return productFolder / "tmp" / "plugin.pref.xml"; }

    void writeFile (const std::string& text) const
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the test loads it.
        std::ofstream (prefFile()) << text;
    }

    std::string readFile() const { return TestSupport::readFile (prefFile().string()); }

    Resources* resources = nullptr;
    std::string previousFolder;
    std::optional<Quorvel::TestSupport::TemporaryFolder> folder;
    fs::path productFolder;
    LogCapture logs;
};
} // namespace

TEST_F (PreferencesTest, FileLiesBesideTheResourcesFolder)
{
    Preferences preferences;
    EXPECT_EQ (prefFile().string(), preferences.GetPrefFile());

    struct Case
    {
        const char* resourcesFolder;
        const char* expected;
    };
    // Trailing slashes are cut off, then the last name is replaced by tmp. "Resources" has no
    // parent, so nothing is left in front of "/tmp".
    const Case cases[] = {
        {"/A/B/Resources", "/A/B/tmp/plugin.pref.xml"},
        {"/A/B/Resources///", "/A/B/tmp/plugin.pref.xml"},
        {"Resources", "/tmp/plugin.pref.xml"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.resourcesFolder);
        // The same Preferences object follows the change, so the path is worked out on each call
        // and not stored at construction.
        resources->SetResourcesFolder (c.resourcesFolder);
        EXPECT_EQ (c.expected, preferences.GetPrefFile());
    }
}

TEST_F (PreferencesTest, SurvivesTwoRunsInItsExactFormat)
{
    {
        Preferences firstRun;
        firstRun.SetPrefValue ("A", 0.1f);
        // Setting a name again replaces its value, so 0.1 must not appear in the file.
        firstRun.SetPrefValue ("A", 0.25f);
        firstRun.SetPrefValue ("Volume", 0.8f);
        // Set in the order Z, B but expected in the file as B, Z, behind the param entries.
        firstRun.SetPrefGuiValue ("Z", 1.0f);
        firstRun.SetPrefGuiValue ("B", 0.5f);
        ASSERT_TRUE (firstRun.Save());
    }

    const std::string expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    const auto text = readFile();
    EXPECT_EQ (0u, text.find (expected));
    const auto a = text.find ("<param name=\"A\" value=\"0.250000\"/>");
    const auto volume = text.find ("<param name=\"Volume\" value=\"0.800000\"/>");
    const auto b = text.find ("<gui name=\"B\" value=\"0.500000\"/>");
    const auto z = text.find ("<gui name=\"Z\" value=\"1.000000\"/>");
    // These must be fatal: a missing entry gives npos, the largest possible position, and a
    // missing Z would then pass the order checks below.
    ASSERT_NE (std::string::npos, a) << text;
    ASSERT_NE (std::string::npos, volume) << text;
    ASSERT_NE (std::string::npos, b) << text;
    ASSERT_NE (std::string::npos, z) << text;
    EXPECT_LT (a, volume);
    EXPECT_LT (volume, b);
    EXPECT_LT (b, z);
    EXPECT_NE (std::string::npos, text.find ("<rootnode>"));

    Preferences secondRun;
    ASSERT_TRUE (secondRun.Load());
    // Six decimals are enough for these floats to come back exactly equal.
    EXPECT_EQ ((std::vector<std::pair<std::string, float>>{{"A", 0.25f}, {"Volume", 0.8f}}),
               secondRun.GetPrefValues());
    float value = -1.0f;
    ASSERT_TRUE (secondRun.GetPrefGuiValue ("Z", value));
    EXPECT_EQ (1.0f, value);

    // Saved again unchanged, the file is byte for byte the same.
    ASSERT_TRUE (secondRun.Save());
    EXPECT_EQ (text, readFile());
}

TEST_F (PreferencesTest, LoadReadsWhatTheFileHolds)
{
    // Param entries form a list that keeps both P values in file order. Gui entries are looked up
    // by name, so the second G wins with 2. Elements with another name are skipped, and a value
    // that is not a number is read as 0.
    writeFile ("<rootnode><param name=\"P\" value=\"0.5\"/><param name=\"P\" value=\"0.75\"/>"
               "<gui name=\"G\" value=\"1\"/><gui name=\"G\" value=\"2\"/><other name=\"O\" value=\"3\"/>"
               "<param name=\"N\" value=\"abc\"/></rootnode>");

    Preferences preferences;
    // Load replaces what was in memory, so this entry must be gone afterwards.
    preferences.SetPrefGuiValue ("Old", 1.0f);
    ASSERT_TRUE (preferences.Load());
    EXPECT_EQ ((std::vector<std::pair<std::string, float>>{{"P", 0.5f}, {"P", 0.75f}, {"N", 0.0f}}),
               preferences.GetPrefValues());

    float value = -1.0f;
    ASSERT_TRUE (preferences.GetPrefGuiValue ("G", value));
    EXPECT_EQ (2.0f, value);
    value = -1.0f;
    EXPECT_FALSE (preferences.GetPrefGuiValue ("Old", value));
    EXPECT_FALSE (preferences.GetPrefGuiValue ("O", value));
    // The failed lookups must leave the output argument as it was.
    EXPECT_EQ (-1.0f, value);
}

TEST_F (PreferencesTest, BadFilesFailWithOneLog)
{
    struct Case
    {
        const char* text; // null: no file at all
        const char* log;
        std::size_t entriesKept;
    };

    // A missing file and a wrong root element give the opening error; broken XML, a param without
    // a value and a root without known entries give the parse error. Entries read before the
    // faulty one stay, so A is kept although B fails.
    const Case cases[] = {
        {nullptr, " Error on opening preferences XML file : ", 0},
        {"<other><param name=\"P\" value=\"1\"/></other>", " Error on opening preferences XML file : ", 0},
        {"<rootnode><param name=\"P\"", "[XML] Error on parse preferences file ", 0},
        {"<rootnode><param name=\"A\" value=\"1\"/><param name=\"B\"/></rootnode>", "[XML] Error on parse preferences file ", 1},
        {"<rootnode><other/></rootnode>", "[XML] Error on parse preferences file ", 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text != nullptr ? c.text : "(no file)");
        // Removes the file of the previous case, so the case with null text really finds none.
        fs::remove (prefFile());
        if (c.text != nullptr)
            writeFile (c.text);

        // Cleared for each case, so the count of one covers this single load.
        logs.Clear();
        Preferences preferences;
        EXPECT_FALSE (preferences.Load());
        EXPECT_EQ (1u, logs.Count (c.log));
        EXPECT_EQ (c.entriesKept, preferences.GetPrefValues().size());
    }
}

TEST_F (PreferencesTest, FailedSaveKeepsTheOldFileAndTheValues)
{
    writeFile ("<rootnode><param name=\"Keep\" value=\"1\"/></rootnode>");

    Preferences preferences;
    preferences.SetPrefValue ("A", 0.5f);
    // The byte 0xFF does not occur in valid UTF-8.
    preferences.SetPrefValue ("Bad\xFF", 0.5f); // not UTF-8: the writer refuses the document
    EXPECT_FALSE (preferences.Save());
    EXPECT_TRUE (logs.Contains ("[XML] Error on write preferences file "));
    // The refused document must not have touched the file, not even emptied it.
    EXPECT_EQ ("<rootnode><param name=\"Keep\" value=\"1\"/></rootnode>", readFile());
    // The entry that caused the failure stays in memory along with the good one.
    EXPECT_EQ (2u, preferences.GetPrefValues().size());
}

TEST_F (PreferencesTest, SaveIntoAMissingFolderFailsAndKeepsTheValuesForTheNextSave)
{
    fs::remove_all (productFolder / "tmp");
    Preferences preferences;
    preferences.SetPrefValue ("A", 0.5f);
    logs.Clear();
    EXPECT_FALSE (preferences.Save());
    EXPECT_EQ (1u, logs.Count (" Failed to save preferences on file " + prefFile().string())) << logs.GetText();
    // Save does not create the missing folder itself.
    EXPECT_FALSE (fs::exists (productFolder / "tmp"));
    EXPECT_EQ (1u, preferences.GetPrefValues().size());

    // Once the folder exists, the same object saves without its values being set again, and a
    // second object confirms what reached the disk.
    fs::create_directories (productFolder / "tmp");
    EXPECT_TRUE (preferences.Save());
    Preferences reread;
    ASSERT_TRUE (reread.Load());
    ASSERT_EQ (1u, reread.GetPrefValues().size());
    EXPECT_EQ ("A", reread.GetPrefValues().front().first);
    EXPECT_FLOAT_EQ (0.5f, reread.GetPrefValues().front().second);
}
