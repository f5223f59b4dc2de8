#include "vault/startup/VaultStartup.h"

int main(int argc, char** argv) { return vn::runVaultProgram(argc, argv); }
