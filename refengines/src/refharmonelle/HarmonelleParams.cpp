/*
 * Builds the additive engine's parameter table and hands out a pointer to its first row. The
 * constructor of one static object fills the rows run by run, at the indexes the layout header
 * fixes, and derives each id from its index. Rows point at names and default spectra stored in the
 * same object, so the table needs no other storage and has to outlive every user of the rows.
 */
#include "refharmonelle/HarmonelleParams.h"

#include "refharmonelle/HarmonelleLayout.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace Quorvel
{
namespace RefEngines
{
namespace
{
using namespace HarmonelleLayout;
using Kind = EngineProcessorBase::ParamKind;

// Includes the terminator. The longest names, such as "Range Outer High12", take 18 characters;
// snprintf would cut one beyond 23.
constexpr size_t kNameSize = 24;

// The rows hold pointers into names and firstSlices, so a copied or moved Table would still point
// into the original.
struct Table
{
    // The layout adds up to 994 rows, ids 2000 to 2993, which stays under kMaxParams (1024). A row
    // that no set call reaches keeps a null name and id 0, so every index of the layout must be
    // covered.
    std::array<EngineProcessorBase::ParamSpec, kParamCount> specs{};
    std::array<std::array<char, kNameSize>, kParamCount> names{};
    /** Slice 0 of every partial holds a spectrum, the others none. */
    std::array<std::array<uint8_t, kSliceBlockSize>, kPartialCount> firstSlices{};

    void set (uint32_t index, const char* name, Kind kind, uint32_t valuesNb, float value, uint32_t dataSize = 0,
              const uint8_t* defaultData = nullptr, uint32_t flags = EngineProcessorBase::kFlagNone)
    {
        // The text is copied because run passes a buffer on its stack, while the row keeps its
        // pointer for good.
        std::snprintf (names[index].data(), kNameSize, "%s", name);
        specs[index] = {IdOf (index), names[index].data(), kind, valuesNb, value, dataSize, defaultData, flags};
    }

    /** A run of count parameters named prefix1 ... prefixN. */
    template <class Fill>
    void run (uint32_t first, uint32_t count, const char* prefix, Fill fill)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            // Valid for this pass alone, so fill has to copy it. The number in the name is one
            // above the offset i: "Attack"-style single parameters carry none, and offset 0
            // becomes "Slice Used1".
            char name[kNameSize];
            std::snprintf (name, sizeof (name), "%s%u", prefix, static_cast<unsigned> (i + 1));
            fill (first + i, i, name);
        }
    }

    Table()
    {
        // Partial 1 starts as a soft saw, the other partials silent but present.
        for (uint32_t h = 0; h < kHarmonicCount; ++h)
        {
            // Harmonic n gets 0.5 / n: 0.5, 0.25, 0.167 and so on down to about 0.021 for harmonic
            // 24. The last one ends at byte 160 of the 448.
            const float amplitude = 0.5f / static_cast<float> (h + 1);
            std::memcpy (firstSlices[0].data() + 4 * (kFirstAmplitudeWord + h), &amplitude, sizeof (amplitude));
        }
        // Presence is marked for all twelve partials, so those after the first hold a spectrum
        // whose amplitudes are all zero.
        for (auto& block : firstSlices)
            std::memcpy (block.data() + 4 * kPresentWord, &kPresent, sizeof (kPresent));

        const auto output = EngineProcessorBase::kFlagOutput;
        set (kVolume, "Volume", Kind::Float, 0, 0.7f);
        set (kAttack, "Attack", Kind::Float, 0, 0.05f);
        set (kRelease, "Release", Kind::Float, 0, 0.3f);
        const struct
        {
            uint32_t first;
            const char* prefix;
            float key;
        } ranges[] = {{kOuterLowFirst, "Range Outer Low", 0.0f},
                      {kInnerLowFirst, "Range Inner Low", 0.0f},
                      {kInnerHighFirst, "Range Inner High", 1.0f},
                      {kOuterHighFirst, "Range Outer High", 1.0f}};
        // Discrete values are index / 127, so 0.0 is key 0 and 1.0 is key 127. By default the
        // inner and outer ranges both span the whole keyboard.
        for (const auto& range : ranges)
            run (range.first, kPartialCount, range.prefix, [this, &range] (uint32_t index, uint32_t, const char* name)
                 { set (index, name, Kind::Discrete, kKeyCount, range.key); });
        // The default lies below the 0.5 from which this flag asks for a dump.
        set (kDumpState, "Dump State", Kind::Float, 0, 0.0f, 0, nullptr, EngineProcessorBase::kFlagDumpTrigger);

        // With two values, 1.0 is index 1 and 0.0 is index 0, so slice 0 alone starts as used.
        run (kSliceUsedFirst, kSliceCount, "Slice Used", [this] (uint32_t index, uint32_t slice, const char* name)
             { set (index, name, Kind::Discrete, 2, slice == 0 ? 1.0f : 0.0f); });
        run (kSliceDelayFirst, kSliceCount, "Slice Delay", [this] (uint32_t index, uint32_t, const char* name)
             { set (index, name, Kind::Float, 0, 0.0f); });
        run (kSliceSpanFirst, kSliceCount, "Slice Span", [this] (uint32_t index, uint32_t, const char* name)
             { set (index, name, Kind::Float, 0, 0.0f); });
        run (kSliceBlockFirst, kPartialCount * kSliceCount, "Slice Block", [this] (uint32_t index, uint32_t k, const char* name)
             {
                 // k is 51 * partial index + slice, as in SliceBlockIndex: k = 102 is slice 0 of
                 // partial index 2 and gets its block, k = 103 is slice 1 and gets null.
                 const uint8_t* initial = k % kSliceCount == 0 ? firstSlices[k / kSliceCount].data() : nullptr;
                 set (index, name, Kind::Data, 0, 0.0f, kSliceBlockSize, initial); });
        run (kPlayingPositionFirst, kPartialCount, "Playing Position", [this] (uint32_t index, uint32_t, const char* name)
             { set (index, name, Kind::Float, 0, 0.0f, 0, nullptr, EngineProcessorBase::kFlagOutput); });
        run (kPlayingFractionFirst, kPartialCount, "Playing Fraction", [this] (uint32_t index, uint32_t, const char* name)
             { set (index, name, Kind::Float, 0, 0.0f, 0, nullptr, EngineProcessorBase::kFlagOutput); });
        set (kPlayingBlock, "Playing Block", Kind::Data, 0, 0.0f, kPositionBlockSize, nullptr, output);
        run (kKeyLevelFirst, kKeyCount, "Key Level", [this] (uint32_t index, uint32_t, const char* name)
             { set (index, name, Kind::Float, 0, 0.0f, 0, nullptr, EngineProcessorBase::kFlagOutput); });
        run (kWaveLevelFirst, kHarmonicCount, "Wave Level", [this] (uint32_t index, uint32_t, const char* name)
             { set (index, name, Kind::Float, 0, 0.0f, 0, nullptr, EngineProcessorBase::kFlagOutput); });
    }
};
} // namespace

const EngineProcessorBase::ParamSpec* GetHarmonelleParams() noexcept
{
    // Built on the first call, once even when threads race for it, and kept until the program
    // ends, so the returned pointer stays valid between calls.
    static const Table table;
    return table.specs.data();
}

} // namespace RefEngines
} // namespace Quorvel
