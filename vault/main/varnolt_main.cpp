#include "vault/VaultApplication.h"

int main(int argc, char** argv) { return vn::runVault(argc, argv); }
