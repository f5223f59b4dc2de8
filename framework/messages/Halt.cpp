#include "framework/messages/Halt.h"

#include <cstdlib>
#include <iostream>

namespace vn {

void Halt::halt(int exitCode, const std::string& haltText) {
    endProgram(exitCode, haltText);
    // A fatal message promised its caller that nothing after it runs.
    std::abort();
}

void ProcessHalt::endProgram(int exitCode, const std::string& haltText) {
    if (!haltText.empty())
        std::cerr << haltText << '\n';
    std::exit(exitCode);
}

} // namespace vn
