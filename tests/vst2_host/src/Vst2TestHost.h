#pragma once

#include <fst.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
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

    /** The last colour sent for each key (-1: none). */
    std::array<int, 128> keyColours() const;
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

    AEffect* effect = nullptr;

private:
    std::vector<float> mLeft, mRight;
};

} // namespace Vst2Test
} // namespace Quorvel
