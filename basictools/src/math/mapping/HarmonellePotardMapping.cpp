/*
 * Turns a table name into a law that reads a fixed table. GetHarmonelleMapping finds the enum
 * value for the name, the constructor copies that row of kBindings into the law, and both
 * conversions pass the table to the interpolation functions, which work in [0, 1], scaling to or
 * from the row's output range.
 */
#include "math/mapping/HarmonellePotardMapping.h"

#include "CException.h"
#include "math/mapping/HarmonelleInterpolation.h"
#include "math/mapping/HarmonelleTables.h"

namespace Quorvel
{
namespace Harmonelle
{
namespace
{
struct TableBinding
{
    const char* name;
    const float* table;
    // Index of the last entry, one less than the table's size: 1250 for 1251 entries.
    float steps;
    float outputMin;
    float outputMax;
};

// Indexed by HarmonelleMapping, so the rows must keep the order of the enum; the assertion below
// checks only how many there are.
const TableBinding kBindings[] = {
    {"Harm50Herz", Harm50HerzTable.data(), 1250.0f, 0.0f, 50.0f},
    {"HarmDecayAdjust", HarmDecayAdjustTable.data(), 1250.0f, 1.0f, 2.25f},
    {"HarmHarmonic", HarmHarmonicAdjustTable.data(), 1250.0f, 0.375f, 2.25f},
    {"Harm100_0", Harm100_0Table.data(), 1000.0f, 0.0f, 100.0f},
    {"Harm25_000Semitones", Harm25_000SemitonesTable.data(), 1250.0f, 0.0f, 25.0f},
    {"Harm30_000", Harm30_000SecondsTable.data(), 1250.0f, 0.0f, 30.0f},
    {"Harm1000_5", Harm1000_5Table, 1000.0f, 0.0f, 1000.0f},
};
static_assert (sizeof (kBindings) / sizeof (kBindings[0]) == kHarmonelleMappingUnknown, "one binding per table");

[[noreturn]] void throwMalformed (const std::string& kind)
{
    QUORVEL_THROW ("Not well formed mapping tag " + kind
                   + " - Expected: HarmonelleTable(table), where table can be Harm50Herz, HarmDecayAdjust, "
                     "HarmHarmonic, Harm100_0, Harm25_000Semitones or Harm30_000");
}

const TableBinding& bindingFor (const std::string& kind, HarmonelleMapping table)
{
    if (table < kHarm50Herz || table >= kHarmonelleMappingUnknown)
        throwMalformed (kind);
    return kBindings[table];
}
} // namespace

// kind is copied into the base, not moved, because bindingFor still needs it for its error text.
// mTable is the first field initialised, so its range check runs before the others index
// kBindings.
HarmonellePotardMapping::HarmonellePotardMapping (std::string kind, HarmonelleMapping table)
    : IPotardMapping (kind)
    , mTable (bindingFor (kind, table).table)
    , mSteps (kBindings[table].steps)
    , mOutputMin (kBindings[table].outputMin)
    , mOutputMax (kBindings[table].outputMax)
{
}

float HarmonellePotardMapping::GetMappedValue (float x) const
{
    // With HarmDecayAdjust, x = 0.5 reads entry 625, 1.625, which normalises to 0.5 and scales
    // back to 1 + 1.25 * 0.5 = 1.625.
    return mOutputMin + (mOutputMax - mOutputMin) * CHarmonelleMapFromParameterValue (x, mTable, mSteps);
}

float HarmonellePotardMapping::GetInputValueFromMappedValue (float y) const
{
    const float range = mOutputMax - mOutputMin;
    return CHarmonelleMapToParameterValue (range == 0.0f ? 0.0f : (y - mOutputMin) / range, mTable, mSteps);
}

HarmonelleMapping HarmonellePotardMapping::GetHarmonelleMapping (const std::string& kind)
{
    const auto open = kind.rfind ('(');
    const auto close = kind.rfind (')');
    if (open == std::string::npos || close == std::string::npos)
        throwMalformed (kind);

    // Parentheses in the wrong order, or with nothing between them, give an empty name, which
    // matches no row.
    const std::string name = close > open ? kind.substr (open + 1, close - open - 1) : std::string();
    for (int i = kHarm50Herz; i < kHarmonelleMappingUnknown; ++i)
        if (name == kBindings[i].name)
            return static_cast<HarmonelleMapping> (i);
    return kHarmonelleMappingUnknown;
}

} // namespace Harmonelle
} // namespace Quorvel
