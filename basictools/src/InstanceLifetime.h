#pragma once

#include <string>

namespace Quorvel
{
/** What a controller or processor does at construction and destruction for the
    process-wide logging; the owner holds one as its first member.

    Construction writes the entry trace (category "init", level 0) and joins
    FirstCtorLastDtor, so the first instance loads "log.conf". Destruction writes
    the exit trace with the participant count (category "exit", level 0), stops
    the log worker and leaves with lastDestructorName (e.g. "Last Destructor
    BaseController"), so the last instance destroys the logger. */
class InstanceLifetime
{
public:
    /** owner and ownerName identify the object in the traces; file and line
        default to the place the owner constructs this member. */
    InstanceLifetime (const void* owner, std::string ownerName, std::string lastDestructorName,
                      const char* file = __builtin_FILE(), int line = __builtin_LINE());
    ~InstanceLifetime();

private:
    const void* mOwner;
    std::string mOwnerName;
    std::string mLastDestructorName;
    std::string mFile;
    int mLine;

    InstanceLifetime (const InstanceLifetime&) = delete;
    InstanceLifetime& operator= (const InstanceLifetime&) = delete;
};

} // namespace Quorvel
