// Feeds arbitrary bytes to the instrument description reader, as the player's
// own description and as another instrument's, from memory.
//
//   fuzz_description -max_total_time=60 -dict=fuzz/description/description.dict corpus/ fuzz/description/seeds/

#include "Params/InstrumentParamDescArray.h"
#include "Description/ContentLoader.h"
#include "Description/ProcessorDescriptors.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
using namespace Quorvel;
using namespace Quorvel::WrapperLib;

/** Every input starts from a process that has read nothing: the engines an
    input registered and the descriptions it filled are dropped as it ends, so
    that an input frees what it allocated and libFuzzer's leak check (which
    runs an input again whenever its allocations and frees differ) only runs
    for a real leak. */
void resetDescriptions()
{
    CSingleton<ProcessorDescriptors>::destroyInstance();
    auto* descriptions = InstrumentParamDescArray::getInstance();
    for (std::size_t i = 0; i < descriptions->Size(); ++i)
        descriptions->At (i) = InstrumentParamDesc();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);

    {
        ContentLoader product (0, {"Keys 49", "Keys 61"});
        product.ReadContentFromText (text, "fuzz input");

        // The same bytes as an instrument of a slot, with the processors the first read registered.
        ContentLoader instrument (3, {});
        instrument.ReadContentFromText (text, "fuzz input");
    }
    resetDescriptions();
    return 0;
}
