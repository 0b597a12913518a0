/*
 * Follows the participants that share one logger: the first configures it from log.conf in the
 * resources folder, and the last to go destroys it. The tests create and release participants,
 * some of them at the same time on two threads, and then compare the log file with the captured
 * standard output. The participant count has to be back at 0 between tests, since it decides who
 * is first and who is last. One test repeats the whole course in a process of its own.
 */
#include "CLog.h"
#include "FirstCtorLastDtor.h"
#include "InstanceLifetime.h"
#include "LogTestSupport.h"
#include "Resources.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Quorvel;
using namespace Quorvel::TestSupport;

namespace
{
class InstanceLifetimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A logger left from before would put its stop notices into the capture, so it is
        // destroyed first. No new one is made here, as creating and configuring it is the
        // participants' work.
        CSingleton<CLog>::destroyInstance();
        mCapture = std::make_unique<StdoutCapture>();
        mFolder.write ("log.conf", "init debug\nexit debug\nExtendedFilename 0\nOutputFile " + logFile() + "\n");
        CSingleton<Resources>::getInstance()->SetResourcesFolder (mFolder.path());
    }

    void TearDown() override
    {
        CSingleton<Resources>::getInstance()->SetResourcesFolder ("");
        CSingleton<CLog>::destroyInstance();
        mCapture.reset();
    }

    std::string logFile() const { return mFolder.file ("run.log"); }

    using Participant = std::unique_ptr<InstanceLifetime>;

    static Participant controller()
    {
        // The static gives the participants an owner address that stays valid as long as the
        // process runs.
        static const int owner = 0;
        return std::make_unique<InstanceLifetime> (&owner, "BaseController", "Last Destructor BaseController");
    }
    static Participant processor()
    {
        static const int owner = 0;
        return std::make_unique<InstanceLifetime> (&owner, "BaseProcessor", "Last Destructor BaseProcessor");
    }

    TemporaryFolder mFolder;
    std::unique_ptr<StdoutCapture> mCapture;
};
} // namespace

TEST_F (InstanceLifetimeTest, ConfigurationIsLoadedOnceAndTheLastOneTearsTheLoggerDown)
{
    // With a participant left over from elsewhere, none made here would be the first and log.conf
    // would not be read.
    ASSERT_EQ (FirstCtorLastDtor::GetId(), 0);
    // The first two are made at the same time, so that they compete for being first; whichever
    // wins, the configuration may be read just once.
    Participant a, b, c, d;
    {
        std::thread first ([&]
                           { a = controller(); });
        std::thread second ([&]
                            { b = processor(); });
        first.join();
        second.join();
    }
    c = controller();
    d = processor();
    EXPECT_EQ (FirstCtorLastDtor::GetId(), 4);
    EXPECT_TRUE (logger().isOutputFileOpen());

    {
        std::thread first ([&]
                           { a.reset(); });
        std::thread second ([&]
                            { c.reset(); });
        first.join();
        second.join();
    }
    b.reset();
    EXPECT_NE (CSingleton<CLog>::getExistingInstance(), nullptr) << "one participant is left";
    d.reset();
    EXPECT_EQ (FirstCtorLastDtor::GetId(), 0);
    EXPECT_EQ (CSingleton<CLog>::getExistingInstance(), nullptr);

    // The process must still be able to print once the logger has closed its file.
    std::cout << "printing goes on" << std::endl;

    // The standard output carries the logger's notices and the configuration it
    // read before its file opened, the process's own line, and no log line.
    const auto output = mCapture->text();
    EXPECT_EQ (countOf (output, "## Config File : " + mFolder.file ("log.conf")), 1u) << output;
    EXPECT_EQ (countOf (output, "## Final Output File : " + logFile() + "\n"), 1u) << output;
    EXPECT_EQ (countOf (output, "LOG - STOP THREAD asked "), 1u) << "the worker is stopped once and not restarted";
    EXPECT_EQ (countOf (output, "LOG FLUSH DONE "), 1u) << output;
    EXPECT_TRUE (endsWith (output, "printing goes on\n")) << output;
    EXPECT_EQ (output.find ("[LOG]"), std::string::npos) << output;

    const auto file = readFile (logFile());
    EXPECT_EQ (file.rfind ("#### Log written to file " + logFile() + "\n", 0), 0u) << file;
    // The numbers 1 to 4 must appear once each, which shows that the two racing participants did
    // not get the same count.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ (countOf (file, "FirstCtor " + std::to_string (i) + "\n"), 1u) << file;
    EXPECT_EQ (countOf (file, " KILL\n"), 1u);
    // The first entry line comes before the file opens; the other thread's may too.
    const auto entries = countOf (file, "| init            | debug  | In : ");
    // Of the four entry lines, the first is missing from the file and the last two are surely in
    // it. The line of the other racing thread makes it 2 or 3.
    EXPECT_TRUE (entries == 2u || entries == 3u) << file;
    // The exit traces are written while the file is open, so all four are there.
    EXPECT_EQ (countOf (file, "| exit            | debug  | In : "), 4u);
    EXPECT_EQ (countOf (file, " [ ~BaseController ] 0x"), 2u) << file;
    EXPECT_EQ (countOf (file, " [ ~BaseProcessor ] 0x"), 2u) << file;
    EXPECT_EQ (countOf (file, " count 1\n"), 1u) << "the last participant sees itself counted";
    // This fixes the order of the ending: the count reaches 0, then the KILL line follows, and the
    // destruction line closes the file.
    const std::string end = " 0\n KILL\n#### Log engine destruction.\n";
    EXPECT_TRUE (endsWith (file, "Last Destructor BaseController" + end) || endsWith (file, "Last Destructor BaseProcessor" + end))
        << file;
    EXPECT_EQ (file.find ("printing goes on"), std::string::npos);
}

