#pragma once

#include "framework/seams/Shell.h"

#include <memory>

class QObject;

namespace vn {

// Starts programs with QProcess (never through a shell) and opens documents and URLs with the
// desktop's handler. Files are handed to the desktop's opener program, whose exit status is
// watched for a while without ever waiting for it.
class QtShell : public Shell {
public:
    struct Opener {
        std::string program = "xdg-open";
        // How long after the start an exit with an error still counts as "could not open".
        // Later the opener is only the program it opened, and its exit says nothing.
        int watchMilliseconds = 10000;
    };

    QtShell();
    explicit QtShell(Opener opener);
    ~QtShell() override;

    ProgramResult run(const std::string& commandLine, bool waitForExit) override;
    bool openDocument(const std::string& urlOrPath) override;
    bool openFile(const std::string& path, std::function<void()> failed) override;

private:
    Opener m_opener;
    std::unique_ptr<QObject> m_watches; // one child per opener still running
};

} // namespace vn
