/*
 * Pushes numbers through mapping laws, each picked by a kind text such as "X(2)", and compares the
 * results with worked values. A Mapping joins a law to a min and max: ScaleNormalized turns a 0 to
 * 1 position into a displayed value and NormalizeFloat goes back. The first tests run tables of
 * cases in each direction and then both in a row; later ones go below Mapping to the lookup
 * tables, the text parsing, the sharing of law objects and the fine-tune rounding. The tests keep
 * no state of their own between them, though GetMapping hands out shared law objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "CException.h"
#include "math/mapping/HarmonelleInterpolation.h"
#include "math/mapping/HarmonelleTables.h"
#include "math/mapping/MappingTools.h"

namespace Quorvel
{
namespace
{
using MappingTools::GetMapping;
using MappingTools::Mapping;

// NaN compares false with everything, itself included, so a range check written as comparisons can
// let it through, and EXPECT_EQ fails if it comes back as a result.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Absolute up to a magnitude of 1, relative above it: an expected 0.25 allows 2e-5, while 40000
// allows 0.8, since a float's own spacing grows with its size.
float tolerance (float expected)
{
    return 2.0e-5f * std::max (1.0f, std::fabs (expected));
}

// One row for either direction. For ScaleNormalized the input is a position and expected a
// displayed value; for NormalizeFloat the roles swap, while min and max stay on the displayed
// side.
struct LawCase
{
    const char* kind;
    float min;
    float max;
    float input;
    float expected;
};

/** Checks what convert (a Mapping member) makes of each case's input, over a
    mapping of the case's law and range; a failure names the case by its law
    and input, joined by preposition. */
template <std::size_t N>
void expectEachCase (const LawCase (&cases)[N], float (Mapping::*convert) (float) const, const char* preposition)
{
    for (const auto& c : cases)
    {
        // The -1 is the precision argument. It plays no part in these expectations, which are
        // unrounded values.
        const Mapping mapping (c.min, c.max, c.kind, -1);
        EXPECT_NEAR (c.expected, (mapping.*convert) (c.input), tolerance (c.expected))
            << c.kind << preposition << c.input;
    }
}

