#pragma once

namespace vn {

// The vault from process start to exit: data folder, owner key, message service, window
// places, tables, settings, the command-line synchronisation, the field cipher, the main window
// and the shutdown in order. Answers the exit code.
int runVaultProgram(int argc, char** argv);

} // namespace vn
