#pragma once

#include <cstdint>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The signature every archive starts with. */
inline constexpr const char* kArchiveSignature = "serialization::archive";

/** The archive library version this system writes, and the highest it reads. */
inline constexpr std::uint16_t kArchiveLibraryVersion = 10;

/** Below this library version, collections carry no item version. */
inline constexpr std::uint16_t kFirstLibraryVersionWithItemVersion = 4;

/** Significant digits of a float in the archive text. */
inline constexpr int kFloatSignificantDigits = 8;

/** Keys of the classes whose class information an archive writes once. */
enum ArchiveClassKey : unsigned
{
    kArchiveClassPresetData = 0,
    kArchiveClassPresetDataId,
    kArchiveClassIdList,
    kArchiveClassIdListList,
    kArchiveClassStringList,
    kArchiveClassFloatMap,
    kArchiveClassFloatEntry,
    kArchiveClassDataMap,
    kArchiveClassDataEntry,
    kArchiveClassFactoryModified,
    kArchiveClassCount
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
