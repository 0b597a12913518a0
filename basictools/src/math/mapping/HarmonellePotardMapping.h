#pragma once

#include <string>

#include "math/mapping/IPotardMapping.h"

namespace Quorvel
{
namespace Harmonelle
{
/** The tables a "HarmonelleTable(name)" law can name, in the order their names are tried. */
enum HarmonelleMapping
{
    kHarm50Herz = 0,
    kHarmDecayAdjust,
    kHarmHarmonic,
    kHarm100_0,
    kHarm25_000Semitones,
    kHarm30_000,
    kHarm1000_5,
    kHarmonelleMappingUnknown ///< no table of that name
};

/** The sibling instrument's table laws: the output is read from a fixed
    piecewise-linear table and already is the displayed value, so the range of
    the Mapping that uses it is ignored. */
class HarmonellePotardMapping : public MappingTools::IPotardMapping
{
public:
    /** Binds table and its output range; throws CException for an unknown table. */
    HarmonellePotardMapping (std::string kind, HarmonelleMapping table);

    float GetMappedValue (float x) const override;
    float GetInputValueFromMappedValue (float y) const override;
    bool UsesTables() override { return true; }

    /** The table named between the parentheses of "HarmonelleTable(name)";
        kHarmonelleMappingUnknown for a name that is none of ours. Throws
        CException when the parentheses are missing. */
    static HarmonelleMapping GetHarmonelleMapping (const std::string& kind);

    const float* mTable;
    float mSteps;
    float mOutputMin;
    float mOutputMax;
};

} // namespace Harmonelle
} // namespace Quorvel
