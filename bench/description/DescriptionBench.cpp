// Reading a large instrument description: the whole read, the file read and
// parse alone, and rapidxml's in-place parse alone. The reader's own work is
// the first minus the second; compare it with the third.

#include "Params/InstrumentParamDescArray.h"
#include "Description/ContentLoader.h"
#include "Description/ProcessorDescriptors.h"
#include "xml/xml_tools.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
/** Every operator new of the process, so that a benchmark reports the
    allocations of one iteration next to its time. */
std::atomic<std::uint64_t> gAllocations{0};

void* countedAllocation (std::size_t size)
{
    gAllocations.fetch_add (1, std::memory_order_relaxed);
    if (void* block = std::malloc (size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size)
{
    return countedAllocation (size);
}
void* operator new[] (std::size_t size)
{
    return countedAllocation (size);
}
void operator delete (void* block) noexcept
{
    std::free (block);
}
void operator delete[] (void* block) noexcept
{
    std::free (block);
}
void operator delete (void* block, std::size_t) noexcept
{
    std::free (block);
}
void operator delete[] (void* block, std::size_t) noexcept
{
    std::free (block);
}

namespace
{
using namespace Quorvel;
using namespace Quorvel::WrapperLib;

constexpr int kTopLevelParams = 1000;
constexpr int kVoices = 16;
constexpr int kParamsPerVoice = 250;

/** Reads a path now, without the once-per-process bookkeeping of the base. */
class BenchContentLoader : public ContentLoader
{
public:
    using ContentLoader::ContentLoader;

    std::int32_t readNow (const std::string& path)
    {
        mPath = path;
        return ReadContent();
    }
};

/** A description of 1,000 + 16 x 250 = 5,000 host-visible parameters, with the
    attribute mix of a real instrument: ranges and laws, units, items, lists. */
std::string makeDescription()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"2.1.0\" "
                       "instrument_version_generated=\"bench\">\n"
                       "  <processor instance=\"main\" libname=\"mainengine\" libpath=\"engines\"/>\n"
                       "  <item_list name=\"Waves\"><item text=\"Sine\"/><item text=\"Saw\"/><item text=\"Square\"/>"
                       "<item text=\"Noise\"/></item_list>\n  <vst>\n";

    const auto param = [] (const std::string& name, int kind)
    {
        std::string p = "    <param name=\"" + name + "\" processor_instance=\"main\" processor_paramname=\"SAME_AS_VST_NAME\"";
        switch (kind % 4)
        {
            case 0: p += " unit=\"Hz\" mapping=\"X(2)\" mapping-min=\"20\" mapping-max=\"20000\" defaultvalnorm=\"0.5\"/>\n"; break;
            case 1: p += " unit=\"dB\" mapping-min=\"-60\" mapping-max=\"6\" resetable=\"1\" resetvalnorm=\"0.8\"/>\n"; break;
            case 2: p += " default_item=\"1\"><item_list name=\"Waves\"/></param>\n"; break;
            default: p += " savedinpreffile=\"1\" vstunitid=\"2\"><item text=\"Off\"/><item text=\"On\"/></param>\n"; break;
        }
        return p;
    };

    for (int i = 0; i < kTopLevelParams; ++i)
        text += param ("Param" + std::to_string (i), i);

    text += "    <block name=\"Voice\" nbblock=\"" + std::to_string (kVoices) + "\">\n";
    for (int i = 0; i < kParamsPerVoice; ++i)
        text += param ("P" + std::to_string (i), i);
    text += "    </block>\n  </vst>\n  <internal>\n"
            R"(    <param name="PluginEnabled" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>
    <param name="MIDI Assign" processor_instance="main" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>
    <param name="CurrentParamIdSelectedForMidiCCAssignment" processor_instance="main" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>
    <param name="MIDI Channel" processor_instance="main" processor_paramname="DONT_TRANSMIT_TO_ENGINE"><item text="All"/><item text="" from="1" to="16"/></param>
    <param name="ParamIdMidiAssignmentChanged" processor_instance="main" processor_paramname="DONT_TRANSMIT_TO_ENGINE" datasize="24" notsetmodified="1"/>
    <param name="CPU" processor_instance="main" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>
  </internal>
</rootnode>
)";
    return text;
}

/** The generated description, written once to a file for the benchmarks that read one. */
struct DescriptionFile
{
    DescriptionFile()
        : text (makeDescription())
        , path ("/tmp/bench_description-" + std::to_string (::getpid()) + ".xml")
    {
        std::ofstream (path, std::ios::binary) << text;
    }
    ~DescriptionFile() { std::remove (path.c_str()); }

    std::string text;
    std::string path;
};

const DescriptionFile& descriptionFile()
{
    static const DescriptionFile file;
    return file;
}

void resetDescriptions()
{
    CSingleton<ProcessorDescriptors>::destroyInstance();
    auto* descriptions = InstrumentParamDescArray::getInstance();
    for (std::size_t i = 0; i < descriptions->Size(); ++i)
        descriptions->At (i) = InstrumentParamDesc();
}

/** Each benchmark runs twice: with the heap as the C library leaves it, and
    with the heap kept. Left alone, the library gives a parse's freed memory
    (its node pool, some 3 MB here) back to the system when the parse ends, and
    the next parse faults every page of it in again: on this machine that is
    two thirds of rapidxml's time, but none of the whole read's, whose own
    blocks keep the heap from shrinking. Kept, every benchmark pays for its
    work alone. The kept runs come last, since the setting lasts for the
    process. */
void setHeapMode (const benchmark::State& state)
{
    if (state.range (0) == 0)
        return;
    ::mallopt (M_TRIM_THRESHOLD, 1 << 30);
    ::mallopt (M_MMAP_THRESHOLD, 1 << 30);
}

long minorFaults()
{
    struct rusage usage
    {
    };
    ::getrusage (RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

/** Reports the page faults of the benchmark's iterations, begun at faultsBefore. */
void reportFaults (benchmark::State& state, long faultsBefore)
{
    state.counters["faults_per_iteration"] =
        benchmark::Counter (static_cast<double> (minorFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
}

void BM_RapidxmlParseOnly (benchmark::State& state)
{
    const std::string& text = descriptionFile().text;
    setHeapMode (state);
    const long faults = minorFaults();
    for (auto _ : state)
    {
        std::string buffer = text;
        rapidxml::xml_document<char> document;
        document.parse<rapidxml::parse_default> (&buffer[0]);
        benchmark::DoNotOptimize (document.first_node());
    }
    reportFaults (state, faults);
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations()) * static_cast<std::int64_t> (text.size()));
}

void BM_ReadXmlFileOnly (benchmark::State& state)
{
    const std::string& path = descriptionFile().path;
    setHeapMode (state);
    const long faults = minorFaults();
    for (auto _ : state)
    {
        std::unique_ptr<XmlDocument> document;
        std::string buffer;
        benchmark::DoNotOptimize (ReadXml (path, document, buffer, false));
    }
    reportFaults (state, faults);
}

void BM_ReadDescription (benchmark::State& state)
{
    const std::string& path = descriptionFile().path;
    std::size_t parameters = 0;
    std::uint64_t allocations = 0;
    setHeapMode (state);
    const long faults = minorFaults();
    for (auto _ : state)
    {
        state.PauseTiming();
        resetDescriptions();
        const std::uint64_t allocationsBefore = gAllocations.load (std::memory_order_relaxed);
        state.ResumeTiming();

        {
            BenchContentLoader loader (0, {"Keys 49", "Keys 61"});
            if (loader.readNow (path) != 0)
            {
                state.SkipWithError ("the generated description did not read");
                break;
            }
            parameters = loader.GetInstrumentParamDesc().GetVstParametersSize();
        }
        allocations += gAllocations.load (std::memory_order_relaxed) - allocationsBefore;
    }
    reportFaults (state, faults);
    state.counters["vst_parameters"] = static_cast<double> (parameters);
    state.counters["allocations_per_read"] =
        benchmark::Counter (static_cast<double> (allocations), benchmark::Counter::kAvgIterations);
}

// The heap as the library leaves it first, then kept (see setHeapMode).
BENCHMARK (BM_RapidxmlParseOnly)->ArgName ("heap_kept")->Arg (0)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadXmlFileOnly)->ArgName ("heap_kept")->Arg (0)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadDescription)->ArgName ("heap_kept")->Arg (0)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RapidxmlParseOnly)->ArgName ("heap_kept")->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadXmlFileOnly)->ArgName ("heap_kept")->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadDescription)->ArgName ("heap_kept")->Arg (1)->Unit (benchmark::kMillisecond);

/** The floor under the reader: the parameter model's own cost of taking the
    same number of descriptors (list append and name index), built beforehand. */
void BM_ParameterModelAddsOnly (benchmark::State& state)
{
    const std::size_t count = kTopLevelParams + kVoices * kParamsPerVoice + ContentLoader::kNbVstReservedAndHelpers;
    std::vector<ParameterDescriptor> prepared (count);
    for (std::size_t i = 0; i < count; ++i)
        prepared[i].SetName ("Voice" + std::to_string (i % kVoices) + "_Parameter" + std::to_string (i));

    for (auto _ : state)
    {
        state.PauseTiming();
        auto copies = prepared;
        InstrumentParamDesc description;
        state.ResumeTiming();

        description.AllocateVSTDescriptors (count);
        for (auto& descriptor : copies)
            description.AddVstDescriptor (std::move (descriptor), false);
        benchmark::DoNotOptimize (description.GetVstParametersSize());

        state.PauseTiming();
        {
            InstrumentParamDesc discarded (std::move (description));
        }
        state.ResumeTiming();
    }
}
BENCHMARK (BM_ParameterModelAddsOnly)->Unit (benchmark::kMillisecond);

} // namespace
