#pragma once

// The VST2 ABI as Debian's fst header describes it, with the few values the
// header leaves unnamed that this adapter needs. Include it from .cpp files
// only: the header marks its own open questions with #warning, which the
// adapter's sources are compiled to accept (see vst3/CMakeLists.txt).

#include <fst.h>

#include <cstdint>

namespace Quorvel
{
namespace Vst2Abi
{
/** The host's vendor-specific call: named nowhere in the header, 35 in every host. */
inline constexpr int kHostOpcodeVendorSpecific = 35;

/** Text sizes the host's buffers are made for, terminator included. */
inline constexpr std::size_t kParamTextSize = 8;
inline constexpr std::size_t kProgramNameSize = 24;
inline constexpr std::size_t kNameSize = 64;

/** The four-character codes the SDK's own adapter answers through effVendorSpecific. */
inline constexpr std::int32_t kSdkRequestUpper = CCONST ('s', 't', 'C', 'A');
inline constexpr std::int32_t kSdkRequestLower = CCONST ('s', 't', 'C', 'a');
inline constexpr std::int32_t kSdkRequestFuid = CCONST ('F', 'U', 'I', 'D');

} // namespace Vst2Abi
} // namespace Quorvel
