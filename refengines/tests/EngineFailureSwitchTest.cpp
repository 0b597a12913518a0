// Each failure switch makes exactly its call fail, so that the plug-in's engine
// hosting can be tested on every failure path with real libraries.

#include <gtest/gtest.h>

#include <cctype>

#include <functional>

#include "EngineTestSupport.h"

using namespace RefEngineTests;

namespace
{
// Checks, for three engine libraries in turn, that a token in an environment variable makes one
// chosen engine call fail. A test sets the variable first and then builds a LoadedEngine, because
// the switches are read while the library's factory is made and a later change has no effect on
// it. Where InitInOrder would itself stop at the switched failure, a test runs Init alone and sets
// mInitialised by hand, so that the LoadedEngine destructor still calls Terminate before deleting
// the instance.
const char* const kEngines[] = {"refsynth", "refmain", "refharmonelle"};

/** REFSYNTH_FAIL for refsynth, and so on. */
std::string SwitchVariable (const std::string& engine)
{
    std::string variable;
    // toupper is undefined for a negative char, so each letter goes through unsigned char first;
    // refmain becomes REFMAIN_FAIL.
    for (const char letter : engine)
        variable += static_cast<char> (std::toupper (static_cast<unsigned char> (letter)));
    return variable + "_FAIL";
}

/** Init and every GetParamInfo, answering how many infos succeeded. */
uint32_t CountParamInfos (LoadedEngine& engine)
{
    uint32_t count = 0;
    for (uint32_t index = 0; index < engine.Processor().GetInfo().mParameterNumber; ++index)
    {
        uint32_t id = kNoParamId;
        ParamInfo info;
        info.Preset();
        // A refused index does not end the loop, unlike in InitInOrder, so one failure among n
        // parameters gives n - 1 wherever it occurs.
        if (engine.Processor().GetParamInfo (index, id, info))
            ++count;
    }
    return count;
}

// Only InitInOrder fills mOrder, so after a bare or refused Init this falls back to the fixed id
// 200. In CallsAfterInitFail the plain engine thus uses its first listed id and the switched one
// uses 200.
uint32_t FirstFloatId (LoadedEngine& engine)
{
    return engine.mOrder.empty() ? 200u : engine.mOrder.front();
}
} // namespace

class EngineFailureSwitch : public ::testing::TestWithParam<const char*>
{
};

TEST_P (EngineFailureSwitch, FactoryAndCreateFail)
{
    {
        ScopedEnvironment environment (SwitchVariable (GetParam()), "factory");
        LoadedEngine engine (GetParam());
        ASSERT_NE (engine.mLibrary, nullptr);
        EXPECT_EQ (engine.mFactory, nullptr);
    }
    {
        ScopedEnvironment environment (SwitchVariable (GetParam()), "create");
        LoadedEngine engine (GetParam());
        ASSERT_NE (engine.mFactory, nullptr);
        EXPECT_EQ (engine.mProcessor, nullptr);
    }
}

TEST_P (EngineFailureSwitch, InitFailsWithAnError)
{
    ScopedEnvironment environment (SwitchVariable (GetParam()), "init");
    LoadedEngine engine (GetParam());
    ASSERT_NE (engine.mProcessor, nullptr);
    // The refused Init leaves mInitialised false, so the destructor deletes the instance without
    // calling Terminate on it.
    EXPECT_FALSE (engine.Processor().Init (&engine.mHandler));
    EXPECT_TRUE (engine.mHandler.HasLog (IProcessorHandler::kLogError, "Init refused"));
    float value = 0.0f;
    EXPECT_FALSE (engine.Processor().GetParameter (FirstFloatId (engine), value));
}

TEST_P (EngineFailureSwitch, ParameterDescriptionFailures)
{
    LoadedEngine reference (GetParam());
    ASSERT_TRUE (reference.InitInOrder());
    const uint32_t count = reference.Processor().GetInfo().mParameterNumber;
    // With a single parameter the first and last would be the same, and the emptyname case could
    // not tell them apart.
    ASSERT_GT (count, 1u);

    {
        ScopedEnvironment environment (SwitchVariable (GetParam()), "paraminfo");
        LoadedEngine engine (GetParam());
        // InitInOrder would return false at the refused last index, so only Init is run and the
        // infos are counted separately.
        ASSERT_TRUE (engine.Processor().Init (&engine.mHandler));
        engine.mInitialised = true;
        EXPECT_EQ (CountParamInfos (engine), count - 1) << "only the last index fails";
    }
    {
        ScopedEnvironment environment (SwitchVariable (GetParam()), "noparams");
        LoadedEngine engine (GetParam());
        ASSERT_TRUE (engine.InitInOrder());
        EXPECT_EQ (engine.Processor().GetInfo().mParameterNumber, 0u);
        uint32_t id = 0;
        ParamInfo info;
        info.Preset();
        EXPECT_FALSE (engine.Processor().GetParamInfo (0, id, info));
    }
    {
        ScopedEnvironment environment (SwitchVariable (GetParam()), "emptyname");
        LoadedEngine engine (GetParam());
        ASSERT_TRUE (engine.InitInOrder());
        EXPECT_EQ (engine.mInfos[engine.mOrder.back()].mName[0], '\0');
        EXPECT_NE (engine.mInfos[engine.mOrder.front()].mName[0], '\0');
    }
}

