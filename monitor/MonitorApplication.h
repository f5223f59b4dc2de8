#pragma once

namespace vn {

// The monitor program from start to exit.
int runMonitor(int argc, char** argv);

} // namespace vn
