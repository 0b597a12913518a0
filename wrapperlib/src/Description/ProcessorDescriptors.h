#pragma once

#include "CSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** The process-wide registry of the engine libraries that the player's own
    instrument description declares.

    Entries are added only while that description is read (once per process,
    serialised by the description loader) and are never removed or changed, so
    an entry's id stays a valid index for the life of the process. Lookups never
    fail hard: they answer a null descriptor (id -1, empty path) instead. */
class ProcessorDescriptors : public CSingleton<ProcessorDescriptors>
{
public:
    /** One engine library of the description. */
    struct ProcessorDescriptor
    {
        std::string mProcessorLibPath; ///< libpath + "/lib" + libname + the platform suffix
        std::string mProcessorInstanceName; ///< unique name the parameters refer to
        std::int32_t mProcessorId = -1; ///< index in the registry; -1 in the null descriptor
        bool mIsMain = false; ///< the engine of slot 0, which mixes the others
    };

    ProcessorDescriptors() = default;
    virtual ~ProcessorDescriptors() = default;

    /** The entry at index, or the null descriptor (logged) when out of range. */
    const ProcessorDescriptor& GetDescriptor (const std::int32_t& index) const;

    /** The entry of that instance name, or the null descriptor (logged). */
    const ProcessorDescriptor& GetDescriptor (const std::string& instanceName) const;

    /** True when an entry has that instance name; never logs. */
    bool HasDescriptor (const std::string& instanceName) const;

    /** The first entry whose library path contains text (an instrument's folder
        name), or the null descriptor (logged). An empty text matches the first entry. */
    const ProcessorDescriptor& GetDescriptorFromFullName (const std::string& text) const;

    std::uint32_t Size() const noexcept { return static_cast<std::uint32_t> (mDescriptors.size()); }

    /** Appends an entry whose id is the current size. Refuses (logged, false) an
        empty path or name; uniqueness of the name is the caller's check. */
    bool AddDescriptor (const std::string& libPath, const std::string& instanceName, bool isMain);

    /** One line per entry, for logs. */
    std::string toString() const;

private:
    const ProcessorDescriptor* findByName (const std::string& instanceName) const;

    std::vector<ProcessorDescriptor> mDescriptors;
    ProcessorDescriptor mNullDescriptor;

    ProcessorDescriptors (const ProcessorDescriptors&) = delete;
    ProcessorDescriptors& operator= (const ProcessorDescriptors&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
