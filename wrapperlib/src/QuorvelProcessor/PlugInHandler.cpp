/*
 * Wraps one audio engine instance: creates and initialises it, forwards calls to it and converts
 * parameter values in both directions. An engine is made from a factory, then Init must succeed
 * before calls are forwarded, until Terminate. Init fills two tables, names to ids and ids to
 * descriptions, which the packet and scaling methods read. mMutex guards the engine's lifetime:
 * Process only tries it and counts a skipped block on failure, while the methods that end or
 * replace the engine wait for it. Value conversions come in a silent form and a form that logs the
 * reason for a failure.
 */
#include "QuorvelProcessor/PlugInHandler.h"

#include "QuorvelProcessor/AudioTryLock.h"

#include "CLog.h"
#include "platform/DefaultLogFolder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
/** The item index a normalised value selects among count entries: trunc(count * value),
        kept inside [0, count - 1] so that values outside 0..1 cannot index outside. */
std::size_t selectIndex (std::size_t count, float value) noexcept
{
    if (count == 0)
        return 0;

    const double scaled = std::trunc (static_cast<double> (count) * static_cast<double> (value));
    if (! (scaled > 0.0)) // also catches NaN
        return 0;

    // With 4 entries, 0.5 selects 2, and 1.0 gives 4, which the outer limit brings back to 3. The
    // inner limit comes before the cast, since converting an infinite or huge double to an integer
    // is undefined.
    return std::min (static_cast<std::size_t> (std::min (scaled, 4.0e9)), count - 1);
}

/** The dump file name: the local time as ctime spells it, without blanks or line ends. */
std::string makeDumpFileName()
{
    const std::time_t now = std::time (nullptr);
    char buffer[64] = {};
    std::string text;
    if (::ctime_r (&now, buffer) != nullptr)
        text = buffer;

    // ctime ends its text with a line end and pads one-digit days with a blank, so both characters
    // are removed. If the time cannot be formatted, only the extension remains as the name.
    text.erase (std::remove_if (text.begin(), text.end(), [] (char c)
                                { return c == ' ' || c == '\n'; }),
                text.end());
    return text + ".dumplog";
}
} // namespace

PlugInHandler::PlugInHandler (const std::string& name, Processor::IProcessorFactory* factory)
    : mName (name)
{
    if (factory != nullptr)
        mProcessor.reset (factory->CreateProcessor());
}

PlugInHandler::PlugInHandler (PlugInHandler&& other)
{
    std::lock_guard<std::mutex> lock (other.mMutex);
    mProcessor = std::move (other.mProcessor);
    mName = other.mName;
    mParamInfos = other.mParamInfos;
    mParamIds = other.mParamIds;
    mInitialised.store (other.mInitialised.load());
    mInfo = other.mInfo;
}

PlugInHandler::~PlugInHandler()
{
    {
        // Held until the instance is gone, so a render that started before cannot
        // outlive the engine and none can start after.
        std::lock_guard<std::mutex> lock (mMutex);

        if (IsInitialised())
        {
            // Terminate would lock the same mutex again, which std::mutex does not allow, so the
            // locked form is called directly. Its result is ignored: the instance is destroyed
            // below either way.
            terminateLocked();
            logger().buildLog ("process", eLogInfo, "Dtor (call terminate) for plugins ", mName, "...");
        }

        mProcessor.reset();
    }
    reportSkippedBlocks();
}

bool PlugInHandler::CreateProcessor (Processor::IProcessorFactory* factory)
{
    std::lock_guard<std::mutex> lock (mMutex);

    // The old engine cannot be rendering here; it goes before the new one is made.
    mProcessor.reset();
    mInitialised.store (false, std::memory_order_release);
    mParamInfos.clear();
    mParamIds.clear();

    if (factory != nullptr)
        mProcessor.reset (factory->CreateProcessor());

    return mProcessor != nullptr;
}