// Covers the forward direction, including texts with loose arguments that are still accepted, such
// as "X(2x)", "X( 3)" and "PotA(fast)".
TEST (MappingLaws, ScaleNormalizedGivesTheDisplayedValue)
{
    // Scales exp(3x) - 1 so that it reaches 1 at x = 1. It is about 0.0524, which puts Exp(3) at
    // 0.5 near 0.182.
    const float k3 = 1.0f / (std::exp (3.0f) - 1.0f);
    // Most laws shape the position first and then stretch it over the range: X(2) on -10 to 10 at
    // 0.5 gives 0.25, then -10 + 20 * 0.25 = -5. With a center of 0.25, input 0.625 is halfway up
    // the upper part, so the result is 0.25 + 0.75 * (1 - 0.5 * 0.5) = 0.8125. The Harmonelle
    // tables answer in their own units whatever the range: 0.76 gives 20 even on 100 to 200.
    const LawCase cases[] = {
        {"linear", 0, 1, 0.25f, 0.25f},
        {"linear", 10, 20, 0.5f, 15.0f},
        {"linear(3)", 0, 1, 0.5f, 0.5f},
        {"X", 0, 1, 0.3f, 0.3f},
        {"X(2)", 0, 1, 0.5f, 0.25f},
        {"X(2x)", 0, 1, 0.5f, 0.25f},
        {"X( 3)", 0, 1, 0.5f, 0.125f},
        {"X(2)", -10, 10, 0.5f, -5.0f},
        {"InvX(2)", 0, 1, 0.5f, 0.75f},
        {"Exp(3)", 0, 1, 0.0f, 0.0f},
        {"Exp(3)", 0, 1, 0.5f, k3 * (std::exp (1.5f) - 1.0f)},
        {"Exp(3)", 0, 1, 1.0f, 1.0f},
        {"Exp(0)", 0, 1, 0.3f, 0.3f},
        {"BipolarExp(3)", 0, 1, 0.0f, 0.0f},
        {"BipolarExp(3)", 0, 1, 0.5f, 0.5f},
        {"BipolarExp(3)", 0, 1, 0.75f, 0.5f + 0.5f * k3 * (std::exp (1.5f) - 1.0f)},
        {"BipolarExp(3)", 0, 1, 1.0f, 1.0f},
        {"BipolarX(2)", 0, 1, 0.0f, 0.0f},
        {"BipolarX(2)", 0, 1, 0.25f, 0.375f},
        {"BipolarX(2)", 0, 1, 0.5f, 0.5f},
        {"BipolarX(2)", 0, 1, 0.75f, 0.625f},
        {"BipolarX(2)", 0, 1, 1.0f, 1.0f},
        {"BipolarX(3)", 0, 1, 0.25f, 0.4375f},
        {"BipolarX(2.5)", 0, 1, 0.25f, 0.5f - 0.5f * std::pow (0.5f, 2.5f)},
        {"BipolarVariableCenterInvPow(2)", 0, 1, 0.25f, 0.125f},
        {"BipolarVariableCenterInvPow(2,0.25)", 0, 1, 0.125f, 0.0625f},
        {"BipolarVariableCenterInvPow(2,0.25)", 0, 1, 0.25f, 0.25f},
        {"BipolarVariableCenterInvPow(2,0.25)", 0, 1, 0.625f, 0.8125f},
        {"BipolarVariableCenterInvPow(2,0)", 0, 1, 0.0f, 0.0f},
        {"BipolarVariableCenterInvPow(2,1)", 0, 1, 1.0f, 1.0f},
        {"PotA", 0, 1, 0.5f, 0.1f},
        {"PotA", 0, 1, 1.0f, 1.0000001f},
        {"PotA(fast)", 0, 1, 0.0f, 0.0f},
        {"EnveloppeTime", 0, 1, 0.0f, 11.0f},
        {"EnveloppeTime", 0, 1, 0.5f, 1524.0f},
        {"EnveloppeTime", 0, 1, 0.525f, 1758.0f},
        {"EnveloppeTime(1)", 0, 1, 1.0f, 40000.0f},
        {"EnveloppeTime", 0, 2, 1.0f, 80000.0f},
        {"MixerTime", 0, 1, 0.0f, 0.0f},
        {"MixerTime()", 0, 1, 1.0f / 9.0f, 57.0f},
        {"MixerTime", 0, 1, 1.0f, 40525.0f},
        {"HarmonelleTable(Harm50Herz)", 0, 1, 0.4f, 5.0f},
        {"HarmonelleTable(Harm50Herz)", 100, 200, 0.76f, 20.0f},
        {"HarmonelleTable(Harm50Herz)", 0, 1, 1.0f, 50.0f},
        {"HarmonelleTable(HarmDecayAdjust)", 0, 1, 0.0f, 1.0f},
        {"HarmonelleTable(HarmDecayAdjust)", 0, 1, 0.5f, 1.625f},
        {"HarmonelleTable(HarmHarmonic)", 0, 1, 0.5f, 1.0f},
        {"HarmonelleTable(HarmHarmonic)", 0, 1, 1.0f, 2.25f},
        {"HarmonelleTable(Harm100_0)", 0, 1, 0.56f, 20.0f},
        {"HarmonelleTable(Harm25_000Semitones)", 0, 1, 0.72f, 5.0f},
        {"HarmonelleTable(Harm30_000)", 0, 1, 0.6f, 1.0f},
        {"HarmonelleTable(Harm30_000)", 0, 1, 0.94f, 17.5f},
        {"HarmonelleTable(Harm1000_5)", 0, 1, 0.8f, 500.0f},
        // Clamped on the normalised side.
        {"linear", 10, 20, 1.5f, 20.0f},
        {"X(2)", 0, 1, -1.0f, 0.0f},
        {"HarmonelleTable(Harm50Herz)", 0, 1, 2.0f, 50.0f},
    };
    expectEachCase (cases, &Mapping::ScaleNormalized, " at ");
}

