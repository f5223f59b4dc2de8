/*
 * Disables core dumps first, then returns whatever the vault program returns.
 */
#include "framework/runtime/CoreDumpGuard.h"
#include "vault/startup/VaultStartup.h"

int main(int argc, char** argv) {
    vn::disableCoreDumps();
    return vn::runVaultProgram(argc, argv);
}
