#pragma once

#include <string>

namespace vn {

// The runtime's "current error", kept per thread as the runtime of the original design kept it.
// Code 90 means "the file driver reported an error": its own code and text are then in the
// file-error half.
inline constexpr int kFileDriverErrorCode = 90;

struct ErrorSnapshot {
    int code = 0;
    std::string text;
    std::string fileCode;
    std::string fileText;
};

void setRuntimeError(int code, std::string text);
void setFileError(std::string fileCode, std::string fileText);
void clearRuntimeErrors();
ErrorSnapshot currentErrors();

} // namespace vn