// Mirrors many of the forward rows with input and expected swapped, and adds displayed values
// outside the range, which are clamped to 0 or 1.
TEST (MappingLaws, NormalizeFloatGivesTheNormalisedValue)
{
    const float k3 = 1.0f / (std::exp (3.0f) - 1.0f);
    // PotA, EnveloppeTime and MixerTime answer 0 for values they do produce at other positions, so
    // they cannot be undone. An empty range, 3 to 3, also gives 0 rather than a division by zero.
    const LawCase cases[] = {
        {"linear", 10, 20, 15.0f, 0.5f},
        {"linear", 10, 20, 25.0f, 1.0f},
        {"linear", 10, 20, 5.0f, 0.0f},
        // A reversed range clamps every displayed value onto its min.
        {"linear", 20, 10, 15.0f, 0.0f},
        {"X(2)", 0, 1, 0.25f, 0.5f},
        {"X(2)", 3, 3, 7.0f, 0.0f},
        {"InvX(2)", 0, 1, 0.75f, 0.5f},
        {"Exp(3)", 0, 1, k3 * (std::exp (1.5f) - 1.0f), 0.5f},
        {"BipolarExp(3)", 0, 1, 0.5f, 0.5f},
        {"BipolarExp(3)", 0, 1, 0.5f + 0.5f * k3 * (std::exp (1.5f) - 1.0f), 0.75f},
        {"BipolarX(2)", 0, 1, 0.375f, 0.25f},
        {"BipolarX(2)", 0, 1, 0.625f, 0.75f},
        {"BipolarVariableCenterInvPow(2,0.25)", 0, 1, 0.0625f, 0.125f},
        {"BipolarVariableCenterInvPow(2,0.25)", 0, 1, 0.8125f, 0.625f},
        {"PotA", 0, 1, 0.1f, 0.0f},
        {"EnveloppeTime", 0, 1, 1524.0f, 0.0f},
        {"MixerTime", 0, 1, 57.0f, 0.0f},
        {"HarmonelleTable(Harm50Herz)", 0, 1, 20.0f, 0.76f},
        {"HarmonelleTable(Harm50Herz)", 0, 1, 5.0f, 0.4f},
        {"HarmonelleTable(Harm50Herz)", 0, 1, 60.0f, 1.0f},
        {"HarmonelleTable(Harm50Herz)", 0, 1, -1.0f, 0.0f},
        {"HarmonelleTable(HarmDecayAdjust)", 0, 1, 1.625f, 0.5f},
        {"HarmonelleTable(Harm1000_5)", 0, 1, 500.0f, 0.8f},
    };
    expectEachCase (cases, &Mapping::NormalizeFloat, " of ");
}

// Lists only laws that can be undone; PotA, EnveloppeTime and MixerTime stay out because their
// NormalizeFloat answers 0.
TEST (MappingLaws, InvertibleLawsRoundTrip)
{
    for (const char* kind : {"linear", "X(3)", "InvX(2)", "Exp(4)", "BipolarExp(2)", "BipolarX(3)",
                             "BipolarVariableCenterInvPow(3,0.3)", "HarmonelleTable(Harm50Herz)",
                             "HarmonelleTable(HarmDecayAdjust)", "HarmonelleTable(HarmHarmonic)",
                             "HarmonelleTable(Harm100_0)", "HarmonelleTable(Harm25_000Semitones)",
                             "HarmonelleTable(Harm30_000)", "HarmonelleTable(Harm1000_5)"})
    {
        const Mapping mapping (-2.0f, 5.0f, kind, -1);
        for (int i = 0; i <= 1000; ++i)
        {
            const float x = static_cast<float> (i) / 1000.0f;
            // The margin has to be this wide because flat stretches lose small steps. X(3) at
            // 0.001 adds only 7e-9 to the min of -2, which a float cannot hold, so the position
            // comes back as 0.
            ASSERT_NEAR (x, mapping.NormalizeFloat (mapping.ScaleNormalized (x)), 2.0e-3f) << kind << " at " << x;
        }
    }
}

