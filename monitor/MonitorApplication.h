#pragma once

namespace vn {

// The monitor program from start to exit: data folder, owner key, database and settings (the
// vault must have set the folder up), the main window in the tray, and the shutdown in order.
int runMonitor(int argc, char** argv);

} // namespace vn
