#pragma once

#include <cstdint>

// The two VST2 ABI types the adapter's public headers name, declared exactly as
// Debian's fst header declares them, so that users of the adapter need not see
// that header (it is included by the adapter's own sources only).
struct _fstEffect;

namespace Quorvel
{
/** The host's VST2 callback (audioMasterCallback). */
using Vst2HostCallback = long (*) (_fstEffect* effect, int opcode, int index, long value, void* ptr, float opt);

} // namespace Quorvel
