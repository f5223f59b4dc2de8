#pragma once

#include "framework/messages/Halt.h"

#include <string>

namespace vn {

// For tests: a halt that unwinds with HaltRequested instead of ending the process.
struct HaltRequested {
    int exitCode = 0;
    std::string haltText;
};

class RecordingHalt : public Halt {
protected:
    void endProgram(int exitCode, const std::string& haltText) override {
        throw HaltRequested{exitCode, haltText};
    }
};

} // namespace vn
