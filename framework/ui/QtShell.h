#pragma once

#include "framework/seams/Shell.h"

namespace vn {

// Starts programs with QProcess (never through a shell) and opens documents and URLs with the
// desktop's handler.
class QtShell : public Shell {
public:
    ProgramResult run(const std::string& commandLine, bool waitForExit) override;
    bool openDocument(const std::string& urlOrPath) override;
};

} // namespace vn
