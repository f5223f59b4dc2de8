/*
 * Keeps one error snapshot per thread. The setters overwrite their half, currentErrors returns a
 * copy, and clearing resets all fields.
 */
#include "framework/runtime/RuntimeErrors.h"

#include <utility>

namespace vn {
namespace {
thread_local ErrorSnapshot tlsErrors;
}

void setRuntimeError(int code, std::string text) {
    tlsErrors.code = code;
    tlsErrors.text = std::move(text);
}

void setFileError(std::string fileCode, std::string fileText) {
    tlsErrors.fileCode = std::move(fileCode);
    tlsErrors.fileText = std::move(fileText);
}

void clearRuntimeErrors() {
    tlsErrors = ErrorSnapshot{};
}

ErrorSnapshot currentErrors() {
    return tlsErrors;
}

} // namespace vn
