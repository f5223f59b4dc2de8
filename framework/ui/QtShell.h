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

    // Where the programs delivered with ours are looked for (see HelperPrograms.h), and how long
    // a start may take before it counts as failed.
    struct Programs {
        std::string runningProgram; // blank: this process's own program
        int startLimitMilliseconds = 5000;
    };

    QtShell();
    explicit QtShell(Opener opener);
    QtShell(Opener opener, Programs programs);
    ~QtShell() override;

    ProgramResult run(const std::string& commandLine, bool waitForExit) override;
    bool openDocument(const std::string& urlOrPath) override;
    bool openFile(const std::string& path, std::function<void()> failed) override;
    void start(const std::string& commandLine,
               std::function<void(const ProgramResult&)> done) override;

    // The file a command line's program word starts: a delivered program named by another
    // spelling is found where our programs keep it (blank when it is missing there); a word
    // with a folder is taken as it is; any other word is looked up in PATH (blank when absent).
    std::string programFile(const std::string& word) const;

private:
    Opener m_opener;
    Programs m_programs;
    std::unique_ptr<QObject> m_watches; // one child per opener still running
};

} // namespace vn
