#pragma once

// Whole files as byte strings, for tests that compare what was written with what came back.
#include <fstream>
#include <sstream>
#include <string>

namespace vn::test {

inline std::string readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeBytes(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace vn::test
