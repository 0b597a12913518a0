#pragma once

#include <fst.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace Quorvel
{
namespace Vst2Test
{
/** The installed module, loaded once for the whole run through a link in
    ~/.vst, as a VST2 host finds it. */
class Vst2Module
{
public:
    /** Links ~/.vst/<name>.so to modulePath and loads it; error() says why not. */
    bool load (const std::string& modulePath);
    ~Vst2Module();

    AEffect* (*entry) (audioMasterCallback) = nullptr;
    AEffect* (*oldEntry) (audioMasterCallback) = nullptr;
    void* handle = nullptr;
    std::string error;
};

/** What the host callback has seen and how it answers; one per process, as
    the callback has no context of its own. */
struct HostRecord
{
    /** Answer the NKS capability question positively. */
    bool speaksNks = false;

    struct VendorCall
    {
        int index;
        std::vector<std::uint8_t> payload;
    };
    std::vector<VendorCall> vendorCalls;
    int automations = 0;

    /** Answer the "sizeWindow" capability question positively. */
    bool canSizeWindow = true;
    /** Every audioMasterSizeWindow request (width, height). */
    std::vector<std::pair<int, int>> sizeRequests;

    /** Every call the host took, and the thread it came from. */
    struct Call
    {
        int opcode;
        int index;
        std::thread::id thread;
    };
    std::vector<Call> calls;

    /** The last colour sent for each key (-1: none). */
    std::array<int, 128> keyColours() const;
    /** Whether every key's last colour is the one expected of it. */
    bool keysColouredAs (const std::function<int (int)>& expected) const;
    /** How many NKS notifications of that number carried exactly that payload. */
    int notificationsOf (int number, const std::vector<std::uint8_t>& payload) const;
};

/** The process's one host callback, answering as a plain VST2 host and, when
    asked to, as an NKS host that records every opcode-35 call. */
long hostCallback (AEffect* effect, int opcode, int index, long value, void* ptr, float opt);

/** The callback's record, behind its lock. */
std::mutex& hostLock();
HostRecord& hostRecord();

/** One effect opened from the module and closed with it. */
class Vst2Effect
{
public:
    explicit Vst2Effect (Vst2Module& module);
    ~Vst2Effect();

    bool isOpen() const { return effect != nullptr; }
    long dispatch (int opcode, int index = 0, long value = 0, void* ptr = nullptr, float opt = 0.0f);

    /** Sample rate, block size and resume, as a host prepares to play. */
    void start (float sampleRate, int blockSize);

    /** Renders blocks with a note held until both channels sound; false when
        they stay silent or anything is not finite. */
    bool sounds (int blockSize, int maxBlocks = 80);

    /** The index of the parameter whose name starts with prefix, or -1. */
    int parameterIndex (const std::string& prefix);

    std::vector<char> chunk();

    /** Idles the editor as a host's UI thread does (about every 10 ms) for that long. */
    void idleFor (int milliseconds);
    /** Idles the editor until condition() holds or the time is up; answers condition(). */
    bool idleUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

    AEffect* effect = nullptr;

private:
    std::vector<float> mLeft, mRight;
};

} // namespace Vst2Test
} // namespace Quorvel