// NaN must act like position 0, because converting it to an integer index is undefined behaviour.
// The expected values are therefore each law's result at 0.
TEST (MappingLaws, NotANumberNeverIndexesATable)
{
    const struct
    {
        const char* kind;
        float expected;
    } cases[] = {
        {"EnveloppeTime", 11.0f},
        {"MixerTime", 0.0f},
        {"HarmonelleTable(Harm50Herz)", 0.0f},
        {"HarmonelleTable(HarmDecayAdjust)", 1.0f},
    };
    for (const auto& c : cases)
    {
        const Mapping mapping (0, 1, c.kind, -1);
        EXPECT_EQ (c.expected, mapping.ScaleNormalized (kNaN)) << c.kind;
        // Asks the law directly, so the guard has to hold in the law too and not just in Mapping.
        // Both results can share one expected value because the range is 0 to 1.
        EXPECT_EQ (c.expected, mapping.mPotardMapping->GetMappedValue (kNaN)) << c.kind;
    }
    EXPECT_EQ (0.0f, Mapping (0, 1, "HarmonelleTable(Harm30_000)", -1).NormalizeFloat (kNaN));

    using namespace Harmonelle;
    EXPECT_EQ (0.0f, CHarmonelleMapFromParameterValue (kNaN, Harm50HerzTable.data(), 1250.0f));
    EXPECT_EQ (0.0f, CHarmonelleMapToParameterValue (kNaN, Harm50HerzTable.data(), 1250.0f));
    // Just below 1 may land on the last entry.
    EXPECT_NEAR (1.0f, CHarmonelleMapFromParameterValue (std::nextafter (1.0f, 0.0f), Harm100_0Table.data(), 1000.0f),
                 1.0e-6f);
    // The same edge for the inverse: a value just under the top has to resolve to the end of the
    // table without stepping past it.
    EXPECT_NEAR (1.0f, CHarmonelleMapToParameterValue (std::nextafter (1.0f, 0.0f), Harm100_0Table.data(), 1000.0f),
                 1.0e-6f);
}

// Pins entries exactly, with no tolerance. The last index equals the count passed to the lookup
// functions, so a count of 1250 goes with entries 0 to 1250.
TEST (MappingLaws, TablesFollowTheirBreakpoints)
{
    using namespace Harmonelle;
    EXPECT_EQ (0.0f, Harm50HerzTable[0]);
    EXPECT_EQ (5.0f, Harm50HerzTable[500]);
    EXPECT_EQ (7.5f, Harm50HerzTable[625]);
    EXPECT_EQ (50.0f, Harm50HerzTable[1250]);
    EXPECT_EQ (0.08f, Harm100_0Table[320]);
    // Worked out in double and rounded to float once, giving 0.14; doing the sum in float could
    // differ in the last bit and fail the exact comparison.
    EXPECT_EQ (static_cast<float> (0.08 + 0.12 / 240.0 * 120.0), Harm100_0Table[440]);
    // Compares addresses: both names refer to the same entries, and only the scale differs. Entry
    // 800 holds 0.5, which the Harm1000_5 law shows as 500.
    EXPECT_EQ (Harm100_0Table.data(), Harm1000_5Table);
    EXPECT_EQ (30.0f, Harm30_000SecondsTable[1250]);
    EXPECT_EQ (1.0f, HarmHarmonicAdjustTable[625]);
    // A falling stretch would give one displayed value several positions, leaving the inverse
    // without a single answer. Equal neighbours still pass.
    for (const auto* table : {&Harm50HerzTable, &HarmDecayAdjustTable, &HarmHarmonicAdjustTable,
                              &Harm25_000SemitonesTable, &Harm30_000SecondsTable})
        EXPECT_TRUE (std::is_sorted (table->begin(), table->end()));
}