TEST_P (EngineFailureSwitch, CallsAfterInitFail)
{
    struct Case
    {
        const char* token;
        std::function<bool (LoadedEngine&)> call;
    };
    const Case cases[] = {
        {"setup", [] (LoadedEngine& e)
         { return e.Processor().SetUp (Quorvel::Processor::SetUp()); }},
        {"setparam", [] (LoadedEngine& e)
         { return e.Processor().SetParameter (FirstFloatId (e), 0.5f); }},
        {"getstate", [] (LoadedEngine& e)
         { size_t size = 0; return e.Processor().GetState (nullptr, size); }},
        {"setstate", [] (LoadedEngine& e)
         {
             // The null buffer asks for the size and the second call fills the real one; SetState
             // is reached only if that read succeeds.
             size_t size = 0;
             e.Processor().GetState (nullptr, size);
             std::vector<uint8_t> state (size);
             return e.Processor().GetState (state.data(), size) && e.Processor().SetState (state.data(), size);
         }},
        {"terminate", [] (LoadedEngine& e)
         { return e.Processor().Terminate(); }},
        {"process", [] (LoadedEngine& e)
         {
             BlockRunner runner (0, 2);
             // The 0.5 makes stale output visible: the lambda returns false only when Process
             // fails and sample 10 has also been set to exactly 0.
             std::fill (runner.mOutputs[0].begin(), runner.mOutputs[0].end(), 0.5f);
             const bool result = runner.Run (e.Processor(), 64);
             return result || runner.mOutputs[0][10] != 0.0f;
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.token);
        // This engine gets its factory before the variable is set, so it shows that the call works
        // by itself and that the later false comes from the token.
        LoadedEngine plain (GetParam());
        ASSERT_TRUE (plain.InitInOrder());
        EXPECT_TRUE (c.call (plain)) << "works without the switch";

        ScopedEnvironment environment (SwitchVariable (GetParam()), c.token);
        LoadedEngine engine (GetParam());
        ASSERT_TRUE (engine.Processor().Init (&engine.mHandler));
        engine.mInitialised = true;
        EXPECT_FALSE (c.call (engine));
    }
}

TEST_P (EngineFailureSwitch, TerminateRefusedLeavesTheEngineRunning)
{
    ScopedEnvironment environment (SwitchVariable (GetParam()), "terminate");
    LoadedEngine engine (GetParam());
    ASSERT_TRUE (engine.InitInOrder());
    EXPECT_FALSE (engine.Processor().Terminate());
    float value = -1.0f;
    EXPECT_TRUE (engine.Processor().GetParameter (FirstFloatId (engine), value));
    BlockRunner runner;
    EXPECT_TRUE (runner.Run (engine.Processor(), 64));
    engine.mInitialised = false; // the destructor would only be refused again
}

TEST_P (EngineFailureSwitch, SwitchesCombineAndUnknownTokensAreReported)
{
    // Spaces around tokens are ignored, and both comma and semicolon separate them: two known
    // tokens take effect and the third is counted in the warning.
    ScopedEnvironment environment (SwitchVariable (GetParam()), " setup , stereoinput;bogus");
    LoadedEngine engine (GetParam());
    ASSERT_TRUE (engine.Processor().Init (&engine.mHandler));
    engine.mInitialised = true;
    EXPECT_EQ (engine.Processor().GetInfo().mInputChannelNumber, 2u);
    EXPECT_FALSE (engine.Processor().SetUp (Quorvel::Processor::SetUp()));
    EXPECT_TRUE (engine.mHandler.HasLog (IProcessorHandler::kLogWarning, "1 unknown failure switch"));
}

TEST_P (EngineFailureSwitch, SwitchesAreReadWhenTheFactoryIsCreated)
{
    LoadedEngine before (GetParam()); // factory made without switches
    ScopedEnvironment environment (SwitchVariable (GetParam()), "init");
    // This instance is created after the variable is set, but from the earlier factory, so its
    // Init must still succeed.
    auto* instance = before.mFactory->CreateProcessor();
    ASSERT_NE (instance, nullptr);
    RecordingHandler handler;
    EXPECT_TRUE (instance->Init (&handler));
    EXPECT_TRUE (instance->Terminate());
    // LoadedEngine does not own this second instance, so it is deleted here, after Terminate and
    // before the factory and library are released at the end of the test.
    delete instance;

    // The other engine's variable does not touch this one.
    const std::string other = std::string (GetParam()) == "refsynth" ? "refmain" : "refsynth";
    LoadedEngine otherEngine (other);
    EXPECT_TRUE (otherEngine.InitInOrder());
}

INSTANTIATE_TEST_SUITE_P (, EngineFailureSwitch, ::testing::ValuesIn (kEngines));