//==============================================================================
void PlugInHandler::Log128 (const char* text, int kind)
{
    if (text == nullptr)
        return;

    // The engine promises a terminated text of at most 128 bytes; never read past that.
    const std::string line (text, ::strnlen (text, kLogTextSize));
    const ELogLevel level = kind == kLogError ? eLogError : (kind == kLogWarning ? eLogWarning : eLogNotice);
    logger().buildLog ("external", level, line);
}

void PlugInHandler::Dump (const std::uint8_t* bytes, std::size_t size)
{
    // The host's working directory may be anywhere (often not writable), so dumps
    // go to the log folder.
    const std::string folder = Platform::CreateDefaultLogFolder();
    if (folder.empty())
    {
        logger().buildLog ("external", eLogError, "No log folder for the dump (HOME is not set)");
        return;
    }
    const std::string fileName = folder + makeDumpFileName();
    logger().buildLog ("external", eLogNotice, "Dump data in file ", fileName);

    // The file is created, or emptied, before bytes is checked, so a null pointer leaves an empty
    // dump file.
    std::ofstream file (fileName, std::ios::out | std::ios::trunc | std::ios::binary);
    if (! file.is_open())
    {
        logger().buildLog ("external", eLogError, "File failed to open", fileName);
        return;
    }

    if (bytes == nullptr)
        return;

    // The dump ends at the first zero byte, so {65, 66, 0, 67} with size 4 writes two bytes.
    // Without a zero, all size bytes are written.
    const auto* end = std::find (bytes, bytes + size, std::uint8_t{0});
    file.write (reinterpret_cast<const char*> (bytes), static_cast<std::streamsize> (end - bytes));
}

//==============================================================================
bool PlugInHandler::Process (const Processor::ProcessData& data)
{
    // Only the atomic flag before the lock: the instance pointer may be changing.
    if (! IsInitialised())
        return false;

    // Trying instead of waiting keeps the audio thread from blocking behind Terminate or
    // CreateProcessor. Once taken, the lock is held for the whole render, which makes those
    // methods wait for its end.
    const AudioTryLock lock (mMutex);
    if (! lock.OwnsLock())
    {
        // Never log here: the audio thread only counts; the mixer records it for
        // the pump, or Terminate reports it.
        mSkippedBlocks.fetch_add (1, std::memory_order_relaxed);
        return false;
    }

    // Checked again under the lock: Terminate may have finished between the first
    // check and the lock, and a terminated engine must not render.
    if (! canForward())
        return false;

    return mProcessor->Process (data);
}

// Like the state and parameter calls below, this one does not take mMutex, so the caller must keep
// it from running alongside CreateProcessor or the destructor, which delete the engine.
bool PlugInHandler::SetUpProcessing (const Processor::SetUp& setUp)
{
    if (! canForward())
    {
        logger().buildLog ("init", eLogError, "PlugInHandler : audio engine not yet initialized");
        return false;
    }

    logger().buildLog ("init", eLogNotice, "SetUpProcessing to audio engine, samplerate=", setUp.mSampleRate);
    return mProcessor->SetUp (setUp);
}

