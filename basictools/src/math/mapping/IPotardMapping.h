#pragma once

#include <string>

namespace Quorvel
{
namespace MappingTools
{
/** A curve between a normalised value in [0, 1] and a law output.

    Laws are stateless once built and shared by every Mapping that names them,
    so they may be evaluated from any thread; they are owned by the process-wide
    cache of GetMapping and never freed while the module is loaded. Evaluation
    allocates nothing. Laws do not clamp their input: Mapping does. */
class IPotardMapping
{
public:
    explicit IPotardMapping (std::string kind)
        : mKind (std::move (kind))
    {
    }
    virtual ~IPotardMapping() = default;

    /** Normalised input to law output. */
    virtual float GetMappedValue (float x) const = 0;

    /** Law output back to normalised input; laws without an inverse answer 0. */
    virtual float GetInputValueFromMappedValue (float y) const = 0;

    /** True when the law's output already is the displayed value, so Mapping
        neither scales it into its range nor normalises before inverting. */
    virtual bool UsesTables() { return false; }

    /** The kind text the law was created from, e.g. "X(3)". */
    const std::string& GetKind() const { return mKind; }

private:
    std::string mKind;

    IPotardMapping (const IPotardMapping&) = delete;
    IPotardMapping& operator= (const IPotardMapping&) = delete;
};

} // namespace MappingTools
} // namespace Quorvel
