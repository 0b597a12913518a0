/*
 * Feeds configuration files to the logger and checks which thresholds, file names and notices
 * result. The fixture attaches no sink, so a log line either reaches the opened file or
 * disappears, while notices are read from the captured standard output. Output files are read
 * after the logger is destroyed, as that ends the writing. Tests of file names change HOME and
 * XDG_STATE_HOME for a limited scope, and the order of those scopes decides which folder is
 * chosen.
 */
#include "CLog.h"

#include "LogTestSupport.h"
#include "ModulePath.h"
#include "platform/DefaultLogFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <cctype>
#include <optional>

using namespace Quorvel;
using namespace Quorvel::TestSupport;

namespace
{
class LogConfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The logger is made after the capture starts, so that the expected text can begin with
        // its first notice.
        CSingleton<CLog>::destroyInstance();
        mCapture = std::make_unique<StdoutCapture>();
        mLog = CSingleton<CLog>::getInstance();
    }

    void TearDown() override
    {
        CSingleton<CLog>::destroyInstance();
        mCapture.reset();
    }

    ELogLevel levelOf (const std::string& category)
    {
        // The value -1 lies outside the levels and remains when the category is not found. Reading
        // a level this way does not register the category, whereas logging to it does.
        ELogLevel level = static_cast<ELogLevel> (-1);
        mLog->getCategoryLevel (category, level);
        return level;
    }

    TemporaryFolder mFolder;
    std::unique_ptr<StdoutCapture> mCapture;
    CLog* mLog = nullptr;
};

std::chrono::system_clock::time_point localTime (int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so March 2016 is stored as 116 and 2. The
    // -1 below lets mktime find out whether daylight saving time applies.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t (std::mktime (&t));
}
} // namespace

TEST_F (LogConfTest, FullRunReportsStartAndConfigurationOnStandardOutputAndLogsIntoTheFile)
{
    const auto logFile = mFolder.file ("run.log");
    // The comment, the empty line and the line of blanks are passed over silently. The other lines
    // cover a repeated category, an unknown level, a surplus word, Windows line ends, mixed
    // blanks, an indented comment and a last line without a line end.
    mFolder.write ("log.conf", "// comment line\n"
                               "\n"
                               " \t \n"
                               "gui debug\n"
                               "gui error\n"
                               "midi verbose\n"
                               "preset warning extra\n"
                               "OutputFile "
                       + logFile + "\r\n"
                                   "ExtendedFilename 0\n"
                                   "state  \t info\r\n"
                                   "  // not a comment\n"
                                   "exit debug");
    const auto conf = mFolder.file ("log.conf");

    std::cout << "before the configuration" << std::endl;
    mLog->reloadConf (conf, "");
    // The carriage return after the name must be gone, and ExtendedFilename counts although it
    // comes after OutputFile.
    EXPECT_EQ (mLog->getOutputFileName(), logFile);
    EXPECT_TRUE (mLog->isOutputFileOpen());
    // Both "gui" lines are reported, but the first one holds: at error this debug line would be
    // dropped.
    mLog->buildLog ("gui", eLogDebug, "first line");
    // "verbose" is no known level, so "midi" falls back to error and loses this warning.
    mLog->buildLog ("midi", eLogWarning, "dropped, midi is at error");
    mLog->buildLog ("state", eLogInfo, "second line");
    std::cout << "plain output stays on the standard output" << std::endl;
    CSingleton<CLog>::destroyInstance();
    std::cout << "after the logger" << std::endl;

    // The logger's start notices and what it read before its file opened go to
    // the standard output, between the process's own lines; so do the stop and
    // flush notices. The stream is never redirected into the file.
    const std::string expectedOutput = "#### Log engine initialization.\n"
                                       "LOG - START THREAD "
        + GetDyLibFullPath()
        + "\n"
          "before the configuration\n"
          "## Config File : "
        + conf
        + "\n"
          "###################### \n"
          "## Log Conf parsing ## \n"
          "###################### \n"
          "## Category : gui          level : debug\n"
          "## Category : gui          level : error\n"
          "## Category : midi         level : verbose\n"
          "Log level verbose not existing.\n"
          "## WARNING : this line is ignored as not well-formed preset warning extra\n"
          "## OutputFile : "
        + logFile
        + "\n"
          "## ExtendedFilename : 0\n"
          "## Category : state        level : info\n"
          "## WARNING : this line is ignored as not well-formed   // not a comment\n"
          "## Category : exit         level : debug\n"
          "###################### \n"
          "## Final Output File : "
        + logFile
        + "\n"
          "plain output stays on the standard output\n"
          "LOG - STOP THREAD asked "
        + GetDyLibFullPath()
        + "\n"
          "LOG FLUSH DONE "
        + GetDyLibFullPath()
        + "\n"
          "after the logger\n";
    // Comparing the whole text also fixes the order: lines printed by the process must appear
    // exactly between the logger's notices.
    EXPECT_EQ (mCapture->text(), expectedOutput);

    // The file begins once it is open, and holds the log lines.
    const auto text = readFile (logFile);
    const auto file = linesOf (text);
    // Four lines: the heading, the two lines that passed, and the destruction line. The dropped
    // "midi" line would make it five.
    ASSERT_EQ (file.size(), 4u) << text;
    EXPECT_EQ (file[0], "#### Log written to file " + logFile + "\n");
    EXPECT_EQ (logLineBody (file[1]), "gui             | debug  | first line\n");
    EXPECT_EQ (logLineBody (file[2]), "state           | info   | second line\n");
    EXPECT_EQ (file[3], "#### Log engine destruction.\n");
}

