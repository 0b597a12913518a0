// Feeds arbitrary bytes to the path indexer's archive reader, then to a samples
// manager whose indexer and sample parameters hold pieces of the same bytes, as
// a preset or the host's state would leave them.
//
// Input layout for the manager: two bytes of length and that many bytes for
// each of the two indexer parameters, then the two sample records (one
// AudioSample each, shorter is allowed). The whole input is also read as one indexer.
//
//   fuzz_path_indexer -max_total_time=60 corpus/ fuzz/path_indexer/seeds/

#include "actions/FilePathIndexer.h"
#include "actions/SamplesManager.h"
#include "Params/InstrumentParamDesc.h"
#include "Params/ParamIdSpace.h"
#include "PresetManager/IPresetManager.h"
#include "support/FakeController.h"
#include "support/SamplesDescription.h"
#include "xml/xml_tools.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::TestSupport::FakeController;
using Quorvel::TestSupport::SamplesDescription;

constexpr std::size_t kSampleRecordSize = SamplesDescription::kSampleRecordSize;

/** The indexer as read must agree with itself and survive its own archive. */
void checkIndexer (const std::uint8_t* data, std::size_t size)
{
    const auto indexer = FilePathIndexer::DeserializeQuorvelData (
        {const_cast<std::uint8_t*> (data), static_cast<unsigned int> (size)});

    if (indexer.GetCapacity() != static_cast<int> (indexer.GetNodes().size()) || indexer.GetUsedCount() < 0
        || indexer.GetUsedCount() > indexer.GetCapacity())
        std::abort();

    for (int i = -1; i <= indexer.GetUsedCount(); ++i)
        if (const auto* node = indexer.GetPathNodeAtIndex (i))
            if (node->GetPath().size() > FilePathIndexer::kPathSize)
                std::abort();

    std::string archive = indexer.Serialize();
    const auto again = FilePathIndexer::DeserializeQuorvelData (
        {archive.data(), static_cast<unsigned int> (archive.size())});
    if (again.Serialize() != archive)
        std::abort();

    // Edits of stored data stay within the nodes held.
    auto edited = indexer;
    int index = -1;
    edited.AddPath ("Samples", index, -1);
    edited.AddPath ("Kit", index, index);
    edited.UpdatePathAtIndex (0, "", -1);
    edited.UpdatePathAtIndex (edited.GetUsedCount() - 1, "Loops", 0);
    edited.FindPath ("");
    if (edited.GetUsedCount() < 0 || edited.GetUsedCount() > static_cast<int> (edited.GetNodes().size()))
        std::abort();
}

/** A slot with two indexers and two samples, as in a real description. */
struct SamplesFixture
{
    SamplesFixture()
    {
        SamplesDescription::BuildInto (store);
        controller = std::make_unique<FakeController> (store);

        text = SamplesDescription::kManagerXml;
        document.parse<0> (text.data());
        manager.reset (SamplesManager::Create (
            document.first_node(), "SamplesManager", [this] (const std::string& name)
            { return idOf (name); },
            controller.get(), &presetManager));
    }

    std::uint32_t idOf (const std::string& name) const
    {
        std::uint32_t id = ParamIdSpace::kInvalidParamId;
        return controller->GetInstrumentParamDescProxy().GetSlotParamIdFromName (0, name, id)
            ? id
            : ParamIdSpace::kInvalidParamId;
    }

    void set (const std::string& name, const std::uint8_t* data, std::size_t size)
    {
        controller->SetInternalValue (idOf (name), static_cast<std::uint32_t> (size), data, kControllerIdPreset);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    InstrumentParamDescArray store;
    std::unique_ptr<FakeController> controller;
    JuceQuorvelLib::IPresetManager presetManager;
    std::string text;
    XmlDocument document;
    std::unique_ptr<SamplesManager> manager;
};

/** Takes a two-byte length and that many bytes (or what is left). */
std::pair<const std::uint8_t*, std::size_t> takePiece (const std::uint8_t*& data, std::size_t& size)
{
    if (size < 2)
    {
        const auto piece = std::make_pair (data, std::size_t{0});
        data += size;
        size = 0;
        return piece;
    }

    const std::size_t wanted = static_cast<std::size_t> (data[0]) | (static_cast<std::size_t> (data[1]) << 8);
    data += 2;
    size -= 2;
    const std::size_t length = std::min (wanted, size);
    const auto piece = std::make_pair (data, length);
    data += length;
    size -= length;
    return piece;
}

void runSamplesManager (const std::uint8_t* data, std::size_t size)
{
    static SamplesFixture fixture;

    const auto first = takePiece (data, size);
    const auto second = takePiece (data, size);
    const std::size_t sample1 = std::min (size, kSampleRecordSize);
    const std::size_t sample2 = std::min (size - sample1, kSampleRecordSize);

    fixture.set ("Idx", first.first, first.second);
    fixture.set ("Idx2", second.first, second.second);
    fixture.set ("Smp", data, sample1);
    fixture.set ("Smp2", data + sample1, sample2);
    fixture.manager->PresetCurrentChanged();

    for (const auto sampleParamId : fixture.manager->GetSampleParamIds())
    {
        const auto sample = fixture.manager->GetAudioSample (sampleParamId);
        char fullPath[FilePathIndexer::kPathSize]{};
        fixture.manager->ReconstructFullPath (sample, fullPath);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;

    checkIndexer (data, size);
    runSamplesManager (data, size);
    return 0;
}
