/*
 * Holds one process-wide flag, atomic so any thread may set or read it.
 */
#include "framework/forms/SessionEnding.h"

#include <atomic>

namespace vn {
namespace {
std::atomic<bool> ending{false};
}

void markSessionEnding() {
    ending.store(true);
}

bool sessionEnding() {
    return ending.load();
}

} // namespace vn