// Tests the lookup functions without Mapping, so both sides run from 0 to 1 and inputs beyond that
// are pinned to the ends.
TEST (MappingLaws, TableWalksGiveTheDesignedPositions)
{
    using namespace Harmonelle;
    // Position is the table entry as a share of the table's span. In Harm50HerzTable, 0.5 reads
    // entry 625, which is 7.5, and 7.5 / 50 = 0.15; 0.25 falls at 312.5, between two entries, and
    // gives 0.0625.
    const struct
    {
        const float* table;
        float n;
        float value;
        float position;
    } forward[] = {
        {Harm50HerzTable.data(), 1250.0f, 0.5f, 0.15f},
        {Harm50HerzTable.data(), 1250.0f, 0.25f, 0.0625f},
        {Harm50HerzTable.data(), 1250.0f, 0.75f, 0.3875f},
        {HarmDecayAdjustTable.data(), 1250.0f, 0.3f, 0.3f},
        {HarmDecayAdjustTable.data(), 1250.0f, 0.8f, 0.8f},
        {Harm30_000SecondsTable.data(), 1250.0f, 0.5f, 1.0f / 60.0f},
        {Harm30_000SecondsTable.data(), 1250.0f, 0.75f, 0.125f},
        {Harm100_0Table.data(), 1000.0f, -0.2f, 0.0f},
        {Harm100_0Table.data(), 1000.0f, 1.3f, 1.0f},
    };
    for (const auto& c : forward)
        EXPECT_NEAR (CHarmonelleMapFromParameterValue (c.value, c.table, c.n), c.position, 1.0e-6f) << c.value;

    // Needs no tolerance: 0.5 is stored at entry 800, and 800 / 1000 is 0.8.
    EXPECT_EQ (CHarmonelleMapToParameterValue (0.5f, Harm100_0Table.data(), 1000.0f), 0.8f) << "an exact entry";
    EXPECT_EQ (CHarmonelleMapToParameterValue (-0.2f, Harm50HerzTable.data(), 1250.0f), 0.0f);
    EXPECT_EQ (CHarmonelleMapToParameterValue (1.3f, Harm50HerzTable.data(), 1250.0f), 1.0f);

    const struct
    {
        const char* name;
        const float* table;
        float n;
    } tables[] = {{"Harm50Herz", Harm50HerzTable.data(), 1250.0f},
                  {"HarmDecayAdjust", HarmDecayAdjustTable.data(), 1250.0f},
                  {"HarmHarmonicAdjust", HarmHarmonicAdjustTable.data(), 1250.0f},
                  {"Harm100_0", Harm100_0Table.data(), 1000.0f},
                  {"Harm25_000Semitones", Harm25_000SemitonesTable.data(), 1250.0f},
                  {"Harm30_000Seconds", Harm30_000SecondsTable.data(), 1250.0f},
                  {"Harm1000_5", Harm1000_5Table, 1000.0f}};
    for (const auto& t : tables)
        for (int i = 0; i <= 997; ++i)
        {
            // 997 is prime, so apart from the two ends no step falls on an entry of a 1000 or 1250
            // step table, and the interpolation is exercised in both directions.
            const float v = static_cast<float> (i) / 997.0f;
            ASSERT_NEAR (v, CHarmonelleMapToParameterValue (CHarmonelleMapFromParameterValue (v, t.table, t.n), t.table, t.n),
                         1.0e-6f)
                << t.name << " at " << v;
        }
}

//==============================================================================
std::string messageOf (const std::string& kind)
{
    // Turns the outcome into text, so that a kind accepted by mistake shows up as an ordinary
    // mismatch against the expected message.
    try
    {
        GetMapping (kind);
    }
    catch (const CException& e)
    {
        const std::string text = e.what();
        // Searches from the end because the kind text may hold parentheses itself: cutting at the
        // first one would reduce "Foo(2)" to "Foo".
        return text.substr (0, text.rfind ('(')); // without the location
    }
    return "<accepted>";
}

// Separates two failures: an unknown name, and a known or unknown name with unreadable arguments.
// Foo(2) reports the name, but Foo(bar) reports the form, so the arguments are judged first. Names
// are case sensitive, and an order too large for a float, 1e99, is refused.
TEST (MappingLaws, KindTextsThatNameNoLawThrow)
{
    const std::string parameters = " - Expected: Type(Order,Center), where order is a float and type can be "
                                   "X,InvX,Exp,BipolarExp,BipolarX";
    const std::string tables = " - Expected: HarmonelleTable(table), where table can be Harm50Herz, "
                               "HarmDecayAdjust, HarmHarmonic, Harm100_0, Harm25_000Semitones or Harm30_000";
    const struct
    {
        const char* kind;
        std::string message;
    } cases[] = {
        {"Foo", "Potard Mapping not found Foo"},
        {"Foo(2)", "Potard Mapping not found Foo(2)"},
        {"", "Potard Mapping not found "},
        {"x", "Potard Mapping not found x"},
        {"linear(fast)", std::string ("Not well formed mapping tag linear(fast)") + parameters},
        {"X(2", std::string ("Not well formed mapping tag X(2") + parameters},
        {"X()", std::string ("Not well formed mapping tag X()") + parameters},
        {"X(", std::string ("Not well formed mapping tag X(") + parameters},
        {"X(1e99)", std::string ("Not well formed mapping tag X(1e99)") + parameters},
        {"BipolarVariableCenterInvPow(2,)", std::string ("Not well formed mapping tag BipolarVariableCenterInvPow(2,)") + parameters},
        {"Foo(bar)", std::string ("Not well formed mapping tag Foo(bar)") + parameters},
        {"HarmonelleTable(Foo)", std::string ("Not well formed mapping tag HarmonelleTable(Foo)") + tables},
        {"HarmonelleTable", std::string ("Not well formed mapping tag HarmonelleTable") + tables},
        {"HarmonelleTable(Harm50Herz", std::string ("Not well formed mapping tag HarmonelleTable(Harm50Herz") + tables},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.message, messageOf (c.kind)) << c.kind;
        EXPECT_EQ (c.message, messageOf (c.kind)) << c.kind << ", asked again: a failure is not cached";
        // Building a Mapping has to fail as well, so no object can exist with a kind that names no
        // law.
        EXPECT_THROW (Mapping (0, 1, c.kind, -1), CException) << c.kind;
    }
}

