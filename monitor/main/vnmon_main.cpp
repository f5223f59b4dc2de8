/*
 * Calls vn::disableCoreDumps before running the monitor, returning its exit code.
 */
#include "framework/runtime/CoreDumpGuard.h"
#include "monitor/MonitorApplication.h"

int main(int argc, char** argv) {
    vn::disableCoreDumps();
    return vn::runMonitor(argc, argv);
}