// The argument is not used: the engine gets this object as its handler. The engine is initialised
// first and only then asked for its parameters. One parameter that cannot be read empties both
// tables and fails the whole call, so no half-filled table is left behind.
bool PlugInHandler::Init (Processor::IProcessorHandler*)
{
    if (mProcessor == nullptr)
    {
        logger().buildLog ("process", eLogError, "Processor has not been initialized");
        return false;
    }

    if (! mProcessor->Init (this))
    {
        logger().buildLog ("process", eLogError, "Processor init failed");
        return false;
    }

    mParamInfos.clear();
    mParamIds.clear();

    for (std::uint32_t index = 0; index < mProcessor->GetInfo().mParameterNumber; ++index)
    {
        // Both are reset for each index, so whatever the engine leaves unset does not come from
        // the parameter before.
        std::uint32_t engineParamId = Processor::kNoParamId;
        Processor::ParamInfo info;
        info.Preset();

        if (! mProcessor->GetParamInfo (index, engineParamId, info))
        {
            logger().buildLog ("process", eLogError, "ERROR : Processor Parameters info can not be accessed");
            mParamInfos.clear();
            mParamIds.clear();
            return false;
        }

        info.mName[Processor::ParamInfo::kNameSize - 1] = '\0'; // an engine's text is never trusted to end
        // A name or id that occurs twice keeps the entry of the higher index, because the
        // assignment replaces the earlier one.
        mParamIds[info.mName] = engineParamId;
        mParamInfos[engineParamId] = info;
    }

    // An engine without parameters still works; it is reported, not refused.
    logger().report_assert (mProcessor->GetInfo().mParameterNumber != 0, "mProcessor->GetInfo().mParameterNumber!=0",
                            static_cast<std::uint32_t> (__LINE__), __FILE__, "process",
                            "ERROR : mProcessor->GetInfo().mParameterNumber empty !");

    mInfo = mProcessor->GetInfo();
    // Stored last with release order: a thread that reads true with acquire order also sees the
    // tables and mInfo written above.
    mInitialised.store (true, std::memory_order_release);
    return true;
}

bool PlugInHandler::Terminate()
{
    bool result = false;
    {
        // Waits for a render in progress to finish. The lock is released before the skipped blocks
        // are logged, so Process does not find it taken because of logging.
        std::lock_guard<std::mutex> lock (mMutex);
        result = terminateLocked();
    }
    reportSkippedBlocks();
    return result;
}

void PlugInHandler::reportSkippedBlocks()
{
    // Blocks the mixer has not taken for its record: each one has its line.
    for (auto skipped = TakeSkippedBlocks(); skipped > 0; --skipped)
        logger().buildLog ("process", eLogError, "Trying to process while terminating processor");
}

// The caller holds mMutex. When the engine refuses to terminate, the tables and the flag stay as
// they are, so the handler remains initialised and the call can be repeated. On success the
// instance itself is kept, which leaves Init something to start again. Another call after that
// finds the flag down and returns false with an error line.
bool PlugInHandler::terminateLocked()
{
    if (! IsInitialised())
    {
        logger().buildLog ("process", eLogError, "ERROR : Handler is not initialized, always call initialize first");
        return false;
    }

    // A handler with no instance counts as terminated, so its flag and tables are still cleared.
    if (mProcessor != nullptr && ! mProcessor->Terminate())
        return false;

    mParamInfos.clear();
    mParamIds.clear();
    mInitialised.store (false, std::memory_order_release);
    return true;
}

bool PlugInHandler::SetState (const void* data, std::size_t size)
{
    if (! canForward())
    {
        logger().buildLog ("state", eLogError, "call SetState before plug engine initialization");
        return false;
    }
    return mProcessor->SetState (data, size);
}

bool PlugInHandler::GetState (void*& buffer, std::size_t& size)
{
    if (! canForward())
    {
        logger().buildLog ("state", eLogError, "call GetState before plug engine initialization");
        return false;
    }
    return mProcessor->GetState (buffer, size);
}

bool PlugInHandler::SetParameter (std::uint32_t engineParamId, float value)
{
    // False has two meanings, no engine ready or the engine's own refusal, and neither is logged
    // here. canForward is evaluated first, so without a ready engine mProcessor is not touched.
    // The next three methods work the same way.
    return canForward() && mProcessor->SetParameter (engineParamId, value);
}

bool PlugInHandler::GetParameter (std::uint32_t engineParamId, float& value)
{
    return canForward() && mProcessor->GetParameter (engineParamId, value);
}

bool PlugInHandler::SetParameterData (std::uint32_t engineParamId, const void* data, std::uint32_t& size)
{
    return canForward() && mProcessor->SetParameterData (engineParamId, data, size);
}

bool PlugInHandler::GetParameterData (std::uint32_t engineParamId, void* data, std::uint32_t& size)
{
    return canForward() && mProcessor->GetParameterData (engineParamId, data, size);
}