// Law objects are shared by exact text, not by meaning: "X(2)" and "X(2.0)" compute the same
// values but are two objects, each keeping its own spelling for GetKind.
TEST (MappingLaws, OneLawPerKindText)
{
    EXPECT_EQ (GetMapping ("X(2)"), GetMapping ("X(2)"));
    EXPECT_NE (GetMapping ("X(2)"), GetMapping ("X(2.0)"));
    EXPECT_EQ (GetMapping ("X(2)")->GetMappedValue (0.3f), GetMapping ("X(2.0)")->GetMappedValue (0.3f));
    EXPECT_EQ ("X(2.0)", GetMapping ("X(2.0)")->GetKind());

    // Copying a Mapping shares the law object instead of cloning it. The single precision
    // argument, 2, fills both precision fields.
    const Mapping original (0, 10, "InvX(3)", 2);
    const Mapping copy = original;
    EXPECT_EQ (original.mPotardMapping, copy.mPotardMapping);
    EXPECT_EQ (2, copy.mPrecision);
    EXPECT_EQ (2, copy.mFineTunePrecision);
    EXPECT_TRUE (GetMapping ("HarmonelleTable(Harm1000_5)")->UsesTables());
    EXPECT_FALSE (GetMapping ("linear")->UsesTables());
}

// Without arguments the order is 1 and the center 0.5. The order comes from the first number and
// the center from the last, so "Name(1,2,3)" gives 1 and 3. This parser takes "X(2]" without
// complaint.
TEST (MappingLaws, OrderAndCenterAreReadFromTheKindText)
{
    const struct
    {
        const char* kind;
        float order;
        float center;
    } cases[] = {
        {"X", 1.0f, 0.5f},
        {"X(3)", 3.0f, 0.5f},
        {"X(2x)", 2.0f, 0.5f},
        {"X( 1.5)", 1.5f, 0.5f},
        {"BipolarVariableCenterInvPow(2,0.25)", 2.0f, 0.25f},
        {"BipolarVariableCenterInvPow(2, 0.3)", 2.0f, 0.3f},
        {"Name(1,2,3)", 1.0f, 3.0f},
        {"X(2]", 2.0f, 0.5f},
    };
    for (const auto& c : cases)
    {
        // Starts from a value no case expects, so an output left unwritten fails the comparison.
        float order = -1.0f;
        float center = -1.0f;
        MappingTools::GetOrderAndCenter (c.kind, order, center);
        EXPECT_EQ (c.order, order) << c.kind;
        EXPECT_EQ (c.center, center) << c.kind;
    }
}

// The offset is the value rounded to the fine-tune precision minus the value rounded to the normal
// one. With both at -1 the two agree and the offset is 0.
TEST (MappingLaws, FineTuneOffsetComparesTheTwoRoundings)
{
    Mapping mapping (0, 1, "linear", -1);
    EXPECT_EQ (0.0f, mapping.GetFineTuneOffset (0.12345f));
    EXPECT_EQ (0.0f, mapping.GetFineTuneOffset (0.0f));
    EXPECT_EQ (0.0f, mapping.GetFineTuneOffset (-1234.5f));

    mapping.mPrecision = 1;
    mapping.mFineTunePrecision = 3;
    // 0.12345 rounds to 0.123 with three decimals and to 0.1 with one, leaving 0.023.
    EXPECT_NEAR (0.023f, mapping.GetFineTuneOffset (0.12345f), 1.0e-6f);

    mapping.mPrecision = 0;
    mapping.mFineTunePrecision = 2;
    // 123.46 - 123 leaves 0.46, and the negative input mirrors it. The margin is wider because
    // floats near 123 lie about 8e-6 apart, more than the 1e-6 used above.
    EXPECT_NEAR (0.46f, mapping.GetFineTuneOffset (123.456f), 1.0e-4f);
    EXPECT_NEAR (-0.46f, mapping.GetFineTuneOffset (-123.456f), 1.0e-4f);
}

} // namespace
} // namespace Quorvel
