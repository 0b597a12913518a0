// An engine that does nothing: it answers the engine interface with sixty float
// parameters and renders nothing, so that a benchmark of the sound path measures
// the plug-in's own work only.

#include "interfaces/IProcessorFactory.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace
{
using namespace Quorvel::Processor;

// Parameter ids run from 1 to kNbParameters while indices and mValues start at 0, so every access
// by id subtracts one. Process never reads the stored values.
class NullEngine final : public IProcessor
{
public:
    const ProcessorInfo& GetInfo() override { return mInfo; }
    bool Process (const ProcessData&) override { return true; }
    bool SetUp (const ::Quorvel::Processor::SetUp&) override { return true; }
    bool Init (IProcessorHandler*) override { return true; }
    bool Terminate() override { return true; }
    bool SetState (const void*, size_t) override { return true; }

    bool GetState (void*, size_t& size) override
    {
        // A size of zero with success reports an empty state; SetState likewise accepts and
        // ignores any bytes, so parameter values do not travel through the state.
        size = 0;
        return true;
    }

    bool GetParameter (uint32_t paramId, float& value) override
    {
        // Id 0 must be refused before the subtraction below, which would wrap; id 60 reads
        // mValues[59], and 61 fails with value left untouched.
        if (paramId < 1 || paramId > kNbParameters)
            return false;
        value = mValues[paramId - 1];
        return true;
    }

    bool SetParameter (uint32_t paramId, float value) override
    {
        if (paramId < 1 || paramId > kNbParameters)
            return false;
        // Stored as given, without clamping.
        mValues[paramId - 1] = value;
        return true;
    }

    bool GetParameterData (uint32_t, void*, uint32_t&) override { return false; }
    bool SetParameterData (uint32_t, const void*, uint32_t&) override { return false; }

    bool GetParamInfo (uint32_t index, uint32_t& paramId, ParamInfo& info) override
    {
        if (index >= kNbParameters)
            return false;
        // Index 0 gives id 1 and "P1", index 59 gives id 60 and "P60"; the benchmarks'
        // descriptions bind to these names.
        paramId = index + 1;
        std::snprintf (info.mName, sizeof (info.mName), "P%u", static_cast<unsigned> (index + 1));
        return true;
    }

private:
    static constexpr uint32_t kNbParameters = 60;
    ProcessorInfo mInfo{kNbParameters, 0, 0};
    // The braces zero the values, so a read before any write gives 0.
    std::array<float, kNbParameters> mValues{};
};

class NullFactory final : public IProcessorFactory
{
public:
    NullFactory()
        : IProcessorFactory ("1.0.0", "Quorvel", "NullEngine")
    {
    }
    // Each call makes a separate engine with its own values; the factory keeps no pointer to it.
    IProcessor* CreateProcessor() override { return new NullEngine(); }
};
} // namespace

QUORVEL_PROCESSOR_FACTORY_EXPORT IProcessorFactory* GetProcessorFactory()
{
    return new NullFactory();
}
