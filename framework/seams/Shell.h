#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vn {

struct ProgramResult {
    bool started = false;
    int exitCode = 0;  // only when waited for
    std::string error; // why it did not start
};

// Starting programs and opening documents. No shell ever stands between the person's text and
// the program: the command line is split into the program and its arguments (see
// splitCommandLine) and started directly, so characters such as ; | $ ` keep no meaning.
class Shell {
public:
    virtual ~Shell() = default;
    virtual ProgramResult run(const std::string& commandLine, bool waitForExit) = 0;
    // Opens a URL or a document with the desktop's handler for it.
    virtual bool openDocument(const std::string& urlOrPath) = 0;
    // Hands a local file to the desktop's opener without waiting for it (an opener may run as
    // long as the program it opens, or hang). False at once when the file is not there or the
    // opener cannot be started; when the opener reports soon after that it could not open the
    // file, `failed` runs later on this thread. The plain form checks the file and hands it
    // to openDocument().
    virtual bool openFile(const std::string& path, std::function<void()> failed);
    // Starts the program of the command line without waiting for it, and tells done (later, on
    // this thread) whether it could be started; the start itself has a time limit, so a program
    // that cannot even be loaded never holds the caller up. The plain form calls
    // run(commandLine, false) and tells at once.
    virtual void start(const std::string& commandLine,
                       std::function<void(const ProgramResult&)> done);
};

// Splits a command line into words: blanks separate, double quotes group (and are removed),
// a backslash is an ordinary character except in \" (a literal quote), so Windows-style paths
// survive unchanged.
std::vector<std::string> splitCommandLine(const std::string& commandLine);

} // namespace vn