TEST_F (LogConfTest, ThresholdsFromConfigurationLines)
{
    struct Case
    {
        std::string conf;
        std::string category;
        int expected; // -1: not configured
    };
    // The first setting of a category holds. DebugAllFlag turns the category lines after it into
    // debug but leaves earlier ones alone. Its value is read from the leading digits, so "2abc"
    // switches it on, while "x", -1 and a number too large for the type leave it off. An unknown
    // level, including "Debug" with a capital, means error.
    const Case cases[] = {
        {"gui debug\ngui error\n", "gui", eLogDebug},
        {"midi verbose\n", "midi", eLogError},
        {"gui error\nDebugAllFlag 1\ngui debug\n", "gui", eLogError},
        {"DebugAllFlag 1\ngui error\n", "gui", eLogDebug},
        {"DebugAllFlag 1\ngui nonsense\n", "gui", eLogDebug},
        {"DebugAllFlag x\ngui error\n", "gui", eLogError},
        {"DebugAllFlag 2abc\ngui error\n", "gui", eLogDebug},
        {"DebugAllFlag 99999999999\ngui error\n", "gui", eLogError},
        {"DebugAllFlag -1\ngui error\n", "gui", eLogError},
        {"gui  \t debug\r\n", "gui", eLogDebug},
        {"gui debug extra\n", "gui", -1},
        {"  // gui debug\n", "gui", -1},
        {"//gui debug\n", "gui", -1},
        {"Gui assert\n", "Gui", eLogAssert},
        {"gui Debug\n", "gui", eLogError},
        {std::string (300, 'x') + " debug\ngui info\n", "gui", eLogInfo},
        {"gui " + std::string (300, 'y') + "\n" + std::string (600, 'z') + "\ngui notice\n", "gui", eLogNotice},
        {"gui except", "gui", eLogExcept},
    };
    std::string text;
    for (const auto& c : cases)
    {
        // A new logger per row keeps thresholds and the flag of one row from affecting the next.
        CSingleton<CLog>::destroyInstance();
        mLog = CSingleton<CLog>::getInstance();
        mFolder.write ("case.conf", c.conf);
        mLog->parseConfFile (mFolder.file ("case.conf"));
        // The row's text is cut to 60 characters because some rows hold lines of several hundred.
        EXPECT_EQ (levelOf (c.category), c.expected) << c.conf.substr (0, 60);
    }
    text = mCapture->text();
    EXPECT_NE (text.find ("## DebugAllFlag : 2abc\n"), std::string::npos);
    // An overlong line is skipped up to its end, so its rest is not taken for a further line. If
    // "gui yyy..." counted, "gui" would be at error and the later "notice" would come too late.
    EXPECT_NE (text.find ("## WARNING : this line is ignored as longer than 255 characters\n"), std::string::npos);
}

