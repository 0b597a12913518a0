/*
 * Checks PlugInHandler mostly against an engine made by the test itself, so the engine's answers
 * and the moment it leaves Terminate are under the test's control. A FakeFactory passes its
 * FakeProcessor to the handler, while the counters and flags stay in a Shared block that the
 * fixture owns, readable even after the engine is deleted. Outcomes are read both from return
 * values and from the lines LogCapture holds, so the log is cleared where an earlier step could
 * have left the same text. Two tests go through LoadFactory and real library files instead.
 */
#include "PlugInTestFakes.h"
#include "QuorvelProcessor/PlugInHandler.h"
#include "TestSupport/AllocationCounter.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/WaitUntil.h"
#include "TestSupport/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace Quorvel;
using namespace Quorvel::EngineTesting;
using Quorvel::TestSupport::LogCapture;

namespace
{
/** An engine whose answers the test sets, and which can hold Terminate until released. */
class FakeProcessor : public Processor::IProcessor
{
public:
    // Lives outside the processor because the handler deletes the engine, and the tests still want
    // to read what happened to it. The members are atomic since one test runs Terminate on a
    // second thread while the first one reads and sets them.
    struct Shared
    {
        std::atomic<int> mProcessCalls{0};
        std::atomic<int> mTerminateCalls{0};
        std::atomic<bool> mInTerminate{false};
        // Starts as true, so Terminate passes straight through unless a test clears it beforehand.
        std::atomic<bool> mReleaseTerminate{true};
        std::atomic<bool> mDeleted{false};
    };

    explicit FakeProcessor (Shared& shared)
        : mShared (shared)
    {
    }
    // Writes into Shared, so that block has to outlive the engine. The fixture's own block does,
    // since handlers made in a test body are gone before the fixture is.
    ~FakeProcessor() override { mShared.mDeleted = true; }

    const Processor::ProcessorInfo& GetInfo() override { return mInfo; }
    bool Process (const Processor::ProcessData&) override
    {
        ++mShared.mProcessCalls;
        return true;
    }
    bool SetUp (const Processor::SetUp&) override { return true; }
    bool Init (Processor::IProcessorHandler* handler) override
    {
        mHandler = handler;
        return mInitResult;
    }
    bool Terminate() override
    {
        // Raised before the wait, so another thread can tell that the handler is now inside the
        // engine. The call count goes up after the wait, and the flag drops last.
        mShared.mInTerminate = true;
        TestSupport::waitUntil ([this]
                                { return mShared.mReleaseTerminate.load(); });
        ++mShared.mTerminateCalls;
        mShared.mInTerminate = false;
        return true;
    }
    bool SetState (const void*, size_t) override { return true; }
    bool GetState (void*, size_t& size) override
    {
        size = 0;
        return true;
    }
    bool GetParameter (uint32_t, float&) override { return true; }
    bool SetParameter (uint32_t, float) override { return true; }
    bool GetParameterData (uint32_t, void*, uint32_t&) override { return true; }
    bool SetParameterData (uint32_t, const void*, uint32_t&) override { return true; }
    bool GetParamInfo (uint32_t index, uint32_t& paramId, Processor::ParamInfo& info) override
    {
        // A test can set mParameterNumber higher than the length of mParams. The handler then asks
        // for an index that is refused here, which is how a failing parameter description is
        // produced.
        if (index >= mParams.size())
            return false;
        paramId = mParams[index].first;
        info.SetName (mParams[index].second.c_str());
        // Just the first parameter gets the test's number of values; the others keep what
        // ParamInfo starts with.
        if (index == 0)
            info.mValuesNb = mFirstValuesNb;
        return true;
    }

