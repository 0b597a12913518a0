#pragma once

#include "Params/InstrumentParamDescArray.h"
#include "Samples/ISamplesManager.h"

#include <cstddef>

namespace Quorvel
{
namespace TestSupport
{
/** A player's description with what a samples manager works on: two indexer
    parameters ("Idx", "Idx2") holding empty indexers, two sample records
    ("Smp", "Smp2") and their processor paths ("Path", "Path2"). Shared by the
    samples manager's tests and its fuzz target, so that both follow the record
    layout the manager reads. */
struct SamplesDescription
{
    /** The size of a sample parameter's value: one AudioSample record. */
    static constexpr std::size_t kSampleRecordSize = sizeof (JuceQuorvelLib::ISamplesManager::AudioSample);

    /** The size of a processor path parameter's value. */
    static constexpr std::size_t kProcessorPathSize = 260;

    /** The samples manager's XML element naming the parameters above. */
    static const char* const kManagerXml;

    /** Builds the description into slot 0 of store (resized to one slot). */
    static void BuildInto (WrapperLib::InstrumentParamDescArray& store);
};
} // namespace TestSupport
} // namespace Quorvel
