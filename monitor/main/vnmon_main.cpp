#include "monitor/MonitorApplication.h"

int main(int argc, char** argv) { return vn::runMonitor(argc, argv); }