    Shared& mShared;
    Processor::ProcessorInfo mInfo;
    // Engine id and name, in index order. An empty name plays an engine that lists a parameter
    // without naming it.
    std::vector<std::pair<uint32_t, std::string>> mParams;
    uint32_t mFirstValuesNb = 0;
    bool mInitResult = true;
    Processor::IProcessorHandler* mHandler = nullptr;
};

/** Hands out one prepared FakeProcessor. */
class FakeFactory : public Processor::IProcessorFactory
{
public:
    explicit FakeFactory (FakeProcessor* processor)
        : IProcessorFactory ("9.9", "Tests", "Fake")
        , mProcessor (processor)
    {
    }
    // Frees the engine when nobody asked for it. After CreateProcessor the pointer is null, and
    // deleting null does nothing.
    ~FakeFactory() override { delete mProcessor; }

    // Ownership goes to the caller on the first call. The exchange leaves null behind, so a second
    // call returns nullptr and the engine can't be deleted twice.
    Processor::IProcessor* CreateProcessor() override { return std::exchange (mProcessor, nullptr); }

    FakeProcessor* mProcessor;
};

class PlugInHandlerTest : public ::testing::Test
{
protected:
    // Runs before a handler exists, so that lines below the usual threshold, written while the
    // engine starts, reach mLog as well.
    void SetUp() override { EnableEngineLogs(); }

    /** A handler over a fake engine with the given parameters, initialised. */
    std::unique_ptr<PlugInHandler> MakeHandler (std::vector<std::pair<uint32_t, std::string>> params,
                                                uint32_t firstValuesNb = 0)
    {
        auto* processor = new FakeProcessor (mShared);
        processor->mParams = std::move (params);
        // Counts the processor's own list: params has been moved from on the line above and its
        // size can no longer be relied on.
        processor->mInfo.mParameterNumber = static_cast<uint32_t> (processor->mParams.size());
        processor->mFirstValuesNb = firstValuesNb;
        // Destroyed when this method returns. By then the handler has taken the engine, so the
        // factory has nothing left to delete and the handler stays usable.
        FakeFactory factory (processor);
        auto handler = std::make_unique<PlugInHandler> ("Fake", &factory);
        EXPECT_TRUE (handler->Init (nullptr));
        return handler;
    }

    // The items share one text because the mapping depends on how many there are, not on their
    // names. The values give the engine's number for each item, and may be fewer than the items to
    // build a broken description. The default id 7 is the "mode" parameter that the tests give
    // their engine.
    static ParameterDescriptor Discrete (size_t items, std::vector<uint32_t> values, int32_t engineId = 7)
    {
        auto descriptor = BoundList ("Mode", 0, "mode", std::vector<std::string> (items, "item"), std::move (values));
        // Set by hand, since no PlugInsManager is here to look the name up and fill in the id.
        descriptor.mBinding.mEngineParamId = engineId;
        return descriptor;
    }

    FakeProcessor::Shared mShared;
    LogCapture mLog;
};
} // namespace

