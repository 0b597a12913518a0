#pragma once

#include "VST3/PluginFactoryIds.h"

#include <cstdint>

namespace Quorvel
{
namespace Tonefield
{
/*  What the factory tells a host about the product. Hosts store the class ids and
    the VST2 unique id in their projects; the texts are shown in their plug-in lists. */

/** The maker, shown beside every class. */
inline constexpr const char* kVendor = "Quorvel";
inline constexpr const char* kVendorUrl = "https://www.quorvel.example";
inline constexpr const char* kVendorEmail = "mailto:support@quorvel.example";

/** The name of both classes. */
inline constexpr const char* kProductName = "Tone Field 2";

/** The processor's sub-categories: an instrument that synthesises. */
inline constexpr const char* plugType = "Instrument|Synth";

inline constexpr const char* kProductVersion = "2.1.2.80";

/** The SDK version the classes declare: the one they were first released with. */
inline constexpr const char* kSdkVersion = "VST 3.5.2";

/** The VST2 unique id: the third word of the class ids ("Tfi2"). */
inline constexpr std::int32_t kVst2UniqueId = 0x54666932;

} // namespace Tonefield
} // namespace Quorvel
