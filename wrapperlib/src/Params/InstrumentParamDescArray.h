#pragma once

#include "CSingleton.h"
#include "Params/InstrumentParamDesc.h"

#include <cstddef>
#include <deque>

namespace Quorvel
{
namespace WrapperLib
{
/** The process-wide store of instrument descriptions: entry 0 is the player's
    own description, entry k >= 1 the one of InstrumentId k. Entries are created
    empty, filled once by the description reader and never removed; they never
    move in memory, since references to them are held across calls. */
class InstrumentParamDescArray : public CSingleton<InstrumentParamDescArray>
{
public:
    InstrumentParamDescArray() = default;
    virtual ~InstrumentParamDescArray() = default;

    std::size_t Size() const noexcept { return mDescriptions.size(); }

    /** Appends empty descriptions until there are at least count; never removes any. */
    void Resize (std::size_t count);

    /** Checked access: std::out_of_range at or beyond Size(). */
    const InstrumentParamDesc& At (std::size_t index) const { return mDescriptions.at (index); }
    InstrumentParamDesc& At (std::size_t index) { return mDescriptions.at (index); }

    /** Unchecked access; callers guarantee the index. */
    const InstrumentParamDesc& operator[] (std::size_t index) const { return mDescriptions[index]; }
    InstrumentParamDesc& operator[] (std::size_t index) { return mDescriptions[index]; }

private:
    // A deque keeps its elements in place when it grows at the end.
    std::deque<InstrumentParamDesc> mDescriptions;

    InstrumentParamDescArray (const InstrumentParamDescArray&) = delete;
    InstrumentParamDescArray& operator= (const InstrumentParamDescArray&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