TEST_F (PlugInHandlerTest, DiscreteValuesScaleBothWays)
{
    struct Case
    {
        const char* label;
        size_t items;
        std::vector<uint32_t> processorValues;
        // Zero means the engine names no number of its own, and the item count takes its place:
        // four items then divide by 3.
        uint32_t valuesNb;
        float normalised;
        float engine;
    };
    const Case cases[] = {
        {"four items, item count applies", 4, {0, 1, 2, 3}, 0, 0.5f, 2.0f / 3.0f},
        {"first item", 4, {0, 1, 2, 3}, 0, 0.0f, 0.0f},
        {"last item at 1.0", 4, {0, 1, 2, 3}, 0, 1.0f, 1.0f},
        {"engine has more values than items", 3, {0, 4, 7}, 8, 0.5f, 4.0f / 7.0f},
        {"reversed values", 3, {2, 1, 0}, 0, 0.0f, 1.0f},
        {"one engine value", 1, {0}, 1, 0.9f, 0.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto handler = MakeHandler ({{7, "mode"}}, c.valuesNb);
        const auto descriptor = Discrete (c.items, c.processorValues);
        const auto* info = handler->FindParamInfo (7);
        ASSERT_NE (info, nullptr);

        // Lies outside 0 to 1, so a call that returns true without writing its result is noticed.
        float engine = -5.0f;
        ASSERT_TRUE (PlugInHandler::ScaleParamValueToIProcessor (descriptor, c.normalised, *info, engine));
        EXPECT_FLOAT_EQ (engine, c.engine);

        // Back again: the item that was chosen, as index / (items - 1).
        const auto item = std::min (static_cast<size_t> (c.items * c.normalised), c.items - 1);
        // The way back gives the item's position and not the value that went in: 0.5 over four
        // items returns as 2 / 3. A single item would divide by zero here, hence the separate 0.
        const float expectedBack = c.items == 1 ? 0.0f : static_cast<float> (item) / static_cast<float> (c.items - 1);
        EXPECT_FLOAT_EQ (handler->ScaleIProcessorValueToParam (descriptor, engine), expectedBack);
    }
}

TEST_F (PlugInHandlerTest, ContinuousValuesPassUnchanged)
{
    // BoundFloat leaves the parameter without items, so there is no list to map through and 0.25
    // must arrive as 0.25 in both value and scale.
    auto handler = MakeHandler ({{3, "gain"}});
    auto descriptor = BoundFloat ("Gain", 0, "gain");
    descriptor.mBinding.mEngineParamId = 3;

    Processor::ParameterPacket packet;
    ASSERT_TRUE (handler->CreateParameterPacket (descriptor, 0.25f, packet));
    EXPECT_EQ (packet.mParamId, 3u);
    EXPECT_EQ (packet.mSampleOffset, 0);
    EXPECT_FLOAT_EQ (packet.mValue, 0.25f);
    EXPECT_FLOAT_EQ (handler->ScaleIProcessorValueToParam (descriptor, 0.7f), 0.7f);
}

TEST_F (PlugInHandlerTest, UnmappableDiscreteValueIsRefusedAfterItsLog)
{
    // Three engine values means 0 to 2 can be reached. At 1.0 the first case picks item 3, whose
    // value 3 is too high; the second also picks item 3, but its list ends after two entries.
    auto handler = MakeHandler ({{7, "mode"}}, 3);

    struct Case
    {
        const char* label;
        ParameterDescriptor descriptor;
    };
    const Case cases[] = {
        {"processor value beyond the engine's values", Discrete (4, {0, 1, 2, 3})},
        {"fewer processor values than items", Discrete (4, {0, 1})},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Both cases write the same texts, so without this the second would pass on the lines of
        // the first.
        mLog.Clear();
        Processor::ParameterPacket packet;
        EXPECT_FALSE (handler->CreateParameterPacket (c.descriptor, 1.0f, packet))
            << "an unmappable value must never reach the engine as -1";
        EXPECT_TRUE (mLog.Contains ("wrong value to map"));
        EXPECT_TRUE (mLog.Contains ("couldnot map"));
    }

    // An engine value that no item maps to comes back as 0, logged.
    mLog.Clear();
    // On an engine of three values, 1.0 stands for value 2, while the two items map to 0 and 1.
    // The fallback 0 is also a valid answer for the first item, so the log line is what tells the
    // two apart.
    EXPECT_FLOAT_EQ (handler->ScaleIProcessorValueToParam (Discrete (2, {0, 1}), 1.0f), 0.0f);
    EXPECT_TRUE (mLog.Contains ("processor_int"));
}

TEST_F (PlugInHandlerTest, PacketRefusedForUnusableParameters)
{
    // Id 8 is known to the engine but has no name, so it fails differently from id 99, which the
    // engine doesn't list.
    auto handler = MakeHandler ({{7, "mode"}, {8, ""}});

    Processor::ParameterPacket packet;
    auto unknown = Discrete (2, {0, 1}, 99);
    EXPECT_FALSE (handler->CreateParameterPacket (unknown, 0.0f, packet));
    EXPECT_TRUE (mLog.Contains ("processor param id 99 not found on audio engine"));

    auto unnamed = Discrete (2, {0, 1}, 8);
    EXPECT_FALSE (handler->CreateParameterPacket (unnamed, 0.0f, packet));
    EXPECT_TRUE (mLog.Contains ("error paramid unknown"));

    // A null factory still gives an object that can be called. Its calls are refused with a log
    // line, as the next test checks for the rest of the interface.
    PlugInHandler empty ("Empty", nullptr);
    EXPECT_FALSE (empty.CreateParameterPacket (unknown, 0.0f, packet));
    EXPECT_TRUE (mLog.Contains (" The Pluginhandler is not initialized "));
}

// Goes through the ways a handler can end up unready: no engine, an engine that refuses Init, and
// one whose parameters can't be read. It ends with the case that looks similar but succeeds, an
// engine without parameters.
TEST_F (PlugInHandlerTest, InitFailuresAndZeroParameters)
{
    PlugInHandler empty ("Empty", nullptr);
    EXPECT_FALSE (empty.Init (nullptr));
    EXPECT_TRUE (mLog.Contains ("Processor has not been initialized"));

    void* buffer = nullptr;
    size_t size = 0;
    EXPECT_FALSE (empty.GetState (buffer, size));
    EXPECT_TRUE (mLog.Contains ("call GetState before plug engine initialization"));
    EXPECT_FALSE (empty.SetState (nullptr, 0));
    EXPECT_TRUE (mLog.Contains ("call SetState before plug engine initialization"));
    EXPECT_FALSE (empty.SetUpProcessing (Processor::SetUp()));
    EXPECT_TRUE (mLog.Contains ("PlugInHandler : audio engine not yet initialized"));
    EXPECT_FALSE (empty.Terminate());
    EXPECT_TRUE (mLog.Contains ("ERROR : Handler is not initialized, always call initialize first"));

    {
        auto* processor = new FakeProcessor (mShared);
        processor->mInitResult = false;
        FakeFactory factory (processor);
        PlugInHandler handler ("Fake", &factory);
        EXPECT_FALSE (handler.Init (nullptr));
        EXPECT_TRUE (mLog.Contains ("Processor init failed"));
        EXPECT_FALSE (handler.IsInitialised());
    }

    {
        // The engine claims two parameters but describes one.
        auto* processor = new FakeProcessor (mShared);
        processor->mParams = {{1, "a"}};
        // Index 0 is answered, index 1 is past the end of mParams and refused, so Init has to fail
        // although the engine's own Init returned true.
        processor->mInfo.mParameterNumber = 2;
        FakeFactory factory (processor);
        PlugInHandler handler ("Fake", &factory);
        EXPECT_FALSE (handler.Init (nullptr));
        EXPECT_TRUE (mLog.Contains ("ERROR : Processor Parameters info can not be accessed"));
    }

    // Having no parameters is logged as an error but does not stop Init: MakeHandler itself
    // expects true, and the handler counts as initialised.
    mLog.Clear();
    auto handler = MakeHandler ({});
    EXPECT_TRUE (handler->IsInitialised());
    EXPECT_TRUE (mLog.Contains ("assert fail  => mProcessor->GetInfo().mParameterNumber!=0"));
    EXPECT_TRUE (mLog.Contains ("ERROR : mProcessor->GetInfo().mParameterNumber empty !"));
}

TEST_F (PlugInHandlerTest, ProcessDuringTerminateIsSkippedAtOnceAndEachSkipHasItsLine)
{
    auto handler = MakeHandler ({{1, "a"}});
    Processor::ProcessData data;
    // Sets the baseline: the engine has rendered once, and the later checks for a count of 1 show
    // that no skipped block reached it.
    ASSERT_TRUE (handler->Process (data));
    ASSERT_EQ (mShared.mProcessCalls, 1);

    // Has to be cleared before the thread starts; otherwise Terminate could run through before the
    // test gets to look.
    mShared.mReleaseTerminate = false;
    // From here to the join the test uses EXPECT, not ASSERT. An ASSERT would return early and
    // destroy a thread that is still joinable, which ends the whole test program.
    std::thread terminator ([&handler]
                            { handler->Terminate(); });
    EXPECT_TRUE (TestSupport::waitUntil ([&]
                                         { return mShared.mInTerminate.load(); }));

    // Answered while the engine is still inside Terminate: the audio thread
    // never waits for it.
    EXPECT_FALSE (handler->Process (data));
    // Taking the count also resets it, so the second call returns 0 and this skip will not be
    // written again by Terminate.
    EXPECT_EQ (handler->TakeSkippedBlocks(), 1u) << "taken by the mixer, for the pump to write";
    EXPECT_EQ (handler->TakeSkippedBlocks(), 0u);
    EXPECT_FALSE (handler->Process (data));
    EXPECT_FALSE (handler->Process (data));
    // Still true, which shows that the three refused calls came back while the engine was being
    // held.
    EXPECT_TRUE (mShared.mInTerminate);
    EXPECT_EQ (mShared.mProcessCalls, 1);
    EXPECT_FALSE (mLog.Contains ("Trying to process while terminating processor")) << "never on the audio thread";

    // Terminate writes a line for each skip nobody took.
    mShared.mReleaseTerminate = true;
    terminator.join();
    // Three blocks were skipped and one was taken above, which leaves two for Terminate to write.
    EXPECT_EQ (mLog.Count ("Trying to process while terminating processor"), 2u);
    EXPECT_TRUE (mLog.Contains ("process", "error", "Trying to process while terminating processor"));
    EXPECT_FALSE (mLog.Contains ("skipped"));

    // Terminated engines never render again.
    EXPECT_FALSE (handler->Process (data));
    EXPECT_EQ (mShared.mProcessCalls, 1);
    // Terminate stops the engine but keeps the object; its release waits for the handler's end or
    // a new instance.
    EXPECT_FALSE (mShared.mDeleted);
}

TEST_F (PlugInHandlerTest, DestructionTerminatesThenReleasesTheEngine)
{
    {
        auto handler = MakeHandler ({{1, "a"}});
    }
    // Exactly one call: the destructor terminates the engine itself, and doesn't do so twice.
    EXPECT_EQ (mShared.mTerminateCalls, 1);
    EXPECT_TRUE (mShared.mDeleted);
    EXPECT_TRUE (mLog.Contains ("Dtor (call terminate) for plugins Fake..."));
}

TEST_F (PlugInHandlerTest, EngineCallbacksLogAndDump)
{
    auto handler = MakeHandler ({{1, "a"}});

    handler->Log128 ("engine error", Processor::IProcessorHandler::kLogError);
    handler->Log128 ("engine warning", Processor::IProcessorHandler::kLogWarning);
    handler->Log128 ("engine info", 7);
    // A copy of the lines so far, taken after the three calls, so lineOf does not see what is
    // logged further down.
    const auto lines = mLog.GetLines();
    // Returns the first line holding the text, or an empty string. Searching an empty string finds
    // nothing, so a line that was never written fails the check too.
    const auto lineOf = [&lines] (const std::string& text) -> std::string
    {
        for (const auto& line : lines)
            if (line.find (text) != std::string::npos)
                return line;
        return {};
    };
    EXPECT_NE (lineOf ("engine error").find ("| error  | "), std::string::npos) << lineOf ("engine error");
    EXPECT_NE (lineOf ("engine warning").find ("| warning | "), std::string::npos) << lineOf ("engine warning");
    EXPECT_NE (lineOf ("engine info").find ("| notice | "), std::string::npos) << lineOf ("engine info");
    EXPECT_NE (lineOf ("engine info").find ("external"), std::string::npos);

    // An unterminated text is cut at 128 bytes, never read further.
    char longText[200];
    // Fills the whole array and leaves no NUL, so the length limit is the one thing that can end
    // the read. Finding 128 characters but not 129 pins the cut to the exact byte.
    std::fill (std::begin (longText), std::end (longText), 'x');
    handler->Log128 (longText, 0);
    EXPECT_TRUE (mLog.Contains (std::string (128, 'x')));
    EXPECT_FALSE (mLog.Contains (std::string (129, 'x')));

    // Dumps land in the log folder, up to the first NUL.
    const auto home = std::filesystem::path (TF_TEST_BINARY_DIR) / "dump-home";
    // Removes what an earlier run left, since the test below counts the files and expects exactly
    // one.
    std::filesystem::remove_all (home);
    std::filesystem::create_directories (home);
    ScopedEnvironment homeVariable ("HOME", home.string());
    // By the XDG convention this variable, when set, replaces ~/.local/state. It must not be set
    // here, or the dump would land outside the folder searched below.
    TestSupport::ScopedEnvironment noState ("XDG_STATE_HOME");

    // Five bytes are passed with a NUL at index 3, so the file should hold "abc" and leave out the
    // "d".
    const uint8_t bytes[] = {'a', 'b', 'c', 0, 'd'};
    handler->Dump (bytes, sizeof (bytes));
    ASSERT_TRUE (mLog.Contains ("Dump data in file "));

    std::vector<std::filesystem::path> dumps;
    for (const auto& entry : std::filesystem::directory_iterator (home / ".local/state/Quorvel/logs"))
        dumps.push_back (entry.path());
    ASSERT_EQ (dumps.size(), 1u);
    EXPECT_EQ (dumps[0].extension(), ".dumplog");
    EXPECT_EQ (dumps[0].filename().string().find (' '), std::string::npos);
    std::ifstream file (dumps[0], std::ios::binary);
    EXPECT_EQ (std::string (std::istreambuf_iterator<char> (file), {}), "abc");
}

TEST_F (PlugInHandlerTest, LoadFactoryReportsEachFailure)
{
    // This source file serves as a file that exists but that the loader can't open as a library,
    // which separates "not loaded" from "not found".
    const std::string notALibrary = std::string (TF_TEST_SOURCE_DIR) + "/QuorvelProcessor/PlugInHandlerTest.cpp";

    struct Case
    {
        const char* label;
        std::string path;
        const char* expected;
    };
    const Case cases[] = {
        {"missing file", "/nonexistent/libnothing.so", "Library not found - Path = /nonexistent/libnothing.so"},
        {"not a library", notALibrary, "Library not loaded - Path = "},
        {"no factory function", "/lib/x86_64-linux-gnu/libm.so.6", "Factory Create Error : "},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // The path of the maths library differs between systems, so a case whose file is absent is
        // passed over. The missing file is the exception, as its absence is the point.
        if (! std::filesystem::exists (c.path) && std::string (c.label) != "missing file")
            continue;
        mLog.Clear();
        SharedObject library;
        EXPECT_EQ (PlugInHandler::LoadFactory (library, c.path), nullptr);
        EXPECT_TRUE (mLog.Contains (c.expected)) << c.expected;
    }

    mLog.Clear();
    // This library loads well and has the factory function; the variable makes that function hand
    // back nothing, the last stage at which LoadFactory can fail.
    ScopedEnvironment failure ("REFSYNTH_FAIL", "factory");
    SharedObject library;
    EXPECT_EQ (PlugInHandler::LoadFactory (library, RefSynthPath()), nullptr);
    EXPECT_TRUE (mLog.Contains ("ERROR : Factory could not be created"));
}

TEST_F (PlugInHandlerTest, LoadFactoryOfEachReferenceEngineLogsItsIdentity)
{
    const std::pair<std::string, std::string> engines[] = {{RefSynthPath(), "RefSynth"}, {RefMainPath(), "RefMain"}};

    for (const auto& [path, name] : engines)
    {
        SCOPED_TRACE (name);
        mLog.Clear();
        // Declared before the factory and the handler, whose code lives in the library. Locals are
        // destroyed in reverse order, so the handler goes first, then the factory, then the
        // library.
        SharedObject library;
        std::unique_ptr<Processor::IProcessorFactory> factory (PlugInHandler::LoadFactory (library, path));
        ASSERT_NE (factory, nullptr);
        EXPECT_TRUE (mLog.Contains ("Loading PlugIn " + path + "..."));
        EXPECT_TRUE (mLog.Contains ("Factory loaded"));
        EXPECT_TRUE (mLog.Contains (" -- Version : 1.0.0"));
        EXPECT_TRUE (mLog.Contains (" -- Vendor  : Quorvel"));
        EXPECT_TRUE (mLog.Contains (" -- Name    : " + name));

        PlugInHandler handler (factory->mName, factory.get());
        EXPECT_TRUE (handler.Init (nullptr));
        EXPECT_GT (handler.GetInfo().mParameterNumber, 0u);
    }
}

TEST_F (PlugInHandlerTest, NewInstanceReplacesTheOldOneUninitialised)
{
    auto handler = MakeHandler ({{1, "a"}});
    ASSERT_TRUE (handler->IsInitialised());

    // Declared after the handler and so destroyed before it. The engine that writes here must be
    // gone by then, which the call with a null factory further down sees to.
    FakeProcessor::Shared second;
    FakeFactory factory (new FakeProcessor (second));
    // Replacing the engine deletes the old one at once and drops its parameter list. The new one
    // needs its own Init before it may render.
    EXPECT_TRUE (handler->CreateProcessor (&factory));
    EXPECT_TRUE (mShared.mDeleted);
    EXPECT_FALSE (handler->IsInitialised());
    EXPECT_EQ (handler->FindParamInfo (1), nullptr);

    Processor::ProcessData data;
    EXPECT_FALSE (handler->Process (data)); // not before Init
    // With a null factory the call reports failure, yet it still lets go of the current engine
    // instead of keeping it.
    EXPECT_FALSE (handler->CreateProcessor (nullptr));
    EXPECT_FALSE (handler->HasProcessor());
    EXPECT_TRUE (second.mDeleted);
}

// Calls the two methods meant for the audio thread on good and bad input. They report through a
// PacketResult, where CreateParameterPacket would write a log line, and neither may allocate or
// log.
TEST_F (PlugInHandlerTest, AudioThreadFormsNeitherLogNorAllocate)
{
    auto handler = MakeHandler ({{7, "mode"}, {8, ""}}, 3);
    PlugInHandler empty ("Empty", nullptr);
    using Result = PlugInHandler::PacketResult;

    struct Case
    {
        const char* label;
        const PlugInHandler* handler;
        ParameterDescriptor descriptor;
        float value;
        Result result;
        // The packet starts at 0, so 0 here means the refusal left it alone. An unmappable value
        // leaves -1, which is why the caller has to look at the result before using the packet.
        float packetValue;
    };
    const Case cases[] = {
        {"mapped", handler.get(), Discrete (3, {0, 1, 2}), 1.0f, Result::kOk, 1.0f},
        {"unmappable", handler.get(), Discrete (4, {0, 1, 2, 3}), 1.0f, Result::kUnmappable, -1.0f},
        {"unknown id", handler.get(), Discrete (2, {0, 1}, 99), 0.0f, Result::kUnknownParam, 0.0f},
        {"unnamed", handler.get(), Discrete (2, {0, 1}, 8), 0.0f, Result::kUnnamedParam, 0.0f},
        {"not initialised", &empty, Discrete (2, {0, 1}), 0.0f, Result::kNotInitialised, 0.0f},
    };

    // Creating the handlers may have logged already, and the final check wants an empty log.
    mLog.Clear();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        Processor::ParameterPacket packet;
        packet.mValue = 0.0f;
        float back = -1.0f;
        Result result{};
        bool scaledBack = false;
        {
            // Counts within this inner block. The descriptor, the packet and the results are made
            // outside it, so their own memory does not add to the number.
            TestSupport::AllocationCounter allocations;
            result = c.handler->MakeParameterPacket (c.descriptor, c.value, packet);
            // Also run after a refusal, on whatever the packet then holds. Its answer is checked
            // for the mapped case alone; for the others it matters that it neither allocates nor
            // logs.
            scaledBack = c.handler->TryScaleIProcessorValueToParam (c.descriptor, packet.mValue, back);
            EXPECT_EQ (allocations.allocations(), 0);
        }
        EXPECT_EQ (result, c.result);
        EXPECT_FLOAT_EQ (packet.mValue, c.packetValue);
        if (c.result == Result::kOk)
        {
            EXPECT_TRUE (scaledBack);
            EXPECT_FLOAT_EQ (back, 1.0f);
        }
    }
    EXPECT_TRUE (mLog.GetLines().empty());
}