TEST_F (LogConfTest, ReloadReplacesEarlierThresholdsAndDefaults)
{
    // Logging registers "old" at warning, which gives the reload something to remove.
    mLog->buildLog ("old", eLogError, "registers old at warning");
    mFolder.write ("log.conf", "gui info\n");
    mLog->reloadConf (mFolder.file ("log.conf"), "");
    EXPECT_EQ (levelOf ("old"), -1);
    EXPECT_EQ (levelOf ("gui"), eLogInfo);
    EXPECT_FALSE (mLog->isOutputFileOpen());
    // Without an OutputFile line the name stays empty, hence the empty parentheses in the report.
    EXPECT_NE (mCapture->text().find ("## Final Output File : \n#### Output file not open ()\n"), std::string::npos);

    // Even a reload without a configuration file drops the earlier thresholds, as "gui" shows.
    mLog->reloadConf ("", "");
    EXPECT_EQ (levelOf ("gui"), -1);
    EXPECT_NE (mCapture->text().find ("#### Log conf file empty.\n"), std::string::npos);

    mLog->reloadConf (mFolder.file ("absent.conf"), "");
    EXPECT_NE (mCapture->text().find ("Conf file " + mFolder.file ("absent.conf") + " not found.\n"),
               std::string::npos);
    // "old" was logged at error and passed its threshold, so it is the lack of a file and not the
    // level that kept it out.
    EXPECT_EQ (mCapture->text().find ("[LOG]"), std::string::npos) << "log lines without a file go nowhere";
}

