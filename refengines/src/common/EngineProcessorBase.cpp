/*
 * Keeps an engine's parameter values and answers the calls that describe, read, set, save and
 * restore them. Message calls that touch values take mMessageMutex; the audio-side methods take no
 * lock and share atomic floats and data blocks with them. Work the audio side cannot do at once
 * waits: a refused data write goes to a pending slot that BeginBlock retries, and a dump request
 * is served by a later message call. Init must succeed before BeginBlock lets a block run. The
 * handler is called here with the mutex held, so it must not call back into a method that takes
 * it.
 */
#include "common/EngineProcessorBase.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

namespace Quorvel
{
namespace RefEngines
{
using namespace Processor;

namespace
{
// One state entry: engine id, byte count, bytes.
constexpr size_t kStateHeaderSize = 3 * sizeof (uint32_t);
constexpr size_t kEntryHeaderSize = 2 * sizeof (uint32_t);
constexpr size_t kDumpTextSize = 4096;

// Both ends, 0 and 1, are accepted. SetParameter and SetState refuse anything else, whereas values
// from the audio side are clamped.
bool IsUsableValue (float value)
{
    return std::isfinite (value) && value >= 0.0f && value <= 1.0f;
}

// Copies bytes because the cursor may be unaligned after a data entry of odd length. The word
// keeps the machine's byte order. There is no bounds check, so the caller must have sized the
// buffer first.
void AppendWord (uint8_t*& cursor, uint32_t word)
{
    std::memcpy (cursor, &word, sizeof (word));
    cursor += sizeof (word);
}

/** The size step of a read in two calls: without a buffer, or with one smaller than
    needed, the caller learns the size needed and the read ends there (true for the
    query, false for the short buffer); none when the buffer takes the bytes. */
template <typename Size>
std::optional<bool> AnswerSizeQuery (const void* buffer, Size& size, Size needed)
{
    // With 64 bytes needed, a null buffer sets size to 64 and answers true, and a 10-byte buffer
    // sets it to 64 and answers false. A 100-byte buffer leaves size alone, and the caller sets it
    // after copying.
    if (buffer != nullptr && size >= needed)
        return std::nullopt;
    size = needed;
    return buffer == nullptr;
}

// Compares the bytes left instead of advancing first, so the cursor never passes the end. On
// failure neither cursor nor word changes.
bool ReadWord (const uint8_t*& cursor, const uint8_t* end, uint32_t& word)
{
    if (static_cast<size_t> (end - cursor) < sizeof (word))
        return false;
    std::memcpy (&word, cursor, sizeof (word));
    cursor += sizeof (word);
    return true;
}
} // namespace

// The table is kept by pointer and must outlive the processor. Specs beyond kMaxParams are
// ignored, and the arrays have at least one element even for an engine without parameters.
EngineProcessorBase::EngineProcessorBase (const char* engineName, const ParamSpec* params, uint32_t specCount,
                                          const EngineSwitches& switches, uint32_t inputChannels)
    : mEngineName (engineName)
    , mParams (params)
    , mSpecCount (specCount < kMaxParams ? specCount : kMaxParams)
    , mSwitches (switches)
    , mFloatValues (new std::atomic<float>[mSpecCount == 0 ? 1 : mSpecCount]())
    , mDataValues (mSpecCount)
    , mPendingData (mSpecCount)
    , mPendingSize (new uint32_t[mSpecCount == 0 ? 1 : mSpecCount]())
    , mPending (new bool[mSpecCount == 0 ? 1 : mSpecCount]())
{
    for (uint32_t i = 0; i < mSpecCount; ++i)
    {
        // Only data parameters get a block and a pending buffer. For the other kinds both pointers
        // stay null, so the kind must be checked before either is used.
        if (mParams[i].mKind != ParamKind::Data)
            continue;
        const auto size = DataSizeOf (static_cast<int> (i));
        mDataValues[i] = std::make_unique<SharedDataBlock> (size);
        mPendingData[i].reset (new uint8_t[size == 0 ? 1 : size]());
    }
    mInfo.mInputChannelNumber = switches.mStereoInput ? 2 : inputChannels;
    // Must follow the loop above, since it writes the default bytes into the blocks created there.
    StoreDefaults();
}

EngineProcessorBase::~EngineProcessorBase() = default;

// Answers a reference to the processor's own record, so Init's change to the parameter number
// shows through a reference taken earlier.
const ProcessorInfo& EngineProcessorBase::GetInfo()
{
    return mInfo;
}

bool EngineProcessorBase::Init (IProcessorHandler* handler)
{
    std::lock_guard<std::mutex> lock (mMessageMutex);
    // Stored before the failure check so that a refusal can still be logged, then cleared again if
    // Init refuses.
    mHandler = handler;

    if (mSwitches.mFailInit)
    {
        Log (IProcessorHandler::kLogError, "%s: Init refused (failure switch)", mEngineName);
        mHandler = nullptr;
        return false;
    }

    // The switch hides the parameters from GetParamInfo only. The table stays in place, and a
    // caller that knows an id can still read and set its value.
    mInfo.mParameterNumber = mSwitches.mNoParameters ? 0 : mSpecCount;
    StoreDefaults();
    ResetSound();
    // Released last: a block whose BeginBlock reads true with acquire also sees the defaults and
    // the reset sound stored before it.
    mInitialised.store (true, std::memory_order_release);

    Log (IProcessorHandler::kLogInfo, "%s: initialised with %u parameters", mEngineName,
         static_cast<unsigned> (mInfo.mParameterNumber));
    if (mSwitches.mUnknownTokens > 0)
        Log (IProcessorHandler::kLogWarning, "%s: %u unknown failure switch(es) ignored", mEngineName,
             static_cast<unsigned> (mSwitches.mUnknownTokens));
    return true;
}

bool EngineProcessorBase::Terminate()
{
    std::lock_guard<std::mutex> lock (mMessageMutex);
    // Served before the state checks, while the handler is still there to receive the log lines
    // and the dump.
    ServiceDeferredRequests();

    if (! mInitialised.load (std::memory_order_acquire))
        return false;
    // A refused Terminate leaves the processor initialised and keeps its handler, so it goes on
    // working.
    if (mSwitches.mFailTerminate)
    {
        Log (IProcessorHandler::kLogError, "%s: Terminate refused (failure switch)", mEngineName);
        return false;
    }

    // Cleared before the sound is reset, so a block that reads the cleared flag writes silence and
    // does not run the engine.
    mInitialised.store (false, std::memory_order_release);
    ResetSound();
    Log (IProcessorHandler::kLogInfo, "%s: terminated", mEngineName);
    // Dropped last because the line above still logs through it.
    mHandler = nullptr;
    return true;
}

// Does not need Init first. Without a handler the log lines are dropped, but the rate is still
// checked and stored.
bool EngineProcessorBase::SetUp (const Processor::SetUp& setUp)
{
    std::lock_guard<std::mutex> lock (mMessageMutex);
    ServiceDeferredRequests();

    if (mSwitches.mFailSetUp)
    {
        Log (IProcessorHandler::kLogError, "%s: SetUp refused (failure switch)", mEngineName);
        return false;
    }
    // The finite check catches NaN, which would pass both comparisons because each is false for
    // it. The limits 1000 and 1000000 are themselves accepted.
    if (! std::isfinite (setUp.mSampleRate) || setUp.mSampleRate < 1000.0f || setUp.mSampleRate > 1.0e6f)
    {
        Log (IProcessorHandler::kLogError, "%s: sample rate %g refused", mEngineName,
             static_cast<double> (setUp.mSampleRate));
        return false;
    }

    mSampleRate.store (setUp.mSampleRate, std::memory_order_relaxed);
    SampleRateChanged (setUp.mSampleRate);
    Log (IProcessorHandler::kLogInfo, "%s: sample rate %.0f Hz", mEngineName, static_cast<double> (setUp.mSampleRate));
    return true;
}

bool EngineProcessorBase::GetParamInfo (uint32_t index, uint32_t& paramId, ParamInfo& info)
{
    std::lock_guard<std::mutex> lock (mMessageMutex);

    if (! mInitialised.load (std::memory_order_acquire) || index >= mInfo.mParameterNumber)
        return false;

    // The parameter info and empty name switches act on the last parameter alone: with 5
    // parameters, index 4 is affected and 0 to 3 are described normally.
    const bool isLast = index + 1 == mInfo.mParameterNumber;
    if (mSwitches.mFailParamInfo && isLast)
        return false;

    const auto& param = mParams[index];
    paramId = param.mId;
    info.SetName (mSwitches.mEmptyName && isLast ? "" : param.mName);
    info.mMinValue = 0.0f;
    info.mMaxValue = 1.0f;
    info.mValuesNb = param.mKind == ParamKind::Discrete ? param.mValuesNb : 0;
    info.mType = param.mKind == ParamKind::Data ? ParamInfo::kType_Data : ParamInfo::kType_Float;
    return true;
}

bool EngineProcessorBase::GetParameter (uint32_t paramId, float& value)
{
    std::lock_guard<std::mutex> lock (mMessageMutex);
    ServiceDeferredRequests();

    const int index = FindParamIndex (paramId);
    // The order matters: the index is tested for -1 before IsFloatKind uses it.
    if (! mInitialised.load (std::memory_order_acquire) || index < 0 || ! IsFloatKind (index))
        return false;
    value = GetValue (index);
    return true;
}

bool EngineProcessorBase::SetParameter (uint32_t paramId, float value)
{
    std::lock_guard<std::mutex> lock (mMessageMutex);
    ServiceDeferredRequests();

    if (! mInitialised.load (std::memory_order_acquire))
        return false;
    if (mSwitches.mFailSetParameter)
        return false;

    const int index = FindParamIndex (paramId);
    if (index < 0 || ! IsFloatKind (index))
    {
        Log (IProcessorHandler::kLogWarning, "%s: no float parameter %u", mEngineName, static_cast<unsigned> (paramId));
        return false;
    }
    if (! IsUsableValue (value))
    {
        Log (IProcessorHandler::kLogWarning, "%s: value out of range for parameter %u", mEngineName,
             static_cast<unsigned> (paramId));
        return false;
    }

    // Atomic because the audio side may load or store the same value without the mutex.
    mFloatValues[index].store (value, std::memory_order_relaxed);
    // There is no edge detection: setting 1.0 twice dumps twice. The dump can run right here
    // because the mutex is held.
    if ((mParams[index].mFlags & kFlagDumpTrigger) != 0 && value >= 0.5f)
        DumpState();
    return true;
}

bool EngineProcessorBase::GetParameterData (uint32_t paramId, void* buffer, uint32_t& size)
{
    std::lock_guard<std::mutex> lock (mMessageMutex);
    ServiceDeferredRequests();

    const int index = FindParamIndex (paramId);
    if (! mInitialised.load (std::memory_order_acquire) || index < 0 || IsFloatKind (index))
        return false;

    const auto needed = DataSizeOf (index);
    if (const auto answer = AnswerSizeQuery (buffer, size, needed))
        return *answer;

    // The writes in this class store exactly DataSizeOf bytes, padded where needed, so the block
    // holds all the bytes copied below. That size never exceeds kMaxDataSize.
    uint8_t bytes[kMaxDataSize];
    uint32_t storedSize = 0;
    mDataValues[index]->Read (bytes, storedSize);
    std::memcpy (buffer, bytes, needed);
    size = needed;
    return true;
}

bool EngineProcessorBase::SetParameterData (uint32_t paramId, const void* data, uint32_t& size)
{
    std::lock_guard<std::mutex> lock (mMessageMutex);
    ServiceDeferredRequests();

    if (! mInitialised.load (std::memory_order_acquire) || mSwitches.mFailSetParameter)
        return false;

    const int index = FindParamIndex (paramId);
    if (index < 0 || IsFloatKind (index))
    {
        Log (IProcessorHandler::kLogWarning, "%s: no data parameter %u", mEngineName, static_cast<unsigned> (paramId));
        return false;
    }
    // Too much data is refused, not cut. A size of 0 is accepted even with a null pointer and sets
    // the whole parameter to zeros.
    if (size > DataSizeOf (index) || (size > 0 && data == nullptr))
    {
        Log (IProcessorHandler::kLogWarning, "%s: %u bytes refused for data parameter %u", mEngineName,
             static_cast<unsigned> (size), static_cast<unsigned> (paramId));
        return false;
    }

    // Shorter data is padded with zeros to the parameter's size.
    uint8_t bytes[kMaxDataSize] = {};
    if (size > 0)
        std::memcpy (bytes, data, size);
    mDataValues[index]->Write (bytes, DataSizeOf (index));
    return true;
}

// Writes a header of three words, then id, size and bytes for each stored parameter. Two floats
// and one 16-byte data parameter need 12 + 2 * 12 + 24 = 60 bytes. The size depends only on the
// table, so it cannot change between the size query and the read.
bool EngineProcessorBase::GetState (void* buffer, size_t& size)
{
    std::lock_guard<std::mutex> lock (mMessageMutex);
    ServiceDeferredRequests();

    if (mSwitches.mFailGetState)
        return false;

    size_t needed = kStateHeaderSize;
    uint32_t entryCount = 0;
    for (uint32_t i = 0; i < mSpecCount; ++i)
    {
        // Outputs and dump triggers are left out. The writing loop below must skip the same
        // parameters, or the bytes written would no longer match the size and count worked out
        // here.
        if ((mParams[i].mFlags & (kFlagOutput | kFlagDumpTrigger)) != 0)
            continue;
        needed += kEntryHeaderSize + (mParams[i].mKind == ParamKind::Data ? DataSizeOf (static_cast<int> (i)) : sizeof (float));
        ++entryCount;
    }

    if (const auto answer = AnswerSizeQuery (buffer, size, needed))
        return *answer;

    auto* cursor = static_cast<uint8_t*> (buffer);
    AppendWord (cursor, kStateMagic);
    AppendWord (cursor, kStateVersion);
    AppendWord (cursor, entryCount);
    for (uint32_t i = 0; i < mSpecCount; ++i)
    {
        const auto& param = mParams[i];
        if ((param.mFlags & (kFlagOutput | kFlagDumpTrigger)) != 0)
            continue;
        AppendWord (cursor, param.mId);
        if (param.mKind == ParamKind::Data)
        {
            uint8_t bytes[kMaxDataSize];
            uint32_t storedSize = 0;
            const auto dataSize = DataSizeOf (static_cast<int> (i));
            mDataValues[i]->Read (bytes, storedSize);
            AppendWord (cursor, dataSize);
            std::memcpy (cursor, bytes, dataSize);
            cursor += dataSize;
        }
        else
        {
            const float value = GetValue (static_cast<int> (i));
            AppendWord (cursor, sizeof (float));
            std::memcpy (cursor, &value, sizeof (value));
            cursor += sizeof (value);
        }
    }
    size = needed;
    return true;
}

// Works in two passes over the layout GetState writes: the first checks each entry and notes where
// its bytes lie, the second stores them. Parameters the state does not mention keep their current
// values.
bool EngineProcessorBase::SetState (const void* data, size_t size)
{
    std::lock_guard<std::mutex> lock (mMessageMutex);
    ServiceDeferredRequests();

    if (mSwitches.mFailSetState)
        return false;
    if (data == nullptr)
    {
        Log (IProcessorHandler::kLogError, "%s: no state given", mEngineName);
        return false;
    }

    // Everything is checked before anything is applied, so a bad blob changes nothing.
    struct Entry
    {
        int mIndex;
        const uint8_t* mBytes;
        uint32_t mSize;
    };
    std::vector<Entry> entries (mSpecCount);
    std::vector<bool> seen (mSpecCount, false);

    const auto* cursor = static_cast<const uint8_t*> (data);
    const auto* end = cursor + size;
    uint32_t magic = 0, version = 0, entryCount = 0;
    // The reads run from left to right and stop at the first short one. Limiting the count to
    // mSpecCount also keeps the index into entries within bounds.
    if (! ReadWord (cursor, end, magic) || ! ReadWord (cursor, end, version) || ! ReadWord (cursor, end, entryCount)
        || magic != kStateMagic || version != kStateVersion || entryCount > mSpecCount)
    {
        Log (IProcessorHandler::kLogError, "%s: state refused, not a state of this engine", mEngineName);
        return false;
    }

    for (uint32_t e = 0; e < entryCount; ++e)
    {
        uint32_t id = 0, entrySize = 0;
        // Compares against the bytes left, because adding an arbitrary size to the cursor could
        // run past the end of the data.
        if (! ReadWord (cursor, end, id) || ! ReadWord (cursor, end, entrySize)
            || static_cast<size_t> (end - cursor) < entrySize)
        {
            Log (IProcessorHandler::kLogError, "%s: state refused, truncated", mEngineName);
            return false;
        }
        const int index = FindParamIndex (id);
        // The size must match exactly. Unlike SetParameterData, a state does not get short data
        // padded.
        const bool expectedSize = index >= 0
            && entrySize == (IsFloatKind (index) ? sizeof (float) : DataSizeOf (index));
        // An id may appear once only, so the result does not depend on the order of entries.
        // Outputs and triggers are refused because GetState never writes them.
        if (index < 0 || seen[index] || ! expectedSize
            || (mParams[index].mFlags & (kFlagOutput | kFlagDumpTrigger)) != 0)
        {
            Log (IProcessorHandler::kLogError, "%s: state refused, bad entry for parameter %u", mEngineName,
                 static_cast<unsigned> (id));
            return false;
        }
        // Checked in this pass because the second one has no way to refuse.
        if (IsFloatKind (index))
        {
            float value = 0.0f;
            std::memcpy (&value, cursor, sizeof (value));
            if (! IsUsableValue (value))
            {
                Log (IProcessorHandler::kLogError, "%s: state refused, value out of range", mEngineName);
                return false;
            }
        }
        seen[index] = true;
        // The entry points into the caller's data without copying it, which is enough because it
        // is used only during this call.
        entries[e] = {index, cursor, entrySize};
        cursor += entrySize;
    }
    if (cursor != end)
    {
        Log (IProcessorHandler::kLogError, "%s: state refused, trailing bytes", mEngineName);
        return false;
    }

    for (uint32_t e = 0; e < entryCount; ++e)
    {
        const auto& entry = entries[e];
        if (IsFloatKind (entry.mIndex))
        {
            float value = 0.0f;
            std::memcpy (&value, entry.mBytes, sizeof (value));
            mFloatValues[entry.mIndex].store (value, std::memory_order_relaxed);
        }
        else
        {
            mDataValues[entry.mIndex]->Write (entry.mBytes, entry.mSize);
        }
    }
    return true;
}

// Answers true if the engine may render the block. Otherwise it fills each output channel present
// with silence and answers false.
bool EngineProcessorBase::BeginBlock (const ProcessData& data) noexcept
{
    if (mInitialised.load (std::memory_order_acquire) && ! mSwitches.mFailProcess)
    {
        // Runs before the block's own data inputs are applied, so data left from an earlier block
        // gets its turn first.
        RetryPendingData();
        return true;
    }

    if (data.mOutputs != nullptr)
        for (uint32_t channel = 0; channel < data.mOutputChannelNumber; ++channel)
            if (data.mOutputs[channel] != nullptr)
                std::memset (data.mOutputs[channel], 0, sizeof (float) * data.mFrameNumber);
    return false;
}

int EngineProcessorBase::FindParamIndex (uint32_t paramId) const noexcept
{
    // Tables with consecutive ids are found at once; others by a search.
    if (mSpecCount > 0 && paramId >= mParams[0].mId)
    {
        // With a first id of 100, id 103 guesses index 3 and is accepted only if that entry really
        // has id 103. The test above keeps the unsigned subtraction from wrapping.
        const auto guess = paramId - mParams[0].mId;
        if (guess < mSpecCount && mParams[guess].mId == paramId)
            return static_cast<int> (guess);
    }
    for (uint32_t i = 0; i < mSpecCount; ++i)
        if (mParams[i].mId == paramId)
            return static_cast<int> (i);
    return -1;
}

uint32_t EngineProcessorBase::GetDiscreteIndex (int index) const noexcept
{
    const auto count = mParams[index].mValuesNb;
    if (count <= 1)
        return 0;
    const auto position = std::lround (GetValue (index) * static_cast<float> (count - 1));
    return static_cast<uint32_t> (position < 0 ? 0 : (position >= static_cast<long> (count) ? count - 1 : position));
}

bool EngineProcessorBase::ApplyParameterFromAudio (const ParameterPacket& packet) noexcept
{
    const int index = FindParamIndex (packet.mParamId);
    // NaN has to be refused here, since both comparisons of the clamp below are false for it and
    // would let it through.
    if (index < 0 || ! IsFloatKind (index) || ! std::isfinite (packet.mValue))
        return false;

    // Values outside the engine's range (e.g. an unmappable discrete value) are clamped.
    const float value = packet.mValue < 0.0f ? 0.0f : (packet.mValue > 1.0f ? 1.0f : packet.mValue);
    mFloatValues[index].store (value, std::memory_order_relaxed);
    // Only a request is left here, because formatting the dump and calling the handler belong to
    // the message side.
    if ((mParams[index].mFlags & kFlagDumpTrigger) != 0 && value >= 0.5f)
        RequestDump();
    return true;
}

void EngineProcessorBase::ApplyDataInputs (const ProcessData& data) noexcept
{
    const uint32_t count = data.mDataInputs == nullptr ? 0 : std::min (data.mDataInputNumber, kMaxDataInputMessages);
    // A refused message is skipped and the rest still apply. Messages beyond kMaxDataInputMessages
    // are ignored.
    for (uint32_t i = 0; i < count; ++i)
        ApplyDataFromAudio (data.mDataInputs[i].mParamId, data.mDataInputs[i].mData, data.mDataInputs[i].mSize);
}

// Points the block's output lists at the caller's arrays and sets their counts to zero. The arrays
// must live until the outputs have been read, and the block itself must not be a const object,
// because it is written through the cast.
ProcessData& EngineProcessorBase::TakeOutputs (const ProcessData& constData, MIDIPacket* midiOutputs,
                                               ParameterPacket* paramOutputs, DataMessage* dataOutputs) noexcept
{
    auto& data = const_cast<ProcessData&> (constData);
    data.mMidiOutputs = midiOutputs;
    data.mParamOutputs = paramOutputs;
    data.mDataOutputs = dataOutputs;
    data.mMidiOutputNumber = data.mParamOutputNumber = data.mDataOutputNumber = 0;
    return data;
}

// Copies one mono mix into each output channel present. Nothing checks the range, so start + count
// must not exceed the block's frame number.
void EngineProcessorBase::CopyToOutputs (const ProcessData& data, uint32_t start, const float* mix, uint32_t count) noexcept
{
    if (data.mOutputs == nullptr)
        return;
    for (uint32_t channel = 0; channel < data.mOutputChannelNumber; ++channel)
        if (data.mOutputs[channel] != nullptr)
            std::memcpy (data.mOutputs[channel] + start, mix, sizeof (float) * count);
}

bool EngineProcessorBase::ApplyDataFromAudio (uint32_t paramId, const void* data, uint64_t size) noexcept
{
    const int index = FindParamIndex (paramId);
    // The full 64-bit size is compared before the cast below can narrow it.
    if (index < 0 || IsFloatKind (index) || size > DataSizeOf (index) || (size > 0 && data == nullptr))
        return false;

    const auto dataSize = DataSizeOf (index);
    uint8_t bytes[kMaxDataSize] = {};
    if (size > 0)
        std::memcpy (bytes, data, static_cast<size_t> (size));

    if (mDataValues[index]->TryWrite (bytes, dataSize))
    {
        // Newer bytes are now in the block, so older pending ones are dropped. Otherwise the next
        // retry would put the old data back.
        mPending[index] = false;
        return true;
    }
    // There is one pending slot for each parameter, so a newer message replaces an older one still
    // waiting. The caller gets true in both cases.
    std::memcpy (mPendingData[index].get(), bytes, dataSize);
    mPendingSize[index] = dataSize;
    mPending[index] = true;
    return true;
}

uint32_t EngineProcessorBase::DataSizeOf (int index) const noexcept
{
    const auto size = mParams[index].mDataSize;
    return size < kMaxDataSize ? size : kMaxDataSize;
}

void EngineProcessorBase::SetValueFromAudio (int index, float value) noexcept
{
    mFloatValues[index].store (value, std::memory_order_relaxed);
}

bool EngineProcessorBase::RefreshDataCopy (int index, uint8_t* buffer, uint32_t& size, uint32_t& seenSequence) const noexcept
{
    // Read before the copy. If a write lands in between, the remembered number is too old and the
    // next call copies again; read afterwards, it could hide that write.
    const auto sequence = mDataValues[index]->GetSequence();
    if (sequence == seenSequence)
        return true;
    // On failure seenSequence stays as it was, so the next call tries again.
    if (! mDataValues[index]->TryRead (buffer, size))
        return false;
    seenSequence = sequence;
    return true;
}

void EngineProcessorBase::RetryPendingData() noexcept
{
    for (uint32_t i = 0; i < mSpecCount; ++i)
        if (mPending[i] && mDataValues[i]->TryWrite (mPendingData[i].get(), mPendingSize[i]))
            mPending[i] = false;
}

// Default data must hold at least DataSizeOf bytes; a null pointer stands for all zeros.
void EngineProcessorBase::StoreDefaults()
{
    for (uint32_t i = 0; i < mSpecCount; ++i)
    {
        const auto& param = mParams[i];
        if (param.mKind == ParamKind::Data)
        {
            uint8_t bytes[kMaxDataSize] = {};
            const auto dataSize = DataSizeOf (static_cast<int> (i));
            if (param.mDefaultData != nullptr)
                std::memcpy (bytes, param.mDefaultData, dataSize);
            mDataValues[i]->Write (bytes, dataSize);
        }
        else
        {
            mFloatValues[i].store (param.mDefault, std::memory_order_relaxed);
        }
    }
}

// Called with mMessageMutex held. With 5 rejected messages counted and 3 already reported, it logs
// 2 and remembers 5.
void EngineProcessorBase::ServiceDeferredRequests()
{
    const auto rejected = mRejectedSysEx.load (std::memory_order_relaxed);
    if (rejected != mReportedRejectedSysEx)
    {
        Log (IProcessorHandler::kLogWarning, "%s: %u malformed SysEx message(s) ignored", mEngineName,
             static_cast<unsigned> (rejected - mReportedRejectedSysEx));
        mReportedRejectedSysEx = rejected;
    }
    // The exchange clears the request as it reads it, so several requests made between two message
    // calls give one dump.
    if (mDumpRequested.exchange (false, std::memory_order_relaxed))
        DumpState();
}

void EngineProcessorBase::DumpState()
{
    if (mHandler == nullptr)
        return;

    char text[kDumpTextSize];
    size_t length = 0;
    auto append = [&] (const char* format, auto... values)
    {
        if (length < sizeof (text))
        {
            const int written = std::snprintf (text + length, sizeof (text) - length, format, values...);
            // snprintf answers the length it wanted, not what it wrote. With 4000 characters used
            // and 200 more wanted, length becomes 4200 and is pulled back to 4095, the last place
            // for the terminator.
            if (written > 0)
                length += static_cast<size_t> (written);
            if (length >= sizeof (text))
                length = sizeof (text) - 1;
        }
    };

    append ("%s state dump, sample rate %.0f Hz\n", mEngineName, static_cast<double> (GetSampleRate()));
    for (uint32_t i = 0; i < mSpecCount; ++i)
    {
        const auto& param = mParams[i];
        if (param.mKind == ParamKind::Data)
        {
            uint8_t bytes[kMaxDataSize];
            uint32_t storedSize = 0;
            mDataValues[i]->Read (bytes, storedSize);
            append ("%u %s = %u bytes:", static_cast<unsigned> (param.mId), param.mName, static_cast<unsigned> (storedSize));
            // Shows at most the first 16 bytes; the dots appended afterwards mark longer data.
            for (uint32_t b = 0; b < storedSize && b < 16; ++b)
                append (" %02X", static_cast<unsigned> (bytes[b]));
            append ("%s\n", storedSize > 16 ? " ..." : "");
        }
        else
        {
            append ("%u %s = %.6f\n", static_cast<unsigned> (param.mId), param.mName,
                    static_cast<double> (GetValue (static_cast<int> (i))));
        }
    }
    mHandler->Dump (reinterpret_cast<const uint8_t*> (text), length);
}

// Text that does not fit is cut, and vsnprintf still terminates it. The buffer lives on the stack,
// so a handler that keeps the text must copy it during the call.
void EngineProcessorBase::Log (int kind, const char* format, ...)
{
    if (mHandler == nullptr)
        return;

    char text[IProcessorHandler::kLogTextSize];
    va_list arguments;
    va_start (arguments, format);
    std::vsnprintf (text, sizeof (text), format, arguments);
    va_end (arguments);
    mHandler->Log128 (text, kind);
}

} // namespace RefEngines
} // namespace Quorvel
