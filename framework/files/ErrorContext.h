#pragma once

#include "framework/runtime/RuntimeErrors.h"

namespace vn {

// Puts a captured error back as the thread's current error, so that a message thrown after a
// rollback (which sets its own status) still names the error that caused it.
inline void restoreErrors(const ErrorSnapshot& errors) {
    setRuntimeError(errors.code, errors.text);
    setFileError(errors.fileCode, errors.fileText);
}

} // namespace vn
