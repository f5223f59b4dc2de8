#pragma once

#include <string_view>

namespace vn::test {

// Watches every block given back through operator delete for one secret: a block that still
// holds it when freed is a copy that was never wiped. Only a test program that also compiles
// FreedMemoryWatch.cpp (which replaces the global operator delete) can use it.
class FreedMemoryWatch {
public:
    explicit FreedMemoryWatch(std::string_view secret);
    ~FreedMemoryWatch();
    FreedMemoryWatch(const FreedMemoryWatch&) = delete;
    FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

    // How many freed blocks held the secret since the watch began.
    int unwipedBlocks() const;
};

} // namespace vn::test