TEST_F (InstanceLifetimeTest, NextFirstInstanceConfiguresANewLogger)
{
    // The temporary is released at once, which makes it first and last participant: a whole
    // lifetime in one line.
    controller().reset();
    EXPECT_EQ (countOf (mCapture->text(), "## Config File : "), 1u);
    // With the old file removed, whatever is read from it at the end was written in the second
    // lifetime.
    std::filesystem::remove (logFile());
    // This call creates a new logger without a participant, so it is not configured and has no
    // file for the line.
    logger().buildLog ("gui", eLogError, "between lifetimes");
    EXPECT_FALSE (logger().isOutputFileOpen());

    auto again = processor();
    EXPECT_TRUE (logger().isOutputFileOpen());
    again.reset();
    EXPECT_EQ (countOf (mCapture->text(), "## Config File : "), 2u);
    // Two announcements and not three: the second participant configures the logger made between
    // the lifetimes instead of making another.
    EXPECT_EQ (countOf (mCapture->text(), "#### Log engine initialization."), 2u) << "a new logger announces itself";
    EXPECT_NE (readFile (logFile()).find ("FirstCtor 1\n"), std::string::npos);
    EXPECT_EQ (mCapture->text().find ("between lifetimes"), std::string::npos) << "a log line never reaches it";
}

TEST_F (InstanceLifetimeTest, MissingLogConfKeepsDefaults)
{
    CSingleton<Resources>::getInstance()->SetResourcesFolder ("");
    std::filesystem::remove (mFolder.file ("log.conf"));
    auto only = controller();
    EXPECT_FALSE (logger().isOutputFileOpen());
    only.reset();
    // Without a file the logger's own words are on the standard output, its log lines nowhere.
    const auto output = mCapture->text();
    EXPECT_EQ (output.find ("## Config File"), std::string::npos) << output;
    EXPECT_NE (output.find ("FirstCtor 1\n"), std::string::npos) << output;
    EXPECT_EQ (output.find ("[LOG]"), std::string::npos) << output;
    EXPECT_FALSE (std::filesystem::exists (logFile()));
}

TEST (InstanceLifetimeProcessTest, ProcessKeepsPrintingAfterTheLoggerClosedItsFile)
{
    // A clean process whose standard output is the real one, as in a host.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The child process runs this body again from the start: the folder must
    // have the same name in both.
    const std::string folder = std::string (TF_TEST_BINARY_DIR) + "/lifetime-process";
    std::filesystem::remove_all (folder);
    std::filesystem::create_directories (folder);
    const auto logFile = folder + "/host.log";
    std::ofstream (folder + "/log.conf") << "ExtendedFilename 0\nOutputFile " << logFile << "\n";

    // The inner block ends both participants before the printing starts. The processor is made and
    // released on another thread while the controller lives, so the controller is the last one.
    // The exit code then reports whether the standard output is still usable.
    EXPECT_EXIT (
        {
            CSingleton<Resources>::getInstance()->SetResourcesFolder (folder);
            {
                InstanceLifetime controller (nullptr, "BaseController", "Last Destructor BaseController");
                std::thread ([]
                             { InstanceLifetime processor (nullptr, "BaseProcessor", "Last Destructor BaseProcessor"); })
                    .join();
            }
            for (int i = 0; i < 3; ++i)
                std::cout << "after teardown " << i << '\n';
            std::cout << std::flush;
            logger().buildLog ("gui", eLogError, "a new logger");
            std::exit (std::cout.good() ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");

    const auto file = readFile (logFile);
    EXPECT_NE (file.find ("#### Log engine destruction.\n"), std::string::npos) << file;
    // The child's later output must not have ended up in the log file.
    EXPECT_EQ (file.find ("after teardown"), std::string::npos) << file;
}

TEST_F (InstanceLifetimeTest, TracesAreLocatedAtTheOwner)
{
    struct Owner
    {
        // The address handed over is that of the enclosing object, so the traces name the owner
        // and not this member.
        InstanceLifetime lifetime{this, "BaseController", "Last Destructor BaseController"};
    };
    // The sink is declared outside the block below because the logger is destroyed at the end of
    // that block and writes its last line to the sink.
    LogCapture sink{LogCapture::Attach::byTest};
    auto* log = CSingleton<CLog>::getInstance();
    log->setOutput (&sink);
    log->parseConfFile (mFolder.file ("log.conf")); // so that the entry trace, written first, passes
    std::ostringstream address;
    {
        // The only participant goes at the end of this block and takes the logger with it, so the
        // pointer "log" must not be used afterwards.
        Owner owner;
        address << static_cast<const void*> (&owner);
    }
    const auto all = sink.GetText();
    EXPECT_NE (all.find ("| init            | debug  | In : InstanceLifetimeTests.cpp:"), std::string::npos) << all;
    EXPECT_NE (all.find (" [ BaseController ] " + address.str() + "\n"), std::string::npos) << all;
    EXPECT_NE (all.find (" [ ~BaseController ] " + address.str() + " count 1\n"), std::string::npos) << all;
    EXPECT_EQ (sink.GetLines().back(), "#### Log engine destruction.");
}
