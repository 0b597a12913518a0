/*
 * Drives a VST2 plug-in through its C interface, so that tests can check what it does and what it
 * asks of its host. A module is linked and loaded first; its entry point then yields an effect,
 * which sends its requests back through hostCallback. The callback logs them in one process-wide
 * record that also holds the answers chosen by the tests, so effects share it and its contents
 * carry over from one to the next. Code outside the callback should take hostLock() before using
 * the record. A module has to outlive its effects, whose code it keeps mapped.
 */
#include "Vst2TestHost.h"

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace Quorvel
{
namespace Vst2Test
{
bool Vst2Module::load (const std::string& modulePath)
{
    const char* home = std::getenv ("HOME");
    if (home == nullptr)
    {
        error = "HOME is not set";
        return false;
    }
    const auto folder = std::filesystem::path (home) / ".vst";
    const auto link = folder / std::filesystem::path (modulePath).filename();
    std::error_code failure;
    std::filesystem::create_directories (folder, failure);
    // An old link of that name has to go first, since create_symlink fails on an existing path.
    // Each call resets failure, so the test below sees the symlink step alone; a folder that could
    // not be made shows up there too, as the link then has nowhere to go.
    std::filesystem::remove (link, failure);
    std::filesystem::create_symlink (modulePath, link, failure);
    if (failure)
    {
        error = "cannot link " + link.string() + ": " + failure.message();
        return false;
    }

#if defined(TF_SANITIZED)
    // Under the leak checker the module stays mapped after dlclose: unloading it takes the
    // libraries it pulled in along (the font configuration's), whose global caches then read
    // as leaks although they are no code of ours and nothing of an instance.
    handle = ::dlopen (link.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
#else
    // RTLD_NOW resolves functions at once, so an undefined symbol fails here with a message and
    // not in the middle of a test.
    handle = ::dlopen (link.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    if (handle == nullptr)
    {
        error = ::dlerror();
        return false;
    }
    entry = reinterpret_cast<AEffect* (*) (audioMasterCallback)> (::dlsym (handle, "VSTPluginMain"));
    oldEntry = reinterpret_cast<AEffect* (*) (audioMasterCallback)> (::dlsym (handle, "main"));
    // The handle is kept on this path, so the destructor still closes the library. A missing
    // "main" is no error and leaves oldEntry null.
    if (entry == nullptr)
    {
        error = "no VSTPluginMain";
        return false;
    }
    return true;
}

Vst2Module::~Vst2Module()
{
    if (handle != nullptr)
        ::dlclose (handle);
}

//==============================================================================
std::mutex& hostLock()
{
    // Not a recursive mutex: a test must not hold it across dispatch(), because the plug-in may
    // call the host back on the same thread.
    static std::mutex lock;
    return lock;
}

HostRecord& hostRecord()
{
    static HostRecord record;
    return record;
}

// Goes through the recorded calls in order, so a later colour replaces an earlier one: payloads
// {60, 3} and then {60, 5} leave 5 at index 60. Keys from 128 up are skipped, as they would fall
// outside the array.
std::array<int, 128> HostRecord::keyColours() const
{
    std::array<int, 128> colours;
    colours.fill (-1);
    for (const auto& call : vendorCalls)
        if (call.index == (0x4B490000 | 20) && call.payload.size() == 2 && call.payload[0] < 128)
            colours[call.payload[0]] = call.payload[1];
    return colours;
}

// For a key that should have no colour, expected has to answer -1.
bool HostRecord::keysColouredAs (const std::function<int (int)>& expected) const
{
    const auto colours = keyColours();
    for (int key = 0; key < 128; ++key)
        if (colours[static_cast<std::size_t> (key)] != expected (key))
            return false;
    return true;
}

int HostRecord::notificationsOf (int number, const std::vector<std::uint8_t>& payload) const
{
    int count = 0;
    for (const auto& call : vendorCalls)
        if (call.index == (0x4B490000 | number) && call.payload == payload)
            ++count;
    return count;
}

long hostCallback (AEffect*, int opcode, int index, long value, void* ptr, float)
{
    std::lock_guard<std::mutex> lock (hostLock());
    auto& record = hostRecord();
    // Logged ahead of the switch, so opcodes that get the default answer are on record too.
    record.calls.push_back ({opcode, index, std::this_thread::get_id()});
    switch (opcode)
    {
        case audioMasterVersion:
            return 2400;
        case audioMasterCanDo:
        {
            const std::string text = ptr != nullptr ? static_cast<const char*> (ptr) : "";
            if (text == "sizeWindow")
                return record.canSizeWindow ? 1 : 0;
            return record.speaksNks && text == "NIMKPIVendorSpecificCallbacks" ? 1 : 0;
        }
        case audioMasterSizeWindow:
            // The request is noted even when the answer refuses it.
            record.sizeRequests.emplace_back (index, static_cast<int> (value));
            return record.canSizeWindow ? 1 : 0;
        case audioMasterGetProductString:
            if (ptr != nullptr)
                std::strcpy (static_cast<char*> (ptr), "tf VST2 test host");
            return 1;
        case audioMasterAutomate:
            ++record.automations;
            return 0;
        case 35: // vendor specific: NKS notifications
        {
            // A call without data, or with a length outside 1 to 1023, is still recorded, but with
            // an empty payload.
            HostRecord::VendorCall call{index, {}};
            if (ptr != nullptr && value > 0 && value < 1024)
                call.payload.assign (static_cast<const std::uint8_t*> (ptr), static_cast<const std::uint8_t*> (ptr) + value);
            record.vendorCalls.push_back (std::move (call));
            return record.speaksNks ? 1 : 0;
        }
        default:
            return 0;
    }
}

//==============================================================================
Vst2Effect::Vst2Effect (Vst2Module& module)
    : effect (module.entry != nullptr ? module.entry (&hostCallback) : nullptr)
{
    // The entry point has already run and may have called hostCallback, so the record's answers
    // must be set before an effect is made. When effect is null the other methods must not be
    // called, as they use the pointer unchecked.
    if (effect != nullptr)
        dispatch (effOpen);
}

Vst2Effect::~Vst2Effect()
{
    if (effect != nullptr)
    {
        // Suspended first, then closed: effClose makes the plug-in free itself, so nothing may
        // touch effect afterwards.
        dispatch (effMainsChanged, 0, 0);
        dispatch (effClose);
    }
}

long Vst2Effect::dispatch (int opcode, int index, long value, void* ptr, float opt)
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

void Vst2Effect::start (float sampleRate, int blockSize)
{
    // Rate and block size are set while the effect is suspended, so the resume comes last.
    dispatch (effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch (effSetBlockSize, 0, blockSize);
    dispatch (effMainsChanged, 0, 1);
    // sounds() renders into these buffers, so its blockSize must not exceed the one given here.
    mLeft.assign (static_cast<std::size_t> (blockSize), 0.0f);
    mRight.assign (static_cast<std::size_t> (blockSize), 0.0f);
}

bool Vst2Effect::sounds (int blockSize, int maxBlocks)
{
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.byteSize = sizeof note;
    note.midiData[0] = static_cast<unsigned char> (0x90);
    note.midiData[1] = 60;
    note.midiData[2] = 100;
    // Laid out like the VST2 event list with room for one event. The note may live on the stack
    // because rendering ends before this function returns.
    struct
    {
        int numEvents;
        long pad;
        VstEvent* events[1];
    } events{1, 0, {reinterpret_cast<VstEvent*> (&note)}};
    dispatch (effProcessEvents, 0, 0, &events);

    float* outputs[2] = {mLeft.data(), mRight.data()};
    for (int block = 0; block < maxBlocks; ++block)
    {
        effect->processReplacing (effect, nullptr, outputs, blockSize);
        // Reset for each block, so both channels must be non-zero within the same one. With 512
        // samples a block, the default 80 blocks allow 40960 samples, about 0.85 s at 48 kHz.
        bool left = false;
        bool right = false;
        for (int i = 0; i < blockSize; ++i)
        {
            if (! std::isfinite (mLeft[static_cast<std::size_t> (i)]) || ! std::isfinite (mRight[static_cast<std::size_t> (i)]))
                return false;
            left = left || mLeft[static_cast<std::size_t> (i)] != 0.0f;
            right = right || mRight[static_cast<std::size_t> (i)] != 0.0f;
        }
        if (left && right)
            return true;
    }
    return false;
}

int Vst2Effect::parameterIndex (const std::string& prefix)
{
    for (int i = 0; i < effect->numParams; ++i)
    {
        char name[64] = {};
        dispatch (effGetParamName, i, 0, name);
        // Searching from position 0 can match only at the start: "Gain" finds "Gain 2" but not
        // "Input Gain". The lowest index wins.
        if (std::string (name).rfind (prefix, 0) == 0)
            return i;
    }
    return -1;
}

void Vst2Effect::idleFor (int milliseconds)
{
    idleUntil ([]
               { return false; },
               milliseconds);
}

// A condition that already holds costs no idle call. No lock is held here, so a condition that
// reads the record must take hostLock() itself and release it before returning.
bool Vst2Effect::idleUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        dispatch (effEditIdle);
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return true;
}

std::vector<char> Vst2Effect::chunk()
{
    void* data = nullptr;
    // Index 0 asks for the whole bank. The plug-in points data at its own memory, so the bytes are
    // copied before a later call can change them.
    const auto size = dispatch (effGetChunk, 0, 0, &data);
    if (size <= 0 || data == nullptr)
        return {};
    return std::vector<char> (static_cast<char*> (data), static_cast<char*> (data) + size);
}

} // namespace Vst2Test
} // namespace Quorvel