//==============================================================================
bool PlugInHandler::GetProcessorParameterId (const std::string& engineParamName, std::uint32_t& engineParamId) const
{
    // Names match as Init stored them, cut to kNameSize - 1 characters, so a longer name given
    // here is not found. engineParamId is not changed on failure.
    const auto found = mParamIds.find (engineParamName);
    if (found == mParamIds.end())
        return false;

    engineParamId = found->second;
    return true;
}

const Processor::ParamInfo* PlugInHandler::FindParamInfo (std::uint32_t engineParamId) const noexcept
{
    // The pointer leads into the table, so it holds only until Init, Terminate or CreateProcessor
    // empties it.
    const auto found = mParamInfos.find (engineParamId);
    return found != mParamInfos.end() ? &found->second : nullptr;
}

PlugInHandler::PacketResult PlugInHandler::MakeParameterPacket (const ParameterDescriptor& descriptor, float value,
                                                                Processor::ParameterPacket& packet) const noexcept
{
    // Id and offset are written before the checks, so they are set whatever the result;
    // CreateParameterPacket relies on this id when it looks the parameter up again to explain a
    // failure. mValue is written only once the mapping has been tried.
    packet.mParamId = static_cast<std::uint32_t> (descriptor.mBinding.mEngineParamId);
    packet.mSampleOffset = 0;

    // Checked first, since after Terminate the tables are empty and a known id would be reported
    // as unknown.
    if (! IsInitialised())
        return PacketResult::kNotInitialised;

    const auto* info = FindParamInfo (packet.mParamId);
    if (info == nullptr)
        return PacketResult::kUnknownParam;

    if (info->mName[0] == '\0')
        return PacketResult::kUnnamedParam;

    // A value the engine cannot take is refused: -1 is no engine value, and
    // sending it would put the engine's parameter somewhere nobody asked for.
    ScaleFailure failure;
    float engineValue = -1.0f;
    const bool mapped = scaleToEngine (descriptor, value, *info, engineValue, failure);
    packet.mValue = mapped ? engineValue : -1.0f;
    return mapped ? PacketResult::kOk : PacketResult::kUnmappable;
}

bool PlugInHandler::CreateParameterPacket (const ParameterDescriptor& descriptor, float value,
                                           Processor::ParameterPacket& packet) const
{
    // MakeParameterPacket does the work without logging; this form turns each failure into a log
    // line and reduces the result to true or false.
    switch (MakeParameterPacket (descriptor, value, packet))
    {
        case PacketResult::kOk:
            return true;

        case PacketResult::kNotInitialised:
            logger().buildLog ("internal", eLogError, " The Pluginhandler is not initialized ");
            return false;

        case PacketResult::kUnknownParam:
            logger().buildLog ("internal", eLogError, "processor param id ", descriptor.mBinding.mEngineParamId,
                               " not found on audio engine");
            return false;

        case PacketResult::kUnnamedParam:
            logger().buildLog ("process", eLogError, "error paramid unknown");
            return false;

        case PacketResult::kUnmappable:
            // Said again through the logging form, which names what did not map.
            if (const auto* info = FindParamInfo (packet.mParamId))
            {
                float ignored = 0.0f;
                ScaleParamValueToIProcessor (descriptor, value, *info, ignored);
            }
            logger().buildLog ("parameters", eLogError, "couldnot map");
            return false;
    }

    return false;
}