TEST_F (LogConfTest, OutputFileNamesAndStamps)
{
    TemporaryFolder home;
    ScopedEnvironment homeVariable ("HOME", home.path());
    // "_2016_Mar__3_14-03-22": digits where the pattern has 9, a month name where it has Mmm.
    const auto isStamp = [] (const std::string& text)
    {
        // '#' stands for the tens of the day, which may be "_" for days below 10. Characters not
        // named in the pattern have to match exactly.
        const std::string pattern = "_9999_Mmm_#9_99-99-99";
        if (text.size() != pattern.size())
            return false;
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            const char p = pattern[i];
            const char c = text[i];
            const bool ok = p == '9' ? std::isdigit (static_cast<unsigned char> (c)) != 0
                : p == 'M'           ? std::isupper (static_cast<unsigned char> (c)) != 0
                : p == 'm'           ? std::islower (static_cast<unsigned char> (c)) != 0
                : p == '#'           ? (c == '_' || (c >= '1' && c <= '3'))
                                     : c == p;
            if (! ok)
                return false;
        }
        return true;
    };

    // A bare name goes to the user's log folder, made when first needed, never
    // into the home folder itself; the path holds no doubled "/".
    ScopedEnvironment noState ("XDG_STATE_HOME");
    const std::string logs = home.path() + "/.local/state/Quorvel/logs/";
    mFolder.write ("log.conf", "OutputFile mylog\n");
    mLog->reloadConf (mFolder.file ("log.conf"), "");
    const auto bare = mLog->getOutputFileName();
    // The stamp varies, so the fixed beginning is compared first and the rest is checked for its
    // form.
    EXPECT_EQ (bare.rfind (logs + "mylog", 0), 0u) << bare;
    EXPECT_TRUE (isStamp (bare.substr ((logs + "mylog").size()))) << bare;
    EXPECT_EQ (bare.find ("//"), std::string::npos) << bare;
    EXPECT_TRUE (std::filesystem::exists (bare));
    // The logger is destroyed to close its file before the home folder is listed. A new one has to
    // be fetched before mLog is used again.
    CSingleton<CLog>::destroyInstance();
    for (const auto& entry : std::filesystem::directory_iterator (home.path()))
        EXPECT_EQ (entry.path().filename(), ".local") << "dropped into the home folder: " << entry.path();

    // XDG_STATE_HOME holds when it is absolute; the caller's name overrides the file's.
    {
        TemporaryFolder state;
        // The trailing "/" checks that the folder is joined without doubling it. At the end of
        // this block the variable is unset again, on which the next block relies.
        ScopedEnvironment stateVariable ("XDG_STATE_HOME", state.path() + "/");
        mLog = CSingleton<CLog>::getInstance();
        mLog->reloadConf (mFolder.file ("log.conf"), "given.txt");
        const auto given = mLog->getOutputFileName();
        // The stamp follows the whole name, extension included: "given.txt_..." and not
        // "given_....txt".
        EXPECT_EQ (given.rfind (state.path() + "/Quorvel/logs/given.txt_", 0), 0u) << given;
        EXPECT_TRUE (mLog->isOutputFileOpen());
        CSingleton<CLog>::destroyInstance();
    }

    // Without HOME and XDG_STATE_HOME there is no log folder: no file at all,
    // rather than one in the host's working directory.
    {
        // XDG_STATE_HOME is still unset from above, so removing HOME leaves no place for a bare
        // name.
        ScopedEnvironment noHome ("HOME");
        mLog = CSingleton<CLog>::getInstance();
        mLog->reloadConf (mFolder.file ("log.conf"), "");
        EXPECT_FALSE (mLog->isOutputFileOpen());
        EXPECT_NE (mCapture->text().find ("#### Output file not open (mylog"), std::string::npos);
        CSingleton<CLog>::destroyInstance();
    }

    // A name with a folder and ExtendedFilename 0 is used exactly.
    mFolder.write ("exact.conf", "ExtendedFilename 0\nOutputFile " + mFolder.file ("a.log") + "\n");
    mLog = CSingleton<CLog>::getInstance();
    mLog->reloadConf (mFolder.file ("exact.conf"), "");
    // Neither a stamp nor the log folder is added here, so the two names must be equal.
    EXPECT_EQ (mLog->getOutputFileName(), mFolder.file ("a.log"));
    EXPECT_TRUE (mLog->isOutputFileOpen());
}

TEST_F (LogConfTest, UnwritableLogFileIsReportedOnTheStandardOutputWhichStaysTheProcesss)
{
    // Only the user's log folder is made on demand; a missing folder in a given path makes the
    // opening fail.
    mLog->reloadConf ("", mFolder.file ("no/such/folder/x.log"));
    EXPECT_FALSE (mLog->isOutputFileOpen());
    std::cout << "still captured" << std::endl;
    const auto text = mCapture->text();
    const auto report = text.find ("#### Output file not open (" + mFolder.file ("no/such/folder/x.log"));
    EXPECT_NE (report, std::string::npos) << text;
    EXPECT_TRUE (endsWith (text, ")\nstill captured\n")) << text;
    // The first line end after the report must be directly followed by the process's own line, so
    // the report is a single line and the logger's last word.
    EXPECT_EQ (text.find ('\n', report) + 1, text.size() - std::string ("still captured\n").size()) << text;
}

