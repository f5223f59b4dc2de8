#include "framework/runtime/CoreDumpGuard.h"

#if defined(__linux__)
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

namespace vn {

bool disableCoreDumps() {
#if defined(__linux__)
    // The soft and hard limits both go to zero, so a child cannot raise them again.
    const rlimit none{0, 0};
    const bool limited = setrlimit(RLIMIT_CORE, &none) == 0;
    const bool undumpable = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limited && undumpable;
#else
    // Windows writes no core files on its own; crash dumps there are a per-machine setting.
    return true;
#endif
}

} // namespace vn
