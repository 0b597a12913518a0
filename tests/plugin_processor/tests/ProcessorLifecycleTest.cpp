// Construction, initialisation and termination: finding the description from
// the module's name, a description that does not parse, and a second life
// after terminate.

#include "ProcessorTestSupport.h"

#include "QuorvelProcessor/PlugInsManager.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ProcessorTest;

namespace
{
// Takes a processor through construction, initialize, terminate and a second initialize, and
// checks what each step leaves behind: the description paths, the slots, the buses and the sound
// of a note. The constructor already resolves the paths, so the first test reads them without
// calling initialize. The failing description runs in a child process that reports through its
// exit code, which the death test at the end compares with 0.
constexpr int kBlock = 256;

// The size check comes first because the unsigned subtraction would wrap for a text shorter than
// the tail. With a text of 17 characters and a tail of 15, the comparison starts at position 2.
bool endsWith (const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare (text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST (ProcessorLifecycleTest, DescriptionIsFoundFromTheModuleName)
{
    const struct
    {
        const char* moduleName;
        const char* description; ///< empty: not found
    } cases[] = {{"tonefield2.so", "/tonefield2.xml"},
                 {"tonefield2", "/tonefield2.xml"},
                 {"nothere.so", ""}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.moduleName);
        DirectProcessor p (c.moduleName);
        const auto& path = p.processor->GetParamXmlPath();
        // endsWith() answers true for an empty tail, so the not-found case is checked by itself
        // and skips the suffix checks below.
        if (*c.description == 0)
        {
            EXPECT_TRUE (path.empty());
            EXPECT_TRUE (p.processor->GetControllersXmlPath().empty());
            EXPECT_EQ (p.processor->initialize (&p.hostApplication), kResultFalse);
            continue;
        }
        EXPECT_TRUE (endsWith (path, c.description)) << path;
        EXPECT_TRUE (endsWith (p.processor->GetControllersXmlPath(), "/controllers/controllers.prefmidi.xml"));
    }
}

TEST (ProcessorLifecycleTest, ThreeSlotsForAProductWithSeveralEngines)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    auto* slots = p.processor->GetPlugInsManager();
    ASSERT_NE (slots, nullptr);
    EXPECT_EQ (slots->GetSlotsCount(), 3u);
    EXPECT_NE (slots->GetProcessorIdFromSlot (0), -1) << "the main engine sits in slot 0";
    EXPECT_EQ (p.processor->getBusCount (Vst::kAudio, Vst::kInput), 0) << "this product takes no audio input";
}

TEST (ProcessorLifecycleTest, InitializeAfterTerminateRebuildsEverything)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    p.loadParts (kSynthInstrument, JuceQuorvelLib::InstrumentId (0));
    ASSERT_EQ (p.processor->setActive (false), kResultOk);
    ASSERT_EQ (p.processor->terminate(), kResultOk);
    EXPECT_EQ (p.processor->GetPlugInsManager(), nullptr);

    ASSERT_EQ (p.processor->initialize (&p.hostApplication), kResultOk);
    // setupProcessing() has to come while the processor is inactive, so it goes before
    // setActive().
    auto setup = p.host->processSetup();
    ASSERT_EQ (p.processor->setupProcessing (setup), kResultOk);
    ASSERT_EQ (p.processor->setActive (true), kResultOk);
    EXPECT_EQ (p.processor->getBusCount (Vst::kAudio, Vst::kOutput), 1);
    // The slot manager went with terminate(), so the part is loaded again before a note can sound.
    p.loadParts (kSynthInstrument, JuceQuorvelLib::InstrumentId (0));

    p.events.addNoteOn (0, 60, 1.0f);
    for (int i = 0; i < 4; ++i)
        p.render (kBlock);
    EXPECT_GT (p.outputRms (0, kBlock), 1.0e-3);
}

// A description is parsed once per process: the broken one gets a process of its own.
void initializeBrokenProduct()
{
    DirectProcessor p ("broken", TF_BROKEN_RESOURCES);
    // Without a path, initialize() would fail for a missing description and never reach the
    // parser.
    if (p.processor->GetParamXmlPath().empty())
        std::exit (2);
    if (p.processor->initialize (&p.hostApplication) != kResultFalse)
        std::exit (3);
    if (p.processor->getBusCount (Vst::kAudio, Vst::kOutput) != 1 || p.processor->getBusCount (Vst::kEvent, Vst::kInput) != 1)
        std::exit (4);

    TestHost::HostProcessData host (std::vector<int>(), std::vector<int>{2}, kBlock);
    host.fillOutputs (1.0f);
    if (p.processor->process (host.prepare (kBlock)) != kResultOk || ! isSilent (host, kBlock))
        std::exit (5);
    std::exit (0);
}

TEST (ProcessorLifecycleTest, DescriptionThatDoesNotParseFailsInitializeAndStaysSilent)
{
    // The threadsafe style runs the test binary anew for the child, so no description parsed by an
    // earlier test is carried into it.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (initializeBrokenProduct(), testing::ExitedWithCode (0), "");
}

} // namespace