bool PlugInHandler::scaleToEngine (const ParameterDescriptor& descriptor, float value, const Processor::ParamInfo& info,
                                   float& engineValue, ScaleFailure& failure) noexcept
{
    // A continuous value is passed on as it is, neither scaled nor limited to 0..1.
    if (! descriptor.mIsDiscrete)
    {
        engineValue = value;
        return true;
    }

    // The value picks an item, and that item's engine value is then spread over 0..1. With 3
    // items, engine values {0, 1, 4} and 5 engine steps, 0.5 gives trunc(1.5) = 1, so engine value
    // 1 and the result 1 / 4 = 0.25.
    const auto itemCount = descriptor.Items().size();
    const auto index = selectIndex (itemCount, value);
    const auto& processorValues = descriptor.ItemProcessorValues();
    failure.mIndex = index;

    // The index is limited by the number of items, not by this table, which may be shorter or
    // empty.
    if (index >= processorValues.size())
    {
        failure.mIndexOutOfRange = true;
        return false;
    }

    // An engine that states no number of values is taken to have one per item.
    const std::uint64_t valueCount = info.mValuesNb != 0 ? info.mValuesNb : itemCount;
    const std::uint64_t processorValue = processorValues[index];
    failure.mProcessorValue = processorValue;
    failure.mValueCount = valueCount;

    // The highest usable value is valueCount - 1: with 5 steps, a table entry of 5 would map to
    // 1.25. The test also ends the call when valueCount is 0, so the division below never sees it.
    if (processorValue >= valueCount)
        return false;

    // A single engine value would mean dividing 0 by 0.
    engineValue = valueCount == 1 ? 0.0f
                                  : static_cast<float> (static_cast<double> (processorValue)
                                                        / static_cast<double> (valueCount - 1));
    return true;
}

bool PlugInHandler::ScaleParamValueToIProcessor (const ParameterDescriptor& descriptor, float value,
                                                 const Processor::ParamInfo& info, float& engineValue)
{
    ScaleFailure failure;
    // The mapping is scaleToEngine's; the failure record only serves to word the log, either for
    // an index past the table or for an engine value beyond the engine's count.
    if (scaleToEngine (descriptor, value, info, engineValue, failure))
        return true;

    const auto& processorValues = descriptor.ItemProcessorValues();
    if (failure.mIndexOutOfRange)
        logger().buildLog ("parameters", eLogError, "wrong value to map", "\n[LOG] ## _tmp = ", failure.mIndex,
                           "\n[LOG] ## desc.mDiscreteProcessorValues.size() = ", processorValues.size());
    else
        logger().buildLog ("parameters", eLogError, "wrong value to map", "\n[LOG] ## desc.mName = ", descriptor.Name(),
                           "\n[LOG] ## desc.mDiscreteProcessorValues.size() = ", processorValues.size(),
                           "\n[LOG] ## _desc_value_mapped = ", failure.mProcessorValue,
                           "\n[LOG] ## paraminfo.mValuesNb = ", failure.mValueCount);
    return false;
}

bool PlugInHandler::TryScaleIProcessorValueToParam (const ParameterDescriptor& descriptor, float engineValue,
                                                    float& value) const noexcept
{
    value = 0.0f;
    if (! descriptor.mIsDiscrete)
    {
        value = engineValue;
        return true;
    }

    const auto* info = FindParamInfo (static_cast<std::uint32_t> (descriptor.mBinding.mEngineParamId));
    if (info == nullptr)
        return false;

    // Reverse of scaleToEngine, with the same value count so that both directions agree: 0.25 of 5
    // steps gives trunc(1.25) = 1, found in {0, 1, 4} at position 1, and 1 / (3 - 1) gives back
    // 0.5. An engine value of 0.5 selects 2, which no item has, so the result is false.
    const auto itemCount = descriptor.Items().size();
    const std::size_t valueCount = info->mValuesNb != 0 ? info->mValuesNb : itemCount;
    const auto engineIndex = selectIndex (valueCount, engineValue);
    const auto& processorValues = descriptor.ItemProcessorValues();

    for (std::size_t i = 0; i < processorValues.size(); ++i)
    {
        // The first match wins, so with {0, 1, 1} item 2 sent to the engine comes back as item 1.
        if (processorValues[i] == engineIndex)
        {
            value = itemCount <= 1 ? 0.0f
                                   : static_cast<float> (static_cast<double> (i) / static_cast<double> (itemCount - 1));
            return true;
        }
    }

    return false;
}

