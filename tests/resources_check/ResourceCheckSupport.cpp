/*
 * Gives the resource tests their paths, the loaded descriptions and a look into a built engine
 * library. The descriptions are loaded once and afterwards looked up through the
 * InstrumentParamDescArray singleton, which is why Description triggers the load first.
 * ReadEngineParameters is independent of that state: it opens a library, creates one processor,
 * copies what it says about its parameters into the caller's map and releases everything on
 * return.
 */
#include "ResourceCheckSupport.h"

#include "Midi/OutputMidiManager.h"
#include "Params/InstrumentParamDescArray.h"
#include "Description/ContentLoader.h"

#include "interfaces/ProcessorSDK.h"

#include <dlfcn.h>

#include <mutex>

namespace Quorvel::ResourceCheck
{
using namespace WrapperLib;

std::string ResourcePath (const std::string& relative)
{
    return std::string (TF_RESOURCES_DIR) + "/" + relative;
}

std::string ControllerDescriptionPath()
{
    return ResourcePath ("controllers/controllers.prefmidi.xml");
}

const LoadedDescriptions& LoadDescriptionsOnce()
{
    static LoadedDescriptions loaded;
    static std::once_flag once;
    // Concurrent first callers wait here until the load is done. If it throws, the flag stays
    // unset and the next caller tries again.
    std::call_once (once, []
                    {
        // The names must be parsed first, since the product's loader takes them in its
        // constructor; the slot loaders get an empty list.
        loaded.controllerNames = OutputMidiManager::ParseControllerNames (ControllerDescriptionPath());

        ContentLoader product (0, loaded.controllerNames);
        loaded.productResult = product.CheckAndGetContent (ResourcePath ("tonefield2.xml"));

        // A slot reads the description named after the instrument's folder.
        const auto slotDescription = [] (JuceQuorvelLib::InstrumentId instrument)
        {
            ContentLoader loader (static_cast<std::uint32_t> (instrument), {});
            return loader.CheckAndGetContent (ResourcePath (JuceQuorvelLib::GetStandardFolderName (instrument) + ".xml"));
        };
        loaded.synthResult = slotDescription (kSynthInstrument);
        loaded.additiveResult = slotDescription (kAdditiveInstrument); });
    return loaded;
}

const InstrumentParamDesc& Description (std::uint32_t instrumentIndex)
{
    LoadDescriptionsOnce();
    return InstrumentParamDescArray::getInstance()->At (instrumentIndex);
}

std::uint32_t ParamIdFromName (std::uint32_t instrumentIndex, const std::string& name)
{
    std::uint32_t id = 0;
    // A failed lookup gives 0xFFFFFFFF and not the 0 that id starts with, so a caller can tell it
    // from a parameter whose id is 0.
    return Description (instrumentIndex).GetParamIdFromName (name, id) ? id : 0xFFFFFFFFu;
}

namespace
{
class SilentHandler : public Processor::IProcessorHandler
{
public:
    void Log128 (const char*, int) override {}
    void Dump (const std::uint8_t*, std::size_t) override {}
};

/** Library, factory and instance, released in the order the interface asks. */
struct OpenEngine
{
    void* library = nullptr;
    Processor::IProcessorFactory* factory = nullptr;
    Processor::IProcessor* processor = nullptr;
    bool initialised = false;
    SilentHandler handler;

    OpenEngine() = default;
    OpenEngine (const OpenEngine&) = delete;
    OpenEngine& operator= (const OpenEngine&) = delete;

    // Terminate is due only after a successful Init. The library goes last because the objects
    // came from it and their destructors may run its code. Deleting a null pointer does nothing,
    // so a half-opened engine takes the same path.
    ~OpenEngine()
    {
        if (initialised)
            processor->Terminate();
        delete processor;
        delete factory;
        if (library != nullptr)
            ::dlclose (library);
    }
};
} // namespace

bool ReadEngineParameters (const std::string& libraryFileName, std::map<std::string, EngineParam>& params,
                           std::string& error)
{
    const std::string path = std::string (TF_ENGINES_DIR) + "/" + libraryFileName;
    OpenEngine engine;
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test; RTLD_LOCAL
    // keeps one engine's symbols from serving another library.
    engine.library = ::dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (engine.library == nullptr)
    {
        error = ::dlerror();
        return false;
    }

    auto entry = reinterpret_cast<Processor::GetProcessorFactoryFunction> (
        ::dlsym (engine.library, Processor::kGetProcessorFactoryName));
    engine.factory = entry != nullptr ? entry() : nullptr;
    engine.processor = engine.factory != nullptr ? engine.factory->CreateProcessor() : nullptr;
    if (engine.processor == nullptr || ! engine.processor->Init (&engine.handler))
    {
        error = "no engine instance from " + path;
        return false;
    }
    engine.initialised = true;

    const auto count = engine.processor->GetInfo().mParameterNumber;
    for (std::uint32_t index = 0; index < count; ++index)
    {
        std::uint32_t id = 0;
        Processor::ParamInfo info;
        info.Preset();
        if (! engine.processor->GetParamInfo (index, id, info))
        {
            // Parameters read before the failing index stay in the caller's map.
            error = "GetParamInfo failed for index " + std::to_string (index);
            return false;
        }

        EngineParam param;
        param.id = id;
        param.isData = info.mType == Processor::ParamInfo::kType_Data;
        param.discreteCount = info.mValuesNb;
        if (param.isData)
        {
            std::vector<std::uint8_t> buffer (65536);
            // Goes in as the buffer's capacity, 65536, and is read back as the data's size on
            // success; a failed read leaves dataSize at 0.
            std::uint32_t size = static_cast<std::uint32_t> (buffer.size());
            if (engine.processor->GetParameterData (id, buffer.data(), size))
                param.dataSize = size;
        }
        // A repeated name replaces the earlier entry, and entries the map held before the call are
        // kept.
        params[info.mName] = param;
    }
    return true;
}

} // namespace Quorvel::ResourceCheck
