#pragma once

// Marks the audio path for RealtimeSanitizer. In a build with
// -fsanitize=realtime (clang 20 or newer, the TF_RTSAN option) a function
// marked TF_NONBLOCKING runs in a real-time context: any allocation, blocking
// lock, file or console I/O or system call reached from it stops the run with
// a report. Everywhere else both macros expand to nothing.

#if defined(__clang__) && defined(__has_feature)
#if __has_feature(realtime_sanitizer)
#define TF_RTSAN_ACTIVE 1
#endif
#endif

#if defined(TF_RTSAN_ACTIVE)
#include <sanitizer/rtsan_interface.h>

/** Placed after a function's parameter list (and after noexcept, before override),
    on its declaration and its definition. */
#define TF_NONBLOCKING [[clang::nonblocking]]

#define TF_RTSAN_CONCAT_INNER(a, b) a##b
#define TF_RTSAN_CONCAT(a, b) TF_RTSAN_CONCAT_INNER (a, b)

/** Lets the rest of the enclosing scope block or allocate without a report. Only
    where the design allows it, with the reason given beside it. */
#define TF_RTSAN_ALLOW_BLOCKING_IN_SCOPE() __rtsan::ScopedDisabler TF_RTSAN_CONCAT (tfRtsanDisabler, __LINE__)

/** The same across scopes: from SUSPEND to the matching RESUME, for what ends
    outside any scope of the caller (freeing a caught exception). */
#define TF_RTSAN_SUSPEND() __rtsan_disable()
#define TF_RTSAN_RESUME() __rtsan_enable()
#else
#define TF_NONBLOCKING
#define TF_RTSAN_ALLOW_BLOCKING_IN_SCOPE() static_cast<void> (0)
#define TF_RTSAN_SUSPEND() static_cast<void> (0)
#define TF_RTSAN_RESUME() static_cast<void> (0)
#endif
