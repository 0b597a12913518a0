#pragma once

// Loading and driving the reference engines the way the plug-in does: through
// dlopen and the engine interface only.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ModulePath.h"
#include "TestSupport/ScopedEnvironment.h"
#include "interfaces/ProcessorSDK.h"

namespace RefEngineTests
{
using namespace Quorvel::Processor;

/** Full path of an engine library in the build tree. */
inline std::string EnginePath (const std::string& name)
{
    return std::string (TF_ENGINES_DIR) + "/lib" + name + Quorvel::kSharedLibrarySuffix;
}

using Quorvel::TestSupport::ScopedEnvironment;

/** The plug-in's side of an engine, recording what the engine reports. */
class RecordingHandler : public IProcessorHandler
{
public:
    void Log128 (const char* text, int kind) override { mLogs.emplace_back (kind, text); }
    void Dump (const uint8_t* bytes, size_t size) override
    {
        mDumps.emplace_back (reinterpret_cast<const char*> (bytes), size);
    }

    /** True when a line of that kind contains text. */
    bool HasLog (int kind, const std::string& text) const
    {
        for (const auto& line : mLogs)
            if (line.first == kind && line.second.find (text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::pair<int, std::string>> mLogs;
    std::vector<std::string> mDumps;
};

/** One engine library opened by path, with its factory and one instance, released
    in the documented order: Terminate, instance, factory, library. */
class LoadedEngine
{
public:
    explicit LoadedEngine (const std::string& name)
        : mName (name)
    {
        mLibrary = ::dlopen (EnginePath (name).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (mLibrary == nullptr)
        {
            mError = ::dlerror();
            return;
        }
        auto function = reinterpret_cast<GetProcessorFactoryFunction> (::dlsym (mLibrary, kGetProcessorFactoryName));
        if (function == nullptr)
        {
            mError = "no GetProcessorFactory";
            return;
        }
        mFactory = function();
        if (mFactory != nullptr)
            mProcessor = mFactory->CreateProcessor();
    }

    ~LoadedEngine()
    {
        if (mProcessor != nullptr && mInitialised)
            mProcessor->Terminate();
        delete mProcessor;
        delete mFactory;
        if (mLibrary != nullptr)
            ::dlclose (mLibrary);
    }

    LoadedEngine (const LoadedEngine&) = delete;
    LoadedEngine& operator= (const LoadedEngine&) = delete;

    /** Init, then every GetParamInfo below the parameter count, then SetUp. */
    bool InitInOrder (float sampleRate = 48000.0f)
    {
        if (mProcessor == nullptr || ! mProcessor->Init (&mHandler))
            return false;
        mInitialised = true;

        for (uint32_t index = 0; index < mProcessor->GetInfo().mParameterNumber; ++index)
        {
            uint32_t id = kNoParamId;
            ParamInfo info;
            info.Preset();
            if (! mProcessor->GetParamInfo (index, id, info))
                return false;
            mIds[info.mName] = id;
            mInfos[id] = info;
            mOrder.push_back (id);
        }

        Quorvel::Processor::SetUp setUp;
        setUp.mSampleRate = sampleRate;
        return mProcessor->SetUp (setUp);
    }

    /** Engine id of a parameter name; fails the test when unknown. */
    uint32_t Id (const std::string& name) const
    {
        const auto found = mIds.find (name);
        EXPECT_NE (found, mIds.end()) << "no engine parameter " << name;
        return found == mIds.end() ? kNoParamId : found->second;
    }

    /** Terminates now and forgets that the destructor should. */
    bool Terminate()
    {
        mInitialised = false;
        return mProcessor->Terminate();
    }

    IProcessor& Processor() { return *mProcessor; }

    std::string mName;
    std::string mError;
    void* mLibrary = nullptr;
    IProcessorFactory* mFactory = nullptr;
    IProcessor* mProcessor = nullptr;
    bool mInitialised = false;
    RecordingHandler mHandler;
    std::map<std::string, uint32_t> mIds;
    std::map<uint32_t, ParamInfo> mInfos;
    std::vector<uint32_t> mOrder;
};

/** The buffers and arrays of one slot, prepared per block as the plug-in does.
    Everything is sized up front so that Process is the only thing measured. */
class BlockRunner
{
public:
    static constexpr uint32_t kMaxFrames = 16384;

    explicit BlockRunner (uint32_t inputChannels = 0, uint32_t outputChannels = 2)
        : mInputs (inputChannels, std::vector<float> (kMaxFrames, 0.0f))
        , mOutputs (outputChannels, std::vector<float> (kMaxFrames, 0.0f))
        , mMidi (kMaxMidiInputPackets)
        , mParams (kMaxParamInputPackets)
        , mData (kMaxDataInputMessages)
    {
        for (auto& channel : mInputs)
            mInputPointers.push_back (channel.data());
        for (auto& channel : mOutputs)
            mOutputPointers.push_back (channel.data());
    }

    void AddMidi (uint8_t status, uint8_t data1, uint8_t data2, int32_t offset = 0)
    {
        auto packet = ConvertMidiEventToMidiPacket (static_cast<uint32_t> (status | data1 << 8 | data2 << 16));
        packet.mSampleOffset = offset;
        mMidi[mMidiCount++] = packet;
    }

    /** Queues a SysEx message; the bytes must outlive the next Run. */
    void AddSysEx (const std::vector<uint8_t>& bytes, int32_t offset = 0)
    {
        MakeSysExPackets (bytes.data(), bytes.size(), offset, mMidi[mMidiCount], mMidi[mMidiCount + 1],
                          mMidi[mMidiCount + 2]);
        mMidiCount += 3;
    }

    void AddParam (uint32_t id, float value, int32_t offset = 0) { mParams[mParamCount++] = {id, offset, value}; }

    void AddData (uint32_t id, void* bytes, uint64_t size)
    {
        DataMessage message;
        message.mParamId = id;
        message.mSize = size;
        message.mData = bytes;
        mData[mDataCount++] = message;
    }

    /** One block of frames; the queued events go with it and are then cleared. */
    bool Run (IProcessor& processor, uint32_t frames)
    {
        mBlock = ProcessData();
        mBlock.mSampleRate = 48000.0f;
        mBlock.mOutputs = mOutputPointers.empty() ? nullptr : mOutputPointers.data();
        mBlock.mOutputChannelNumber = static_cast<uint32_t> (mOutputPointers.size());
        mBlock.mInputs = mInputPointers.empty() ? nullptr : mInputPointers.data();
        mBlock.mInputChannelNumber = static_cast<uint32_t> (mInputPointers.size());
        mBlock.mFrameNumber = frames;
        mBlock.ClearEvents();
        mBlock.mMidiInputNumber = mMidiCount;
        mBlock.mMidiInputs = mMidi.data();
        mBlock.mParamInputNumber = mParamCount;
        mBlock.mParamInputs = mParams.data();
        mBlock.mDataInputNumber = mDataCount;
        mBlock.mDataInputs = mData.data();

        const bool result = processor.Process (mBlock);
        mMidiCount = mParamCount = mDataCount = 0;
        return result;
    }

    /** Runs blocks of blockSize until frames were rendered and gathers the left channel. */
    std::vector<float> Render (IProcessor& processor, uint32_t frames, uint32_t blockSize = 256)
    {
        std::vector<float> rendered;
        while (rendered.size() < frames)
        {
            const auto count = std::min<uint32_t> (blockSize, frames - static_cast<uint32_t> (rendered.size()));
            EXPECT_TRUE (Run (processor, count));
            rendered.insert (rendered.end(), mOutputs[0].begin(), mOutputs[0].begin() + count);
        }
        return rendered;
    }

    const ProcessData& Block() const { return mBlock; }
    std::vector<std::vector<float>> mInputs;
    std::vector<std::vector<float>> mOutputs;

private:
    std::vector<float*> mInputPointers;
    std::vector<float*> mOutputPointers;
    std::vector<MIDIPacket> mMidi;
    std::vector<ParameterPacket> mParams;
    std::vector<DataMessage> mData;
    uint32_t mMidiCount = 0, mParamCount = 0, mDataCount = 0;
    ProcessData mBlock;
};

/** A fixture holding one engine, loaded and initialised in order at a sample rate before
    each test, and the buffers to drive it. */
class EngineTest : public ::testing::Test
{
protected:
    explicit EngineTest (const std::string& name, float sampleRate = 48000.0f)
        : mEngine{name}
        , mSampleRate (sampleRate)
    {
    }

    void SetUp() override
    {
        ASSERT_NE (mEngine.mLibrary, nullptr) << mEngine.mError;
        ASSERT_NE (mEngine.mProcessor, nullptr);
        ASSERT_TRUE (mEngine.InitInOrder (mSampleRate));
    }

    LoadedEngine mEngine;
    BlockRunner mRunner;

private:
    const float mSampleRate;
};

/** Root mean square of samples. */
inline double Rms (const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float sample : samples)
        sum += static_cast<double> (sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt (sum / static_cast<double> (samples.size()));
}

/** Energy of the first difference over energy: higher for a brighter sound. */
inline double Brightness (const std::vector<float>& samples)
{
    double difference = 0.0, energy = 0.0;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        const double d = static_cast<double> (samples[i]) - samples[i - 1];
        difference += d * d;
        energy += static_cast<double> (samples[i]) * samples[i];
    }
    return energy > 0.0 ? difference / energy : 0.0;
}

/** True when every sample is finite and within -1 to 1. */
inline bool IsFiniteAndInRange (const std::vector<float>& samples)
{
    for (float sample : samples)
        if (! std::isfinite (sample) || std::fabs (sample) > 1.0f)
            return false;
    return true;
}
} // namespace RefEngineTests
