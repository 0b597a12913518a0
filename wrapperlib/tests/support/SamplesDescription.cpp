/*
 * Fills a one-slot store with a player description for samples manager tests, and holds the XML
 * that refers to its parameters by name. A name changed in one place must change in the other, or
 * the XML no longer names an existing parameter.
 */
#include "support/SamplesDescription.h"

#include "actions/FilePathIndexer.h"
#include "support/DescriptionBuilder.h"

#include <string>

namespace Quorvel
{
namespace TestSupport
{
const char* const SamplesDescription::kManagerXml = "<samplesmanager><indexer param=\"Idx\"/><indexer param=\"Idx2\"/>"
                                                    "<sample param=\"Smp\" processor_param=\"Path\"/>"
                                                    "<sample param=\"Smp2\" processor_param=\"Path2\"/></samplesmanager>";

void SamplesDescription::BuildInto (WrapperLib::InstrumentParamDescArray& store)
{
    // The serialized empty indexer fixes both the size and the starting bytes of the two indexer
    // parameters.
    const std::string emptyIndexer = WrapperLib::FilePathIndexer (-1, -1, -1).Serialize();
    auto indexer = [&] (const std::string& name)
    {
        auto descriptor = DescriptionBuilder::Data (name, emptyIndexer.size());
        descriptor.mData.FromBuffer (emptyIndexer.data(), WrapperLib::kType_Data, emptyIndexer.size());
        return descriptor;
    };

    // store[0] must exist before the builder writes into it.
    store.Resize (1);
    DescriptionBuilder (true)
        .AddInternal (indexer ("Idx"))
        .AddInternal (indexer ("Idx2"))
        .AddInternal (DescriptionBuilder::Data ("Smp", kSampleRecordSize))
        .AddInternal (DescriptionBuilder::Data ("Path", kProcessorPathSize))
        .AddInternal (DescriptionBuilder::Data ("Smp2", kSampleRecordSize))
        .AddInternal (DescriptionBuilder::Data ("Path2", kProcessorPathSize))
        .BuildInto (store[0]);
}
} // namespace TestSupport
} // namespace Quorvel