TEST_F (LogConfTest, EarlyTextGoesToTheStandardOutputAtOnceAndLaterTextToTheFile)
{
    mLog->printLine ("before the opening");
    // The text is read before any file is opened, which shows that the line was written at once
    // and not held back.
    EXPECT_TRUE (endsWith (mCapture->text(), "before the opening\n")) << mCapture->text();

    mLog->reloadConf ("", mFolder.file ("late.log"));
    ASSERT_TRUE (mLog->isOutputFileOpen());
    mLog->printLine ("after the opening");
    const auto file = mLog->getOutputFileName();
    CSingleton<CLog>::destroyInstance();

    const auto text = readFile (file);
    // "after the opening" must come directly after the heading, so nothing from before the opening
    // was copied into the file.
    EXPECT_EQ (text.rfind ("#### Log written to file " + file + "\nafter the opening\n", 0), 0u) << text;
    EXPECT_EQ (text.find ("before the opening"), std::string::npos) << text;
    EXPECT_EQ (mCapture->text().find ("after the opening"), std::string::npos) << mCapture->text();
}

TEST (LogTimeStampTest, CalendarFormWithPaddedDay)
{
    EXPECT_EQ (CLog::makeTimeStamp (localTime (2016, 3, 15, 14, 3, 22)), "_2016_Mar_15_14-03-22");
    // A day below 10 is filled with "_" and not "0", so a 3 after the separator gives "_Mar__3".
    EXPECT_EQ (CLog::makeTimeStamp (localTime (2016, 3, 3, 14, 3, 22)), "_2016_Mar__3_14-03-22");
    EXPECT_EQ (CLog::makeTimeStamp (localTime (2025, 12, 31, 0, 0, 9)), "_2025_Dec_31_00-00-09");
}

TEST (DefaultLogFolderTest, StateFolderOfTheUserAndMadeOnlyWhenAsked)
{
    struct Case
    {
        const char* state; // nullptr: unset
        const char* home; // nullptr: unset
        std::string expected;
    };
    // An absolute XDG_STATE_HOME wins, with or without a trailing "/". A relative one is ignored
    // in favour of HOME, and with neither variable set the result is empty.
    const Case cases[] = {
        {"/xdg/state/", "/home/u", "/xdg/state/Quorvel/logs/"},
        {"/xdg/state", nullptr, "/xdg/state/Quorvel/logs/"},
        {"relative/ignored", "/home/u", "/home/u/.local/state/Quorvel/logs/"},
        {nullptr, "/home/u/", "/home/u/.local/state/Quorvel/logs/"},
        {"", "/home/u", "/home/u/.local/state/Quorvel/logs/"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases)
    {
        // The optionals allow a variable to be either set or unset per row, and they end with the
        // row, so no setting reaches the next one.
        std::optional<ScopedEnvironment> state, home;
        c.state != nullptr ? state.emplace ("XDG_STATE_HOME", c.state) : state.emplace ("XDG_STATE_HOME");
        c.home != nullptr ? home.emplace ("HOME", c.home) : home.emplace ("HOME");
        EXPECT_EQ (Platform::GetDefaultLogFolder(), c.expected)
            << "XDG_STATE_HOME " << (c.state ? c.state : "unset") << ", HOME " << (c.home ? c.home : "unset");
    }

    TemporaryFolder home;
    ScopedEnvironment homeVariable ("HOME", home.path());
    ScopedEnvironment noState ("XDG_STATE_HOME");
    // The folder must be absent beforehand, or finding it below would not show that the call made
    // it.
    EXPECT_FALSE (std::filesystem::exists (home.file (".local")));
    EXPECT_EQ (Platform::CreateDefaultLogFolder(), home.path() + "/.local/state/Quorvel/logs/");
    EXPECT_TRUE (std::filesystem::is_directory (home.file (".local/state/Quorvel/logs")));

    // A file where the folder should be: no folder, and the caller is told.
    TemporaryFolder blocked;
    // An ordinary file at this path makes it impossible to create folders below it, even though
    // the path is absolute.
    blocked.write ("state", "not a folder");
    ScopedEnvironment blockedState ("XDG_STATE_HOME", blocked.file ("state"));
    EXPECT_EQ (Platform::CreateDefaultLogFolder(), "");
}
