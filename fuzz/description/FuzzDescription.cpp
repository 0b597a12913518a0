// Feeds arbitrary bytes to the instrument description reader, as the player's
// own description and as another instrument's.
//
//   fuzz_description -max_total_time=60 -dict=description.dict corpus/ wrapperlib/tests/QuorvelProcessor/data/

#include "Params/InstrumentParamDescArray.h"
#include "QuorvelProcessor/ContentLoader.h"
#include "QuorvelProcessor/ProcessorDescriptors.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace
{
using namespace Quorvel;
using namespace Quorvel::WrapperLib;

/** Reads a path now, without the once-per-process bookkeeping of the base. */
class FuzzContentLoader : public ContentLoader
{
public:
    using ContentLoader::ContentLoader;

    std::int32_t readNow (const std::string& path)
    {
        mPath = path;
        return ReadContent();
    }
};

const std::string& inputPath()
{
    static const std::string path = "/tmp/fuzz_description-" + std::to_string (::getpid()) + ".xml";
    return path;
}

/** Every input starts from a process that has read nothing. */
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
    std::FILE* file = std::fopen (inputPath().c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite (data, 1, size, file);
    std::fclose (file);

    resetDescriptions();
    FuzzContentLoader product (0, {"Keys 49", "Keys 61"});
    product.readNow (inputPath());

    // The same bytes as an instrument of a slot, with the processors the first read registered.
    FuzzContentLoader instrument (3, {});
    instrument.readNow (inputPath());
    return 0;
}
