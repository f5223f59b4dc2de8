#pragma once

namespace vn {

// The vault program from start to exit.
int runVault(int argc, char** argv);

} // namespace vn
