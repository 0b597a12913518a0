#pragma once

#include <cstdint>
#include <string>

#include "math/mapping/IPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** Converts between a normalised value in [0, 1] and the value the user sees,
    through a displayed range and a shared law (see GetMapping).

    A plain value: copies share the law, which the law cache owns. Parameters,
    descriptors and widgets keep one each and read or set its fields directly
    (widgets set the precisions after construction). Converting allocates
    nothing and may run on any thread. */
class Mapping
{
public:
    /** Binds the law named kind; both precisions start at precision.
        Throws CException when kind names no law. */
    Mapping (float min, float max, const std::string& kind, int precision);

    Mapping (const Mapping&) = default;
    Mapping& operator= (const Mapping&) = default;
    Mapping (Mapping&&) = default;
    Mapping& operator= (Mapping&&) = default;
    virtual ~Mapping();

    /** Displayed value to normalised value, clamped to [0, 1]. */
    virtual float NormalizeFloat (float displayed) const;

    /** Normalised value (clamped to [0, 1] first) to displayed value. */
    virtual float ScaleNormalized (float normalised) const;

    /** How much a displayed value moves when shown at the fine-tune precision
        instead of the display precision: lets a fine-tune gesture start from
        the value the user actually sees. */
    float GetFineTuneOffset (float displayed) const;

    /** Displayed value at normalised 0. */
    float mMin;
    /** Displayed value at normalised 1. */
    float mMax;
    /** Decimals shown; -1 chooses them from the value. */
    int32_t mPrecision;
    /** Decimals used while fine-tuning; -1 chooses them from the value. */
    int32_t mFineTunePrecision;
    /** The law, owned by the law cache; never null. */
    IPotardMapping* mPotardMapping;
};

} // namespace MappingTools
} // namespace Quorvel
