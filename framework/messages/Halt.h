#pragma once

#include <string>

namespace vn {

// Ends the program after a fatal message. The real one exits the process; tests put in one
// that records the request and unwinds (throws) instead.
class Halt {
public:
    virtual ~Halt() = default;
    [[noreturn]] void halt(int exitCode, const std::string& haltText);

protected:
    // Must end the program or throw; returning aborts the process.
    virtual void endProgram(int exitCode, const std::string& haltText) = 0;
};

// Writes the halt text to standard error and ends the process with the exit code.
class ProcessHalt : public Halt {
protected:
    void endProgram(int exitCode, const std::string& haltText) override;
};

} // namespace vn
