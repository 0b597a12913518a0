#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvel
{
namespace Processor
{
/** The plug-in's side of one engine instance, handed to IProcessor::Init so that
    the engine can report back.

    Engines call it from their Init, set-up, parameter and state calls, never from
    Process: the plug-in writes log lines and files here.

    The order of the virtual functions is a binary contract: Log128, Dump, then the
    destructor (which takes two entries under the Itanium ABI). */
class IProcessorHandler
{
public:
    /** How serious a Log128 message is. */
    enum LogKind : int
    {
        kLogInfo = 0,
        kLogWarning = 1,
        kLogError = 2
    };

    /** Longest text, terminating NUL included, that an engine passes to Log128. */
    static constexpr size_t kLogTextSize = 128;

    /** One line for the plug-in's log; text is NUL-terminated. */
    virtual void Log128 (const char* text, int kind) = 0;

    /** Asks the plug-in to write the bytes (up to the first NUL) to a dump file. */
    virtual void Dump (const uint8_t* bytes, size_t size) = 0;

    virtual ~IProcessorHandler() = default;
};

} // namespace Processor
} // namespace Quorvel