float PlugInHandler::ScaleIProcessorValueToParam (const ParameterDescriptor& descriptor, float engineValue) const
{
    float value = 0.0f;
    // A return of 0 may be a real value or a failure; TryScaleIProcessorValueToParam tells them
    // apart. After a failure the parameter is looked up again to find which of the two causes to
    // log.
    if (TryScaleIProcessorValueToParam (descriptor, engineValue, value))
        return value;

    const auto* info = FindParamInfo (static_cast<std::uint32_t> (descriptor.mBinding.mEngineParamId));
    if (info == nullptr)
    {
        logger().buildLog ("internal", eLogError, "processor param id ", descriptor.mBinding.mEngineParamId,
                           " not found on audio engine");
        return 0.0f;
    }

    // Computed as in the silent form, so the logged index is the one that was searched for.
    const std::size_t valueCount = info->mValuesNb != 0 ? info->mValuesNb : descriptor.Items().size();
    logger().buildLog ("parameters", eLogError, "wrong value to map", "\n[LOG] ## inDesc.mName = ", descriptor.Name(),
                       "\n[LOG] ## inDesc.mDiscreteProcessorValues.size() = ", descriptor.ItemProcessorValues().size(),
                       "\n[LOG] ## processor_int = ", selectIndex (valueCount, engineValue),
                       "\n[LOG] ## nb_processor_values = ", valueCount);
    return 0.0f;
}

//==============================================================================
Processor::IProcessorFactory* PlugInHandler::LoadFactory (SharedObject& shared, const std::string& path)
{
    auto& log = logger();

    try
    {
        // Whatever shared held is closed first, so factories and engines from that library must be
        // gone before this call.
        shared.Close();
        log.buildLog ("process", eLogNotice, "Loading PlugIn ", path, "...");

        // Opening the file first lets the log tell a missing or unreadable file from a library
        // that fails to load.
        if (! std::ifstream (path).is_open())
        {
            log.buildLog ("process", eLogError, "Library not found - Path = ", path);
            return nullptr;
        }

        if (! shared.LoadLibrary (path.c_str(), false))
        {
            log.buildLog ("process", eLogError, "Library not loaded - Path = ", path, " Error : ", shared.GetLastError());
            return nullptr;
        }

        log.buildLog ("process", eLogInfo, "Loaded.");

        auto createFactory = shared.GetFunction<Processor::IProcessorFactory*()> (Processor::kGetProcessorFactoryName, true);
        if (! createFactory)
        {
            log.buildLog ("process", eLogError, "Factory Create Error : ", shared.GetLastError());
            return nullptr;
        }

        log.buildLog ("process", eLogInfo, "Factory Create Ptr found.");

        // The factory's code lives in the loaded library, so shared must stay open as long as the
        // returned factory or an engine made by it is in use. The factory is not released here.
        auto* factory = createFactory();
        if (factory == nullptr)
        {
            log.buildLog ("process", eLogError, "ERROR : Factory could not be created");
            return nullptr;
        }

        // The texts come from the library: read them no further than their fields.
        const auto text = [] (const char (&field)[Processor::IProcessorFactory::kTextSize])
        {
            return std::string (field, ::strnlen (field, Processor::IProcessorFactory::kTextSize));
        };

        log.buildLog ("process", eLogInfo, "Factory loaded");
        log.buildLog ("process", eLogInfo, " -- Version : ", text (factory->mVersion));
        log.buildLog ("process", eLogInfo, " -- Vendor  : ", text (factory->mVendor));
        log.buildLog ("process", eLogInfo, " -- Name    : ", text (factory->mName));
        return factory;
    }
    catch (...)
    {
        // An exception thrown while loading ends like the other failures, with a log line and
        // null.
        log.buildLog ("process", eLogError, "ERROR : exception caught");
        return nullptr;
    }
}

} // namespace WrapperLib
} // namespace Quorvel
