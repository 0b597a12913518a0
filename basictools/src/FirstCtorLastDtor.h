#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace Quorvel
{
/** Ties the logger to the life of the plug-in objects: the first controller or
    processor of the process (or the first after all were gone) loads "log.conf";
    the last one destroys the logger, which closes the log file. */
class FirstCtorLastDtor
{
public:
    /** Called by each participant's constructor, after its first log line. */
    static void FirstCtor();

    /** Called by each participant's destructor with a name for the message. */
    static void LastDtor (const std::string& name);

    /** The number of live participants. */
    static std::int32_t GetId();

private:
    FirstCtorLastDtor() = delete;

    static void writeLine (const std::string& text);

    static inline std::atomic<std::int32_t> mIsLastDestructor{0};
    static inline std::mutex mMutex;
};

} // namespace Quorvel
